/*
 * Draws the value of each built-in uniform as a colour on a device and compares the pixel read
 * back with the engine's state. The fixture first gives the clock, camera, projection and model
 * matrix known values. The single test then walks a table, building one small fragment shader per
 * entry, activating it and drawing with it. Values are scaled in the shader to fit the 0 to 1 a
 * colour channel can hold, and the expected colour uses the same scale.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/Time.h"
#include "tests/render/ShaderOnDeviceSupport.h"

namespace Qx::Test {
namespace {

// Milliseconds handed out by ReadClock; a global because the time source is a plain function
// without state.
uint gClock = 0;
uint ReadClock() { return gClock; }

// Every built-in uniform is proven by a fragment stage that turns it into
// the colour it draws: each case gives the declaration, the colour
// expression, and the colour expected from the engine's state.
class BuiltInUniformsOnDevice : public ShaderOnDevice {
protected:
    void SetUp() override {
        ShaderOnDevice::SetUp();
        // The clock reads 1400 ms after a first sample at 1000 ms.
        gClock = 1000;
        Time::SetSource(&ReadClock);
        Time::Update();
        gClock = 1400;
        // The step between the two updates is 400 ms, which the first case expects as a time
        // factor of 0.4.
        Time::Update();
        mEngine.SetCameraOrientation(Vector3f(0.5f, 1.5f, 2.5f), Vector3f(0.6f, 0.8f, 0.0f),
                                     Vector3f(0.0f, 0.0f, 1.0f));
        // The clip range case divides by 8, so its expected colour stands for the components 1, 4,
        // 4 and 3.
        mEngine.SetCameraRange(Vector2f(1.0f, 4.0f));
        mEngine.SetCameraFOV(90.0f);
        mEngine.SetActiveProjection(true);
        Matrix44 model;
        // These are the sine and cosine of 22.5 degrees, a turn of 45 degrees about z. The
        // translation goes into elements 12 to 14 afterwards, the last column of a column-major
        // matrix.
        model.SetRotation(Quaternion(0.0f, 0.0f, 0.3826834f, 0.9238795f));
        model.m[12] = 0.25f;
        model.m[13] = 0.5f;
        model.m[14] = 0.75f;
        mEngine.SetModelMatrix(model);
    }
    void TearDown() override {
        // Takes the stub clock out, so that later tests in the process do not read gClock.
        Time::SetSource(nullptr);
        ShaderOnDevice::TearDown();
    }
};

// Matrix elements in -2...2 shown as 0...1.
float Shown(float x) { return x * 0.25f + 0.5f; }

Pixel Colour(float r, float g, float b, float a) { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

TEST_F(BuiltInUniformsOnDevice, EachBuiltInUniformCarriesTheEnginesValue) {
    OpenGL::Engine& e = mEngine;
    struct Case {
        const char* declaration;
        const char* colour;
        // A function rather than a value, so that matrices are read from the engine only once the
        // case's shader is active.
        std::function<Pixel()> expected;
    };
    const Case cases[] = {
        {"uniform float Qx_timeFactor;", "vec4(Qx_timeFactor, 0.0, 0.0, 1.0)",
         [] { return Colour(0.4f, 0, 0, 1); }},
        {"uniform vec3 Qx_worldEyePosition;", "vec4(Qx_worldEyePosition / 4.0, 1.0)",
         [] { return Colour(0.125f, 0.375f, 0.625f, 1); }},
        {"uniform vec2 Qx_pixelSize;", "vec4(Qx_pixelSize * 16.0, 0.0, 1.0)",
         [] { return Colour(0.25f, 0.25f, 0, 1); }},
        {"uniform vec4 Qx_clipRange;", "Qx_clipRange / 8.0",
         [] { return Colour(0.125f, 0.5f, 0.5f, 0.375f); }},
        {"uniform mat4 Qx_projectionMatrix;",
         "vec4(Qx_projectionMatrix[0][0], Qx_projectionMatrix[1][1], Qx_projectionMatrix[3][2], "
         "Qx_projectionMatrix[2][3]) * 0.25 + 0.5",
         [&e] {
             // GLSL indexes by column and then row, so [c][r] is element 4c + r here: [3][2] is
             // m[14] and [2][3] is m[11].
             const float* m = e.GetProjectionMatrix().m;
             return Colour(Shown(m[0]), Shown(m[5]), Shown(m[14]), Shown(m[11]));
         }},
        {"uniform mat4 Qx_inverseViewMatrix;", "vec4(Qx_inverseViewMatrix[3].xyz / 4.0, 1.0)",
         [] { return Colour(0.125f, 0.375f, 0.625f, 1); }},
        {"uniform mat4 Qx_inverseProjMatrix;",
         "vec4(Qx_inverseProjMatrix[0][0], Qx_inverseProjMatrix[1][1], "
         "Qx_inverseProjMatrix[2][3], Qx_inverseProjMatrix[3][3]) * 0.25 + 0.5",
         [&e] {
             const float* m = e.GetInverseProjMatrix().m;
             return Colour(Shown(m[0]), Shown(m[5]), Shown(m[11]), Shown(m[15]));
         }},
        {"uniform mat3 Qx_inverseViewRotationMatrix;",
         "vec4(Qx_inverseViewRotationMatrix[0], Qx_inverseViewRotationMatrix[1][0]) * 0.25 + 0.5",
         [&e] {
             // The inverse of a rotation is its transpose, so the first column of the uniform is
             // the first row of the view matrix: elements 0, 4 and 8.
             const float* m = e.GetStoredViewMatrix().m;
             return Colour(Shown(m[0]), Shown(m[4]), Shown(m[8]), Shown(m[1]));
         }},
        {"uniform mat4 Qx_worldTransformMatrix;", "vec4(Qx_worldTransformMatrix[3].xyz, 1.0)",
         [] { return Colour(0.25f, 0.5f, 0.75f, 1); }},
        {"uniform mat3 Qx_worldRotationMatrix;",
         "vec4(Qx_worldRotationMatrix[0], Qx_worldRotationMatrix[1][0]) * 0.25 + 0.5",
         [&e] {
             // Not transposed, unlike the view case: the first column is elements 0 to 2, and
             // [1][0] is element 4.
             const float* m = e.GetModelMatrix().m;
             return Colour(Shown(m[0]), Shown(m[1]), Shown(m[2]), Shown(m[4]));
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        std::string source = std::string(c.declaration) + "\nvoid main() { gl_FragColor = " +
                             c.colour + "; }\n";
        IShader* shader = MakeShader("Uniform" + std::to_string(index++), source);
        // A shader that cannot be activated ends the whole test, while a wrong colour below only
        // fails its own case and lets the others run.
        ASSERT_EQ(mEngine.SetActiveShader(shader, true), 0);
        Pixel expected = c.expected();
        EXPECT_TRUE(PixelNear(DrawAndRead(), expected));
    }
    // A right colour is not enough: the cases must also leave the log empty.
    EXPECT_EQ(mLog.Lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace Qx::Test
