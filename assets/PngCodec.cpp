#include "assets/PngCodec.h"

#include <png.h>

#include <cstring>

#include "assets/Image.h"
#include "foundation/Log.h"

namespace Qx::Codec {
namespace {

struct PngSource {
    const byte* mData;
    uint mSize;
    uint mCursor;
};

void AbandonDecode(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void LogWarning(png_structp, png_const_charp message) {
    Log("[WARNING] %s", message);
}

void ReadFromBuffer(png_structp png, png_bytep out, png_size_t requested) {
    PngSource& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    png_size_t remaining = source.mSize - source.mCursor;
    png_size_t count = requested < remaining ? requested : remaining;
    std::memcpy(out, source.mData + source.mCursor, count);
    source.mCursor += uint(count);
    // The library cannot work with a short read: the rest of its buffer would
    // hold stale bytes. A truncated file ends the decode instead.
    if (count < requested) png_error(png, "Read Error");
}

uint FormatOfChannels(uint channels) {
    switch (channels) {
        case 1: return uint(Image::Format::Alpha);
        case 2: return uint(Image::Format::Luminance);
        case 3: return uint(Image::Format::RGB);
        case 4: return uint(Image::Format::RGBA);
        default: return 0;
    }
}

void RequestEightBitChannels(png_structp png, png_infop info) {
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_PLTE)) png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth < 8) png_set_packing(png);
    // The buffer holds 8 bits per channel, so wider samples keep their high byte.
    if (bitDepth == 16) png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Everything that may jump back here on a library error lives in the
// caller: this frame holds nothing that needs destroying.
bool ReadImage(png_structp png, png_infop info, CodecOutput& output, Memory& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    RequestEightBitChannels(png, info);
    uint channels = png_get_channels(png, info);
    uint format = FormatOfChannels(channels);
    if (!format) {
        Log("[WARNING] %s", "Unsupported PNG format");
        return false;
    }
    uint width = png_get_image_width(png, info);
    uint height = png_get_image_height(png, info);
    if (!output.Allocate(width, height, channels, format)) return false;
    uint stride = width * channels;
    if (png_get_rowbytes(png, info) != stride) return false;
    png_bytep* rowPointers = reinterpret_cast<png_bytep*>(rows.Resize(height * sizeof(png_bytep)));
    if (!rowPointers) return false;
    // The file's top row goes to the last row in memory.
    byte* pixels = output.mPixels.GetBuffer();
    for (uint y = 0; y < height; ++y) rowPointers[y] = pixels + size_t(height - 1 - y) * stride;
    png_read_image(png, rowPointers);
    return true;
}

}  // namespace

bool DecodePng(const byte* data, uint size, const String&, CodecOutput& output) {
    static const byte kSignature[4] = {0x89, 0x50, 0x4E, 0x47};
    if (size < 4 || std::memcmp(data, kSignature, 4) != 0) return false;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &AbandonDecode, &LogWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, size, 0};
    png_set_read_fn(png, &source, &ReadFromBuffer);
    Memory rows;
    bool decoded = ReadImage(png, info, output, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) output.Clear();
    return decoded;
}

}  // namespace Qx::Codec
