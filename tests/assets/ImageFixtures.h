#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "assets/Image.h"
#include "foundation/Types.h"

namespace Qx::Test {

// A picture for the PNG writer. Samples are given one value per channel,
// top row first, and packed by the writer for the bit depth.
struct PngPicture {
    uint width = 0;
    uint height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    std::vector<uint> samples;
    std::vector<png_color> palette;
    // Alpha of the palette entries, written as a transparency chunk.
    std::vector<png_byte> paletteAlpha;
    // A transparency chunk naming one grey or RGB colour as transparent.
    bool transparentColor = false;
    png_color_16 transparent{};
    bool interlaced = false;
};

std::string EncodePng(const PngPicture& picture);
// Sets the width and height of an encoded PNG's header, with a valid checksum.
void SetPngSize(std::string& png, uint width, uint height);

// A picture for the JPEG writer: 8-bit samples, top row first.
struct JpegPicture {
    uint width = 0;
    uint height = 0;
    int components = 3;
    J_COLOR_SPACE colorSpace = JCS_RGB;
    std::vector<byte> samples;
    // Without the JFIF marker an Exif marker may open the file instead.
    bool jfif = true;
    bool exif = false;
    // Written as a progressive file (several scans) at this quality.
    bool progressive = false;
    int quality = 100;
};

std::string EncodeJpeg(const JpegPicture& picture);
// Sets the height and width of an encoded JPEG's frame header (baseline or
// progressive).
void SetJpegSize(std::string& jpeg, uint width, uint height);

// One Radiance pixel: mantissas and shared exponent.
struct Rgbe {
    byte r, g, b, e;
};

// "#?RADIANCE" header lines ending with the given resolution line, padded
// with blanks to at least ten bytes.
std::string HdrHeader(const std::string& resolution);
// A run-length encoded scanline: 2, 2, width, then the four channels in runs.
std::string EncodeHdrScanline(const std::vector<Rgbe>& pixels);
// A whole run-length encoded file, rows top first.
std::string EncodeHdr(uint width, uint height, const std::vector<Rgbe>& pixels);

}  // namespace Qx::Test

namespace Qx::Test {

// The log lines of a memory buffer no codec accepted, showing `header`.
std::vector<std::string> UndecodableBufferLines(uint header);

// Loads `bytes` from memory into `image` through the codec registry.
bool DecodeBytes(Image& image, const std::string& bytes);
// `bytes` are refused: the image stays empty and the log names the buffer
// by its first four bytes, `header`.
void ExpectRefused(const std::string& bytes, uint header);
// As ExpectRefused, for files whose header declares a huge picture the data
// never delivers: the refusal must not touch more than a few megabytes.
// `earlierLines` are the lines the codecs log before the registry's.
void ExpectRefusedCheaply(const std::string& bytes, uint header,
                          const std::vector<std::string>& earlierLines = {});

}  // namespace Qx::Test
