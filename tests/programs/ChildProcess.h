#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace Qx::Testing {

// A program started the way a user starts it from a terminal: SIGINT and
// SIGTERM at their default actions (whatever the test runner ignores, so
// that SDL installs its own handlers), the test's environment with some
// variables removed or replaced, and standard output and error collected in
// one file. A program still running when the object goes is killed.
class ChildProcess {
public:
    struct Launch {
        std::vector<std::string> arguments;  // the program's path first
        std::vector<std::string> unset;      // environment variables removed
        std::vector<std::pair<std::string, std::string>> set;
        std::string outputFile;              // standard output and error
    };

    explicit ChildProcess(const Launch& launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Empty once started; otherwise why it could not be.
    const std::string& GetStartError() const { return mStartError; }
    pid_t GetPid() const { return mPid; }
    bool IsRunning();
    void Signal(int signal) const;
    // Waits up to `limit` for the program to end; false while it still runs.
    bool WaitForExit(std::chrono::milliseconds limit);
    // "exit code N" or "killed by signal N" once ended; "running" before.
    std::string DescribeEnd() const;
    std::string ReadOutput() const;

private:
    bool Reap(bool block);

    std::string mOutputFile;
    std::string mStartError;
    pid_t mPid = -1;
    bool mEnded = false;
    int mStatus = 0;
};

}  // namespace Qx::Testing
