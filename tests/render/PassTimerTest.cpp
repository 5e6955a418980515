#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gl/PassTimer.h"
#include "tests/support/GLRecorder.h"

namespace Qx {
namespace {

using OpenGL::PassTimer;

constexpr GLuint64 kMillisecond = 1000000;

// One frame in which each named pass takes `milliseconds` of device time.
void Frame(Qx::Test::GLRecorder& device, std::initializer_list<std::pair<const char*, int>> passes) {
    static GLuint64 clock = 0;
    PassTimer& timer = PassTimer::Get();
    timer.BeginFrame();
    for (const auto& [name, milliseconds] : passes) {
        device.SetDeviceTime(clock);
        timer.BeginPass(name);
        clock += GLuint64(milliseconds) * kMillisecond;
        device.SetDeviceTime(clock);
        timer.EndPass();
    }
}

std::vector<double> Times(const char* name) {
    for (const PassTimer::Pass& pass : PassTimer::Get().GetPasses())
        if (pass.mName == name) return pass.mMilliseconds;
    return {};
}

int Count(const std::vector<std::string>& calls, const std::string& prefix) {
    return int(std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

class PassTimerTest : public testing::Test {
protected:
    PassTimerTest() { PassTimer::Get().StartTiming(0); }
    ~PassTimerTest() override { PassTimer::Get().StopTiming(); }

    Qx::Test::GLRecorder mDevice;
};

// A frame's results are read when its queries come round again, frames
// later, and only when the device says they are ready: no frame waits.
TEST_F(PassTimerTest, ResultsAreReadFramesLaterAndNeverWaitedFor) {
    Frame(mDevice, {{"geometry", 5}, {"occlusion", 2}});
    for (uint frame = 2; frame <= PassTimer::kFramesInFlight; ++frame) Frame(mDevice, {});
    EXPECT_TRUE(PassTimer::Get().GetPasses().empty());
    EXPECT_EQ(Count(mDevice.Calls(), "GetQueryObjectui64v"), 0);
    Frame(mDevice, {});
    EXPECT_EQ(Times("geometry"), std::vector<double>{5.0});
    EXPECT_EQ(Times("occlusion"), std::vector<double>{2.0});

    mDevice.ClearCalls();
    Frame(mDevice, {{"geometry", 7}});
    mDevice.SetQueriesReady(false);
    for (uint frame = 0; frame < PassTimer::kFramesInFlight; ++frame) Frame(mDevice, {});
    EXPECT_EQ(Times("geometry"), std::vector<double>{5.0}) << "the late frame is dropped";
    EXPECT_EQ(PassTimer::Get().GetLateFrames(), 1u);
    EXPECT_EQ(Count(mDevice.Calls(), "GetQueryObjectui64v"), 0);
}

TEST_F(PassTimerTest, APassDrawnTwiceInAFrameCountsOnceWithItsSum) {
    Frame(mDevice, {{"blur", 1}, {"blur", 2}, {"present", 4}});
    PassTimer::Get().CollectRemaining();
    EXPECT_EQ(Times("blur"), std::vector<double>{3.0});
    EXPECT_EQ(Times("present"), std::vector<double>{4.0});
}

// A frame that reuses a result instead of drawing its pass counts 0 for
// it, so a pass's median is that of the frames measured.
TEST_F(PassTimerTest, APassAFrameDidNotDrawCountsZeroThere) {
    Frame(mDevice, {{"geometry", 5}, {"occlusion", 2}});
    Frame(mDevice, {{"geometry", 6}});
    Frame(mDevice, {{"geometry", 7}, {"upsample", 1}});
    PassTimer::Get().CollectRemaining();
    EXPECT_EQ(Times("geometry"), (std::vector<double>{5.0, 6.0, 7.0}));
    EXPECT_EQ(Times("occlusion"), (std::vector<double>{2.0, 0.0, 0.0}));
    EXPECT_EQ(Times("upsample"), (std::vector<double>{0.0, 0.0, 1.0}));
}

TEST_F(PassTimerTest, TheFirstFramesAreLeftOut) {
    PassTimer::Get().StartTiming(2);
    for (int milliseconds : {9, 8, 3, 4}) Frame(mDevice, {{"geometry", milliseconds}});
    PassTimer::Get().CollectRemaining();
    EXPECT_EQ(Times("geometry"), (std::vector<double>{3.0, 4.0}));
}

// Debug groups name the passes in a trace whether or not timing is on.
TEST_F(PassTimerTest, EveryPassIsADebugGroup) {
    PassTimer::Get().StopTiming();
    mDevice.ClearCalls();
    {
        OpenGL::PassScope pass("geometry");
    }
    EXPECT_EQ(mDevice.TakeCalls(), (std::vector<std::string>{
                                       "PushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 0, geometry)",
                                       "PopDebugGroup()"}));
}

}  // namespace
}  // namespace Qx
