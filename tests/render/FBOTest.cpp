#include "gl/FBO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "tests/support/FakeResources.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using Lines = std::vector<std::string>;
using Format = ITexture::Format;
using OpenGL::FBO;

// A texture that takes whatever size and format Set gives it and remembers
// what the target asked of it; its device name is fixed.
class StorageTexture : public FakeTexture {
public:
    explicit StorageTexture(uint id) : FakeTexture(Type::TwoDimensional, id) {}

    Format GetFormat() const override { return mFormat; }
    bool Set(const void*, uint width, uint height, uint depth, Format pixelFormat,
             Format requested) override {
        mSize = Vector2i(std::int16_t(width), std::int16_t(height));
        mFormat = requested;
        // New storage forgets the filtering, as the engine's textures do.
        mFilter = Filter::Default;
        mSets.push_back(std::to_string(width) + "x" + std::to_string(height) + "x" +
                        std::to_string(depth) + " " + std::to_string(uint(pixelFormat)) + "/" +
                        std::to_string(uint(requested)));
        return true;
    }
    Filter GetFiltering() const override { return mFilter; }
    void SetFiltering(Filter filter) override { mFilter = filter; }
    void SetWrapMode(WrapMode mode) override { mWrap = mode; }

    Format mFormat = Format::Invalid;
    Filter mFilter = Filter::Default;
    WrapMode mWrap = WrapMode::Default;
    std::vector<std::string> mSets;
};

// The masks read back before the clear are put back afterwards; the
// recorder answers GL_FALSE for the first component only.

// A recorded device with four colour attachments, packed depth-stencil and
// 1024-pixel textures, but no mixed formats.
class FBOTest : public testing::Test {
protected:
    FBOTest() {
        OpenGL::ResetDeviceInfo();
        OpenGL::ResetBindings();
        OpenGL::DeviceInfo::mMaxColorAttachments = 4;
        OpenGL::DeviceInfo::mPackedDepthStencil = true;
        OpenGL::DeviceInfo::mMaxTextureSize = 1024;
        mDevice.SetFramebufferStatus(GL_FRAMEBUFFER_COMPLETE_EXT);
    }
    ~FBOTest() override { OpenGL::ResetDeviceInfo(); }

    Lines Take() { return mDevice.TakeCalls(); }

    LogCapture mLog;
    GLRecorder mDevice;
};

TEST_F(FBOTest, SizeIsRefusedOutsideTheDeviceLimits) {
    struct Case {
        Vector2i mSize;
        bool mAccepted;
    };
    const Case cases[] = {{{7, 600}, false}, {{600, 7}, false}, {{8, 8}, true},
                          {{1024, 1024}, true}, {{1025, 16}, false}, {{16, 1025}, false}};
    for (const Case& test : cases) {
        FBO target;
        EXPECT_EQ(target.SetSize(test.mSize), test.mAccepted) << test.mSize.x << "x" << test.mSize.y;
        EXPECT_EQ(target.GetSize(), test.mAccepted ? test.mSize : Vector2i());
    }
    // Without framebuffers nothing is accepted, but the current size still is.
    OpenGL::DeviceInfo::mMaxColorAttachments = 0;
    FBO target;
    EXPECT_FALSE(target.SetSize(Vector2i(64, 64)));
    EXPECT_TRUE(target.SetSize(Vector2i(0, 0)));
    EXPECT_EQ(Take(), Lines());
}

TEST_F(FBOTest, ColorAttachmentsFallBackToRGBAWithoutMixedFormats) {
    StorageTexture first(1), second(2), third(3);
    FBO target;
    EXPECT_FALSE(target.AttachColorTexture(4, &first, Format::RGBA));
    EXPECT_FALSE(target.HasColor());
    EXPECT_TRUE(target.AttachColorTexture(0, &first, Format::RGB30A2));
    EXPECT_EQ(target.GetColorFormat(0), Format::RGB30A2);
    EXPECT_TRUE(target.AttachColorTexture(1, &second, Format::RGBA));
    EXPECT_EQ(target.GetColorFormat(0), Format::RGBA);
    EXPECT_EQ(target.GetColorFormat(1), Format::RGBA);
    // The same texture again keeps its record as it is.
    EXPECT_TRUE(target.AttachColorTexture(1, &second, Format::RGB30A2));
    EXPECT_EQ(target.GetColorFormat(1), Format::RGBA);
    EXPECT_TRUE(target.HasColor());

    OpenGL::DeviceInfo::mMixedFormats = true;
    EXPECT_TRUE(target.AttachColorTexture(2, &third, Format::RGB30A2));
    EXPECT_EQ(target.GetColorFormat(2), Format::RGB30A2);
    EXPECT_EQ(target.GetColorFormat(0), Format::RGBA);
}

