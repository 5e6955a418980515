/*
 * Lets the renderer draw into textures through a framebuffer object. The setters just record size
 * and attachments and raise mDirty; the device is first touched in Activate, which creates the
 * framebuffer if needed, binds it and, when mDirty is set, rebuilds it. A rebuild gives each
 * attached texture storage that fits the target, attaches it, and collects which buffers to clear
 * once the framebuffer is found complete. Textures are held as plain pointers that this class does
 * not free, so they must stay alive while attached.
 */
#include "gl/FBO.h"

#include <cstring>

#include "foundation/Log.h"
#include "foundation/ScopedLock.h"
#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"

namespace Qx::OpenGL {

namespace {

constexpr int kMinSide = 8;

const char* StatusText(GLenum status) {
    switch (status) {
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
            return "an attachment cannot be drawn into";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
            return "nothing is attached";
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
            return "the attachments differ in size";
        case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
            return "the colour attachments differ in format";
        case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
            return "a draw buffer has no attachment";
        case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
            return "the read buffer has no attachment";
        case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
            return "the device does not support this combination of formats";
        default:
            return "unknown framebuffer status";
    }
}

}  // namespace

FBO::~FBO() {
    // A target outliving its device has nothing left to free.
    if (!mID || !GL().DeleteFramebuffers) return;
    // Unbound first, so that the record of the bound framebuffer does not keep a name that is
    // about to be deleted.
    if (GetBoundFramebuffer() == mID) BindFramebuffer(0);
    GLuint name = mID;
    GL().DeleteFramebuffers(1, &name);
}

// A limit of 0 or less becomes 0, and then SetSize refuses any new size and AttachColorTexture any
// index.
uint FBO::GetMaxColorAttachments() const {
    return DeviceInfo::mMaxColorAttachments > 0 ? uint(DeviceInfo::mMaxColorAttachments) : 0;
}

bool FBO::IsStencilSupported() const { return DeviceInfo::mPackedDepthStencil; }

// Grows the list to one record for each attachment the device allows. Until the first call it is
// empty, and GetColorFormat answers Invalid.
void FBO::EnsureColorRecords() {
    while (mColor.GetCount() < GetMaxColorAttachments())
        mColor.Add(ColorAttachment());
}

ITexture::Format FBO::GetColorFormat(uint index) const {
    return index < mColor.GetCount() ? mColor[index].mFormat : ITexture::Format::Invalid;
}

// A refused size leaves the old one in place: 7 x 600 fails on kMinSide, 8 x 600 passes if the
// device allows 600. The textures are not resized here but at the next Activate.
bool FBO::SetSize(const Vector2i& size) {
    if (size == mSize) return true;
    if (GetMaxColorAttachments() == 0) return false;
    if (size.x < kMinSide || size.y < kMinSide) return false;
    if (size.x > DeviceInfo::mMaxTextureSize || size.y > DeviceInfo::mMaxTextureSize) return false;
    Thread::ScopedLock hold(*this);
    mSize = size;
    mDirty = true;
    return true;
}

bool FBO::AttachColorTexture(uint index, ITexture* texture, ITexture::Format format) {
    if (index >= GetMaxColorAttachments()) return false;
    Thread::ScopedLock hold(*this);
    EnsureColorRecords();
    if (mColor[index].mTexture == texture) return true;
    mDirty = true;
    mColor[index].mTexture = texture;
    mColor[index].mFormat = format;
    if (!DeviceInfo::mMixedFormats && format != ITexture::Format::Invalid) {
        // Without mixed formats every attachment must share one format, and
        // RGBA is the one every device can draw into.
        bool mixed = false;
        // The slot just set is in this loop too but equals format, so it never counts as mixed.
        // With RGB30A2 in slot 0 and RGBA newly put in slot 1, slot 0 differs, and both records
        // become RGBA. Empty slots with an Invalid format are left as they are.
        for (uint i = 0; i < mColor.GetCount(); ++i) {
            ITexture::Format other = mColor[i].mFormat;
            mixed = mixed || (other != ITexture::Format::Invalid && other != format);
        }
        for (uint i = 0; mixed && i < mColor.GetCount(); ++i) {
            if (mColor[i].mFormat != ITexture::Format::Invalid)
                mColor[i].mFormat = ITexture::Format::RGBA;
        }
    }
    return true;
}

bool FBO::AttachDepthTexture(ITexture* texture) {
    if (texture != mDepthTexture) {
        Thread::ScopedLock hold(*this);
        mDepthTexture = texture;
        mDirty = true;
    }
    return true;
}

// Without a depth texture, the one given here becomes the depth texture as well, because
// AttachDepthAndStencil attaches stencil only when both are the same texture.
bool FBO::AttachStencilTexture(ITexture* texture) {
    if (texture == mStencilTexture) return true;
    if (!DeviceInfo::mPackedDepthStencil && texture) return false;
    if (mDepthTexture) {
        // Stencil lives in the depth texture's packed format only.
        if (texture != mDepthTexture) return false;
    } else {
        AttachDepthTexture(texture);
    }
    Thread::ScopedLock hold(*this);
    mStencilTexture = texture;
    mDirty = true;
    return true;
}

bool FBO::HasColor() const {
    for (uint i = 0; i < mColor.GetCount(); ++i) {
        if (mColor[i].mTexture) return true;
    }
    return false;
}

void FBO::Activate() {
    // A target that was never given a size binds nothing, so the framebuffer bound before stays
    // bound.
    if (mSize.x == 0 && mSize.y == 0) return;
    if (!mID) {
        GLuint name = 0;
        GL().GenFramebuffers(1, &name);
        mID = name;
    }
    BindFramebuffer(mID);
    if (!mDirty) return;
    Thread::ScopedLock hold(*this);
    // Lowered whatever the outcome: an incomplete framebuffer is not rebuilt at each Activate, but
    // only after a size or attachment has changed.
    mDirty = false;
    GLbitfield mask = Rebuild();
    GLenum status = GL().CheckFramebufferStatus(GL_FRAMEBUFFER_EXT);
    ReportStatus(status);
    // Clearing an incomplete framebuffer is a GL error, so the clear waits for a good status.
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT && mask) ClearBuffers(mask);
}

