#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/CodecOutput.h"
#include "assets/Image.h"
#include "foundation/String.h"
#include "tests/fuzz/FuzzTarget.h"

#if defined(QX_LIBFUZZER)
#include <sanitizer/allocator_interface.h>
#endif

namespace Qx::Fuzz {

// The cost budget of a small image: an input of under kSmallInput bytes may
// not make the decoder hold more than kSmallInputMemory at once. Its time is
// judged by the fuzzer's limit of one second a run, about half a second in
// the normal build. Memory is counted where the sanitizers' allocator can
// report it, in the fuzzing build.
constexpr std::size_t kSmallInput = 1024;
constexpr std::size_t kSmallInputMemory = 64u << 20;

#if defined(QX_LIBFUZZER)
inline std::size_t gPeakAllocated = 0;

inline void NotePeak(const volatile void*, std::size_t) {
    std::size_t current = __sanitizer_get_current_allocated_bytes();
    if (current > gPeakAllocated) gPeakAllocated = current;
}

inline void NoteFree(const volatile void*) {}

// Bytes the decode held at its peak beyond what was held before it.
template <typename Run>
std::size_t PeakGrowth(Run run) {
    static const bool kHooked = __sanitizer_install_malloc_and_free_hooks(&NotePeak, &NoteFree) != 0;
    if (!kHooked) {
        run();
        return 0;
    }
    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    gPeakAllocated = before;
    run();
    NotePeak(nullptr, 0);
    return gPeakAllocated - before;
}
#else
template <typename Run>
std::size_t PeakGrowth(Run run) {
    run();
    return 0;
}
#endif

using DecodeFunction = bool (*)(const byte* data, uint size, const String& extension,
                                CodecOutput& output);

// Runs one codec on the input. A refusal leaves the output empty; a decoded
// picture has one layer and exactly width x height pixels of its format
// (a four-component JPEG, format 0, has four bytes a pixel), within the bound.
inline int CheckDecode(DecodeFunction decode, const std::uint8_t* data, std::size_t size) {
    CodecOutput output;
    bool decoded = false;
    const std::size_t held = PeakGrowth([&] { decoded = decode(data, uint(size), String(), output); });
    if (size < kSmallInput) QX_FUZZ_CHECK(held <= kSmallInputMemory);
    if (!decoded) {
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
