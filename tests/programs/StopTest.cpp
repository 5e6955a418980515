// Ctrl+C in the terminal (SIGINT) and kill (SIGTERM) end the programs on the
// window layer as Escape does: the window closes, the loop ends, everything
// is destroyed in order and the exit code is 0.
#include <signal.h>

#include "tests/programs/ProgramTest.h"
#include "tests/programs/ProgramWindow.h"

namespace Qx::Testing {
namespace {

struct StopCase {
    const char* name;
    std::vector<std::string> arguments;
    int signal;
    const char* output;  // what the program says when stopped; empty for nothing
};

// Failures name the case, not its bytes.
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

// The capture tool runs for far longer than the test: the signal stops it.
std::vector<std::string> LongCapture() {
    return {kCaptureProgram, "--document", kCubeScene, "--size", "160x120", "--mode", "0",
            "--frames", "100000"};
}

const StopCase kStopCases[] = {
    {"DemonstrationOnSigterm", {kDemoProgram}, SIGTERM, ""},
    {"DemonstrationOnSigint", {kDemoProgram}, SIGINT, ""},
    {"CaptureOnSigterm", LongCapture(), SIGTERM, "Stopped after"},
    {"CaptureOnSigint", LongCapture(), SIGINT, "Stopped after"},
};

class StopTest : public ProgramTest, public ::testing::WithParamInterface<StopCase> {
protected:
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        ProgramTest::SetUp();
    }
};

TEST_P(StopTest, SignalClosesTheWindowAndTheProgramEndsWithExitCode0) {
    ChildProcess::Launch launch = LaunchOf(GetParam().arguments);
    // The window must be one the test can see on its X display.
    launch.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    ChildProcess program(launch);
    ASSERT_EQ(program.GetStartError(), "");
    ASSERT_TRUE(WaitForProgramWindow(program, kStartLimit))
        << "no window; the program: " << program.DescribeEnd() << "\n" << program.ReadOutput();

    program.Signal(GetParam().signal);
    EXPECT_TRUE(program.WaitForExit(kEndLimit))
        << "still running " << kEndLimit.count() << " s after the signal";
    EXPECT_EQ(program.DescribeEnd(), "exit code 0") << program.ReadOutput();
    EXPECT_NE(program.ReadOutput().find(GetParam().output), std::string::npos)
        << program.ReadOutput();
}

INSTANTIATE_TEST_SUITE_P(Programs, StopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qx::Testing