TEST_F(FBOTest, StencilSharesTheDepthTexture) {
    StorageTexture depth(1), other(2);
    FBO target;
    // Without a depth texture the stencil texture becomes the depth texture too.
    EXPECT_TRUE(target.AttachStencilTexture(&depth));
    EXPECT_TRUE(target.HasDepth());
    EXPECT_TRUE(target.HasStencil());
    EXPECT_FALSE(target.AttachStencilTexture(&other));
    // While a depth texture is attached, stencil can only be that texture.
    EXPECT_FALSE(target.AttachStencilTexture(nullptr));
    EXPECT_TRUE(target.AttachDepthTexture(&other));
    EXPECT_TRUE(target.AttachStencilTexture(&other));
    EXPECT_FALSE(target.AttachStencilTexture(&depth));

    OpenGL::DeviceInfo::mPackedDepthStencil = false;
    FBO plain;
    EXPECT_FALSE(plain.IsStencilSupported());
    EXPECT_FALSE(plain.AttachStencilTexture(&depth));
    EXPECT_FALSE(plain.HasDepth());
}

TEST_F(FBOTest, ActivationRebuildsOnceAndClearsToTheBackground) {
    StorageTexture color(5), depth(6);
    FBO target;
    target.Activate();
    EXPECT_EQ(Take(), Lines());  // no size yet

    ASSERT_TRUE(target.SetSize(Vector2i(16, 8)));
    ASSERT_TRUE(target.AttachColorTexture(1, &color, Format::RGBA));
    ASSERT_TRUE(target.AttachStencilTexture(&depth));
    target.SetBackgroundColor(Color4f(0.5f, 0.25f, 0, 1));
    target.Activate();
    Lines calls = Take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].substr(0, 16), "GenFramebuffers(");
    calls.erase(calls.begin());
    EXPECT_EQ(calls,
              (Lines{"BindFramebuffer(GL_FRAMEBUFFER_EXT, 1)",
                     "FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0)",
                     "FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, 5, 0)",
                     "FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT2, GL_TEXTURE_2D, 0, 0)",
                     "FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT3, GL_TEXTURE_2D, 0, 0)",
                     "FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, 6, 0)",
                     "FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_TEXTURE_2D, 6, 0)",
                     "DrawBuffers(1, {GL_COLOR_ATTACHMENT1})",
                     "CheckFramebufferStatus(GL_FRAMEBUFFER_EXT)",
                     "GetBooleanv(0x0C23)", "GetBooleanv(0x0B72)",
                     "ColorMask(1, 1, 1, 1)", "DepthMask(1)", "GetFloatv(0x0C22)",
                     "ClearColor(0.5, 0.25, 0, 1)",
                     "Clear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT)",
                     // The clear colour and masks are put back for the controller.
                     "ClearColor(0, 0, 0, 0)", "ColorMask(0, 1, 1, 1)", "DepthMask(0)"}));
    EXPECT_EQ(color.mSets, (std::vector<std::string>{"16x8x1 5/5"}));
    EXPECT_EQ(color.mFilter, ITexture::Filter::Nearest);
    EXPECT_EQ(color.mWrap, ITexture::WrapMode::ClampToEdge);
    EXPECT_EQ(depth.mSets, (std::vector<std::string>{"16x8x1 192/192"}));
    EXPECT_EQ(depth.mWrap, ITexture::WrapMode::ClampToOne);
    EXPECT_TRUE(target.IsComplete());

    // Nothing changed: only the bind, and not even that while bound.
    target.Deactivate();
    target.Activate();
    target.Activate();
    EXPECT_EQ(Take(), (Lines{"BindFramebuffer(GL_FRAMEBUFFER_EXT, 0)",
                             "BindFramebuffer(GL_FRAMEBUFFER_EXT, 1)"}));
    // The same size again costs nothing; the textures already fit.
    EXPECT_TRUE(target.SetSize(Vector2i(16, 8)));
    target.Activate();
    EXPECT_EQ(Take(), Lines());
    EXPECT_EQ(color.mSets.size(), 1u);
}

