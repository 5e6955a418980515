// Model files are outside input: a file the importer refuses ends the
// capture tool with 1 and a message naming the file and the reason, and
// leaves the viewer running with the reason on standard error.
#include <csignal>
#include <thread>

#include "tests/programs/ProgramTest.h"

namespace Qx::Testing {
namespace {

constexpr const char* kViewProgram = QX_VIEW_PROGRAM;
const std::string kTestModels = "/usr/share/assimp/models/";

// Under AddressSanitizer its own allocator ends the importer's child on an
// impossible allocation before the memory limit does, so the child just
// ends without an answer.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kOutOfMemory = "stopped without an answer";
#else
constexpr const char* kOutOfMemory = "512 MB of memory";
#endif

class RefusedModels : public ProgramTest {};

TEST_F(RefusedModels, EndTheCaptureWithTheFileAndTheReason) {
    Qx::Test::WriteFile(mFolder + "/empty.glb", "");
    Qx::Test::WriteFile(mFolder + "/model.qxz", "not a model");
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {kTestModels + "invalid/OutOfMemory.off", kOutOfMemory},
        {mFolder + "/empty.glb", "refused the model"},
        {mFolder + "/missing.obj", "cannot read the file"},
        {mFolder + "/model.qxz", "is not one the importer reads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ChildProcess::Launch launch = LaunchOf({kCaptureProgram, "--model", c.file, "--frames", "1"});
        launch.set = {{"SDL_VIDEODRIVER", "offscreen"}};
        ChildProcess program(launch);
        ASSERT_EQ(program.GetStartError(), "");
        ASSERT_TRUE(program.WaitForExit(kEndLimit));
        std::string output = program.ReadOutput();
        EXPECT_EQ(program.DescribeEnd(), "exit code 1") << output;
        EXPECT_NE(output.find("'" + c.file + "'"), std::string::npos) << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    }
}

TEST_F(RefusedModels, LeaveTheViewerRunning) {
    if (!HasDisplay()) GTEST_SKIP() << "the viewer needs a display";
    ChildProcess program(LaunchOf({kViewProgram, kTestModels + "invalid/OutOfMemory.off"}));
    ASSERT_EQ(program.GetStartError(), "");
    // The refusal comes within the import's limits, while the stage draws.
    std::string output;
    for (int wait = 0; wait < 300 && output.find("refused") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        output = program.ReadOutput();
    }
    EXPECT_NE(output.find("qx_view: refused '" + kTestModels + "invalid/OutOfMemory.off'"), std::string::npos)
        << output;
    EXPECT_TRUE(program.IsRunning());
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForExit(kEndLimit));
    EXPECT_EQ(program.DescribeEnd(), "exit code 0") << program.ReadOutput();
}

}  // namespace
}  // namespace Qx::Testing
