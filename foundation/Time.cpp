#include "foundation/Time.h"

#include <atomic>
#include <chrono>

#include "foundation/ScopedLock.h"

namespace Qx::Time {
namespace {

uint SteadyMilliseconds() {
    using namespace std::chrono;
    return uint(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct Clock {
    Source source = SteadyMilliseconds;
    bool started = false;
    uint base = 0;
    // Read without a lock by other threads; a 32-bit atomic keeps that well defined.
    std::atomic<uint> current{0};
    uint frames = 0;
    uint nextRefresh = 250;
    uint fps = 0;
};

Clock gClock;

}  // namespace

// The log samples the clock from any thread, so the first-sample base is
// taken under a lock.
Thread::LockWord gUpdateLock{0};

void Update() {
    Thread::ScopedLock hold(gUpdateLock);
    uint now = gClock.source();
    if (!gClock.started) {
        gClock.started = true;
        gClock.base = now;
    }
    gClock.current.store(now - gClock.base, std::memory_order_relaxed);
}

uint GetMilliseconds(bool update) {
    if (update) Update();
    return gClock.current.load(std::memory_order_relaxed);
}

void IncrementFPS() {
    ++gClock.frames;
    uint now = GetMilliseconds();
    if (now > gClock.nextRefresh) {
        gClock.nextRefresh = now + 250;
        gClock.fps = gClock.frames * 4;
        gClock.frames = 0;
    }
}

uint GetFPS() { return gClock.fps; }

void SetSource(Source source) {
    Thread::ScopedLock hold(gUpdateLock);
    gClock.source = source ? source : SteadyMilliseconds;
    gClock.started = false;
    gClock.base = 0;
    gClock.current.store(0);
    gClock.frames = 0;
    gClock.nextRefresh = 250;
    gClock.fps = 0;
}

}  // namespace Qx::Time