void FBO::Deactivate() {
    if (GetBoundFramebuffer() != 0) BindFramebuffer(0);
}

// Attaches everything recorded and returns the mask of buffers that now have a texture, for
// Activate to clear.
GLbitfield FBO::Rebuild() {
    EnsureColorRecords();
    GLbitfield mask = 0;
    Array<GLenum> drawBuffers;
    for (uint i = 0; i < mColor.GetCount(); ++i)
        AttachColor(i, mask, drawBuffers);
    AttachDepthAndStencil(mask);
    // Shader output n goes to entry n of this list, not to attachment n: with textures at 0 and 2
    // the list has two entries, and output 1 lands in attachment 2. With depth alone, drawing of
    // colour is switched off, since a draw buffer without an attachment can make the framebuffer
    // incomplete.
    if (drawBuffers.GetCount() > 0)
        GL().DrawBuffers(GLsizei(drawBuffers.GetCount()), &drawBuffers[0]);
    else
        GL().DrawBuffer(GL_NONE);
    return mask;
}

void FBO::AttachColor(uint index, GLbitfield& mask, Array<GLenum>& drawBuffers) {
    GLenum point = GL_COLOR_ATTACHMENT0_EXT + index;
    ITexture* texture = mColor[index].mTexture;
    if (!texture) {
        // Texture 0 detaches whatever an earlier rebuild had put at this point.
        GL().FramebufferTexture2D(GL_FRAMEBUFFER_EXT, point, GL_TEXTURE_2D, 0, 0);
        return;
    }
    mask |= GL_COLOR_BUFFER_BIT;
    ITexture::Format format = mColor[index].mFormat;
    // A texture already turned into RGBA by an earlier fallback stays so.
    if (format == ITexture::Format::RGB30A2 && !DeviceInfo::mMixedFormats &&
        texture->GetFormat() == ITexture::Format::RGBA)
        format = ITexture::Format::RGBA;
    // The format is not checked for colour, so a texture that already has the right size keeps its
    // storage and its own format.
    Fit(*texture, format, false, ITexture::WrapMode::ClampToEdge);
    drawBuffers.Add(point);
    GL().FramebufferTexture2D(GL_FRAMEBUFFER_EXT, point, GL_TEXTURE_2D, texture->GetTextureID(), 0);
}

