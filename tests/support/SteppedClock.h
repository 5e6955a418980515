#pragma once

#include "foundation/Time.h"

namespace Qx::Test {

// Replaces the engine clock by one the test steps by hand, so time-driven
// behaviour (camera damping, fades) is checked millisecond for millisecond;
// the steady clock comes back when the fixture ends. One at a time.
class SteppedClock {
public:
    SteppedClock() {
        sMilliseconds = 1000;
        Time::SetSource(&Read);
        // The first sample becomes time 0, so later steps count from here.
        Time::Update();
    }
    ~SteppedClock() { Time::SetSource(nullptr); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    void Advance(uint milliseconds) {
        sMilliseconds += milliseconds;
        Time::Update();
    }

private:
    static uint Read() { return sMilliseconds; }
    static inline uint sMilliseconds = 0;
};

}  // namespace Qx::Test
