#pragma once

#include <string>

#include "diagnostics/DeviceCallCounter.h"

namespace Qx::Test {

// The device call counter over the recorded device for the life of a test:
// how many calls reach the device, and which of them set what it already
// held. Made after the recorder, so it counts over the recording table.
class CallCounting {
public:
    CallCounting() { OpenGL::DeviceCallCounter::Install(); }
    ~CallCounting() { OpenGL::DeviceCallCounter::Uninstall(); }
    CallCounting(const CallCounting&) = delete;
    CallCounting& operator=(const CallCounting&) = delete;

    // The calls that reached the device since the last look.
    unsigned Count();
    // For a test that starts another controller on the device: nothing is
    // known of the device's state again, as for the new controller.
    void StartAgain();
    // The redundant calls seen so far, and their entry points.
    unsigned GetRedundant();
    const std::string& GetRedundantNames() const { return mRedundantNames; }

private:
    unsigned mRedundant = 0;
    std::string mRedundantNames;
};

}  // namespace Qx::Test
