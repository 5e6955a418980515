/*
 * Builds PNG, JPEG and Radiance HDR files in memory for the codec tests and checks how an Image
 * turns bad data down. The PNG and JPEG writers drive libpng and libjpeg and abort the process on
 * a library error, while the HDR writer produces its bytes itself, scanline by scanline and
 * channel by channel. The size setters patch the header of a finished file in place and leave its
 * compressed data alone, so a file can declare more than it holds. The refusal checks load such
 * bytes and compare the image's state and the complete captured log.
 */
#include "tests/assets/ImageFixtures.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/support/LogCapture.h"
#include "tests/support/PeakMemory.h"

namespace Qx::Test {
namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// A null flush function would make libpng use its default, which treats the io pointer as a FILE;
// here it is a string.
void NoFlush(png_structp) {}

uint ChannelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_PALETTE: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        default: return 4;
    }
}

// Packs one row of samples: below 8 bits the first sample takes the highest
// bits of a byte; 16-bit samples are written high byte first.
std::vector<png_byte> PackRow(const PngPicture& picture, uint y) {
    uint count = picture.width * ChannelsOf(picture.colorType);
    const uint* samples = picture.samples.data() + size_t(y) * count;
    // Rounded up to whole bytes: three 4-bit samples are 12 bits, (12 + 7) / 8 = 2 bytes. The
    // packed branch below ORs into the row, so it has to start as zeros.
    std::vector<png_byte> row((size_t(count) * picture.bitDepth + 7) / 8, 0);
    for (uint i = 0; i < count; ++i) {
        uint value = samples[i];
        if (picture.bitDepth == 16) {
            row[i * 2] = png_byte(value >> 8);
            row[i * 2 + 1] = png_byte(value);
        } else if (picture.bitDepth == 8) {
            row[i] = png_byte(value);
        } else {
            uint bit = i * picture.bitDepth;
            // With 2-bit samples, sample 1 starts at bit 2 and is shifted by 8 - 2 - 2 = 4, so the
            // value 3 lands as 0x30. A value too large for the depth would spill into the sample
            // before it.
            row[bit / 8] |= png_byte(value << (8 - picture.bitDepth - bit % 8));
        }
    }
    return row;
}

// The header is set first because libpng checks the palette against its colour type and bit depth.
// Palette and transparency must be set before png_write_info, which writes the chunks preceding
// the image data.
void WriteChunks(png_structp png, png_infop info, const PngPicture& picture) {
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A palette may not hold more entries than the bit depth can index.
    size_t paletteSize = std::min(picture.palette.size(), size_t(1) << picture.bitDepth);
    if (paletteSize) png_set_PLTE(png, info, picture.palette.data(), int(paletteSize));
    if (!picture.paletteAlpha.empty())
        png_set_tRNS(png, info, picture.paletteAlpha.data(), int(picture.paletteAlpha.size()),
                     nullptr);
    if (picture.transparentColor) png_set_tRNS(png, info, nullptr, 0, &picture.transparent);
    png_write_info(png, info);
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> pointers;
    for (uint y = 0; y < picture.height; ++y) rows.push_back(PackRow(picture, y));
    for (auto& row : rows) pointers.push_back(row.data());
    // libpng makes the Adam7 passes itself here, so it needs the whole picture at once, and rows
    // must stay alive until it returns.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
}

// Overwrites bytes in place, so the string must already reach at + length. Bits beyond length
// bytes are dropped; 16385 (0x4001) at length 2 becomes 40 01.
void PutBigEndian(std::string& bytes, size_t at, uint value, uint length) {
    for (uint i = 0; i < length; ++i) bytes[at + i] = char(value >> (8 * (length - 1 - i)));
}

void AbandonJpeg(j_common_ptr) {
    std::abort();
}

// The count byte is 128 plus the run length: five equal bytes give 133, and 127 is the longest run
// a byte can express.
void AddRun(std::string& out, byte value, uint count) {
    out += char(128 + count);
    out += char(value);
}

void AddLiteral(std::string& out, const std::vector<byte>& values, uint from, uint count) {
    out += char(count);
    for (uint i = 0; i < count; ++i) out += char(values[from + i]);
}

// Runs of three or more equal bytes become runs, the rest literals.
void EncodeChannel(std::string& out, const std::vector<byte>& values) {
    uint width = uint(values.size());
    uint literalStart = 0;
    uint x = 0;
    while (x < width) {
        uint run = 1;
        while (x + run < width && run < 127 && values[x + run] == values[x]) ++run;
        // Pending literals are written once a run worth encoding or the channel's end is reached.
        // For 7 7 7 7 1 2 the run gives 132 7, the 1 stays pending, and the end at x = 5 writes 1
        // 1 and then 1 2.
        if (run >= 3 || x + run == width) {
            uint literal = x - literalStart;
            for (uint from = literalStart; literal > 0;) {
                uint count = literal < 128 ? literal : 128;
                AddLiteral(out, values, from, count);
                from += count;
                literal -= count;
            }
            if (run >= 3)
                AddRun(out, values[x], run);
            else
                AddLiteral(out, values, x, run);
            x += run;
            literalStart = x;
        } else {
            x += run;
        }
    }
}

}  // namespace

std::string EncodePng(const PngPicture& picture) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng's default error handling jumps back to this point, so it has to be set before the
    // writing calls below.
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(png, &bytes, &AppendToString, &NoFlush);
    WriteChunks(png, info, picture);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

