/*
 * Checks a picture's size before asking for memory and records its shape only afterwards, so a
 * failed Allocate leaves the shape zero.
 */
#include "assets/CodecOutput.h"

#include <cstdint>

namespace Qx {

bool CodecOutput::IsWithinBound(uint width, uint height, uint bytesPerPixel) {
    if (width > kMaxSide || height > kMaxSide) return false;
    // In 32 bits, 16384 x 16384 x 16 would wrap to 0 and pass.
    return std::uint64_t(width) * height * bytesPerPixel <= kMaxBytes;
}

void CodecOutput::Clear() {
    mPixels.Release();
    mWidth = 0;
    mHeight = 0;
    mDepth = 0;
    mFormat = 0;
}

bool CodecOutput::Allocate(uint width, uint height, uint bytesPerPixel, uint format) {
    Clear();
    if (!IsWithinBound(width, height, bytesPerPixel)) return false;
    uint size = width * height * bytesPerPixel;
    // A zero size succeeds without a buffer.
    if (size && !mPixels.ResizeZeroed(size)) return false;
    mWidth = width;
    mHeight = height;
    mDepth = 1;
    mFormat = format;
    return true;
}

}  // namespace Qx
