/*
 * Turns a texture's images into a GL texture object the first time its name is asked for, and
 * settles its sampling parameters on that and later requests. GetTextureID leads to Prepare, which
 * calls Upload while mGLID is zero, then the filter, anisotropy and wrap steps, in that order.
 * They share one saved binding: the first step that needs the texture bound saves what was there,
 * and RestoreBinding puts it back once at the end. Default filter and wrap modes are resolved here
 * from size and format and written back to their fields. The calls need a current GL context.
 */
#include "foundation/Log.h"
#include "foundation/ScopedLock.h"
#include "foundation/Time.h"
#include "gl/DeviceInfo.h"
#include "gl/GLTexture.h"
#include "gl/TextureAnisotropy.h"
#include "gl/TextureFormats.h"

// The device side of a texture: the lazy upload and the filter, anisotropy
// and wrap parameters, each sent only when it differs from the last one sent.

namespace Qx::OpenGL {

namespace {

// Format bits: 0x30 marks the floating-point formats, 0x40 depth.
constexpr uint kFloatBits = 0x30;
constexpr uint kDepthBit = 0x40;
constexpr uint kMipmapBit = uint(ITexture::Filter::Mipmap);
// A broken context may never stop reporting errors.
constexpr int kMaxPendingErrors = 32;

// A side of 1 is refused here, as are zero and negative sides, so a single-pixel colour texture
// defaults to Filter::Nearest and clamped edges.
bool IsPowerOfTwo(int side) { return side >= 2 && (side & (side - 1)) == 0; }

// Zero stands for a type without a GL target; Upload then generates no name and drops the content.
GLenum TargetOf(ITexture::Type type) {
    switch (type) {
        case ITexture::Type::TwoDimensional: return GL_TEXTURE_2D;
        case ITexture::Type::ThreeDimensional: return GL_TEXTURE_3D;
        case ITexture::Type::EnvironmentCubeMap: return GL_TEXTURE_CUBE_MAP;
        default: return 0;
    }
}

GLenum BindingOf(GLenum target) {
    if (target == GL_TEXTURE_3D) return GL_TEXTURE_BINDING_3D;
    if (target == GL_TEXTURE_CUBE_MAP) return GL_TEXTURE_BINDING_CUBE_MAP;
    return GL_TEXTURE_BINDING_2D;
}

// Errors left by earlier, unrelated calls must not be blamed on an upload.
void DiscardPendingErrors() {
    for (int i = 0; i < kMaxPendingErrors && GL().GetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

uint GLTexture::GetTextureID() const {
    // Textures are never created const: the registry hands out the objects
    // it owns. Only the device state changes here, not the content.
    return const_cast<GLTexture*>(this)->Prepare();
}

uint GLTexture::Prepare() {
    if (!mGLID && mFormat != Format::Invalid) Upload();
    if (mGLID) {
        ApplyFilter();
        ApplyAnisotropy();
        ApplyWrapMode();
    }
    // Stands outside the test on mGLID and does nothing if no step above had to bind the texture.
    RestoreBinding();
    mTimeStamp = Time::GetMilliseconds();
    return mGLID;
}

void GLTexture::BindForChange() {
    // A second save would record this texture as the previous one, and RestoreBinding would then
    // leave it bound.
    if (mPreviousBinding != kNotBound) return;
    mBoundTarget = mTarget;
    mPreviousBinding = 0;
    GL().GetIntegerv(BindingOf(mTarget), &mPreviousBinding);
    GL().BindTexture(mTarget, mGLID);
}

void GLTexture::RestoreBinding() {
    if (mPreviousBinding == kNotBound) return;
    // Uses the target remembered when binding, so the saved name goes back to the target it was
    // read from.
    GL().BindTexture(mBoundTarget, GLuint(mPreviousBinding));
    mPreviousBinding = kNotBound;
}

void GLTexture::Upload() {
    Thread::ScopedLock hold(*this);
    mTarget = TargetOf(mType);
    GLuint name = 0;
    if (mTarget) {
        DiscardPendingErrors();
        GL().GenTextures(1, &name);
    }
    mGLID = name;
    if (!mGLID) {
        ReleaseContent();
        return;
    }
    // The TexImage and TexParameter calls below act on whatever is bound. Prepare restores the old
    // binding, also after the early return for a failed upload.
    BindForChange();
    // Image rows carry no padding.
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool sent = SendImages(GetInternalFormat(mFormat));
    if (!CheckUploadErrors(sent)) {
        ReleaseContent();
        return;
    }
    // A new GL texture object minifies through mipmaps and is incomplete while it has only level
    // 0, so a filter without mipmaps is set at once. ApplyFilter may replace it within the same
    // Prepare.
    bool nearest = (uint(mFormat) & kDepthBit) || mType == Type::ThreeDimensional;
    GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    GL().TexParameteri(mTarget, GL_TEXTURE_MIN_FILTER, filter);
    GL().TexParameteri(mTarget, GL_TEXTURE_MAG_FILTER, filter);
    // The first cast makes the whole product 64 bits wide: 16384 x 16384 at 32 bits is 2^33 bits,
    // too many for 32-bit arithmetic, though the result is only 2^30 bytes.
    std::uint64_t bytes = std::uint64_t(mSize.x) * mSize.y * mDepth * GetDeviceBits(mFormat) / 8;
    if (mType == Type::EnvironmentCubeMap) bytes *= kFaceCount;
    mSizeInMemory = uint(bytes);
    // GL has copied the pixels by the time TexImage returns, so the decoded copies can go.
    for (Image& image : mImages)
        image.Release();
}

bool GLTexture::SendImages(GLint internalFormat) {
    if (mType != Type::EnvironmentCubeMap) return SendImage(mTarget, mImages[0], internalFormat);
    for (uint face = 0; face < kFaceCount; ++face) {
        // The six GL face targets are consecutive, in the order +X, -X, +Y, -Y, +Z, -Z, so mImages
        // must keep that order.
        if (!SendImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, mImages[face], internalFormat))
            return false;
    }
    return true;
}

bool GLTexture::SendImage(GLenum target, const Image& image, GLint internalFormat) {
    // Null pixels are allowed: TexImage then reserves storage of the given size with undefined
    // content, but still demands a valid format and type, which the empty transfer supplies.
    const void* pixels = image.GetPixels();
    PixelTransfer transfer = GetEmptyTransfer(mFormat);
    // Each face is read in its own format: faces of one cube map may come
    // from files of different kinds.
    if (pixels && !GetPixelTransfer(Format(image.GetFormat()), transfer)) {
        Log("[WARNING] Pixels of format '%s' cannot be handed to the device",
            GetFormatText(Format(image.GetFormat())));
        return false;
    }
    if (target == GL_TEXTURE_3D) {
        GL().TexImage3D(target, 0, internalFormat, mSize.x, mSize.y, GLsizei(mDepth), 0,
                        transfer.mFormat, transfer.mType, pixels);
    } else {
        GL().TexImage2D(target, 0, internalFormat, mSize.x, mSize.y, 0, transfer.mFormat,
                        transfer.mType, pixels);
    }
    return true;
}

bool GLTexture::CheckUploadErrors(bool sent) {
    const char* error = GetErrorText();
    if (error) {
        String message("glTexImage returned: '%s'", error);
        Log("[WARNING] %s", message.GetBuffer());
        DiscardPendingErrors();
    }
    // A pixel format refused by SendImage never reaches GL and raises no GL error, so the sent
    // flag has to be checked as well.
    bool failed = error || !sent;
    if (failed) Log("          - Texture '%s' stays empty", mName.GetBuffer());
    return !failed;
}

void GLTexture::ApplyFilter() {
    // By default 256 x 256 becomes Anisotropic, or Linear for a floating-point format, while 256 x
    // 100 becomes Nearest. The choice is stored, so it is made once.
    if (mFilter == Filter::Default) {
        bool powers = IsPowerOfTwo(mSize.x) && IsPowerOfTwo(mSize.y);
        bool floating = uint(mFormat) & kFloatBits;
        mFilter = powers ? (floating ? Filter::Linear : Filter::Anisotropic) : Filter::Nearest;
    }
    if (mFilter == mAppliedFilter) return;
    mAppliedFilter = mFilter;
    BindForChange();
    bool mipmaps = uint(mFilter) & kMipmapBit;
    GLint magnify = mFilter == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint minify = mipmaps ? GL_LINEAR_MIPMAP_NEAREST : magnify;
    GL().TexParameteri(mTarget, GL_TEXTURE_MIN_FILTER, minify);
    GL().TexParameteri(mTarget, GL_TEXTURE_MAG_FILTER, magnify);
    // Switching to another filter and back does not build the levels again; Reload does so itself
    // after replacing level 0.
    if (mipmaps && !mMipmapsGenerated) GenerateMipmaps();
}

void GLTexture::GenerateMipmaps() {
    GL().GenerateMipmap(mTarget);
    mMipmapsGenerated = true;
    std::uint64_t bits = GetDeviceBits(mFormat);
    std::uint64_t width = std::uint64_t(mSize.x), height = std::uint64_t(mSize.y), depth = mDepth;
    std::uint64_t total = 0;
    while (width > 1 || height > 1 || depth > 1) {
        // Each level is rounded down to whole bytes but counts as at least one. A side that
        // reaches 1 stays there while the others go on halving: 8 x 2 is followed by 4 x 1 and 2 x
        // 1.
        std::uint64_t level = width * height * depth * bits / 8;
        total += level > 0 ? level : 1;
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        depth = depth > 1 ? depth / 2 : 1;
    }
    if (mType == Type::EnvironmentCubeMap) total *= kFaceCount;
    mSizeInMemory = uint(total);
}

void GLTexture::ApplyAnisotropy() {
    // Reads mFilter after ApplyFilter has replaced Default; a filter without the mipmap bit gets
    // no anisotropy.
    uint level = (uint(mFilter) & kMipmapBit) ? GetDefaultAnisotropy() : 0;
    if (level == mAppliedAnisotropy) return;
    mAppliedAnisotropy = level;
    BindForChange();
    // The device takes 1 for "none": 0 is out of its range.
    GL().TexParameterf(mTarget, GL_TEXTURE_MAX_ANISOTROPY_EXT, level > 1 ? float(level) : 1.0f);
}

void GLTexture::ApplyWrapMode() {
    if (mWrapMode == WrapMode::Default) {
        // A 256 x 256 colour picture repeats, while a 300 x 200 one or a cube map clamps to its
        // edge. Depth formats take precedence over this and read 1 outside the picture.
        bool clamped = (uint(mFormat) & kFloatBits) || !IsPowerOfTwo(mSize.x) ||
                       !IsPowerOfTwo(mSize.y) || mType == Type::EnvironmentCubeMap;
        if (uint(mFormat) & kDepthBit)
            mWrapMode = WrapMode::ClampToOne;
        else
            mWrapMode = clamped ? WrapMode::ClampToEdge : WrapMode::Repeat;
    }
    if (mWrapMode == mAppliedWrapMode) return;
    mAppliedWrapMode = mWrapMode;
    BindForChange();
    GLint mode = GL_REPEAT;
    switch (mWrapMode) {
        case WrapMode::Mirror: mode = GL_MIRRORED_REPEAT; break;
        case WrapMode::ClampToEdge: mode = GL_CLAMP_TO_EDGE; break;
        case WrapMode::ClampToZero:
        case WrapMode::ClampToOne: {
            mode = GL_CLAMP_TO_BORDER;
            float value = mWrapMode == WrapMode::ClampToOne ? 1.0f : 0.0f;
            const GLfloat border[4] = {value, value, value, value};
            GL().TexParameterfv(mTarget, GL_TEXTURE_BORDER_COLOR, border);
            break;
        }
        default: break;
    }
    GL().TexParameteri(mTarget, GL_TEXTURE_WRAP_S, mode);
    GL().TexParameteri(mTarget, GL_TEXTURE_WRAP_T, mode);
    // A two-dimensional texture ignores the R coordinate, so the same three calls serve every
    // target.
    GL().TexParameteri(mTarget, GL_TEXTURE_WRAP_R, mode);
}

}  // namespace Qx::OpenGL
