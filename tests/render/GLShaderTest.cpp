/*
 * Tests shaders from plain text up to the device: light blocks are expanded as strings, sources
 * are looked up on disk, documents are read and written back, and builds are tried with and
 * without usable code. The expansion tests need neither files nor a device. The others share a
 * fixture that prepares the shader folders and the static light limit and captures the log. Only
 * the uniform test makes a device recorder, as it alone expects a build to succeed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "gl/DeviceInfo.h"
#include "gl/GLShader.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

namespace Qx::Test {
namespace {

using OpenGL::GLShader;
using Lines = std::vector<std::string>;

// Turns a refused expansion into a marker string, so one comparison covers both the returned flag
// and the text.
std::string Expanded(const char* code, uint lights) {
    String source;
    source = code;
    String text;
    if (!GLShader::ExpandLights(source, lights, text)) return "<mismatched>";
    return text.GetBuffer();
}

TEST(GLShaderExpansion, TheLightBlockIsRepeatedOncePerLightWithItsIndex) {
    // With no lights the block vanishes but the marker and both line breaks stay; with three, the
    // copies follow each other with nothing between them.
    const char* code = "a // Qx_FOR_EACH_LIGHT\n{ l[0].x; }\nb";
    const struct {
        uint lights;
        const char* expected;
    } cases[] = {
        {0, "a // Qx_FOR_EACH_LIGHT\n\nb"},
        {1, "a // Qx_FOR_EACH_LIGHT\n{ l[0].x; }\nb"},
        {3, "a // Qx_FOR_EACH_LIGHT\n{ l[0].x; }{ l[1].x; }{ l[2].x; }\nb"},
    };
    for (const auto& c : cases) EXPECT_EQ(Expanded(code, c.lights), c.expected) << c.lights;
}

TEST(GLShaderExpansion, NestedBracesStayInTheBlockAndEveryMarkerIsExpanded) {
    // The block ends at the brace that brings the depth back to zero, so the inner if does not
    // close it. In the second block z[0][0] becomes z[1][1], as each [0] inside a copy is
    // replaced.
    EXPECT_EQ(Expanded("Qx_FOR_EACH_LIGHT { if (x) { y[0]; } [0] } m Qx_FOR_EACH_LIGHT {z[0][0]}", 2),
              "Qx_FOR_EACH_LIGHT { if (x) { y[0]; } [0] }{ if (x) { y[1]; } [1] } m "
              "Qx_FOR_EACH_LIGHT {z[0][0]}{z[1][1]}");
    EXPECT_EQ(Expanded("no marker [0] {}", 4), "no marker [0] {}");
}

TEST(GLShaderExpansion, AMarkerWithoutABalancedBlockIsRefused) {
    // In order: a block still open at the end of the text, a marker with no brace after it, and a
    // closing brace before an opening one.
    for (const char* code : {"Qx_FOR_EACH_LIGHT { {x} ", "Qx_FOR_EACH_LIGHT no brace", "Qx_FOR_EACH_LIGHT }"})
        EXPECT_EQ(Expanded(code, 2), "<mismatched>") << code;
}

// Each test runs in a folder of its own with a fresh log; shaders are made
// while the device allows two lights.
class GLShaderTest : public testing::Test {
protected:
    // The light limit is set after the reset so that the reset cannot undo it. Resources has to
    // exist before mkdir can make the folder inside it.
    GLShaderTest() {
        OpenGL::ResetDeviceInfo();
        OpenGL::DeviceInfo::mMaxLights = 2;
        mkdir("Shaders", 0755);
        mkdir("Resources", 0755);
        mkdir("Resources/Shaders", 0755);
    }
    // DeviceInfo is static, so the limit of two would otherwise carry over into later tests.
    ~GLShaderTest() override { OpenGL::ResetDeviceInfo(); }

    static String Text(const char* text) {
        String s;
        s = text;
        return s;
    }

    LogCapture mLog;
};

TEST_F(GLShaderTest, SourcesAreSearchedInOrder) {
    const struct {
        const char* file;
        const char* name;
        const char* expected;
    } cases[] = {
        {"Resources/Shaders/Deep.frag", "Sub/Deep", "Resources/Shaders/Deep.frag"},
        {"Shaders/Deep.frag", "Sub/Deep", "Shaders/Deep.frag"},
        {"Shaders/Deep", "Sub\\Deep", "Shaders/Deep"},
        {"Shaders/Sub/Deep.frag", "Sub/Deep", "Shaders/Sub/Deep.frag"},
        {"Direct.frag", "Direct.frag", "Direct.frag"},
    };
    mkdir("Shaders/Sub", 0755);
    // Files from earlier rows stay on disk, so each of the first four rows must win over those
    // before it. Their order is therefore part of the test: it climbs from the lowest priority to
    // the highest.
    for (const auto& c : cases) {
        Qx::Test::WriteFile(c.file, "x");
        EXPECT_EQ(std::string(GLShader::FindSource(Text(c.name), ".frag").GetBuffer()), c.expected);
    }
    EXPECT_FALSE(GLShader::FindSource(Text("Nowhere"), ".frag").IsValid());
}

TEST_F(GLShaderTest, AShaderFoundByNameIsNotWrittenBackUntilADocumentDescribesIt) {
    Qx::Test::WriteFile("Shaders/Glow.vert", "void main() {}\n");
    Qx::Test::WriteFile("Shaders/Glow.frag", "// Qx_FOR_EACH_LIGHT\n{}\n");
    GLShader shader(Text("Glow"));
    EXPECT_EQ(std::string(shader.GetVertexPath().GetBuffer()), "Shaders/Glow.vert");
    EXPECT_FALSE(shader.IsSerializable());
    TreeNode out;
    // True does not mean that something was written: the tree stays empty.
    EXPECT_TRUE(shader.SerializeTo(out));
    EXPECT_EQ(out.mChildren.GetCount(), 0u);

    TreeNode document;
    const char text[] = "Shader = Glow\n{\n Vertex = Shaders/Glow.vert\n Fragment = missing.frag\n}\n";
    ASSERT_TRUE(document.Load(text, uint(std::strlen(text))));
    // Shaders/Glow.frag was found by name, yet the missing file named in the document leaves the
    // fragment stage without a path, so only Vertex is written below.
    EXPECT_TRUE(shader.SerializeFrom(document.mChildren[0]));
    EXPECT_TRUE(shader.IsSerializable());
    EXPECT_FALSE(shader.GetFragmentPath().IsValid());
    EXPECT_TRUE(shader.SerializeTo(out));
    ASSERT_EQ(out.mChildren.GetCount(), 1u);
    const TreeNode& written = out.mChildren[0];
    EXPECT_STREQ(written.mName.GetBuffer(), "Shader");
    EXPECT_STREQ(written.mValue.GetBuffer(), "Glow");
    ASSERT_EQ(written.mChildren.GetCount(), 1u);
    EXPECT_STREQ(written.mChildren[0].mName.GetBuffer(), "Vertex");
    EXPECT_STREQ(written.mChildren[0].mValue.GetBuffer(), "Shaders/Glow.vert");
}

TEST_F(GLShaderTest, CodeSetDirectlyLeavesNothingToWriteBack) {
    GLShader shader(Text("Inline"));
    EXPECT_TRUE(shader.IsSerializable());  // nothing was found by its name
    EXPECT_FALSE(shader.SetCode(Text("void main() {}"), true));
    TreeNode out;
    EXPECT_TRUE(shader.SerializeTo(out));
    EXPECT_EQ(out.mChildren.GetCount(), 0u);
}

// No device call is needed to find that there is nothing to build.
TEST_F(GLShaderTest, ShadersThatCannotBuildSayWhyOnceAndBindNothing) {
    // The block opens at depth 1, goes to 2 and is only back at 1 when the text ends.
    Qx::Test::WriteFile("Shaders/Open.frag", "void main() {\n// Qx_FOR_EACH_LIGHT\n{\n {\n}\n");
    GLShader open(Text("Open"));
    GLShader missing(Text("Missing"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(open.Activate(2, false), -1);
        EXPECT_EQ(missing.Activate(0, false), -1);
    }
    EXPECT_EQ(open.GetVariantLimit(), 0u);
    EXPECT_EQ(mLog.Lines(),
              (Lines{"[SHADER]  ERROR! Mismatched brackets found while compiling 'Shaders/Open.frag'",
                     "[SHADER]  FAILED to find a source for 'Missing'"}));
    // Code set directly is named after the shader and its stage.
    missing.SetCode(Text("Qx_FOR_EACH_LIGHT {"), false);
    // New code lets the shader try again and log again after its earlier failure. The false given
    // to SetCode selects the vertex stage, as the message shows.
    EXPECT_EQ(missing.Activate(1, false), -1);
    EXPECT_EQ(mLog.Lines().back(),
              "[SHADER]  ERROR! Mismatched brackets found while compiling 'Missing (Vertex)'");
}

// A uniform reaches the program only with a value it does not hold; a
// program linked again holds none.
TEST_F(GLShaderTest, UniformsReachTheProgramOnlyWithNewValues) {
    GLRecorder device;
    device.SetUniformLocation("Qx_level", 3);
    GLShader shader(Text("Levels"));
    shader.SetCode(Text("uniform float Qx_level;\nvoid main() {}\n"), true);
    float level = 0.5f;
    UniformCallback callback;
    callback.mObject = &level;
    // Reads the local level anew at each call, so changing that variable is enough to offer a new
    // value.
    callback.mFunction = [](void* object, const UniformEntry&, Uniform& uniform) {
        uniform.mValues[0] = *static_cast<float*>(object);
        uniform.mCount = 1;
    };
    shader.RegisterUniform(Text("Qx_level"), callback);
    auto uniformCalls = [&device] {
        Lines calls;
        // Taking the calls also empties the recorder, so each list covers only what came since the
        // previous one.
        for (const std::string& call : device.TakeCalls())
            if (call.rfind("Uniform1f", 0) == 0) calls.push_back(call);
        return calls;
    };

    ASSERT_GE(shader.Activate(0, true), 0);
    EXPECT_EQ(uniformCalls(), Lines{"Uniform1f(3, 0.5)"});
    shader.Activate(0, true);
    EXPECT_EQ(uniformCalls(), Lines());
    level = 0.25f;
    shader.Activate(0, true);
    EXPECT_EQ(uniformCalls(), Lines{"Uniform1f(3, 0.25)"});

    // The source text and the level of 0.25 are both unchanged, so the upload expected below can
    // come only from the program being built again.
    shader.SetCode(Text("uniform float Qx_level;\nvoid main() {}\n"), true);
    shader.Activate(0, true);
    EXPECT_EQ(uniformCalls(), Lines{"Uniform1f(3, 0.25)"});
}

}  // namespace
}  // namespace Qx::Test
