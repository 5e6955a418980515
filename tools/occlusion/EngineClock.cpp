/*
 * Replaces the engine's time source with a counter that moves only in AdvanceEngineClock, so time
 * stands still within a frame however long it takes.
 */
#include "tools/occlusion/EngineClock.h"

#include <atomic>
#include <cstdlib>

#include "foundation/Time.h"
#include "platform/Display.h"

namespace Qx::Occlusion {
namespace {

constexpr unsigned kFrameStepMilliseconds = 16;
std::atomic<unsigned> gEngineTime{0};

unsigned SteppedMilliseconds() { return gEngineTime.load(); }

}  // namespace

void PrepareHeadlessEngine() {
    // The last argument makes this replace a driver already set in the environment.
    if (!System::CanOpenWindows()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Time::SetSource(&SteppedMilliseconds);
}

void AdvanceEngineClock() { gEngineTime += kFrameStepMilliseconds; }

}  // namespace Qx::Occlusion
