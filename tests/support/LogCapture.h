#pragma once

#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

namespace Qx::Test {

// Runs a test in its own folder with a fresh log and records every message
// box instead of showing it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The log's lines without their time stamps, oldest first.
    std::vector<std::string> Lines() const;
    // The texts of the message boxes shown so far.
    const std::vector<std::string>& Messages() const;

private:
    Qx::Test::ScopedWorkingFolder mFolder;
};

}  // namespace Qx::Test
