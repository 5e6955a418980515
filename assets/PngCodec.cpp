#include "assets/PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "assets/Image.h"
#include "foundation/Log.h"

namespace Qx::Codec {
namespace {

struct PngSource {
    const byte* mData;
    uint mSize;
    uint mCursor;
};

void AbandonOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Ancillary chunks (text, profiles, unknown chunks) are never needed for the
// pixels. libpng reads an oversized one anyway and only warns: a file of a few
// dozen bytes whose text chunk claims 2 GB would make it allocate and zero all
// of that. These limits, with benign errors treated as errors, refuse such a
// file at its chunk header.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxCachedChunks = 128;

void LimitAncillaryChunks(png_structp png) {
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    png_set_benign_errors(png, 0);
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

void AppendToBuffer(png_structp png, png_bytep data, png_size_t count) {
    auto& bytes = *static_cast<std::vector<byte>*>(png_get_io_ptr(png));
    bytes.insert(bytes.end(), data, data + count);
}

void FlushNothing(png_structp) {}

// How rows are laid out for the writer.
struct RowLayout {
    int colorType;
    int bitDepth;
    size_t stride;
};

int GetFilterFlag(PngSettings::RowFilter filter) {
    static const int kFlags[] = {PNG_ALL_FILTERS, PNG_FILTER_NONE, PNG_FILTER_PAETH};
    static_assert(sizeof(kFlags) / sizeof(kFlags[0]) == size_t(PngSettings::RowFilter::Paeth) + 1,
                  "one libpng filter flag per row filter");
    return kFlags[size_t(filter)];
}

// Like ReadImage, this frame holds nothing that a library error would leak.
bool WriteImage(png_structp png, png_infop info, const byte* pixels, uint width, uint height,
                const RowLayout& layout, const PngSettings& settings, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    if (settings.mCompressionLevel >= 0) png_set_compression_level(png, settings.mCompressionLevel);
    // Left alone, libpng picks its filters row by row.
    if (settings.mFilter != PngSettings::RowFilter::Adaptive)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, GetFilterFlag(settings.mFilter));
    png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The last row in memory is the file's top row.
    for (uint y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(pixels + size_t(height - 1 - y) * layout.stride);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

bool EncodeRows(const byte* pixels, uint width, uint height, const RowLayout& layout,
                const PngSettings& settings, Memory& file) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &AbandonOnError, &LogWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<byte> bytes;
    std::vector<png_bytep> rows(height);
    png_set_write_fn(png, &bytes, &AppendToBuffer, &FlushNothing);
    bool written = WriteImage(png, info, pixels, width, height, layout, settings, rows);
    png_destroy_write_struct(&png, &info);
    if (!written || bytes.empty()) return false;
    byte* buffer = file.Resize(uint(bytes.size()));
    if (!buffer) return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return true;
}

bool WriteFile(const String& path, const Memory& file) {
    FILE* out = std::fopen(path.GetBuffer(), "wb");
    if (!out) return false;
    bool complete = std::fwrite(file.GetBuffer(), 1, file.GetSize(), out) == file.GetSize();
    return std::fclose(out) == 0 && complete;
}

}  // namespace

bool DecodePng(const byte* data, uint size, const String&, CodecOutput& output) {
    static const byte kSignature[4] = {0x89, 0x50, 0x4E, 0x47};
    if (size < 4 || std::memcmp(data, kSignature, 4) != 0) return false;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &AbandonOnError, &LogWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    LimitAncillaryChunks(png);
    PngSource source{data, size, 0};
    png_set_read_fn(png, &source, &ReadFromBuffer);
    Memory rows;
    bool decoded = ReadImage(png, info, output, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) output.Clear();
    return decoded;
}

bool EncodePng(const byte* pixels, uint width, uint height, uint channels, Memory& file,
               const PngSettings& settings) {
    file.Release();
    if (!pixels || (channels != 1 && channels != 3 && channels != 4) || width == 0 || height == 0 ||
        !CodecOutput::IsWithinBound(width, height, channels))
        return false;
    const int colorType = channels == 1   ? PNG_COLOR_TYPE_GRAY
                          : channels == 3 ? PNG_COLOR_TYPE_RGB
                                          : PNG_COLOR_TYPE_RGB_ALPHA;
    const RowLayout layout{colorType, 8, size_t(width) * channels};
    return EncodeRows(pixels, width, height, layout, settings, file);
}

bool SavePng(const String& path, const byte* pixels, uint width, uint height, uint channels,
             const PngSettings& settings) {
    Memory file;
    return EncodePng(pixels, width, height, channels, file, settings) && WriteFile(path, file);
}

bool EncodePngGrey16(const ushort* values, uint width, uint height, Memory& file) {
    file.Release();
    // Two bytes a value fit the same bound as two 8-bit channels.
    if (!values || width == 0 || height == 0 || !CodecOutput::IsWithinBound(width, height, 2))
        return false;
    // PNG keeps 16-bit samples with the high byte first.
    std::vector<byte> bytes(size_t(width) * height * 2);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        bytes[2 * i] = byte(values[i] >> 8);
        bytes[2 * i + 1] = byte(values[i] & 0xFF);
    }
    const RowLayout layout{PNG_COLOR_TYPE_GRAY, 16, size_t(width) * 2};
    return EncodeRows(bytes.data(), width, height, layout, PngSettings(), file);
}

bool SavePngGrey16(const String& path, const ushort* values, uint width, uint height) {
    Memory file;
    return EncodePngGrey16(values, width, height, file) && WriteFile(path, file);
}

}  // namespace Qx::Codec
