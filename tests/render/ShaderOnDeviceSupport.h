#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/Engine.h"
#include "tests/render/GLContext.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {

using Pixel = std::vector<unsigned char>;

// An initialised engine on a real 64 × 64 context with a Shaders/ folder in
// the test's own working folder. Blending, depth and alpha tests are off so a fragment's colour lands in the framebuffer as it was computed.
// Every test ends with no device error pending.
class ShaderOnDevice : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Shaders/<file>.
    void WriteShader(const std::string& file, const std::string& text);
    // A shader whose vertex stage covers the window with the quads the engine
    // draws, and whose fragment stage is the given text.
    OpenGL::GLShader* MakeShader(const std::string& name, const std::string& fragment);
    // Clears colour and depth, draws the full-screen quad and reads the centre pixel.
    Pixel DrawAndRead();

    LogCapture mLog;
    GLContext mContext{64, 64};
    OpenGL::Engine mEngine;
};

// Each channel within one step of the expected bytes (the driver may round
// a half either way).
::testing::AssertionResult PixelNear(const Pixel& actual, const Pixel& expected);
// x in 0...1 as the framebuffer stores it.
unsigned char ToByte(float x);

}  // namespace Qx::Test
