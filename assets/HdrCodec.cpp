#include "assets/HdrCodec.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "assets/Image.h"
#include "foundation/Log.h"

namespace Qx::Codec {
namespace {

constexpr uint kMagicLength = 4;
constexpr uint kBytesPerPixel = 3 * sizeof(float);

// A bounded reader over the file: every access is checked against the end.
struct Cursor {
    const byte* mData;
    uint mSize;
    uint mPosition;

    uint Remaining() const { return mSize - mPosition; }
    bool Take(byte expected) {
        if (mPosition >= mSize || mData[mPosition] != expected) return false;
        ++mPosition;
        return true;
    }
    void SkipBlanks() {
        while (mPosition < mSize &&
               (mData[mPosition] == ' ' || (mData[mPosition] >= '\t' && mData[mPosition] <= '\r')))
            ++mPosition;
    }
    // A decimal number read like scanf's %d, as the 32-bit unsigned value the
    // header field would receive; numbers beyond 32 bits give the largest one.
    bool TakeNumber(uint& out) {
        SkipBlanks();
        bool negative = Take('-');
        if (!negative) Take('+');
        std::int64_t value = 0;
        uint digits = 0;
        for (; mPosition < mSize && mData[mPosition] >= '0' && mData[mPosition] <= '9'; ++digits) {
            if (value <= 0xFFFFFFFFll) value = value * 10 + (mData[mPosition] - '0');
            ++mPosition;
        }
        if (digits == 0) return false;
        if (value > 0x7FFFFFFFll)
            out = 0xFFFFFFFFu;
        else
            out = uint(std::int32_t(negative ? -value : value));
        return true;
    }
};

// Tests for "-Y %d +X %d" at `position`.
bool MatchResolution(const byte* data, uint size, uint position, uint& width, uint& height) {
    Cursor cursor{data, size, position};
    if (!cursor.Take('-') || !cursor.Take('Y') || !cursor.TakeNumber(height)) return false;
    cursor.SkipBlanks();
    return cursor.Take('+') && cursor.Take('X') && cursor.TakeNumber(width);
}

// Finds the resolution line and returns where the pixel data starts: after
// the first line feed from the line's eleventh byte on. Without a resolution
// line the data starts after the magic bytes and the size stays 0 x 0.
uint FindPixelData(const byte* data, uint size, uint& width, uint& height, bool& found) {
    found = false;
    for (uint position = kMagicLength; size - position > 16; ++position) {
        if (data[position] != '-' || data[position + 1] != 'Y') continue;
        if (!MatchResolution(data, size, position, width, height)) continue;
        found = true;
        for (uint end = position + 10; end < size; ++end)
            if (data[end] == '\n') return end + 1;
        return size;
    }
    return kMagicLength;
}

void ConvertPixel(byte r, byte g, byte b, byte e, float* out) {
    if (e == 0) {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    int exponent = int(e) - 136;
    out[0] = std::ldexp(float(r), exponent);
    out[1] = std::ldexp(float(g), exponent);
    out[2] = std::ldexp(float(b), exponent);
}

// One channel of a scanline: runs (a > 128: one value a - 128 times) and
// literals (1 <= a <= 128: a values). Nothing may run past the channel or
// the data.
bool DecodeChannel(Cursor& cursor, byte* out, uint width) {
    uint x = 0;
    while (x < width) {
        if (cursor.Remaining() < 1) return false;
        uint count = cursor.mData[cursor.mPosition++];
        bool run = count > 128;
        if (run) count -= 128;
        if (count == 0 || count > width - x) return false;
        uint needed = run ? 1 : count;
        if (cursor.Remaining() < needed) return false;
        const byte* source = cursor.mData + cursor.mPosition;
        if (run)
            std::memset(out + x, *source, count);
        else
            std::memcpy(out + x, source, count);
        cursor.mPosition += needed;
        x += count;
    }
    return true;
}

bool IsRunLengthEncoded(const Cursor& cursor, uint width) {
    if (width < 8 || width > 32767 || cursor.Remaining() < 3) return false;
    const byte* start = cursor.mData + cursor.mPosition;
    return start[0] == 2 && start[1] == 2 && start[2] < 0x80;
}

// One scanline: 2, 2, the width's high and low bytes, then the four channels
// R, G, B, E one after another into `scanline`.
bool DecodeScanline(Cursor& cursor, std::vector<byte>& scanline, uint width) {
    const byte* start = cursor.mData + cursor.mPosition;
    if (start[0] != 2 || start[1] != 2 || ((uint(start[2]) << 8) | start[3]) != width) return false;
    cursor.mPosition += 4;
    for (uint channel = 0; channel < 4; ++channel)
        if (!DecodeChannel(cursor, scanline.data() + size_t(channel) * width, width)) return false;
    return true;
}

void ConvertScanline(const std::vector<byte>& scanline, uint width, float* out) {
    for (uint x = 0; x < width; ++x)
        ConvertPixel(scanline[x], scanline[width + x], scanline[2 * width + x],
                     scanline[3 * width + x], out + size_t(x) * 3);
}

// The file's scanlines fill the rows from the last one upwards. Running out
// of data between scanlines ends the picture; rows never reached stay black
// (the buffer starts zeroed).
// The first scanline is decoded before the picture's buffer is sized: a file
// whose header declares a huge picture but which delivers no row at all is
// refused without allocating and zeroing what the header alone asked for.
bool DecodeRunLengthRows(Cursor& cursor, uint width, uint height, CodecOutput& output) {
    std::vector<byte> scanline(size_t(width) * 4);
    bool hasRows = height > 0;
    if (hasRows && (cursor.Remaining() < 5 || !DecodeScanline(cursor, scanline, width)))
        return false;
    if (!output.Allocate(width, height, kBytesPerPixel, uint(Image::Format::RGB32F))) return false;
    float* pixels = reinterpret_cast<float*>(output.mPixels.GetBuffer());
    uint row = height;
    if (hasRows) ConvertScanline(scanline, width, pixels + size_t(--row) * width * 3);
    while (row > 0 && cursor.Remaining() >= 5) {
        if (!DecodeScanline(cursor, scanline, width)) return false;
        ConvertScanline(scanline, width, pixels + size_t(--row) * width * 3);
    }
    return true;
}

// Without a resolution line the size stays 0 x 0 and nothing is allocated.
// The data's length is checked before the picture's buffer is sized.
bool DecodeFlatRows(const Cursor& cursor, uint width, uint height, bool found,
                    CodecOutput& output) {
    Log("[WARNING] %s",
        "Loading of an uncompressed Radiance file format is untested, and does not currently "
        "flip the image");
    std::uint64_t count = std::uint64_t(width) * height;
    if (cursor.Remaining() < count * 4) return false;
    if (found && !output.Allocate(width, height, kBytesPerPixel, uint(Image::Format::RGB32F)))
        return false;
    const byte* in = cursor.mData + cursor.mPosition;
    float* out = reinterpret_cast<float*>(output.mPixels.GetBuffer());
    for (std::uint64_t i = 0; i < count; ++i, in += 4, out += 3)
        ConvertPixel(in[0], in[1], in[2], in[3], out);
    return true;
}

bool DecodePixels(const byte* data, uint size, CodecOutput& output) {
    uint width = 0;
    uint height = 0;
    bool found = false;
    Cursor cursor{data, size, FindPixelData(data, size, width, height, found)};
    if (cursor.Remaining() <= 1) return false;
    if (found && !CodecOutput::IsWithinBound(width, height, kBytesPerPixel)) return false;
    if (IsRunLengthEncoded(cursor, width))
        return DecodeRunLengthRows(cursor, width, height, output);
    return DecodeFlatRows(cursor, width, height, found, output);
}

}  // namespace

bool DecodeHdr(const byte* data, uint size, const String&, CodecOutput& output) {
    if (size < kMagicLength || std::memcmp(data, "#?RA", kMagicLength) != 0) return false;
    output.Clear();
    if (DecodePixels(data, size, output)) return true;
    output.Clear();
    return false;
}

}  // namespace Qx::Codec
