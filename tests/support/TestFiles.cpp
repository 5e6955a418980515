/*
 * Reads and writes whole files as raw bytes and runs the process in a temporary folder for as long
 * as an object lives.
 */
#include "tests/support/TestFiles.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Qx::Test {

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the path of the folder it made.
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

ScopedWorkingFolder::ScopedWorkingFolder()
    : mPrevious(std::filesystem::current_path().string()), mPath(MakeTempFolder()) {
    std::filesystem::current_path(mPath);
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
    // Leaves the folder before deleting it; the error code keeps a failed removal from throwing
    // out of the destructor.
    std::filesystem::current_path(mPrevious);
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

}  // namespace Qx::Test
