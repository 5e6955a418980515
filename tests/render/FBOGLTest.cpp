/*
 * Runs render targets on a real driver and judges them by the pixels that come back. The fixture
 * opens a context, initialises an engine on it and attaches textures fetched by name to a target,
 * whose storage is made and cleared when a test first activates it. The tests draw or clear
 * through the engine but read through GL directly, so what they read depends on which target is
 * active at that moment. Pending device errors must be gone after setup and again at the end of a
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gl/DeviceInfo.h"
#include "gl/Engine.h"
#include "tests/render/GLContext.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::GL;
using Format = ITexture::Format;
using Pixel = std::vector<int>;

// An initialised engine on a real 64 × 64 window cleared to black, with a
// 32 × 32 render target holding three colour textures and one packed
// depth-stencil texture.
class RenderTargetOnDevice : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mContext.IsValid()) << mContext.Error();
        ASSERT_TRUE(mEngine.Init());
        ASSERT_GE(OpenGL::DeviceInfo::mMaxColorAttachments, 3);
        ASSERT_TRUE(OpenGL::DeviceInfo::mPackedDepthStencil);
        mEngine.SetViewport(Vector2i(64, 64));
        mEngine.SetBackgroundColor(Color4f(0, 0, 0, 1));
        mEngine.Clear(true, true, true);
        mTarget = mEngine.CreateRenderTarget();
        ASSERT_TRUE(mTarget->SetSize(Vector2i(32, 32)));
        ASSERT_TRUE(mTarget->AttachColorTexture(0, mEngine.GetTexture("Normals"), Format::RGB30A2));
        ASSERT_TRUE(mTarget->AttachColorTexture(1, mEngine.GetTexture("Diffuse"), Format::RGBA));
        ASSERT_TRUE(mTarget->AttachColorTexture(2, mEngine.GetTexture("Specular"), Format::RGBA));
        // No depth texture is attached at this point, so this one call makes the texture serve as
        // depth and stencil together.
        ASSERT_TRUE(mTarget->AttachStencilTexture(mEngine.GetTexture("Depth")));
        // In bytes this is 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153, the colour the
        // tests look for.
        mTarget->SetBackgroundColor(Color4f(0.2f, 0.4f, 0.6f, 1.0f));
        ExpectNoErrors();
    }
    void TearDown() override {
        mEngine.SetActiveRenderTarget(nullptr);
        ExpectNoErrors();
    }

    void ExpectNoErrors() { EXPECT_EQ(mContext.TakeErrors(), ""); }

    // Reads from the framebuffer bound now, so the target has to be active; index counts up from
    // the first colour attachment.
    Pixel ReadAttachment(uint index, int x, int y) {
        GL().ReadBuffer(GL_COLOR_ATTACHMENT0_EXT + index);
        std::vector<unsigned char> rgba = mContext.ReadPixel(x, y);
        return Pixel(rgba.begin(), rgba.end());
    }

    int ReadStencil(int x, int y) {
        // A read that writes nothing returns 99, which cannot pass for the expected 0.
        unsigned char value = 99;
        GL().PixelStorei(GL_PACK_ALIGNMENT, 1);
        GL().ReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
        return value;
    }

    static void ExpectNear(const Pixel& actual, const Pixel& expected) {
        // One step per channel is allowed, because attachments of different formats may round the
        // same colour differently.
        for (size_t c = 0; c < 4; ++c)
            EXPECT_LE(std::abs(actual[c] - expected[c]), 1) << "channel " << c;
    }

    // Members are destroyed from the last to the first: the engine goes while its context still
    // exists, and the log capture outlives both.
    LogCapture mLog;
    GLContext mContext{64, 64};
    OpenGL::Engine mEngine;
    IRenderTarget* mTarget = nullptr;
};

TEST_F(RenderTargetOnDevice, RebuildClearsEveryBufferToTheBackground) {
    // The last pass left depth and colour writes off: the fresh buffers are
    // cleared all the same.
    mEngine.SetDepthWrite(false);
    mEngine.SetColorWrite(false);
    // Activation alone has to build and clear the buffers. The test never calls Clear, so the
    // values read below come from the rebuild.
    mEngine.SetActiveRenderTarget(mTarget);
    ExpectNoErrors();
    for (uint i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(ReadAttachment(i, 0, 0), {51, 102, 153, 255});
        ExpectNear(ReadAttachment(i, 31, 31), {51, 102, 153, 255});
    }
    EXPECT_FLOAT_EQ(mContext.ReadDepth(5, 5), 1.0f);
    EXPECT_EQ(ReadStencil(5, 5), 0);
    ITexture* normals = mEngine.GetTexture("Normals");
    EXPECT_EQ(normals->GetSize(), Vector2i(32, 32));
    // The other colour attachments are RGBA, so without mixed formats this one falls back to RGBA
    // as well.
    EXPECT_EQ(normals->GetFormat(),
              OpenGL::DeviceInfo::mMixedFormats ? Format::RGB30A2 : Format::RGBA);
    EXPECT_EQ(mEngine.GetTexture("Depth")->GetFormat(), Format::DepthStencil);
    EXPECT_EQ(mEngine.GetTexture("Depth")->GetWrapMode(), ITexture::WrapMode::ClampToOne);
    EXPECT_EQ(mLog.Lines(), std::vector<std::string>());
}

TEST_F(RenderTargetOnDevice, DrawingReachesEveryAttachmentAndNotTheWindow) {
    mEngine.SetActiveRenderTarget(mTarget);
    mEngine.SetActiveProjection(false);
    // OpenGL writes depth only while the depth test is enabled, so both switches are needed for
    // the depth read below to drop under the cleared 1.
    mEngine.SetDepthTest(true);
    mEngine.SetDepthWrite(true);
    mEngine.SetColorWrite(true);
    mEngine.SetBlending(Blending::None);
    mEngine.SetActiveColor(Color(0, 255, 0, 255));
    EXPECT_EQ(mEngine.Draw(Drawable::FullscreenQuad), 2u);
    for (uint i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(ReadAttachment(i, 16, 16), {0, 255, 0, 255});
    }
    // The screen projection puts the quad at depth 0 of the range.
    EXPECT_LT(mContext.ReadDepth(16, 16), 1.0f);

    // The engine's clear uses the target's buffers and background.
    mEngine.Clear(true, true, true);
    ExpectNear(ReadAttachment(1, 16, 16), {51, 102, 153, 255});
    EXPECT_FLOAT_EQ(mContext.ReadDepth(16, 16), 1.0f);

    mEngine.SetActiveRenderTarget(nullptr);
    GL().ReadBuffer(GL_BACK);
    EXPECT_EQ(mContext.ReadPixel(16, 16), (std::vector<unsigned char>{0, 0, 0, 255}));
    // What was drawn can be sampled: the texture holds the background now.
    GLuint diffuse = mEngine.GetTexture("Diffuse")->GetTextureID();
    GL().BindTexture(GL_TEXTURE_2D, diffuse);
    // Four bytes for each of 32 * 32 texels, 4096 in all; the first four are the bottom left
    // texel.
    std::vector<unsigned char> texels(32 * 32 * 4);
    GL().GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    GL().BindTexture(GL_TEXTURE_2D, 0);
    ExpectNear(Pixel(texels.begin(), texels.begin() + 4), {51, 102, 153, 255});
}

TEST_F(RenderTargetOnDevice, IncompleteTargetDrawsNothingAndIsLoggedOnce) {
    // A depth texture cannot be a colour attachment.
    IRenderTarget* broken = mEngine.CreateRenderTarget();
    ASSERT_TRUE(broken->SetSize(Vector2i(16, 16)));
    // Attaching succeeds all the same: the mismatch shows only when activation builds the
    // framebuffer and checks its status.
    ASSERT_TRUE(broken->AttachColorTexture(0, mEngine.GetTexture("Wrong"), Format::Depth));
    mEngine.SetActiveRenderTarget(broken);
    mEngine.SetActiveRenderTarget(nullptr);
    mEngine.SetActiveRenderTarget(broken);
    EXPECT_EQ(mLog.Lines(),
              (std::vector<std::string>{
                  "[WARNING] Render target of 16 x 16 is incomplete, nothing is drawn into it",
                  "          - Reason: an attachment cannot be drawn into (0x8cd6)"}));
    mEngine.SetActiveProjection(false);
    mEngine.SetActiveColor(Color(255, 0, 0, 255));
    mEngine.Draw(Drawable::FullscreenQuad);
    mEngine.SetActiveRenderTarget(nullptr);
    // The device refused the drawing into the broken target; none of it
    // reached the window.
    EXPECT_NE(mContext.TakeErrors(), "");
    GL().ReadBuffer(GL_BACK);
    EXPECT_EQ(mContext.ReadPixel(8, 8), (std::vector<unsigned char>{0, 0, 0, 255}));

    // A texture uploaded afterwards is not blamed for those refusals.
    const unsigned char texel[4] = {1, 2, 3, 4};
    ITexture* later = mEngine.GetTexture("Later");
    ASSERT_TRUE(later->Set(texel, 1, 1, 1, Format::RGBA, Format::Invalid));
    EXPECT_NE(later->GetTextureID(), 0u);
    // The two lines about the broken target are still in the log, so each line is searched instead
    // of expecting an empty log.
    for (const std::string& line : mLog.Lines()) EXPECT_EQ(line.find("glTexImage"), std::string::npos);
}

}  // namespace
}  // namespace Qx::Test
