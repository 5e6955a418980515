// Without a display (over ssh, in a container) the demonstration says so and
// stops at once instead of rendering unseen into an offscreen window for
// ever; the capture tool, which only needs the pictures, renders offscreen.
// Neither lets SDL's Wayland probe print its line about XDG_RUNTIME_DIR,
// which is why that variable is removed here too.
#include "tests/programs/ProgramTest.h"

namespace Qx::Testing {
namespace {

using Variables = std::vector<std::string>;
using Settings = std::vector<std::pair<std::string, std::string>>;

const Variables kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};

struct NoDisplayCase {
    const char* name;
    Variables unset;
    Settings set;
    std::vector<std::string> said;  // parts of the message on standard error
};

// Failures name the case, not its bytes.
void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

// No X server listens on display 4095: Xvfb -a counts up from 99.
const NoDisplayCase kNoDisplayCases[] = {
    {"NoDisplayNamed", kNoDisplay, {}, {"no display", "scripts/run.sh", "set DISPLAY"}},
    {"DisplayThatDoesNotAnswer",
     {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
     {{"DISPLAY", ":4095"}},
     {"opened no window", "log.txt"}},
};

class DemonstrationWithoutDisplay : public ProgramTest,
                                    public ::testing::WithParamInterface<NoDisplayCase> {};

TEST_P(DemonstrationWithoutDisplay, SaysSoAndExitsWithANonZeroCode) {
    ChildProcess::Launch launch = LaunchOf({kDemoProgram});
    launch.unset = GetParam().unset;
    launch.set = GetParam().set;
    ChildProcess program(launch);
    ASSERT_EQ(program.GetStartError(), "");
    ASSERT_TRUE(program.WaitForExit(kEndLimit))
        << "still running after " << kEndLimit.count() << " s";
    std::string output = program.ReadOutput();
    EXPECT_EQ(program.DescribeEnd(), "exit code 1") << output;
    for (const std::string& part : GetParam().said)
        EXPECT_NE(output.find(part), std::string::npos) << "no \"" << part << "\" in:\n" << output;
    EXPECT_EQ(output.find("XDG_RUNTIME_DIR"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Cases, DemonstrationWithoutDisplay, ::testing::ValuesIn(kNoDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

using CaptureWithoutDisplay = ProgramTest;

TEST_F(CaptureWithoutDisplay, RendersOffscreen) {
    const std::string picture = mFolder + "/cube.png";
    ChildProcess::Launch launch = LaunchOf({kCaptureProgram, "--document", kCubeScene, "--size",
                                            "160x120", "--mode", "0", "--frames", "1", "--output",
                                            picture});
    launch.unset = kNoDisplay;
    ChildProcess program(launch);
    ASSERT_EQ(program.GetStartError(), "");
    ASSERT_TRUE(program.WaitForExit(kStartLimit));
    std::string output = program.ReadOutput();
    EXPECT_EQ(program.DescribeEnd(), "exit code 0") << output;
    EXPECT_NE(output.find("Triangles per frame: 12"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::is_regular_file(picture));
    EXPECT_EQ(output.find("XDG_RUNTIME_DIR"), std::string::npos) << output;
}

}  // namespace
}  // namespace Qx::Testing
