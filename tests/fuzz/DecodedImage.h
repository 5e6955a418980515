#pragma once

#include <cstdint>

#include "assets/CodecOutput.h"
#include "assets/Image.h"
#include "foundation/String.h"
#include "tests/fuzz/FuzzTarget.h"

namespace Qx::Fuzz {

using DecodeFunction = bool (*)(const byte* data, uint size, const String& extension,
                                CodecOutput& output);

// Runs one codec on the input. A refusal leaves the output empty; a decoded
// picture has one layer and exactly width x height pixels of its format
// (a four-component JPEG, format 0, has four bytes a pixel), within the bound.
inline int CheckDecode(DecodeFunction decode, const std::uint8_t* data, std::size_t size) {
    CodecOutput output;
    if (!decode(data, uint(size), String(), output)) {
        QX_FUZZ_CHECK(output.mPixels.GetBuffer() == nullptr);
        QX_FUZZ_CHECK(output.mWidth == 0 && output.mHeight == 0 && output.mFormat == 0);
        return 0;
    }
    const std::uint64_t pixels = std::uint64_t(output.mWidth) * output.mHeight;
    QX_FUZZ_CHECK(output.mWidth <= CodecOutput::kMaxSide && output.mHeight <= CodecOutput::kMaxSide);
    if (output.mFormat != 0) {
        QX_FUZZ_CHECK(output.mDepth == 1);
        const uint bytesPerPixel = Image::GetBitsPerPixel(output.mFormat) / 8;
        QX_FUZZ_CHECK(output.mPixels.GetSize() == pixels * bytesPerPixel);
    } else if (pixels != 0) {
        QX_FUZZ_CHECK(output.mPixels.GetSize() == pixels * 4);
    }
    QX_FUZZ_CHECK(output.mPixels.GetSize() <= CodecOutput::kMaxBytes);
    return 0;
}

}  // namespace Qx::Fuzz
