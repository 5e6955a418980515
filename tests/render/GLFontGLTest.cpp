#include "gl/GLFont.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "gl/Engine.h"
#include "tests/assets/FontData.h"
#include "tests/render/GLContext.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::GL;

// An initialised engine on a real 64 × 64 context cleared to black, in a
// folder whose "Fonts" holds DejaVu Sans; the atlas of the same face at
// 48 pixels (cells of 50, a 512 × 512 atlas) made apart for comparison.
// Every test ends with no device error pending.
class GLFontOnDevice : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mContext.IsValid()) << mContext.Error();
        std::filesystem::create_directory("Fonts");
        Qx::Test::WriteFile("Fonts/DejaVuSans.ttf", DejaVuSans());
        const std::string& bytes = DejaVuSans();
        ASSERT_TRUE(mExpected.Load(bytes.data(), uint(bytes.size()), 48));
        ASSERT_EQ(mExpected.GetTextureSize(), 512u);
        ASSERT_TRUE(mEngine.Init());
        mEngine.SetViewport(Vector2i(64, 64));
        mEngine.SetBackgroundColor(Color4f(0, 0, 0, 1));
        mFont = mEngine.GetFont(String("DejaVuSans 48"));
        EXPECT_EQ(mContext.TakeErrors(), "");
    }
    void TearDown() override { EXPECT_EQ(mContext.TakeErrors(), ""); }

    // Coverage of the atlas pixel.
    int Coverage(uint x, uint y) const {
        return mExpected.GetPixels()[(y * mExpected.GetTextureSize() + x) * 2 + 1];
    }

    LogCapture mLog;
    GLContext mContext{64, 64};
    OpenGL::Engine mEngine;
    GlyphAtlas mExpected;
    IFont* mFont = nullptr;
};

TEST_F(GLFontOnDevice, TheAtlasBecomesALuminanceAlphaTexture) {
    uint id = mFont->GetTexture()->GetTextureID();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(mFont->IsValid());
    std::vector<unsigned char> texels(512 * 512 * 2, 7);
    GL().BindTexture(GL_TEXTURE_2D, id);
    GL().GetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    GL().BindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(std::memcmp(texels.data(), mExpected.GetPixels(), texels.size()), 0);
}

// "H" printed in red at (8, 4) in the screen projection: inside its cell
// the red channel is the glyph's coverage, blended over black; outside,
// the background stays.
TEST_F(GLFontOnDevice, APrintedGlyphDrawsItsCellOnTheScreen) {
    Array<UIVertex> vertices;
    ASSERT_TRUE(mFont->Print(vertices, Vector3f(8, 4, 0), Color4ub(255, 0, 0, 255), String("H"), 0, 1));
    ASSERT_EQ(vertices.GetCount(), 4u);
    mEngine.Clear(true, true, false);
    mEngine.SetActiveProjection(false);
    mEngine.SetDepthTest(false);
    mEngine.SetLighting(Lighting::None);
    mEngine.SetBlending(Blending::Normal);
    mEngine.SetSingleTexture(mFont->GetTexture());
    const UIVertex& first = vertices[0];
    mEngine.SetActiveVertexArray(&first.mPosition, sizeof(UIVertex));
    mEngine.SetActiveTexCoordArray(&first.mTexCoord, sizeof(UIVertex), 0);
    mEngine.SetActiveColorArray(&first.mColor, sizeof(UIVertex));
    EXPECT_EQ(mEngine.DrawVertices(Primitive::Quads, 4), 2u);

    // H is glyph 40: row 4, column 0 of the grid.
    int inked = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool inCell = x >= 8 && x < 58 && y >= 4 && y < 54;
            int coverage = inCell ? Coverage(uint(x - 8), uint(200 + y - 4)) : 0;
            std::vector<unsigned char> pixel = mContext.ReadPixel(x, 63 - y);
            ASSERT_LE(std::abs(int(pixel[0]) - coverage), 1) << x << ", " << y;
            ASSERT_EQ(pixel[1], 0) << x << ", " << y;
            ASSERT_EQ(pixel[2], 0) << x << ", " << y;
            inked += coverage == 255;
        }
    }
    EXPECT_GT(inked, 100);
}

}  // namespace
}  // namespace Qx::Test
