#pragma once

#include "assets/Image.h"
#include "foundation/String.h"
#include "foundation/TreeNode.h"
#include "foundation/Types.h"
#include "foundation/Vector2i.h"

namespace Qx {

// A device texture created by name from an image, a cube map or raw pixels.
// Device work is lazy: nothing is uploaded before GetTextureID.
class ITexture {
public:
    enum class Type : uint {
        Invalid = 0,
        OneDimensional = 1,
        TwoDimensional = 2,
        ThreeDimensional = 3,
        EnvironmentCubeMap = 4,
    };

    // The values are bit-coded and the renderer relies on the bits:
    // 0x10 half-float or float single/triple formats, 0x20 the 32-bit float
    // formats (so format & 0x30 marks every floating-point format), 0x40 depth,
    // 0x80 stencil.
    // The image decoders produce the same codes, so both share one list.
    using Format = Image::Format;

    // Bit 4 means mipmaps are used; Anisotropic is Mipmap plus bit 8.
    enum class Filter : uint { Default = 0, Nearest = 1, Linear = 2, Mipmap = 4, Anisotropic = 12 };

    enum class WrapMode : uint {
        Default = 0,
        Repeat = 1,
        Mirror = 2,
        ClampToEdge = 3,
        ClampToZero = 4,
        ClampToOne = 5,
    };

    virtual ~ITexture() = default;
    // Frees the device texture and the images: back to an invalid texture.
    virtual void Release() = 0;
    virtual const String& GetName() const = 0;
    virtual bool IsValid() const = 0;
    virtual const Vector2i& GetSize() const = 0;
    // 1 except for 3D textures.
    virtual uint GetDepth() const = 0;
    virtual Format GetFormat() const = 0;
    virtual Filter GetFiltering() const = 0;
    virtual WrapMode GetWrapMode() const = 0;
    virtual uint GetSizeInMemory() const = 0;
    // The device's largest texture side.
    virtual uint GetMaxSize() const = 0;
    // Uploads on first use, stamps the time of use and returns the device name.
    virtual uint GetTextureID() const = 0;
    virtual Type GetType() const = 0;
    virtual uint GetLastUsedTime() const = 0;
    virtual void SetWrapMode(WrapMode mode) = 0;
    virtual void SetFiltering(Filter filter) = 0;
    // Faces in the order +Z, -Z, +Y, +X, -Y, -X.
    virtual bool SetCubeMap(const String& positiveZ, const String& negativeZ,
                            const String& positiveY, const String& positiveX,
                            const String& negativeY, const String& negativeX,
                            Format requested) = 0;
    // requested = Format::Invalid keeps the image's own format.
    virtual bool Load(const String& imageName, Format requested) = 0;
    virtual bool Set(const void* pixels, uint width, uint height, uint depth,
                     Format pixelFormat, Format requested) = 0;
    virtual bool IsSerializable() const = 0;
    virtual void SetSerializable(bool serializable) = 0;
    virtual bool SerializeFrom(const TreeNode& node) = 0;
    virtual bool SerializeTo(TreeNode& node) const = 0;
};

}  // namespace Qx