// A pass sets the filtering its readers need and then draws into the
// target, which makes the storage only then (first use, or a new size): the
// filtering set before is kept.
TEST_F(FBOTest, NewStorageKeepsTheFilteringSetBeforeIt) {
    StorageTexture color(5);
    FBO target;
    ASSERT_TRUE(target.SetSize(Vector2i(16, 8)));
    ASSERT_TRUE(target.AttachColorTexture(0, &color, Format::RGBA));
    color.SetFiltering(ITexture::Filter::Linear);
    target.Activate();
    EXPECT_EQ(color.mSets.size(), 1u);
    EXPECT_EQ(color.mFilter, ITexture::Filter::Linear);
    ASSERT_TRUE(target.SetSize(Vector2i(32, 16)));
    target.Activate();
    EXPECT_EQ(color.mSets.size(), 2u);
    EXPECT_EQ(color.mFilter, ITexture::Filter::Linear);
}

TEST_F(FBOTest, DepthWithoutStencilAndNoColourDrawsToNone) {
    StorageTexture depth(3);
    depth.mSize = Vector2i(32, 32);
    depth.mFormat = Format::Depth;
    FBO target;
    ASSERT_TRUE(target.SetSize(Vector2i(32, 32)));
    ASSERT_TRUE(target.AttachDepthTexture(&depth));
    target.Activate();
    Lines calls = Take();
    Lines tail(calls.end() - 11, calls.end());
    EXPECT_EQ(tail,
              (Lines{"FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, 3, 0)",
                     "FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_TEXTURE_2D, 0, 0)",
                     "DrawBuffer(GL_NONE)", "CheckFramebufferStatus(GL_FRAMEBUFFER_EXT)",
                     "GetBooleanv(0x0C23)", "GetBooleanv(0x0B72)",
                     "ColorMask(1, 1, 1, 1)", "DepthMask(1)", "Clear(GL_DEPTH_BUFFER_BIT)",
                     "ColorMask(0, 1, 1, 1)", "DepthMask(0)"}));
    // A depth texture of the right size and format is not allocated again.
    EXPECT_TRUE(depth.mSets.empty());
}

TEST_F(FBOTest, IncompleteTargetIsNotClearedAndLoggedOncePerCause) {
    StorageTexture color(4);
    FBO target;
    ASSERT_TRUE(target.SetSize(Vector2i(8, 8)));
    ASSERT_TRUE(target.AttachColorTexture(0, &color, Format::RGBA));
    mDevice.SetFramebufferStatus(GL_FRAMEBUFFER_UNSUPPORTED_EXT);
    target.Activate();
    Lines calls = Take();
    EXPECT_EQ(calls.back(), "CheckFramebufferStatus(GL_FRAMEBUFFER_EXT)");
    EXPECT_FALSE(target.IsComplete());

    // Rebuilt for another reason, still broken the same way: not logged again.
    ASSERT_TRUE(target.SetSize(Vector2i(16, 16)));
    target.Activate();
    EXPECT_EQ(mLog.Lines(),
              (Lines{"[WARNING] Render target of 8 x 8 is incomplete, nothing is drawn into it",
                     "          - Reason: the device does not support this combination of "
                     "formats (0x8cdd)"}));

    mDevice.SetFramebufferStatus(GL_FRAMEBUFFER_COMPLETE_EXT);
    ASSERT_TRUE(target.SetSize(Vector2i(8, 16)));
    target.Activate();
    EXPECT_TRUE(target.IsComplete());
    EXPECT_EQ(Take().back(), "DepthMask(0)");
}

TEST_F(FBOTest, DestructionUnbindsAndDeletesTheFramebuffer) {
    {
        FBO target;
        ASSERT_TRUE(target.SetSize(Vector2i(8, 8)));
        target.Activate();
        mDevice.ClearCalls();
    }
    Lines calls = Take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "BindFramebuffer(GL_FRAMEBUFFER_EXT, 0)");
    EXPECT_EQ(calls[1].substr(0, 21), "DeleteFramebuffers(1,");
    // Never activated: nothing to delete.
    { FBO unused; }
    EXPECT_EQ(Take(), Lines());
}

}  // namespace
}  // namespace Qx::Test
