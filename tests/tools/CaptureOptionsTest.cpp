/*
 * Checks the capture tool's option parsing, the decision whether a tool runs after its command
 * line, and the frame time figures. The option tests hand Parse an argument list without a program
 * name, then read the option fields on success or the error text on refusal. Tests with many
 * inputs walk a table and build fresh objects for each row, so no row depends on the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/capture/CaptureOptions.h"
#include "tools/capture/FrameTimes.h"
#include "tools/cli/CommandLine.h"

namespace Qx {
namespace {

using Arguments = std::vector<std::string>;

TEST(CaptureOptions, ReadsEveryOption) {
    CaptureOptions options;
    std::string error;
    // The assertion ends the test when parsing fails, since the fields below would then say
    // nothing about the options.
    ASSERT_TRUE(options.Parse({"--document", "scenes/Cube.txt", "--frames", "7", "--size", "160x120",
                               "--mode", "0", "--output", "out.png", "--record", "out.txt", "--mouse", "40,0"},
                              error))
        << error;
    EXPECT_EQ(options.mDocument, "scenes/Cube.txt");
    EXPECT_EQ(options.mFrames, 7u);
    EXPECT_EQ(options.mSize, Vector2i(160, 120));
    // Mode 0 is not the default, which is High, so this also shows that the option was read.
    EXPECT_EQ(options.mMode, TestApp::None);
    EXPECT_EQ(options.mOutput, "out.png");
    EXPECT_EQ(options.mRecord, "out.txt");
    // The flag is separate from the position because 0 is an allowed coordinate, so no position in
    // range could stand for "not given".
    EXPECT_TRUE(options.mMoveMouse);
    EXPECT_EQ(options.mMouse, Vector2i(40, 0));
    EXPECT_FALSE(options.mHelp);
}

// Left out, the options keep the demonstration's own behaviour: its start
// mode and the window size its document gives.
TEST(CaptureOptions, DefaultsFollowTheDemonstration) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(options.Parse({"--document", "SSAO.txt"}, error));
    EXPECT_EQ(options.mFrames, 10u);
    // A default Vector2i stands for no size asked for.
    EXPECT_EQ(options.mSize, Vector2i());
    EXPECT_EQ(options.mMode, TestApp::High);
    EXPECT_TRUE(options.mOutput.empty());
    EXPECT_TRUE(options.mRecord.empty());
    EXPECT_FALSE(options.mMoveMouse);
    EXPECT_TRUE(options.mLiveReload);
    // Parses into the same object again, so the flag is seen to go from true to false.
    ASSERT_TRUE(options.Parse({"--document", "SSAO.txt", "--no-reload"}, error)) << error;
    EXPECT_FALSE(options.mLiveReload);
}

TEST(CaptureOptions, ReadsTheDeferredPipelineOptions) {
    CaptureOptions options;
    std::string error;
    // Some of these depend on each other: --start-size needs --size, and --orbit-frames needs
    // --orbit. With 40 frames, 39 untimed is the most that still leaves one to time.
    ASSERT_TRUE(options.Parse({"--document", "a.txt", "--resources", "res", "--size", "64x48",
                               "--start-size", "20x15", "--view", "light-specular", "--pass-times",
                               "--point-lights", "screen", "--directional-batch", "1", "--frames",
                               "40", "--untimed", "39", "--orbit", "-2.5", "--orbit-frames", "20"},
                              error))
        << error;
    EXPECT_EQ(options.mUntimedFrames, 39u);
    // The value starts with a dash and must still be taken as a number, not as another option.
    // -2.5 is exact in binary, so comparing for equality works.
    EXPECT_EQ(options.mOrbitDegrees, -2.5f);
    EXPECT_EQ(options.mOrbitFrames, 20u);
    EXPECT_EQ(options.mResources, "res");
    EXPECT_EQ(options.mStartSize, Vector2i(20, 15));
    EXPECT_EQ(options.mView, DebugView::LightSpecular);
    EXPECT_TRUE(options.mPassTimes);
    // "screen" clears this flag; the other accepted word is "spheres".
    EXPECT_FALSE(options.mLightVolumes);
    EXPECT_EQ(options.mDirectionalBatch, 1u);
    // Every view is found by the name it is shown with.
    for (uint view = 0; view < kDebugViewCount; ++view) {
        // Since found starts as Final, the returned true is what proves the lookup for Final
        // itself; for the other views the value changes as well.
        DebugView found = DebugView::Final;
        EXPECT_TRUE(FindDebugView(GetDebugViewName(DebugView(view)), found));
        EXPECT_EQ(found, DebugView(view));
    }
}

TEST(CaptureOptions, HelpNeedsNoDocument) {
    CaptureOptions options;
    std::string error;
    // The same list without --help would be refused, because --document is otherwise required.
    ASSERT_TRUE(options.Parse({"--help"}, error));
    EXPECT_TRUE(options.mHelp);
}

// The reasons name the option and the value refused; the wording around
// them is CLI11's or the tool's own checks'.
TEST(CaptureOptions, BadCommandLinesAreRefusedWithTheReason) {
    struct Case {
        Arguments arguments;
        // A part of the message that must appear, not the whole of it.
        std::string error;
    };
    const std::string sizeError = "--size: takes WIDTHxHEIGHT with each from 1 to 8192, not '";
    const std::string framesError = "--frames: takes a whole number from 1 to 100000, not '";
    // Numeric rows sit just outside their range where they can: 0 and 100001 frames for 1 to
    // 100000, 8193 for a side of at most 8192, and a batch of 9 for at most 8. Others have
    // trailing text, a missing side or a number too big for 32 bits. The last row gives no
    // --frames, so its 10 untimed frames meet the default of 10 and leave none to time.
    const Case cases[] = {
        {{}, "--document is required"},
        {{"--frames", "3"}, "--document is required"},
        {{"--document"}, "--document: 1 required PATH missing"},
        {{"--document", ""}, "--document: needs a value"},
        {{"--document", "a.txt", "--verbose"}, "--verbose"},
        {{"--document", "a.txt", "b.txt"}, "b.txt"},
        {{"--document", "a.txt", "--frames", "0"}, framesError + "0'"},
        {{"--document", "a.txt", "--frames", "100001"}, framesError + "100001'"},
        {{"--document", "a.txt", "--frames", "-3"}, framesError + "-3'"},
        {{"--document", "a.txt", "--frames", "3x"}, framesError + "3x'"},
        {{"--document", "a.txt", "--mode", "3"}, "--mode: takes a whole number from 0 to 2, not '3'"},
        {{"--document", "a.txt", "--mode", "high"}, "--mode: takes a whole number from 0 to 2, not 'high'"},
        {{"--document", "a.txt", "--size", "160"}, sizeError + "160'"},
        {{"--document", "a.txt", "--size", "0x120"}, sizeError + "0x120'"},
        {{"--document", "a.txt", "--size", "160x8193"}, sizeError + "160x8193'"},
        {{"--document", "a.txt", "--size", "160x120x2"}, sizeError + "160x120x2'"},
        {{"--document", "a.txt", "--size", "x120"}, sizeError + "x120'"},
        {{"--document", "a.txt", "--size", "99999999999x1"}, sizeError + "99999999999x1'"},
        {{"--document", "a.txt", "--start-size", "16x16"}, "--start-size requires --size"},
        {{"--document", "a.txt", "--mouse", "10x20"}, "--mouse: takes X,Y with each from 0 to 8192, not '10x20'"},
        {{"--document", "a.txt", "--mouse", "-1,5"}, "--mouse: takes X,Y with each from 0 to 8192, not '-1,5'"},
        {{"--document", "a.txt", "--view", "depth"},
         "--view: takes the name of a buffer (see --help), not 'depth'"},
        {{"--document", "a.txt", "--point-lights", "cubes"},
         "--point-lights: takes spheres or screen, not 'cubes'"},
        {{"--document", "a.txt", "--directional-batch", "9"},
         "--directional-batch: takes a whole number from 1 to 8, not '9'"},
        {{"--document", "a.txt", "--untimed", "-1"}, "--untimed: takes a whole number from 0 to 99999, not '-1'"},
        {{"--document", "a.txt", "--orbit", "1", "--orbit-frames", "-1"}, "--orbit-frames: Value -1 not in range"},
        {{"--document", "a.txt", "--orbit-frames", "20"}, "--orbit-frames requires --orbit"},
        {{"--document", "a.txt", "--frames", "20", "--untimed", "20"},
         "--untimed: leaves no frame to time: 20 untimed of 20"},
        {{"--document", "a.txt", "--untimed", "10"}, "--untimed: leaves no frame to time: 10 untimed of 10"},
    };
    for (const Case& c : cases) {
        // Names the expected reason when a row fails, as the loop's line is the same for them all.
        SCOPED_TRACE(c.error);
        CaptureOptions options;
        std::string error;
        EXPECT_FALSE(options.Parse(c.arguments, error));
        // Searches for the part anywhere in the message and prints the whole message when it is
        // not there.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// As before the options were read by a library: given twice, the last wins.
TEST(CaptureOptions, AnOptionGivenTwiceKeepsItsLastValue) {
    CaptureOptions options;
    std::string error;
    // A repeated option must not be an error either, so the parse has to succeed before the value
    // 4 is checked.
    ASSERT_TRUE(options.Parse({"--document", "a.txt", "--frames", "3", "--frames", "4"}, error)) << error;
    EXPECT_EQ(options.mFrames, 4u);
}

// Every tool ends the same way after its command line: a bad one with
// code 2, --help with code 0, and anything else runs.
TEST(CommandLine, ToolsStopAfterABadCommandLineOrTheHelp) {
    struct Case {
        bool parsed, help;
        bool runs;
        int exitCode;
    };
    // The columns are parsed, help, runs and exit code. The second row shows that a failed parse
    // outweighs the help flag: it ends with 2, not 0.
    const Case cases[] = {{false, false, false, 2}, {false, true, false, 2}, {true, true, false, 0},
                          {true, false, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.parsed) + " " + std::to_string(c.help));
        // -1 is neither of the two exit codes, so the row that runs shows that the variable is
        // left untouched.
        int exitCode = -1;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool runs = CommandLine::ShouldRun("qx_tool", c.parsed, c.help, "--frames: bad", "usage\n", exitCode);
        // Fetching the text also ends the capture, so both streams are restored before the checks
        // below print anything.
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(exitCode, c.exitCode);
        // The usage goes to standard output when it was asked for. After a bad command line it
        // goes to standard error, below the reason and the tool's name, and a tool that runs
        // prints nothing here.
        EXPECT_EQ(out, c.exitCode == 0 ? "usage\n" : "");
        EXPECT_EQ(err, c.exitCode == 2 ? "qx_tool: --frames: bad\nusage\n" : "");
    }
}

TEST(FrameTimes, MinimumMedianAndMaximum) {
    struct Case {
        std::vector<double> times;
        double minimum, median, maximum;
    };
    // No times at all give 0 for each figure. The longer rows are out of order on purpose: 9, 1, 5
    // has the median 5 only once sorted, and 8, 2, 4, 30 sorts to 2, 4, 8, 30, whose middle pair 4
    // and 8 gives 6.
    const Case cases[] = {
        {{}, 0.0, 0.0, 0.0},
        {{4.0}, 4.0, 4.0, 4.0},
        {{9.0, 1.0, 5.0}, 1.0, 5.0, 9.0},
        {{8.0, 2.0, 4.0, 30.0}, 2.0, 6.0, 30.0},  // even count: mean of the middle two
    };
    for (const Case& c : cases) {
        // The rows differ in length, so the count is enough to tell which one failed.
        SCOPED_TRACE(c.times.size());
        FrameTimes times;
        for (double time : c.times) times.Add(time);
        EXPECT_EQ(times.GetCount(), c.times.size());
        EXPECT_DOUBLE_EQ(times.GetMinimum(), c.minimum);
        EXPECT_DOUBLE_EQ(times.GetMedian(), c.median);
        EXPECT_DOUBLE_EQ(times.GetMaximum(), c.maximum);
    }
}

}  // namespace
}  // namespace Qx
