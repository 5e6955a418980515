#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/ScopedLock.h"
#include "gl/GLTexture.h"
#include "gl/TextureFormats.h"

// Live editing: a texture's file decoded again and sent into the device
// texture it already has.

namespace Qx::OpenGL {

std::vector<std::string> GLTexture::GetSourceFiles() const {
    GLTexture& self = const_cast<GLTexture&>(*this);
    Thread::ScopedLock hold(self);
    std::vector<std::string> files;
    for (const Image& image : mImages) {
        const String& path = image.GetPath();
        if (path.IsValid()) files.emplace_back(path.GetBuffer(), path.GetLength());
    }
    return files;
}

bool GLTexture::Reload(std::string& error) {
    Thread::ScopedLock hold(*this);
    const String path = mImages[0].GetPath();
    if (!path.IsValid()) return true;
    if (mType == Type::EnvironmentCubeMap) {
        error = std::string("'") + path.GetBuffer() + "' is a face of a cube map, which is not reloaded";
        return false;
    }
    // Decoded apart first: a file that does not decode leaves the texture
    // exactly as it was.
    Image fresh;
    if (!fresh.Load(path)) {
        error = std::string("'") + path.GetBuffer() + "' does not decode; the texture keeps its old picture";
        return false;
    }
    if (fresh.GetDepth() > 1 || mType == Type::ThreeDimensional) {
        error = std::string("'") + path.GetBuffer() + "' is a layered picture, which is not reloaded";
        return false;
    }
    const Format format = mRequestedFormat != Format::Invalid ? mRequestedFormat : Format(fresh.GetFormat());
    const Vector2i size(std::int16_t(fresh.GetWidth()), std::int16_t(fresh.GetHeight()));
    if (!mGLID) {
        // Not on the device yet: the first use uploads the new picture.
        mImages[0].Load(path);
        AdoptFirstImage(Type::TwoDimensional, mRequestedFormat);
        return true;
    }
    const Vector2i oldSize = mSize;
    const Format oldFormat = mFormat;
    mSize = size;
    mFormat = format;
    BindForChange();
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Errors left by earlier, unrelated calls must not be blamed on this one.
    for (int i = 0; i < 16 && GL().GetError() != GL_NO_ERROR; ++i) {
    }
    bool sent = SendImage(mTarget, fresh, GetInternalFormat(mFormat));
    GLenum failure = GL().GetError();
    if (!sent || failure != GL_NO_ERROR) {
        // The device refused the new picture; the old one is gone from it, so
        // it is sent the old size again, empty, rather than left undefined.
        mSize = oldSize;
        mFormat = oldFormat;
        Image empty;
        SendImage(mTarget, empty, GetInternalFormat(mFormat));
        RestoreBinding();
        error = std::string("the device refused the picture of '") + path.GetBuffer() + "'";
        return false;
    }
    std::uint64_t bytes = std::uint64_t(mSize.x) * mSize.y * GetDeviceBits(mFormat) / 8;
    mSizeInMemory = uint(bytes);
    if (mMipmapsGenerated) GenerateMipmaps();
    RestoreBinding();
    Log("[TEXTURE] Reloaded '%s' (%d x %d)", path.GetBuffer(), int(mSize.x), int(mSize.y));
    return true;
}

}  // namespace Qx::OpenGL
