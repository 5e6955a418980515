#include "assets/Image.h"

#include <cstdint>
#include <cstring>

#include "assets/Codec.h"
#include "foundation/File.h"
#include "foundation/Log.h"
#include "foundation/Memory.h"

namespace Qx {

uint Image::GetBitsPerPixel(uint format) {
    switch (Format(format)) {
        case Format::Alpha: return 8;
        case Format::Luminance: return 16;
        case Format::RGB: return 24;
        case Format::RGBA: return 32;
        case Format::RGB30A2: return 32;
        case Format::DXT1: return 4;
        case Format::DXT3: return 8;
        case Format::DXT5: return 8;
        case Format::Float: return 32;
        case Format::RGB16F: return 48;
        case Format::RGBA16F: return 64;
        case Format::RGB32F: return 96;
        case Format::RGBA32F: return 128;
        case Format::Depth: return 24;
        case Format::Stencil: return 8;
        case Format::DepthStencil: return 32;
        default: return 0;
    }
}

bool Image::Load(const String& path) {
    if (!path.IsValid()) return false;
    Memory file;
    if (!file.Load(path.GetBuffer()) || file.GetSize() <= 4) return false;
    mLoadingPath = path;
    if (!Decode(file.GetBuffer(), file.GetSize())) return false;
    mPath = mLoadingPath;
    mLoadingPath.Release();
    return true;
}

bool Image::Load(const void* data, uint size) {
    // A buffer has no file name: a path left over from a failed file load
    // would otherwise name the wrong file in the log and lend its extension.
    mLoadingPath.Release();
    return Decode(static_cast<const byte*>(data), size);
}

bool Image::Decode(const byte* data, uint size) {
    Release();
    mPath.Release();
    if (!data || size == 0) return false;
    if (Codec::Decode(data, size, GetExtension(mLoadingPath), mOutput)) return true;
    LogUndecodable(data, size);
    return false;
}

void Image::LogUndecodable(const byte* data, uint size) const {
    if (mLoadingPath.IsValid()) {
        Log("[IMAGE]   ERROR! No registered codec was able to parse this file");
        Log("          - Filename: %s", mLoadingPath.GetBuffer());
    } else {
        Log("[IMAGE]   ERROR! No registered codec was able to parse the specified memory buffer");
    }
    // A buffer shorter than four bytes shows the bytes it has, the rest as 0.
    uint header = 0;
    for (uint i = 0; i < 4 && i < size; ++i) header |= uint(data[i]) << (8 * i);
    Log("          - Header: 0x%x", header);
}

byte* Image::Reserve(uint width, uint height, uint depth, uint format) {
    Release();
    // The pixel buffer's size is a 32-bit count: a larger block is refused
    // rather than wrapped into a short one.
    std::uint64_t bits = 0;
    if (__builtin_mul_overflow(std::uint64_t(width) * height,
                               std::uint64_t(depth) * GetBitsPerPixel(format), &bits))
        return nullptr;
    std::uint64_t size = bits / 8;
    if (size == 0 || size > 0xFFFFFFFFull) return nullptr;
    byte* pixels = mOutput.mPixels.ResizeZeroed(uint(size));
    if (!pixels) return nullptr;
    mOutput.mWidth = width;
    mOutput.mHeight = height;
    mOutput.mFormat = format;
    return pixels;
}

void Image::Release() {
    mOutput.Clear();
}

}  // namespace Qx
