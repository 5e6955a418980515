/*
 * Checks the millisecond clock, the frame rate built on it, the log file whose lines carry its
 * time, and the message handler. Time is taken from a settable source, so the tests move a global
 * counter by hand and can expect exact readings. The log is written to log.txt in the working
 * folder, hence each log test first enters a scoped one and then starts a new run.
 */
#include <gtest/gtest.h>

#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/Time.h"
#include "tests/support/TestFiles.h"

namespace Qx {
namespace {

// Global because the clock source is a plain function and cannot carry state.
uint gFakeNow = 0;
uint FakeNow() { return gFakeNow; }

// Every test here drives the clock by hand and restores the real one after.
class FakeClock : public testing::Test {
protected:
    void SetUp() override {
        // Far from zero, so a reading of 0 shows that time is counted from the first sample.
        gFakeNow = 1000000;
        Time::SetSource(FakeNow);
    }
    void TearDown() override { Time::SetSource(nullptr); }
};

using TimeTest = FakeClock;

TEST_F(TimeTest, FirstSampleIsZeroAndLaterSamplesCountFromIt) {
    EXPECT_EQ(Time::GetMilliseconds(true), 0u);
    gFakeNow += 17;
    EXPECT_EQ(Time::GetMilliseconds(), 0u);  // not sampled yet
    EXPECT_EQ(Time::GetMilliseconds(true), 17u);
    // 999990 - 1000000 wraps to 4294967286, which is uint(-10); the difference stays correct
    // modulo 2^32.
    gFakeNow = 999990;  // the source wrapped around: 32-bit arithmetic
    EXPECT_EQ(Time::GetMilliseconds(true), uint(-10));
}

TEST_F(TimeTest, FrameRateIsFramesOfTheLastQuarterSecondTimesFour) {
    struct Frame {
        uint at;
        uint fps;
    };
    // Ten frames in the first 250 ms read 0; the frame at 251 ms refreshes
    // the rate with the 11 frames counted so far; the next refresh is at 501.
    const Frame frames[] = {
        {0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}, {125, 0}, {150, 0}, {175, 0},
        {200, 0}, {250, 0}, {251, 44}, {400, 44}, {501, 44}, {502, 12},
    };
    // More than 250 ms must pass before a refresh, so 501, exactly 250 after 251, still reads 44.
    // At 502 the frames at 400, 501 and 502 make 3 · 4 = 12; the current frame is counted.
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.at);
        gFakeNow = 1000000 + frame.at;
        Time::Update();
        Time::IncrementFPS();
        EXPECT_EQ(Time::GetFPS(), frame.fps);
    }
}

using LogTest = FakeClock;

TEST_F(LogTest, LinesCarryTheClockRightAlignedAndTheFirstLineEmptiesTheFile) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("log.txt", "left over from an earlier run\n");
    ResetLogForNewRun();
    Log("[OPENGL]  %s", "Device");
    gFakeNow += 1234;
    Log("          - Vendor: %d", 7);
    gFakeNow += 123456789;
    Log("%s", "");
    // The time is padded to nine characters. Nothing but Log samples the clock here, so each line
    // must take a fresh sample, and an empty message still gets its line.
    EXPECT_EQ(Qx::Test::ReadFile("log.txt"),
              "[        0]: [OPENGL]  Device\n"
              "[     1234]:           - Vendor: 7\n"
              "[123458023]: \n");
}

TEST_F(LogTest, ASecondRunKeepsOnlyItsOwnLines) {
    Qx::Test::ScopedWorkingFolder folder;
    ResetLogForNewRun();
    Log("first run");
    ResetLogForNewRun();
    Log("second run");
    EXPECT_EQ(Qx::Test::ReadFile("log.txt"), "[        0]: second run\n");
}

TEST_F(LogTest, LongMessagesAreNotTruncated) {
    Qx::Test::ScopedWorkingFolder folder;
    ResetLogForNewRun();
    std::string message(5000, 'x');
    // The closing bar shows that the end of the text arrives too.
    Log("%s|", message.c_str());
    EXPECT_EQ(Qx::Test::ReadFile("log.txt"), "[        0]: " + message + "|\n");
}

std::string gShown;
// Appends instead of assigning, so a message delivered twice would show.
void RecordMessage(const char* text) { gShown += text; }

TEST(Message, FormattedTextGoesToTheInstalledHandler) {
    gShown.clear();
    MessageHandler previous = SetMessageHandler(RecordMessage);
    ShowMessage("Failed to %s. Code %d.", "start", 42);
    // Put back before the check, so later tests do not report into gShown.
    SetMessageHandler(previous);
    EXPECT_EQ(gShown, "Failed to start. Code 42.");
}

}  // namespace
}  // namespace Qx
