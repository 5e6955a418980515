/*
 * Fills a texture's CPU-side images and the size, type and format that describe them. Load, Set
 * and SetCubeMap each take the lock, release the old content and only then bring in the new, so a
 * failed call leaves an empty, invalid texture rather than the previous picture. No device texture
 * is created here, only deleted.
 */
#include "gl/GLTexture.h"

#include <cstring>

#include "foundation/Log.h"
#include "foundation/ScopedLock.h"
#include "foundation/Time.h"
#include "gl/DeviceInfo.h"
#include "gl/TextureFormats.h"

// Content: construction, Release, Load, Set and SetCubeMap. The device side
// lives in GLTextureDevice.cpp, the document form in GLTextureDocument.cpp.

namespace Qx::OpenGL {

// If neither path loads, the type stays Invalid and the texture stays serializable.
GLTexture::GLTexture(const String& name) : mName(name), mTimeStamp(Time::GetMilliseconds()) {
    bool loaded = mImages[0].Load(name);
    if (!loaded) loaded = mImages[0].Load(String("Textures/%s", name.GetBuffer()));
    if (!loaded) return;
    AdoptFirstImage(Type::TwoDimensional, Format::Invalid);
    // The name alone recreates this texture: nothing to write back.
    mSerializable = false;
}

GLTexture::~GLTexture() { DeleteDeviceTexture(); }

// 0 means the limit is not known yet, not that nothing fits.
uint GLTexture::GetMaxSize() const {
    return DeviceInfo::mMaxTextureSize > 0 ? uint(DeviceInfo::mMaxTextureSize) : 0;
}

void GLTexture::DeleteDeviceTexture() {
    // A texture outliving its device has nothing left to free.
    if (!mGLID || !GL().DeleteTextures) return;
    GLuint name = mGLID;
    GL().DeleteTextures(1, &name);
    mGLID = 0;
}

// Takes no lock itself; the callers here already hold it. Filter and wrap mode go back to Default
// as well, so they have to be set after loading, not before.
void GLTexture::ReleaseContent() {
    DeleteDeviceTexture();
    // DeleteDeviceTexture returns early and keeps the ID when the device functions are gone, so it
    // is cleared here in either case.
    mGLID = 0;
    for (Image& image : mImages)
        image.Release();
    mType = Type::Invalid;
    mTarget = 0;
    mFormat = Format::Invalid;
    mRequestedFormat = Format::Invalid;
    mSize = Vector2i();
    mDepth = 0;
    mSizeInMemory = 0;
    mFilter = Filter::Default;
    mWrapMode = WrapMode::Default;
    mAppliedFilter = Filter::Default;
    mAppliedWrapMode = WrapMode::Default;
    mMipmapsGenerated = false;
    mAppliedAnisotropy = 0;
    mSerializable = true;
}

void GLTexture::Release() {
    Thread::ScopedLock hold(*this);
    ReleaseContent();
}

// Needs a loaded first image. Except for a cube map, the depth decides the type: an image of depth
// 4 becomes ThreeDimensional even when the caller passed TwoDimensional, and a depth of 0 counts
// as 1.
void GLTexture::AdoptFirstImage(Type type, Format requested) {
    const Image& first = mImages[0];
    mSize = Vector2i(std::int16_t(first.GetWidth()), std::int16_t(first.GetHeight()));
    mDepth = first.GetDepth() > 0 ? first.GetDepth() : 1;
    if (type != Type::EnvironmentCubeMap)
        type = mDepth > 1 ? Type::ThreeDimensional : Type::TwoDimensional;
    mType = type;
    mRequestedFormat = requested;
    mFormat = requested != Format::Invalid ? requested : Format(first.GetFormat());
}

bool GLTexture::Load(const String& imageName, Format requested) {
    Thread::ScopedLock hold(*this);
    ReleaseContent();
    bool loaded = mImages[0].Load(imageName);
    if (loaded) AdoptFirstImage(Type::TwoDimensional, requested);
    return loaded;
}

bool GLTexture::Set(const void* pixels, uint width, uint height, uint depth, Format pixelFormat,
                    Format requested) {
    Thread::ScopedLock hold(*this);
    ReleaseContent();
    bool stored = false;
    if (pixels) {
        void* reserved = mImages[0].Reserve(width, height, depth, uint(pixelFormat));
        if (reserved) {
            // Copies as many bytes as the reserved image holds, so the caller's buffer must be at
            // least that large for the given size and format.
            std::memcpy(reserved, pixels, mImages[0].GetSize());
            stored = true;
        }
    } else {
        // Storage a render target draws into; the device limit is known once
        // the device has been detected, until then the upload judges.
        uint limit = GetMaxSize();
        // With a limit of 4096, a width of 4096 passes and 4097 is refused; a limit of 0 refuses
        // nothing.
        bool tooLarge = limit && (width > limit || height > limit || depth > limit);
        stored = width && height && !tooLarge;
    }
    // Taken from the arguments rather than through AdoptFirstImage, because storage without pixels
    // has no image to read them from.
    if (stored) {
        mSize = Vector2i(std::int16_t(width), std::int16_t(height));
        mDepth = depth;
        mRequestedFormat = requested;
        mType = depth > 1 ? Type::ThreeDimensional : Type::TwoDimensional;
        mFormat = requested != Format::Invalid ? requested : pixelFormat;
    }
    return stored;
}

// Compares with the first face only; SetCubeMap has already checked that one to be square and
// flat.
bool GLTexture::IsFaceOfFirst(uint face) const {
    const Image& first = mImages[0];
    const Image& image = mImages[face];
    return image.GetWidth() == first.GetWidth() && image.GetHeight() == first.GetHeight() &&
           image.GetDepth() <= 1;
}

void GLTexture::WarnMismatchedFace() const {
    String message("Width and height parameters didn't match on a potential cube map texture '%s'",
                   mName.GetBuffer());
    Log("[WARNING] %s", message.GetBuffer());
}

bool GLTexture::SetCubeMap(const String& positiveZ, const String& negativeZ,
                           const String& positiveY, const String& positiveX,
                           const String& negativeY, const String& negativeX, Format requested) {
    // Reorders the arguments into OpenGL's cube map face order: +X, -X, +Y, -Y, +Z, -Z.
    const String* paths[kFaceCount] = {&positiveX, &negativeX, &positiveY,
                                       &negativeY, &positiveZ, &negativeZ};
    Thread::ScopedLock hold(*this);
    ReleaseContent();
    bool loaded = true;
    // Stops at the first face that fails to load.
    for (uint face = 0; loaded && face < kFaceCount; ++face)
        loaded = mImages[face].Load(*paths[face]);
    const Image& first = mImages[0];
    bool square = loaded && first.GetWidth() == first.GetHeight() && first.GetDepth() <= 1;
    bool matching = square;
    for (uint face = 1; matching && face < kFaceCount; ++face)
        matching = IsFaceOfFirst(face);
    // Warns only when all six faces loaded and the first is square: a 256x256 first face with a
    // 256x128 second one logs, while a missing file does not log here.
    if (square && !matching) WarnMismatchedFace();
    // All six faces or none: a refused set also frees the faces already loaded.
    if (matching)
        AdoptFirstImage(Type::EnvironmentCubeMap, requested);
    else
        ReleaseContent();
    return matching;
}

}  // namespace Qx::OpenGL
