#pragma once

#include <string>

namespace Qx::Test {

// A fresh folder for one test program's files, removed at exit.
std::string MakeTempFolder();
// Writes `bytes` to `path`, replacing the file.
void WriteFile(const std::string& path, const std::string& bytes);
// The whole file, or "<missing>".
std::string ReadFile(const std::string& path);

// Runs the current process in a fresh folder for as long as it lives.
class ScopedWorkingFolder {
public:
    ScopedWorkingFolder();
    ~ScopedWorkingFolder();
    const std::string& Path() const { return mPath; }

private:
    std::string mPrevious;
    std::string mPath;
};

}  // namespace Qx::Test
