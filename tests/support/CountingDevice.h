#pragma once

#include "gl/GLApi.h"

namespace Qx::Test {

// A device that does nothing but count the calls that reach it: every entry
// point of the table returns at once (queries answer zero and write
// nothing). For measuring what the engine costs on its own side of the
// table, where the recorder would mostly measure its text formatting.
class CountingDevice {
public:
    // Puts the counting functions in the table, keeping what was there to
    // put back when the device goes.
    CountingDevice();
    ~CountingDevice();
    CountingDevice(const CountingDevice&) = delete;
    CountingDevice& operator=(const CountingDevice&) = delete;

    // The calls counted since the last Take, which restarts the count.
    static unsigned long long Take();

private:
    OpenGL::GLApi mPrevious;
};

}  // namespace Qx::Test
