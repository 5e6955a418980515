/*
 * Checks how a shader source and its includes become one text, without needing a GL device. The
 * fixture keeps the include files in memory and compares the assembled text, the list of file
 * names and the log exactly. The names and the text belong together: a file's position in the list
 * is the number its #line directives carry, and NameSources uses the same list to turn numbers in
 * driver messages back into paths. The last tests cover the folder on disk that includes are read
 * from.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "gl/GLShaderSource.h"
#include "tests/render/GLShaderTestSources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

namespace Qx::Test {
namespace {

using OpenGL::GLShaderSource;
using Lines = std::vector<std::string>;

// A test fills mFiles, calls Assemble, then looks at mNames and mLog for what that call left
// behind.
class GLShaderSourceTest : public testing::Test {
protected:
    // The assembled text, or "<refused>".
    std::string Assemble(const std::string& top, const std::vector<GLShaderSource::Define>& defines = {}) {
        std::string text;
        // Folding failure into a text that no source here produces lets one comparison cover both
        // outcomes.
        if (!GLShaderSource::Assemble("top.frag", "top.frag", top, defines, mFiles, text, mNames))
            return "<refused>";
        return text;
    }

    LogCapture mLog;
    MemoryShaderFiles mFiles;
    // Indexed by source number: entry 0 is the top file, and includes follow in the order they are
    // first met.
    std::vector<std::string> mNames;
};

TEST_F(GLShaderSourceTest, ASourceWithoutIncludesOrDefinesIsUnchanged) {
    for (const char* top : {"", "#version 120\nvoid main() {}\n", "no newline", "a\r\n#define X 1\r\n"}) {
        EXPECT_EQ(Assemble(top), top);
        // The same list is passed in on every round, so a single name each time shows that it
        // starts afresh instead of growing.
        EXPECT_EQ(mNames, Lines{"top.frag"});
    }
}

// Each file gets its own source number; the line after an include continues
// the including file's numbering (a #line n numbers the next line n + 1).
TEST_F(GLShaderSourceTest, IncludesAreSplicedWithLineDirectives) {
    mFiles.mFiles["Common/a.glsl"] = "float a;\n#include \"Common/b.glsl\"\nfloat a2;";
    mFiles.mFiles["Common/b.glsl"] = "float b;\n";
    // Blanks around the "#" and a comment after the closing quote are accepted.
    EXPECT_EQ(Assemble("#version 120\n  #  include \"Common/a.glsl\"  // shared\nvoid main() {}\n"),
              "#version 120\n"
              "#line 0 1\n"
              "float a;\n"
              "#line 0 2\n"
              "float b;\n"
              "#line 2 1\n"
              "float a2;\n"
              "#line 2 0\n"
              "void main() {}\n");
    EXPECT_EQ(mNames, (Lines{"top.frag", "Common/a.glsl", "Common/b.glsl"}));
    EXPECT_EQ(mLog.Lines(), Lines{});
}

// A repeated include leaves an empty line in its place. That keeps the line count right by itself,
// so no #line is written for it.
TEST_F(GLShaderSourceTest, AFileIncludedTwiceIsSplicedOnce) {
    mFiles.mFiles["x.glsl"] = "float x;\n";
    mFiles.mFiles["y.glsl"] = "#include \"x.glsl\"\nfloat y;\n";
    EXPECT_EQ(Assemble("#include \"x.glsl\"\n#include \"y.glsl\"\n#include \"x.glsl\"\nmain\n"),
              "#line 0 1\nfloat x;\n#line 1 0\n"
              "#line 0 2\n\nfloat y;\n#line 2 0\n"
              "\nmain\n");
}

TEST_F(GLShaderSourceTest, DefinesFollowTheVersionLineAndKeepTheNumbering) {
    const std::vector<GLShaderSource::Define> defines = {{"QX_AXIS", "vec2(1.0, 0.0)"}, {"QX_LOW", ""}};
    EXPECT_EQ(Assemble("// about\n#version 120\ncode\n", defines),
              "// about\n#version 120\n#define QX_AXIS vec2(1.0, 0.0)\n#define QX_LOW\n#line 2 0\ncode\n");
    EXPECT_EQ(Assemble("code\n", defines),
              "#define QX_AXIS vec2(1.0, 0.0)\n#define QX_LOW\n#line 0 0\ncode\n");
    // Refused are an empty name, one that starts with a digit, one with a space, and a value with
    // a line break, which would end the define and let the rest in as code.
    for (const GLShaderSource::Define& bad : std::vector<GLShaderSource::Define>{
             {"", "1"}, {"2X", "1"}, {"A B", "1"}, {"X", "1\nvoid main() {}"}})
        EXPECT_EQ(Assemble("code\n", {bad}), "<refused>") << bad.mName;
}

TEST_F(GLShaderSourceTest, RefusalsNameTheReasonAndTheChainOfFiles) {
    mFiles.mFiles["a.glsl"] = "#include \"b.glsl\"\n";
    mFiles.mFiles["b.glsl"] = "\n#include \"a.glsl\"\n";
    mFiles.mFiles["self.glsl"] = "#include \"self.glsl\"\n";
    // One byte over the limit, the smallest size that has to be refused.
    mFiles.mFiles["huge.glsl"] = std::string(GLShaderSource::kMaxFileBytes + 1, ' ');
    const struct {
        const char* top;
        const char* logged;
    } cases[] = {
        {"#include \"a.glsl\"\n",
         "[SHADER]  ERROR! b.glsl:2: include cycle (through top.frag -> a.glsl -> b.glsl -> a.glsl)"},
        {"x\n#include \"self.glsl\"\n",
         "[SHADER]  ERROR! self.glsl:1: include cycle (through top.frag -> self.glsl -> self.glsl)"},
        {"#include \"top.frag\"\n",
         "[SHADER]  ERROR! top.frag:1: include cycle (through top.frag -> top.frag)"},
        {"#include \"missing.glsl\"\n",
         "[SHADER]  ERROR! top.frag:1: cannot read 'missing.glsl' (missing, not a plain file, or over "
         "262144 bytes) (through top.frag)"},
        {"\n\n#include \"huge.glsl\"\n",
         "[SHADER]  ERROR! top.frag:3: cannot read 'huge.glsl' (missing, not a plain file, or over "
         "262144 bytes) (through top.frag)"},
        {"#include <a.glsl>\n", "[SHADER]  ERROR! top.frag:1: malformed #include (through top.frag)"},
        {"#include \"a.glsl\" x\n", "[SHADER]  ERROR! top.frag:1: malformed #include (through top.frag)"},
        {"#include \"../secret\"\n",
         "[SHADER]  ERROR! top.frag:1: the include '../secret' is not a plain path under the shader "
         "folder (through top.frag)"},
        {"#include \"/etc/passwd\"\n",
         "[SHADER]  ERROR! top.frag:1: the include '/etc/passwd' is not a plain path under the shader "
         "folder (through top.frag)"},
    };
    for (const auto& c : cases) {
        // A capture for each case, so a comparison sees the lines of its own case alone.
        LogCapture log;
        EXPECT_EQ(Assemble(c.top), "<refused>") << c.top;
        EXPECT_EQ(log.Lines(), Lines{c.logged}) << c.top;
    }
}

// A chain of distinct files as deep as a hostile folder could make it.
TEST_F(GLShaderSourceTest, DepthFileCountAndSizeAreBounded) {
    for (unsigned i = 0; i < 100; ++i)
        mFiles.mFiles["d" + std::to_string(i)] = "#include \"d" + std::to_string(i + 1) + "\"\n";
    EXPECT_EQ(Assemble("#include \"d0\"\n"), "<refused>");
    // A single line means the levels above the one that gave up add no messages of their own on
    // the way out.
    ASSERT_EQ(mLog.Lines().size(), 1u);
    EXPECT_NE(mLog.Lines()[0].find("includes nest deeper than 16"), std::string::npos);

    // Wide rather than deep: many files each included from the top.
    std::string top;
    // These nest only one level deep, so the depth limit cannot be what stops them.
    for (unsigned i = 0; i < 100; ++i) top += "#include \"w" + std::to_string(i) + "\"\n";
    for (unsigned i = 0; i < 100; ++i) mFiles.mFiles["w" + std::to_string(i)] = "x\n";
    LogCapture wide;
    EXPECT_EQ(Assemble(top), "<refused>");
    ASSERT_EQ(wide.Lines().size(), 1u);
    EXPECT_NE(wide.Lines()[0].find("more than 64 files"), std::string::npos);

    // Each file within its bound, all of them together beyond the total.
    std::string big(GLShaderSource::kMaxFileBytes - 1, 'x');
    top.clear();
    // Five files of 262143 bytes make 1310715, beyond the total of 1048576, though each is one
    // byte under its own limit.
    for (unsigned i = 0; i < 5; ++i) {
        mFiles.mFiles["b" + std::to_string(i)] = big;
        top += "#include \"b" + std::to_string(i) + "\"\n";
    }
    LogCapture total;
    EXPECT_EQ(Assemble(top), "<refused>");
    ASSERT_EQ(total.Lines().size(), 1u);
    EXPECT_NE(total.Lines()[0].find("exceeds 1048576 bytes"), std::string::npos);
}

TEST(GLShaderSourceMessages, SourceNumbersBecomeFileNames) {
    const Lines names = {"Shaders/top.frag", "Shaders/Common/a.glsl"};
    // Only a number at the start of a line is replaced, and only if the list has an entry for it:
    // 7 is past the two names and "plain 0:1" does not begin with a number, so both stay as they
    // are.
    EXPECT_EQ(GLShaderSource::NameSources("0:3(5): error: x\n1:12(1): error: y\n7:1(1): z\nplain 0:1\n", names),
              "Shaders/top.frag:3(5): error: x\nShaders/Common/a.glsl:12(1): error: y\n7:1(1): z\nplain 0:1\n");
    // A number too large for the list stays as written and must not wrap round to a valid index.
    EXPECT_EQ(GLShaderSource::NameSources("99999999999999:1", names), "99999999999999:1");
}

TEST(GLShaderSourceFolder, IncludesResolveUnderTheLastShadersFolder) {
    const struct {
        const char* path;
        const char* root;
    } cases[] = {
        {"Shaders/Blur/evenH.frag", "Shaders/"},
        {"Resources/Shaders/Deferred/SSAO - Linear.frag", "Resources/Shaders/"},
        {"/a/Shaders/b/Shaders/c.frag", "/a/Shaders/b/Shaders/"},
        {"MyShaders/x.frag", "MyShaders/"},
        {"plain.frag", ""},
    };
    // The root runs up to the last "Shaders/" in the path. The match is on text, so MyShaders/
    // counts too, and a path without it gives an empty root.
    for (const auto& c : cases) EXPECT_EQ(OpenGL::ShaderFolder::RootOf(c.path), c.root) << c.path;
}

TEST(GLShaderSourceFolder, ReadsPlainFilesWithinTheLimit) {
    LogCapture log;  // a folder of its own
    mkdir("inc", 0755);
    WriteFile("inc/small.glsl", "float s;\n");
    OpenGL::ShaderFolder folder("inc/");
    std::string text;
    EXPECT_TRUE(folder.Read("small.glsl", 100, text));
    EXPECT_EQ(text, "float s;\n");
    // The file holds 9 bytes, so a limit of 100 lets it through and a limit of 4 does not.
    EXPECT_FALSE(folder.Read("small.glsl", 4, text));
    EXPECT_FALSE(folder.Read("missing.glsl", 100, text));
    EXPECT_FALSE(folder.Read("", 100, text));  // the folder itself
    EXPECT_EQ(folder.Describe("small.glsl"), "inc/small.glsl");
}

}  // namespace
}  // namespace Qx::Test
