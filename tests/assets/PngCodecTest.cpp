/*
 * Runs PNG pictures through the codec in both directions and compares exact bytes. Decoding tests
 * describe a picture as a PngPicture, encode it with the test fixtures, in some cases damage the
 * bytes, then decode into an Image and check its size, format and pixels or the captured log
 * lines. Encoding tests call Codec directly, and where a picture gets written, Image loads it
 * back. Files store rows top first while memory holds them bottom first, so the expected pixels of
 * a two-row picture begin with the second half of its samples.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/Image.h"
#include "assets/PngCodec.h"
#include "tests/assets/ImageFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

namespace Qx {
namespace {

using Qx::Test::DecodeBytes;

using Format = Image::Format;
using Bytes = std::vector<byte>;
using Lines = std::vector<std::string>;

// The first four signature bytes, 89 50 4E 47, read as a little-endian number. The log lines
// expected for a refused buffer are built from it.
const uint kPngHeader = 0x474e5089;

// Copies the whole pixel buffer, so that one EXPECT_EQ compares length and content together and
// prints both sides on a mismatch.
Bytes PixelsOf(const Image& image) {
    return Bytes(image.GetPixels(), image.GetPixels() + image.GetSize());
}

// Every case is a 2 x 2 picture; `pixels` are the decoded bytes, bottom row
// first.
struct FormatCase {
    const char* name;
    int colorType;
    int bitDepth;
    // One entry per channel, or one palette index per pixel, at the file's own depth: a 16-bit
    // RGBA row of two pixels takes eight entries.
    std::vector<uint> samples;  // top row first
    Format format;
    Bytes pixels;
    // The members from here on have defaults, so a case without palette or transparency can end
    // early. Initialisation goes by position: a case that needs transparentColor has to spell out
    // {} for the two lists before it.
    std::vector<png_color> palette = {};
    // Alpha for the leading palette entries; colours past its end decode as opaque. With {0, 128}
    // and four colours the alphas are 0, 128, 255, 255.
    std::vector<png_byte> paletteAlpha = {};
    bool transparentColor = false;
    // The field order is index, red, green, blue, grey, so {0, 0, 0, 0, 7} names grey 7 and {0, 1,
    // 2, 3, 0} names the colour 1, 2, 3.
    png_color_16 transparent = {};
};

std::vector<FormatCase> FormatCases() {
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}};
    // Low depths are stretched to 0..255: a 2-bit sample is multiplied by 85 and a 4-bit one by
    // 17, so 2 gives 170 and 14 gives 238. Sixteen-bit samples lose their low byte without
    // rounding, so 0xABFF gives 0xAB. A transparent value is given at the file's own depth: with
    // 4-bit value 15, sample 15 becomes 255 with alpha 0 and sample 1 becomes 17 with alpha 255.
    // For RGB all three channels must match, so 1, 2, 4 stays opaque beside the transparent 1, 2,
    // 3.
    return {
        {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, {1, 0, 0, 1}, Format::Alpha, {0, 255, 255, 0}},
        {"grey 2 bits", PNG_COLOR_TYPE_GRAY, 2, {0, 1, 2, 3}, Format::Alpha, {170, 255, 0, 85}},
        {"grey 4 bits", PNG_COLOR_TYPE_GRAY, 4, {1, 2, 14, 15}, Format::Alpha, {238, 255, 17, 34}},
        {"grey 8 bits", PNG_COLOR_TYPE_GRAY, 8, {10, 20, 30, 40}, Format::Alpha, {30, 40, 10, 20}},
        {"grey 16 bits",
         PNG_COLOR_TYPE_GRAY,
         16,
         {0x1234, 0xABFF, 0x0001, 0xFF00},
         Format::Alpha,
         {0x00, 0xFF, 0x12, 0xAB}},
        {"grey alpha 8 bits",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         {1, 2, 3, 4, 5, 6, 7, 8},
         Format::Luminance,
         {5, 6, 7, 8, 1, 2, 3, 4}},
        {"grey alpha 16 bits",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         16,
         {0x0100, 0x0200, 0x0300, 0x0400, 0x0500, 0x0600, 0x0700, 0x08FF},
         Format::Luminance,
         {5, 6, 7, 8, 1, 2, 3, 4}},
        {"rgb 8 bits",
         PNG_COLOR_TYPE_RGB,
         8,
         {255, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         Format::RGB,
         {4, 5, 6, 7, 8, 9, 255, 0, 0, 1, 2, 3}},
        {"rgb 16 bits",
         PNG_COLOR_TYPE_RGB,
         16,
         {0xFF00, 0, 0, 0x0100, 0x0200, 0x0300, 0x0400, 0x0500, 0x0600, 0x0700, 0x0800, 0x09FF},
         Format::RGB,
         {4, 5, 6, 7, 8, 9, 255, 0, 0, 1, 2, 3}},
        {"rgba 8 bits",
         PNG_COLOR_TYPE_RGB_ALPHA,
         8,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         Format::RGBA,
         {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"rgba 16 bits",
         PNG_COLOR_TYPE_RGB_ALPHA,
         16,
         {0x0100, 0x0200, 0x0300, 0x0400, 0x0500, 0x0600, 0x0700, 0x0800, 0x0900, 0x0A00, 0x0B00,
          0x0C00, 0x0D00, 0x0E00, 0x0F00, 0x10FF},
         Format::RGBA,
         {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"palette 1 bit",
         PNG_COLOR_TYPE_PALETTE,
         1,
         {1, 0, 0, 1},
         Format::RGB,
         {255, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0},
         palette},
        {"palette 2 bits",
         PNG_COLOR_TYPE_PALETTE,
         2,
         {3, 2, 1, 0},
         Format::RGB,
         {0, 255, 0, 255, 0, 0, 9, 8, 7, 0, 0, 255},
         palette},
        {"palette 4 bits",
         PNG_COLOR_TYPE_PALETTE,
         4,
         {0, 1, 2, 3},
         Format::RGB,
         {0, 0, 255, 9, 8, 7, 255, 0, 0, 0, 255, 0},
         palette},
        {"palette 8 bits",
         PNG_COLOR_TYPE_PALETTE,
         8,
         {2, 2, 3, 1},
         Format::RGB,
         {9, 8, 7, 0, 255, 0, 0, 0, 255, 0, 0, 255},
         palette},
        {"palette with transparency",
         PNG_COLOR_TYPE_PALETTE,
         8,
         {0, 1, 2, 3},
         Format::RGBA,
         {0, 0, 255, 255, 9, 8, 7, 255, 255, 0, 0, 0, 0, 255, 0, 128},
         palette,
         {0, 128}},
        {"grey with a transparent value",
         PNG_COLOR_TYPE_GRAY,
         8,
         {7, 8, 9, 7},
         Format::Luminance,
         {9, 255, 7, 0, 7, 0, 8, 255},
         {},
         {},
         true,
         {0, 0, 0, 0, 7}},
        {"grey 4 bits with a transparent value",
         PNG_COLOR_TYPE_GRAY,
         4,
         {1, 15, 15, 1},
         Format::Luminance,
         {255, 0, 17, 255, 17, 255, 255, 0},
         {},
         {},
         true,
         {0, 0, 0, 0, 15}},
        {"rgb with a transparent colour",
         PNG_COLOR_TYPE_RGB,
         8,
         {1, 2, 3, 4, 5, 6, 1, 2, 3, 1, 2, 4},
         Format::RGBA,
         {1, 2, 3, 0, 1, 2, 4, 255, 1, 2, 3, 0, 4, 5, 6, 255},
         {},
         {},
         true,
         {0, 1, 2, 3, 0}},
    };
}

TEST(PngCodecTest, FormatsAndBitDepthsDecodeToEightBitChannelsBottomRowFirst) {
    for (const FormatCase& c : FormatCases()) {
        // Interlacing changes only the order in which the file stores its pixels, so both passes
        // must give the same bytes.
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (interlaced ? " interlaced" : ""));
            // Set up before decoding so that it sees the messages from it; a good picture must log
            // nothing.
            Qx::Test::LogCapture log;
            Qx::Test::PngPicture picture;
            picture.width = 2;
            picture.height = 2;
            picture.colorType = c.colorType;
            picture.bitDepth = c.bitDepth;
            picture.samples = c.samples;
            picture.palette = c.palette;
            picture.paletteAlpha = c.paletteAlpha;
            picture.transparentColor = c.transparentColor;
            picture.transparent = c.transparent;
            picture.interlaced = interlaced;
            Image image;
            ASSERT_TRUE(DecodeBytes(image, Qx::Test::EncodePng(picture)));
            EXPECT_EQ(image.GetWidth(), 2u);
            EXPECT_EQ(image.GetHeight(), 2u);
            EXPECT_EQ(image.GetDepth(), 1u);
            EXPECT_EQ(image.GetFormat(), uint(c.format));
            EXPECT_EQ(PixelsOf(image), c.pixels);
            EXPECT_EQ(log.Lines(), Lines());
        }
    }
}

// Only the first sample is non-zero. The file's top row becomes the second row in memory, so red
// starts at byte 2 pixels x 3 channels = 6.
TEST(PngCodecTest, TopLeftRedPixelIsTheThirdPixelInMemory) {
    Qx::Test::PngPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.samples = {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Image image;
    ASSERT_TRUE(DecodeBytes(image, Qx::Test::EncodePng(picture)));
    EXPECT_EQ(PixelsOf(image), (Bytes{0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0}));
}

// A 16 x 16 RGB picture with some variety, big enough to have a real
// compressed stream to cut into.
std::string PatternPng(uint width = 16, uint height = 16) {
    Qx::Test::PngPicture picture;
    picture.width = width;
    picture.height = height;
    // The i / 5 term keeps the pattern from repeating after 256 samples: sample 0 is 0, but sample
    // 256 is 9472 + 51, masked to 51. A 1 x 1 picture gets 0, 37, 74.
    for (uint i = 0; i < width * height * 3; ++i)
        picture.samples.push_back((i * 37 + i / 5) & 0xFF);
    return Qx::Test::EncodePng(picture);
}

TEST(PngCodecTest, TruncatedAndCorruptedFilesAreRefused) {
    const std::string good = PatternPng();
    // Offset of the chunk's type letters. Its four length bytes come just before and its data
    // starts four bytes later, so cutting at idat leaves a length with no type after it.
    const size_t idat = good.find("IDAT");
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badHeaderCrc = good;
    // Signature 8, length 4, type 4 and 13 header bytes put the checksum at offsets 29 to 32. This
    // changes its second byte and leaves the header fields intact.
    badHeaderCrc[30] ^= 0x55;
    std::string badImageData = good;
    // Six bytes into the chunk's data, so the stored checksum no longer fits it.
    badImageData[idat + 10] ^= 0x55;
    std::string badChunkType = good;
    // The capital first letter is what makes the chunk critical; a decoder may not skip an unknown
    // chunk of that kind.
    badChunkType[12] = 'X';  // IHDR becomes an unknown critical chunk first
    // Twenty bytes keep the signature, the header chunk's length and type, and the width, but none
    // of the other header fields.
    const Case cases[] = {
        {"signature only", good.substr(0, 8)},
        {"inside the header chunk", good.substr(0, 20)},
        {"before the image data", good.substr(0, idat)},
        {"inside the image data", good.substr(0, idat + 40)},
        {"header checksum", badHeaderCrc},
        {"image data checksum", badImageData},
        {"missing header chunk", badChunkType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::ExpectRefused(c.bytes, kPngHeader);
    }
}

// A chunk declaring nearly 2 GB of data that the file does not hold, placed
// right after the header chunk of a 1 x 1 picture.
std::string WithOversizedChunk(const char* type) {
    std::string png = PatternPng(1, 1);
    // Signature, then the header chunk's length, type, data and checksum: 33 bytes.
    const size_t afterHeader = 8 + 4 + 4 + 13 + 4;
    // Big-endian 0x7FFFFFF0 is 2147483632, still within the PNG limit of 2^31 - 1, so the length
    // itself is legal. It holds no zero byte, which would end the literal early.
    std::string chunk = "\x7F\xFF\xFF\xF0";
    chunk += type;
    // Just 11 bytes stand in for the declared data, with no checksum. Taken at its word, the
    // length would swallow the rest of the picture as chunk data.
    chunk += "forged text";
    return png.insert(afterHeader, chunk);
}

TEST(PngCodecTest, AncillaryChunksDeclaringHugeLengthsAreRefusedAtOnce) {
    // The lower-case first letter marks a type as ancillary, so a decoder may skip it. The first
    // four are standard chunks; the lower-case second letter of prVt makes it a private one.
    for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "prVt"}) {
        SCOPED_TRACE(type);
        Qx::Test::ExpectRefusedCheaply(WithOversizedChunk(type), kPngHeader);
    }
}

TEST(PngCodecTest, FileEndingAfterTheImageDataStillDecodes) {
    std::string png = PatternPng();
    // The four bytes before the type letters are the chunk's length, so the cut drops the whole
    // end chunk and leaves the image data complete.
    png.resize(png.find("IEND") - 4);
    Image image;
    ASSERT_TRUE(DecodeBytes(image, png));
    EXPECT_EQ(image.GetSize(), 16u * 16u * 3u);
}

TEST(PngCodecTest, HeaderSizesBeyondTheBoundAreRefusedBeforeAllocating) {
    struct Case {
        uint width, height;
    };
    // The data holds a 1 x 1 picture; only the header claims more.
    const Case cases[] = {{16385, 1}, {1, 16385}, {100000, 100000}, {65536, 65536}};
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so a check on the product alone could
    // let it through. The first two sizes are small in area and break only the limit on one side.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        std::string png = PatternPng(1, 1);
        Qx::Test::SetPngSize(png, c.width, c.height);
        Qx::Test::LogCapture log;
        Image image;
        EXPECT_FALSE(DecodeBytes(image, png));
        EXPECT_EQ(image.GetPixels(), nullptr);
        EXPECT_EQ(log.Lines(), Qx::Test::UndecodableBufferLines(kPngHeader));
    }
}

TEST(PngCodecTest, LongestSideDecodesUpToTheBound) {
    struct Case {
        uint width, height;
        bool decodes;
    };
    // 16384 is the longest side accepted. Width and height are each tried at the limit and one
    // past it.
    const Case cases[] = {{16384, 1, true}, {1, 16384, true}, {16385, 1, false}, {1, 16385, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Qx::Test::PngPicture picture;
        picture.width = c.width;
        picture.height = c.height;
        picture.colorType = PNG_COLOR_TYPE_GRAY;
        picture.samples.assign(size_t(c.width) * c.height, 200);
        // Samples run top row first, so this marks the right end of the file's bottom row. It
        // lands at byte 16383 for 16384 x 1 and at byte 0 for 1 x 16384.
        picture.samples.back() = 7;
        Qx::Test::LogCapture log;
        Image image;
        ASSERT_EQ(DecodeBytes(image, Qx::Test::EncodePng(picture)), c.decodes);
        if (!c.decodes) {
            EXPECT_EQ(log.Lines(), Qx::Test::UndecodableBufferLines(kPngHeader));
            continue;
        }
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        // The last pixel of the file's bottom row ends the first row in memory.
        EXPECT_EQ(image.GetPixels()[c.width - 1], 7);
    }
}

// The encoder writes what the decoder reads back, in every channel count and
// with each row filter, with the bottom-row-first order kept.
TEST(PngCodecTest, EncodedPicturesDecodeToTheSamePixels) {
    using RowFilter = Codec::PngSettings::RowFilter;
    struct Case {
        uint channels;
        Format format;
        RowFilter filter;
    };
    for (const Case& c : {Case{1, Format::Alpha, RowFilter::None}, Case{3, Format::RGB, RowFilter::Paeth},
                          Case{4, Format::RGBA, RowFilter::Adaptive}}) {
        SCOPED_TRACE(c.channels);
        Codec::PngSettings settings;
        settings.mFilter = c.filter;
        settings.mCompressionLevel = 9;
        // Unequal sides reveal an exchange of width and height.
        const uint width = 5, height = 3;
        Bytes pixels(width * height * c.channels);
        // The largest case has 5 x 3 x 4 = 60 bytes, and steps of the odd 29 stay distinct modulo
        // 256 for that long, so a swapped row, pixel or channel shows.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = byte(i * 29 + 3);
        Memory file;
        ASSERT_TRUE(Codec::EncodePng(pixels.data(), width, height, c.channels, file, settings));
        Image image;
        ASSERT_TRUE(image.Load(file.GetBuffer(), file.GetSize()));
        EXPECT_EQ(image.GetWidth(), width);
        EXPECT_EQ(image.GetHeight(), height);
        EXPECT_EQ(image.GetFormat(), uint(c.format));
        EXPECT_EQ(PixelsOf(image), pixels);
    }
}

TEST(PngCodecTest, EncoderRefusesShapesItCannotWrite) {
    const Bytes pixels(64, 9);
    struct Case {
        const char* name;
        const byte* pixels;
        uint width, height, channels;
    };
    // Each case breaks one rule: 64 bytes are enough even for 2 x 2 pixels with five channels,
    // which take 20. The last case would need 16385 x 3 bytes, so it has to be refused before the
    // pixels are read.
    const Case cases[] = {
        {"no pixels", nullptr, 2, 2, 3},     {"zero width", pixels.data(), 0, 2, 3},
        {"zero height", pixels.data(), 2, 0, 3}, {"two channels", pixels.data(), 2, 2, 2},
        {"five channels", pixels.data(), 2, 2, 5}, {"beyond the bound", pixels.data(), 16385, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Memory file;
        // Starting with 8 bytes proves that a refused call empties the output instead of leaving
        // it alone.
        file.Resize(8);
        EXPECT_FALSE(Codec::EncodePng(c.pixels, c.width, c.height, c.channels, file));
        EXPECT_EQ(file.GetSize(), 0u);
    }
}

// Sixteen-bit grey: the header says so, the decoder (which keeps 8 bits)
// reads each value's high byte back in place, and empty shapes are refused.
TEST(PngCodecTest, GreySixteenBitPicturesKeepTheirDepthAndOrder) {
    const uint width = 3, height = 2;
    // High low bytes show that the decoder cuts and does not round: 0x12FF must come back as 0x12,
    // not 0x13.
    const std::vector<ushort> values = {0x0000, 0x12FF, 0x3400, 0x56AB, 0xFF00, 0xFFFF};
    Memory file;
    ASSERT_TRUE(Codec::EncodePngGrey16(values.data(), width, height, file));
    const byte* bytes = static_cast<const byte*>(file.GetBuffer());
    // IHDR data follows the 8-byte signature and the chunk's length and type.
    EXPECT_EQ(bytes[24], 16) << "bit depth";
    // The header data starts at 16. Width and height take eight bytes, then come the depth at 24
    // and the colour type at 25.
    EXPECT_EQ(bytes[25], 0) << "colour type grey";
    Image image;
    ASSERT_TRUE(image.Load(file.GetBuffer(), file.GetSize()));
    // The decoder hands one-channel pictures out in its Alpha format.
    EXPECT_EQ(image.GetFormat(), uint(Format::Alpha));
    Bytes highBytes;
    // The values come back in the order they were given although the decoder flips rows, so the
    // encoder takes its rows bottom first as well.
    for (ushort value : values) highBytes.push_back(byte(value >> 8));
    EXPECT_EQ(PixelsOf(image), highBytes);
    EXPECT_FALSE(Codec::EncodePngGrey16(nullptr, width, height, file));
    EXPECT_FALSE(Codec::EncodePngGrey16(values.data(), 0, height, file));
    // The picture written above is gone: a refused call clears the output here too.
    EXPECT_EQ(file.GetSize(), 0u);
}

TEST(PngCodecTest, SavedFileLoadsAndAnUnwritablePathFails) {
    // Two RGB pixels in a single row, so row order plays no part here.
    const Bytes pixels = {10, 20, 30, 40, 50, 60};
    const std::string folder = Qx::Test::MakeTempFolder();
    const String path("%s", (folder + "/saved.png").c_str());
    ASSERT_TRUE(Codec::SavePng(path, pixels.data(), 2, 1, 3));
    Image image;
    ASSERT_TRUE(image.Load(path));
    EXPECT_EQ(PixelsOf(image), pixels);
    // The folder named missing is never created, so the file cannot be opened for writing.
    const String unwritable("%s", (folder + "/missing/saved.png").c_str());
    EXPECT_FALSE(Codec::SavePng(unwritable, pixels.data(), 2, 1, 3));
}

}  // namespace
}  // namespace Qx
