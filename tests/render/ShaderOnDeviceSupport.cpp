/*
 * Prepares an engine on a real context, writes shader files for it to load and reads back what
 * they draw. SetUp must succeed before MakeShader, which needs the folder and the engine, and
 * DrawAndRead uses whatever shader or material is active.
 */
#include "tests/render/ShaderOnDeviceSupport.h"

#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

#include "tests/support/TestFiles.h"

namespace Qx::Test {

namespace {

// Maps the engine's quad, given in window pixels from the top left, onto the
// window as the screen projection would, so its front faces the viewer.
const char kCoverVertex[] =
    "void main() {\n"
    "    gl_Position = vec4(gl_Vertex.x / 32.0 - 1.0, 1.0 - gl_Vertex.y / 32.0, 0.0, 1.0);\n"
    "}\n";

}  // namespace

void ShaderOnDevice::SetUp() {
    ASSERT_TRUE(mContext.IsValid()) << mContext.Error();
    // The record of the current program is static and outlives the last test's context, in which
    // that name had its meaning.
    OpenGL::GLShader::ForgetCurrentProgram();
    ASSERT_TRUE(mEngine.Init());
    mkdir("Shaders", 0755);
    mEngine.SetViewport(Vector2i(64, 64));
    mEngine.SetBackgroundColor(Color4f(0, 0, 0, 1));
    mEngine.SetBlending(Blending::None);
    mEngine.SetDepthTest(false);
    mEngine.SetAlphaTest(false);
    mEngine.SetActiveProjection(false);
    EXPECT_EQ(mContext.TakeErrors(), "");
}

void ShaderOnDevice::TearDown() {
    mEngine.SetActiveShader(nullptr, false);
    EXPECT_EQ(mContext.TakeErrors(), "");
}

void ShaderOnDevice::WriteShader(const std::string& file, const std::string& text) {
    Qx::Test::WriteFile("Shaders/" + file, text);
}

// Writes both stages before asking for the shader, since the engine finds it by name. The vertex
// stage sends (64, 64) to (1, -1), the window's bottom right corner.
OpenGL::GLShader* ShaderOnDevice::MakeShader(const std::string& name, const std::string& fragment) {
    WriteShader(name + ".vert", kCoverVertex);
    WriteShader(name + ".frag", fragment);
    String shaderName;
    shaderName = name.c_str();
    return static_cast<OpenGL::GLShader*>(mEngine.GetShader(shaderName));
}

Pixel ShaderOnDevice::DrawAndRead() {
    mEngine.Clear(true, true, false);
    mEngine.Draw(Drawable::FullscreenQuad);
    return mContext.ReadPixel(32, 32);
}

::testing::AssertionResult PixelNear(const Pixel& actual, const Pixel& expected) {
    // Unequal sizes skip the loop, so no index runs past the shorter pixel.
    bool near = actual.size() == expected.size();
    for (size_t i = 0; near && i < actual.size(); ++i)
        near = std::abs(int(actual[i]) - int(expected[i])) <= 1;
    if (near) return ::testing::AssertionSuccess();
    auto text = [](const Pixel& p) {
        std::string s;
        for (unsigned char c : p) s += std::to_string(int(c)) + " ";
        return s;
    };
    return ::testing::AssertionFailure() << "read " << text(actual) << "expected " << text(expected);
}

unsigned char ToByte(float x) {
    // An x of 0.5 becomes 127.5 and rounds away from zero to 128.
    x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    return static_cast<unsigned char>(std::lround(x * 255.0f));
}

}  // namespace Qx::Test
