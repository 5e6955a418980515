#pragma once

#include "assets/CodecOutput.h"
#include "foundation/String.h"
#include "foundation/Types.h"

namespace Qx {

// A decoded picture: its pixels, size and format, and the file it came from.
// Pixels are rows without padding, the bottom row of the picture first unless
// the codec says otherwise, as texture uploads expect.
class Image {
public:
    // Pixel format codes, shared with the renderer's textures
    // (ITexture::Format is this type).
    enum class Format : uint {
        Invalid = 0,
        Alpha = 1,
        Luminance = 3,
        RGB = 4,
        RGBA = 5,
        RGB30A2 = 7,
        DXT1 = 9,
        DXT3 = 11,
        DXT5 = 13,
        Float = 17,
        RGB16F = 20,
        RGBA16F = 21,
        RGB32F = 36,
        RGBA32F = 37,
        Depth = 64,
        Stencil = 128,
        DepthStencil = 192,
    };

    // Bits per pixel of a format's pixels in memory; 0 for an unknown code.
    static uint GetBitsPerPixel(uint format);

    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Decodes a whole file. Files that cannot be read or hold 4 bytes or
    // fewer fail silently and leave the image as it was; undecodable data is
    // logged and leaves it empty.
    bool Load(const String& path);
    // Decodes a memory buffer; undecodable data is logged.
    bool Load(const void* data, uint size);
    // An empty (zeroed) pixel block of the given size and format code; null,
    // with the image empty, for a size of 0 bytes or one beyond 4 GiB.
    byte* Reserve(uint width, uint height, uint depth, uint format);
    // Frees the pixels and clears the size and format; the paths stay.
    void Release();

    uint GetWidth() const { return mOutput.mWidth; }
    uint GetHeight() const { return mOutput.mHeight; }
    uint GetDepth() const { return mOutput.mDepth; }
    uint GetFormat() const { return mOutput.mFormat; }
    byte* GetPixels() const { return mOutput.mPixels.GetBuffer(); }
    // Bytes of pixels held (0 when empty).
    uint GetSize() const { return mOutput.mPixels.GetSize(); }
    const String& GetPath() const { return mPath; }

private:
    bool Decode(const byte* data, uint size);
    void LogUndecodable(const byte* data, uint size) const;

    String mPath;
    String mLoadingPath;
    CodecOutput mOutput;
};

}  // namespace Qx