void FBO::AttachDepthAndStencil(GLbitfield& mask) {
    if (!mDepthTexture) {
        GL().FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, 0, 0);
        GL().FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_TEXTURE_2D, 0,
                                  0);
        return;
    }
    // Stencil is attached only if one packed texture serves both uses. Otherwise the depth texture
    // gets a plain depth format and the stencil point is emptied.
    bool packed = DeviceInfo::mPackedDepthStencil && mStencilTexture == mDepthTexture;
    ITexture::Format format = packed ? ITexture::Format::DepthStencil : ITexture::Format::Depth;
    mask |= GL_DEPTH_BUFFER_BIT;
    Fit(*mDepthTexture, format, true, ITexture::WrapMode::ClampToOne);
    GLuint name = mDepthTexture->GetTextureID();
    GL().FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, name, 0);
    if (packed) {
        mask |= GL_STENCIL_BUFFER_BIT;
        GL().FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                  name, 0);
    } else {
        GL().FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_TEXTURE_2D, 0,
                                  0);
    }
}

void FBO::Fit(ITexture& texture, ITexture::Format format, bool checkFormat,
              ITexture::WrapMode wrap) const {
    // A texture of 400 x 300 in a target of 800 x 600 gets new storage of 800 x 600 and loses its
    // contents; one that fits keeps its filtering and wrap mode untouched.
    bool fits = texture.GetSize() == mSize && (!checkFormat || texture.GetFormat() == format);
    if (fits) return;
    // The storage is made when the target is first drawn into, often right
    // after a pass set the filtering its readers need: that is kept, and a
    // texture nobody set a filtering for is read texel by texel.
    const ITexture::Filter filter = texture.GetFiltering();
    texture.Set(nullptr, uint(mSize.x), uint(mSize.y), 1, format, format);
    texture.SetFiltering(filter == ITexture::Filter::Default ? ITexture::Filter::Nearest : filter);
    texture.SetWrapMode(wrap);
}

void FBO::ClearBuffers(GLbitfield mask) const {
    // Fresh storage holds anything: the clear must reach every buffer even if
    // the last pass left colour or depth writes off. The masks and the clear
    // colour are put back so the controller's record of them stays true.
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean depthMask = GL_TRUE;
    GL().GetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    GL().GetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    // One channel switched off is enough to count, since it would keep its old contents through
    // the clear.
    bool colorOff = !colorMask[0] || !colorMask[1] || !colorMask[2] || !colorMask[3];
    if (colorOff) GL().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!depthMask) GL().DepthMask(GL_TRUE);
    GLfloat clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const GLfloat background[4] = {mBackground.r, mBackground.g, mBackground.b, mBackground.a};
    bool otherColor = false;
    // The clear colour is read and changed only when colour is cleared; for depth alone otherColor
    // stays false and both ClearColor calls are skipped.
    if (mask & GL_COLOR_BUFFER_BIT) {
        GL().GetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        otherColor = std::memcmp(clearColor, background, sizeof(background)) != 0;
    }
    if (otherColor) GL().ClearColor(background[0], background[1], background[2], background[3]);
    GL().Clear(mask);
    if (otherColor) GL().ClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    if (colorOff) GL().ColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    if (!depthMask) GL().DepthMask(GL_FALSE);
}

// Logs a failure once, not at each rebuild: the same status twice in a row gives one warning, a
// different one gives another. A complete status resets mReportedStatus, so the same failure is
// logged again if it returns later.
void FBO::ReportStatus(GLenum status) {
    mStatus = status;
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT) {
        mReportedStatus = 0;
        return;
    }
    if (status == mReportedStatus) return;
    mReportedStatus = status;
    Log("[WARNING] Render target of %d x %d is incomplete, nothing is drawn into it", mSize.x,
        mSize.y);
    Log("          - Reason: %s (0x%x)", StatusText(status), status);
}

}  // namespace Qx::OpenGL
