#pragma once

#include <string>
#include <vector>

#include "assets/Image.h"
#include "foundation/String.h"
#include "foundation/Thread.h"
#include "foundation/Vector2i.h"
#include "gl/GLApi.h"
#include "render/ITexture.h"

namespace Qx::OpenGL {

// A named texture holding a 2D image, a layered 3D image or a six-face cube
// map. Pixels are loaded and decoded on any thread under the texture's lock;
// the device texture is created at the first GetTextureID on the rendering
// thread, and the CPU copy is freed as soon as the device has it. Filter and
// wrap left at Default are chosen from the size and format at that moment.
class GLTexture : public ITexture, public Thread::Lockable {
public:
    static constexpr uint kFaceCount = 6;

    // Loads the image named like the texture, else the one under "Textures/".
    explicit GLTexture(const String& name);
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;
    ~GLTexture() override;

    void Release() override;
    const String& GetName() const override { return mName; }
    bool IsValid() const override { return mType != Type::Invalid; }
    const Vector2i& GetSize() const override { return mSize; }
    uint GetDepth() const override { return mDepth; }
    Format GetFormat() const override { return mFormat; }
    Filter GetFiltering() const override { return mFilter; }
    WrapMode GetWrapMode() const override { return mWrapMode; }
    uint GetSizeInMemory() const override { return mSizeInMemory; }
    uint GetMaxSize() const override;
    uint GetTextureID() const override;
    Type GetType() const override { return mType; }
    uint GetLastUsedTime() const override { return mTimeStamp; }
    void SetWrapMode(WrapMode mode) override { mWrapMode = mode; }
    void SetFiltering(Filter filter) override { mFilter = filter; }
    bool SetCubeMap(const String& positiveZ, const String& negativeZ, const String& positiveY,
                    const String& positiveX, const String& negativeY, const String& negativeX,
                    Format requested) override;
    bool Load(const String& imageName, Format requested) override;
    bool Set(const void* pixels, uint width, uint height, uint depth, Format pixelFormat,
             Format requested) override;
    bool IsSerializable() const override { return mSerializable; }
    void SetSerializable(bool serializable) override { mSerializable = serializable; }
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& node) const override;

    // The device target of the current type; 0 while there is none.
    uint GetTarget() const { return mTarget; }

    // Live editing (GLTextureReload.cpp). The files the pixels came from.
    std::vector<std::string> GetSourceFiles() const;
    // Decodes the texture's file again and sends the new picture into the
    // same device texture (so every unit and material holding it shows the
    // new one), keeping its filtering and wrap mode. A file that does not
    // decode, or a cube map, keeps the old picture: false, with `error`
    // saying why. Rendering thread only.
    bool Reload(std::string& error);

private:
    // What GetTextureID does; the device texture and the applied parameters
    // change, the content does not.
    uint Prepare();
    void ReleaseContent();
    void DeleteDeviceTexture();
    // Takes size, depth, type and formats from the first image.
    void AdoptFirstImage(Type type, Format requested);
    // Loads the faces a document names; returns how many count (the first,
    // and every other of the first one's size).
    uint LoadFaces(const String (&paths)[kFaceCount]);
    bool IsFaceOfFirst(uint face) const;
    void WarnMismatchedFace() const;

    void Upload();
    bool SendImages(GLint internalFormat);
    bool SendImage(GLenum target, const Image& image, GLint internalFormat);
    // Logs why an upload failed; true when it succeeded.
    bool CheckUploadErrors(bool sent);
    void ApplyFilter();
    void ApplyAnisotropy();
    void ApplyWrapMode();
    void GenerateMipmaps();
    // Binds the texture for a parameter change, remembering what was bound so
    // the controller's record of the unit stays true.
    void BindForChange();
    void RestoreBinding();

    String mName;
    Image mImages[kFaceCount];
    uint mGLID = 0;
    Type mType = Type::Invalid;
    uint mTarget = 0;
    Format mFormat = Format::Invalid;
    Format mRequestedFormat = Format::Invalid;
    Vector2i mSize;
    uint mDepth = 0;
    uint mSizeInMemory = 0;
    uint mTimeStamp = 0;
    WrapMode mWrapMode = WrapMode::Default;
    Filter mFilter = Filter::Default;
    WrapMode mAppliedWrapMode = WrapMode::Default;
    Filter mAppliedFilter = Filter::Default;
    bool mMipmapsGenerated = false;
    uint mAppliedAnisotropy = 0;
    bool mSerializable = true;
    // The binding in place before BindForChange, and the target it belongs
    // to; kNotBound while nothing was bound in this call.
    static constexpr GLint kNotBound = -1;
    GLint mPreviousBinding = kNotBound;
    uint mBoundTarget = 0;
};

}  // namespace Qx::OpenGL
