// A demonstration that cannot read its document names the file it looked
// for, on standard error and in the log beside it, and exits with 1: a
// start that failed must not look like a run the user ended.
#include "tests/programs/ProgramTest.h"

namespace Qx::Testing {
namespace {

namespace fs = std::filesystem;

struct MissingDocumentCase {
    const char* name;
    const char* executable;    // where the program is put, inside the test's folder
    const char* resources;     // a folder made beside it; null for none
    const char* lookedFor;     // the document it must name
};

// Failures name the case, not its bytes.
void PrintTo(const MissingDocumentCase& c, std::ostream* out) { *out << c.name; }

// The program moves to "../../../Resources/" from its own folder; when that
// folder does not exist it stays in its own.
const MissingDocumentCase kCases[] = {
    {"MovedBuildWithEmptyResources", "build/bin/demo/qx_demo", "Resources", "Resources/SSAO.txt"},
    {"CopiedExecutable", "copy/qx_demo", nullptr, "copy/SSAO.txt"},
};

class DemonstrationWithoutDocument : public ProgramTest,
                                     public ::testing::WithParamInterface<MissingDocumentCase> {};

TEST_P(DemonstrationWithoutDocument, NamesThePathAndExitsWithANonZeroCode) {
    const MissingDocumentCase& c = GetParam();
    const fs::path folder = fs::canonical(mFolder);
    const fs::path executable = folder / c.executable;
    fs::create_directories(executable.parent_path());
    fs::copy_file(kDemoProgram, executable);
    if (c.resources) fs::create_directories(folder / c.resources);
    const fs::path document = folder / c.lookedFor;

    ChildProcess::Launch launch = LaunchOf({executable.string()});
    // A named video driver passes the display check with or without a
    // display; the document is read before any window could open.
    launch.set = {{"SDL_VIDEODRIVER", "offscreen"}};
    ChildProcess program(launch);
    ASSERT_EQ(program.GetStartError(), "");
    ASSERT_TRUE(program.WaitForExit(kEndLimit));
    std::string output = program.ReadOutput();
    EXPECT_EQ(program.DescribeEnd(), "exit code 1") << output;
    EXPECT_NE(output.find("cannot read the document \"" + document.string() + "\""),
              std::string::npos)
        << output;
    EXPECT_NE(Fixture::ReadFile((document.parent_path() / "log.txt").string())
                  .find("[WARNING] Could not read the document '" + document.string() + "'"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, DemonstrationWithoutDocument, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qx::Testing
