/*
 * Checks on a real device that a material applied under a technique reaches the fragment shader.
 * The fixture uploads two one-texel textures, writes a shader that adds them and parses a material
 * naming that shader for "Opaque". Each test then selects a technique before the material, draws
 * the engine's full-screen quad and reads the centre pixel.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gl/GLApi.h"
#include "tests/render/ShaderOnDeviceSupport.h"
#include "tests/support/FakeResources.h"

namespace Qx::Test {
namespace {

using OpenGL::GL;

// A material whose "Opaque" parameters bind a green texture on unit 0, a
// blue one on unit 1 and a shader adding them up.
class MaterialOnDevice : public ShaderOnDevice {
protected:
    void SetUp() override {
        ShaderOnDevice::SetUp();
        const unsigned char texels[2][4] = {{0, 255, 0, 255}, {0, 0, 255, 255}};
        GL().GenTextures(2, mNames);
        for (int i = 0; i < 2; ++i) {
            GL().BindTexture(GL_TEXTURE_2D, mNames[i]);
            // Only level 0 is uploaded, so the default mipmapping filter would leave the texture
            // incomplete and the shader could not sample it.
            GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            GL().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels[i]);
        }
        GL().BindTexture(GL_TEXTURE_2D, 0);
        mGreen.mID = mNames[0];
        mBlue.mID = mNames[1];
        MakeShader("Combine",
                   "uniform sampler2D Qx_texture0;\n"
                   "uniform sampler2D Qx_texture1;\n"
                   "void main() {\n"
                   "    gl_FragColor = texture2D(Qx_texture0, vec2(0.5))\n"
                   "                 + texture2D(Qx_texture1, vec2(0.5));\n"
                   "}\n");
        mMaterial = mEngine.GetMaterial("Wall");
        const char text[] =
            "Material = Wall\n{\n Diffuse = 1 1 1 1\n Technique = Opaque\n {\n  Shader = Combine\n }\n}\n";
        TreeNode document;
        ASSERT_TRUE(document.Load(text, uint(std::strlen(text))));
        mMaterial->SerializeFrom(document.mChildren[0]);
        ITechniqueParams* params = mMaterial->GetTechniqueParams(mEngine.GetTechnique("Opaque"));
        ASSERT_NE(params, nullptr);
        params->SetTexture(&mGreen, 0);
        params->SetTexture(&mBlue, 1);
    }
    void TearDown() override {
        // Deselects the material before its textures are deleted and before the base class looks
        // for device errors.
        mEngine.SetActiveMaterial(nullptr);
        GL().DeleteTextures(2, mNames);
        ShaderOnDevice::TearDown();
    }

    GLuint mNames[2] = {};
    FakeTexture mGreen{ITexture::Type::TwoDimensional, 0};
    FakeTexture mBlue{ITexture::Type::TwoDimensional, 0};
    IMaterial* mMaterial = nullptr;
};

TEST_F(MaterialOnDevice, TheActiveTechniquesTexturesAndShaderAreApplied) {
    mEngine.SetActiveTechnique(mEngine.GetTechnique("Opaque"), false);
    // The technique's states are the preset's: no blending, no alpha test.
    EXPECT_EQ(mEngine.GetBlending(), Blending::None);
    EXPECT_FALSE(mEngine.GetAlphaTest());
    mEngine.SetActiveMaterial(mMaterial);
    EXPECT_NE(OpenGL::GLShader::GetCurrentProgram(), 0u);
    // Green (0, 255, 0, 255) plus blue (0, 0, 255, 255) sums to cyan, with alpha 510 clamped to
    // 255.
    EXPECT_EQ(DrawAndRead(), (Pixel{0, 255, 255, 255}));
}

// The first activation leaves the shader's program current, so the second must take it away: the
// material's text has no "Deferred" block. A program of 0 means fixed-function drawing.
TEST_F(MaterialOnDevice, ATechniqueWithoutParametersDrawsPlainWhite) {
    mEngine.SetActiveTechnique(mEngine.GetTechnique("Opaque"), false);
    mEngine.SetActiveMaterial(mMaterial);
    mEngine.SetActiveTechnique(mEngine.GetTechnique("Deferred"), false);
    mEngine.SetActiveMaterial(mMaterial);
    EXPECT_EQ(OpenGL::GLShader::GetCurrentProgram(), 0u);
    EXPECT_EQ(DrawAndRead(), (Pixel{255, 255, 255, 255}));
}

}  // namespace
}  // namespace Qx::Test