void SetPngSize(std::string& png, uint width, uint height) {
    // Signature (8), IHDR length and type (8), then width and height.
    PutBigEndian(png, 16, width, 4);
    PutBigEndian(png, 20, height, 4);
    // The checksum covers the chunk type and its 13 data bytes, 4 + 13 = 17 from offset 12, and is
    // stored behind them at 29. Both sizes must be in place before it is computed.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    PutBigEndian(png, 29, uint(crc), 4);
}

std::string EncodeJpeg(const JpegPicture& picture) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    errors.error_exit = &AbandonJpeg;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = picture.components;
    info.in_color_space = picture.colorSpace;
    // Reads the colour space set above and resets quality, JFIF flag and sampling factors, so
    // changes to those have to come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, picture.quality, TRUE);
    if (picture.progressive) jpeg_simple_progression(&info);
    info.write_JFIF_header = picture.jfif ? TRUE : FALSE;
    // No chroma subsampling: every component keeps whole 8 x 8 blocks, so a
    // flat block decodes to its own colour.
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    // Extra markers may be written only between jpeg_start_compress and the first scanline.
    if (picture.exif) jpeg_write_marker(&info, JPEG_APP0 + 1, (const JOCTET*)"Exif\0\0", 6);
    uint stride = picture.width * picture.components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<byte*>(picture.samples.data()) + size_t(info.next_scanline) * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    // libjpeg allocated this buffer through jpeg_mem_dest but leaves freeing it to the caller;
    // jpeg_destroy_compress does not release it.
    std::free(buffer);
    return bytes;
}

void SetJpegSize(std::string& jpeg, uint width, uint height) {
    // Frame header: FF C0 (baseline) or FF C2 (progressive), length (2),
    // precision (1), height, width.
    size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos) frame = jpeg.find("\xFF\xC2");
    if (frame == std::string::npos) std::abort();
    PutBigEndian(jpeg, frame + 5, height, 2);
    PutBigEndian(jpeg, frame + 7, width, 2);
}

std::string HdrHeader(const std::string& resolution) {
    // The decoder looks for the line feed from the resolution line's
    // eleventh byte on, so short lines are padded with blanks.
    std::string line = resolution;
    // "-Y 1 +X 8" has nine characters and gets one blank, which puts the line feed on the eleventh
    // byte.
    if (line.size() < 10) line.resize(10, ' ');
    return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n" + line + "\n";
}

// Each channel is stored whole before the next. Eight equal pixels {1, 2, 3, 136} give 2 2 0 8,
// then 136 1, 136 2, 136 3 and 136 136, where the leading 136 is 128 + 8.
std::string EncodeHdrScanline(const std::vector<Rgbe>& pixels) {
    uint width = uint(pixels.size());
    std::string out = {2, 2, char(width >> 8), char(width & 0xFF)};
    for (uint channel = 0; channel < 4; ++channel) {
        std::vector<byte> values;
        for (const Rgbe& pixel : pixels) {
            const byte parts[4] = {pixel.r, pixel.g, pixel.b, pixel.e};
            values.push_back(parts[channel]);
        }
        EncodeChannel(out, values);
    }
    return out;
}

std::string EncodeHdr(uint width, uint height, const std::vector<Rgbe>& pixels) {
    std::string out = HdrHeader("-Y " + std::to_string(height) + " +X " + std::to_string(width));
    for (uint y = 0; y < height; ++y)
        out += EncodeHdrScanline(std::vector<Rgbe>(pixels.begin() + size_t(y) * width,
                                                   pixels.begin() + size_t(y + 1) * width));
    return out;
}

}  // namespace Qx::Test

namespace Qx::Test {

std::vector<std::string> UndecodableBufferLines(uint header) {
    char last[64];
    // %x prints no leading zeros, so a header of 0x00364d42 is expected as 0x364d42.
    std::snprintf(last, sizeof(last), "          - Header: 0x%x", header);
    return {"[IMAGE]   ERROR! No registered codec was able to parse the specified memory buffer",
            last};
}

bool DecodeBytes(Image& image, const std::string& bytes) {
    return image.Load(bytes.data(), uint(bytes.size()));
}

void ExpectRefused(const std::string& bytes, uint header) {
    LogCapture log;
    Image image;
    EXPECT_FALSE(DecodeBytes(image, bytes));
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0u);
    EXPECT_EQ(image.GetFormat(), 0u);
    EXPECT_EQ(log.Lines(), UndecodableBufferLines(header));
}

void ExpectRefusedCheaply(const std::string& bytes, uint header,
                          const std::vector<std::string>& earlierLines) {
    // Far below the hundreds of megabytes such headers declare.
    const size_t kMaxTouched = 16u << 20;
    std::vector<std::string> expected = earlierLines;
    for (const std::string& line : UndecodableBufferLines(header)) expected.push_back(line);
    LogCapture log;
    Image image;
    // Created after the expected lines are built and right before the decode, to keep the test's
    // own preparation out of the measured growth.
    Qx::Test::PeakMemory memory;
    EXPECT_FALSE(DecodeBytes(image, bytes));
    if (memory.IsAvailable()) {
        EXPECT_LT(memory.Growth(), kMaxTouched);
    }
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0u);
    EXPECT_EQ(log.Lines(), expected);
}

}  // namespace Qx::Test
