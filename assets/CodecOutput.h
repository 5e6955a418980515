#pragma once

#include "foundation/Memory.h"
#include "foundation/Types.h"

namespace Qx {

// What a decoding function fills: the pixels and their shape. An Image holds
// one, and a codec that refuses the data leaves it empty.
struct CodecOutput {
    // Pictures beyond these bounds are refused like undecodable data. Sizes
    // come from file headers, so without a bound a few forged bytes could ask
    // for gigabytes or wrap the 32-bit buffer size into a short buffer.
    static constexpr uint kMaxSide = 16384;
    static constexpr uint kMaxBytes = 1u << 30;

    // Whether a picture of that size fits the bounds above.
    static bool IsWithinBound(uint width, uint height, uint bytesPerPixel);

    // Frees the pixels and clears size, depth and format.
    void Clear();
    // Sizes the pixel buffer for a single-layer picture and records its
    // shape. False, with the output cleared, when the picture is beyond the
    // bound or memory runs out. The bytes are zero, and rows a decoder never
    // writes cost nothing: a large buffer's pages stay untouched until
    // written.
    bool Allocate(uint width, uint height, uint bytesPerPixel, uint format);

    Memory mPixels;
    uint mWidth = 0;
    uint mHeight = 0;
    uint mDepth = 0;
    uint mFormat = 0;
};

}  // namespace Qx
