#pragma once

#include "foundation/Array.h"
#include "foundation/Color4f.h"
#include "foundation/Vector2i.h"
#include "gl/GLApi.h"
#include "render/IRenderTarget.h"

namespace Qx::OpenGL {

// An off-screen framebuffer whose attachments are ordinary textures. Every
// change only marks it dirty; the device framebuffer is rebuilt, and the
// textures are given the target's size, at the next Activate on the
// rendering thread.
class FBO : public IRenderTarget {
public:
    struct ColorAttachment {
        ITexture* mTexture = nullptr;
        ITexture::Format mFormat = ITexture::Format::Invalid;
    };

    FBO() = default;
    FBO(const FBO&) = delete;
    FBO& operator=(const FBO&) = delete;
    ~FBO() override;

    uint GetMaxColorAttachments() const override;
    bool IsStencilSupported() const override;
    const Vector2i& GetSize() const override { return mSize; }
    const Color4f& GetBackgroundColor() const override { return mBackground; }
    void SetBackgroundColor(const Color4f& color) override { mBackground = color; }
    void SetUseSkybox(bool use) override { mUseSkybox = use; }
    bool GetUseSkybox() const override { return mUseSkybox; }
    bool SetSize(const Vector2i& size) override;
    bool AttachColorTexture(uint index, ITexture* texture, ITexture::Format format) override;
    bool AttachDepthTexture(ITexture* texture) override;
    bool AttachStencilTexture(ITexture* texture) override;
    bool HasColor() const override;
    bool HasDepth() const override { return mDepthTexture != nullptr; }
    bool HasStencil() const override { return mStencilTexture != nullptr; }
    void Activate() override;
    void Deactivate() override;

    // The format colour attachment `index` is built with; Invalid when the
    // index has no record.
    ITexture::Format GetColorFormat(uint index) const;
    // Whether the last rebuild produced a framebuffer the device can draw into.
    bool IsComplete() const { return mStatus == GL_FRAMEBUFFER_COMPLETE_EXT; }

private:
    // Adds records up to the device's attachment count, which is known only
    // once the device has been detected.
    void EnsureColorRecords();
    // Rebuilds the attachments; returns the buffer bits that exist.
    GLbitfield Rebuild();
    void AttachColor(uint index, GLbitfield& mask, Array<GLenum>& drawBuffers);
    void AttachDepthAndStencil(GLbitfield& mask);
    // Gives the texture the target's size and the format when it lacks either.
    void Fit(ITexture& texture, ITexture::Format format, bool checkFormat,
             ITexture::WrapMode wrap) const;
    void ClearBuffers(GLbitfield mask) const;
    void ReportStatus(GLenum status);

    uint mID = 0;
    Vector2i mSize;
    ITexture* mDepthTexture = nullptr;
    ITexture* mStencilTexture = nullptr;
    Array<ColorAttachment> mColor;
    Color4f mBackground{0.0f, 0.0f, 0.0f, 1.0f};
    bool mUseSkybox = true;
    bool mDirty = true;
    // Outcome of the last rebuild, and the incomplete outcome already logged
    // (so a target that stays broken is reported once, not every frame).
    GLenum mStatus = 0;
    GLenum mReportedStatus = 0;
};

}  // namespace Qx::OpenGL
