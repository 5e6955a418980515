/*
 * Feeds hand-built Radiance pictures to the image decoder and compares pixels, dimensions and log
 * lines exactly. Pictures come in two encodings that behave differently: run-length rows are
 * stored bottom row first and without a message, while flat pixels keep the file's order and log a
 * warning. Small helpers build the bytes and turn the decoded buffer back into floats. The refusal
 * tests cover broken scanlines, short data and excessive headers, and expect an empty image plus
 * the decoder's failure lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/Image.h"
#include "tests/assets/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace Qx {
namespace {

using Qx::Test::DecodeBytes;

using Format = Image::Format;
using Floats = std::vector<float>;
using Lines = std::vector<std::string>;
using Qx::Test::Rgbe;

// Passed to the shared helpers that supply or check the log lines expected for a refused buffer.
const uint kHdrHeader = 0x41523f23;
// Log lines are compared whole, so this text must match the decoder's message to the letter.
const char* const kFlatWarning =
    "[WARNING] Loading of an uncompressed Radiance file format is untested, and does not "
    "currently flip the image";

// The image size is in bytes, so it is divided down to a count of floats, three for each pixel. An
// image of size 0 gives an empty list.
Floats PixelsOf(const Image& image) {
    const float* pixels = reinterpret_cast<const float*>(image.GetPixels());
    return Floats(pixels, pixels + image.GetSize() / sizeof(float));
}

// Puts the failure lines after those given, because the tests compare the order of the log as well
// as its content.
Lines UndecodableAfter(const Lines& first) {
    Lines lines = first;
    for (const std::string& line : Qx::Test::UndecodableBufferLines(kHdrHeader))
        lines.push_back(line);
    return lines;
}

// Takes numbers so that zeros and values above 127 can be written directly; a zero inside a plain
// literal would end the string early.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values) out += char(value);
    return out;
}

// Top row: literals in red and green, a run in blue, exponents that scale by
// 1, 2 and 1/128, and a zero exponent. Bottom row: one repeated pixel.
const std::vector<Rgbe> kTopRow = {{10, 1, 7, 136}, {20, 2, 7, 136}, {30, 3, 7, 137},
                                   {40, 4, 7, 137}, {50, 5, 7, 129}, {60, 6, 7, 129},
                                   {70, 7, 7, 136}, {9, 9, 9, 0}};
// A channel is its byte times 2 to the power of the exponent minus 136. The third pixel has red 30
// and exponent 137, which gives 60, and the fifth has red 50 and exponent 129, which gives 50 /
// 128. Exponent 0 makes the pixel black whatever its other bytes hold, as in the last one.
const Floats kTopFloats = {
    10,          1,          7,          20,          2,          7,           // exponent 136
    60,          6,          14,         80,          8,          14,          // exponent 137
    50.0f / 128, 5.0f / 128, 7.0f / 128, 60.0f / 128, 6.0f / 128, 7.0f / 128,  // exponent 129
    70,          7,          7,          0,           0,          0,  // exponents 136 and 0
};
const std::vector<Rgbe> kBottomRow(8, Rgbe{128, 64, 0, 129});
const Floats kBottomFloats = {1, 0.5f, 0, 1, 0.5f, 0, 1, 0.5f, 0, 1, 0.5f, 0,
                              1, 0.5f, 0, 1, 0.5f, 0, 1, 0.5f, 0, 1, 0.5f, 0};

Floats Concat(std::initializer_list<Floats> parts) {
    Floats out;
    for (const Floats& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(HdrCodecTest, RunLengthRowsDecodeBottomRowFirst) {
    const std::string twoRows =
        Qx::Test::EncodeHdrScanline(kTopRow) + Qx::Test::EncodeHdrScanline(kBottomRow);
    // One missing row: 8 pixels of 3 floats.
    const Floats zeros(24, 0.0f);
    struct Case {
        const char* name;
        std::string bytes;
        uint height;
        Floats pixels;
    };
    // The file stores the top row first and the image the bottom row first, so expected rows
    // appear in reverse. In the second case the third row has its four opening bytes and no data.
    // It is accepted and stays zero, and as the lowest row it comes first in the image. Scanlines
    // beyond the declared height are ignored.
    const Case cases[] = {
        {"two rows", Qx::Test::HdrHeader("-Y 2 +X 8") + twoRows, 2,
         Concat({kBottomFloats, kTopFloats})},
        {"data ends between scanlines",
         Qx::Test::HdrHeader("-Y 3 +X 8") + twoRows + Bytes({2, 2, 0, 8}), 3,
         Concat({zeros, kBottomFloats, kTopFloats})},
        {"more scanlines than rows", Qx::Test::HdrHeader("-Y 1 +X 8") + twoRows, 1, kTopFloats},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::LogCapture log;
        Image image;
        ASSERT_TRUE(DecodeBytes(image, c.bytes));
        EXPECT_EQ(image.GetWidth(), 8u);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetDepth(), 1u);
        EXPECT_EQ(image.GetFormat(), uint(Format::RGB32F));
        EXPECT_EQ(PixelsOf(image), c.pixels);
        EXPECT_EQ(log.Lines(), Lines());
    }
}

TEST(HdrCodecTest, BrokenRunLengthScanlinesAreRefusedWithoutOverrun) {
    // One good row comes before each broken one, so these cases show that a fault in a later row
    // discards the whole picture.
    const std::string start =
        Qx::Test::HdrHeader("-Y 2 +X 8") + Qx::Test::EncodeHdrScanline(kTopRow);
    struct Case {
        const char* name;
        std::string scanline;
    };
    // A channel must yield exactly 8 values. A count byte above 128 is a run of that many less
    // 128: 0x89 asks for 9, one too many, and 0x85 followed by 0x84 asks for 5 + 4 = 9. A smaller
    // count announces literal bytes, so 9 is too many there as well, and 0 is refused. Data that
    // stops once a channel has begun is an error, unlike data that stops right after the four
    // opening bytes.
    const Case cases[] = {
        {"width differs", Bytes({2, 2, 0, 9, 0x89, 1, 0x89, 2, 0x89, 3, 0x89, 4})},
        {"not a scanline start", Bytes({2, 1, 0, 8, 0x88, 1, 0x88, 2, 0x88, 3, 0x88, 4})},
        {"zero count", Bytes({2, 2, 0, 8, 0, 1, 0x88, 2, 0x88, 3, 0x88, 4})},
        {"run past the channel", Bytes({2, 2, 0, 8, 0x89, 1, 0x88, 2, 0x88, 3, 0x88, 4})},
        {"second run past the channel", Bytes({2, 2, 0, 8, 0x85, 1, 0x84, 2, 0x88, 3, 0x88, 4})},
        {"literal past the channel", Bytes({2, 2, 0, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x88, 2})},
        {"data ends inside a literal", Bytes({2, 2, 0, 8, 8, 1, 2, 3})},
        {"data ends before a run value", Bytes({2, 2, 0, 8, 0x88})},
        {"data ends after the first channel", Bytes({2, 2, 0, 8, 0x88, 1})},
        {"data ends before the exponents", Bytes({2, 2, 0, 8, 0x88, 1, 0x88, 2, 0x88, 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::LogCapture log;
        Image image;
        EXPECT_FALSE(DecodeBytes(image, start + c.scanline));
        // A refused image is left without pixels, width or format, so nothing of the good first
        // row remains.
        EXPECT_EQ(image.GetPixels(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0u);
        EXPECT_EQ(image.GetFormat(), 0u);
        EXPECT_EQ(log.Lines(), Qx::Test::UndecodableBufferLines(kHdrHeader));
    }
}

TEST(HdrCodecTest, FlatPixelsAreReadTopRowFirstWithAWarning) {
    // The first pixel has exponent 129, so 128 and 64 become 1 and 0.5. The last has exponent 137,
    // which doubles 2 to 4. The expected floats follow the order of the file, with no reversal of
    // rows.
    const std::string twoByTwo = Bytes({128, 64, 0, 129, 1, 2, 3, 136, 4, 4, 4, 0, 2, 0, 2, 137});
    const Floats twoByTwoFloats = {1, 0.5f, 0, 1, 2, 3, 0, 0, 0, 4, 0, 4};
    struct Case {
        const char* name;
        std::string bytes;
        uint width, height;
        Floats pixels;
    };
    std::string eightWide = Qx::Test::HdrHeader("-Y 1 +X 8");
    // The data begins with 0, 1 and not with the 2, 2 that opens a run-length scanline, so even a
    // picture 8 wide is read as flat pixels.
    for (int i = 0; i < 8; ++i) eightWide += Bytes({i, 1, 1, 136});
    const Case cases[] = {
        {"narrow picture", Qx::Test::HdrHeader("-Y 2 +X 2") + twoByTwo, 2, 2, twoByTwoFloats},
        {"wide picture without scanline marks", eightWide, 8, 1, {0, 1, 1, 1, 1, 1, 2, 1,
                                                                  1, 3, 1, 1, 4, 1, 1, 5,
                                                                  1, 1, 6, 1, 1, 7, 1, 1}},
        // A resolution line shorter than eleven bytes: the data starts after
        // the line feed that follows it.
        {"short resolution line",
         "#?RADIANCE\n-Y 1 +X 2\nskip\n" + twoByTwo.substr(0, 8) + "padding",
         2,
         1,
         {1, 0.5f, 0, 1, 2, 3}},
        {"orientation not recognised", Qx::Test::HdrHeader("+Y 512 +X 512") + twoByTwo, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::LogCapture log;
        Image image;
        ASSERT_TRUE(DecodeBytes(image, c.bytes));
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        // An orientation that is not recognised still decodes successfully, after the warning, but
        // to an image with no size and format 0.
        EXPECT_EQ(image.GetFormat(), c.width ? uint(Format::RGB32F) : 0u);
        EXPECT_EQ(PixelsOf(image), c.pixels);
        EXPECT_EQ(log.Lines(), Lines{kFlatWarning});
    }
}

TEST(HdrCodecTest, ShortFlatDataIsRefusedAfterTheWarning) {
    Qx::Test::LogCapture log;
    Image image;
    // Four flat pixels need 16 bytes, and 15 are given. The warning is logged before the shortage
    // is found, so it precedes the failure lines.
    EXPECT_FALSE(DecodeBytes(image, Qx::Test::HdrHeader("-Y 2 +X 2") + std::string(15, '\x01')));
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(log.Lines(), UndecodableAfter({kFlatWarning}));
}

TEST(HdrCodecTest, HeadersAskingTooMuchOrLeavingNoDataAreRefused) {
    // Two valid rows of width 8. Since missing rows are tolerated, the refusal of the tall,
    // negative and oversized heights has to come from the header.
    const std::string data =
        Qx::Test::EncodeHdrScanline(kTopRow) + Qx::Test::EncodeHdrScanline(kTopRow);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The gigabyte case keeps both sides at or below 16384, yet 16384 x 8192 pixels of 12 bytes
    // come to 1.5 gigabytes, so the total is limited as well as each side.
    const Case cases[] = {
        {"tall", Qx::Test::HdrHeader("-Y 16385 +X 8") + data},
        {"wide", Qx::Test::HdrHeader("-Y 8 +X 16385") + data},
        {"over a gigabyte", Qx::Test::HdrHeader("-Y 16384 +X 8192") + data},
        {"negative height", Qx::Test::HdrHeader("-Y -5 +X 8") + data},
        {"beyond 32 bits", Qx::Test::HdrHeader("-Y 99999999999 +X 8") + data},
        {"one byte of data", Qx::Test::HdrHeader("-Y 2 +X 16            ") + Bytes({2})},
        {"no data", Qx::Test::HdrHeader("-Y 2 +X 16            ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::ExpectRefused(c.bytes, kHdrHeader);
    }
}

// Headers declaring nearly a gigabyte of pixels over data that delivers no
// row: refused before a buffer of that size is allocated or filled.
TEST(HdrCodecTest, FilesDeliveringNoRowAreRefusedWithoutFillingThePicture) {
    // 9000 x 9000 pixels of 12 bytes are 972,000,000 bytes, which stays under the size limit, so
    // the header alone does not cause the refusal. The width 9000 is 0x2328, hence the bytes 0x23
    // and 0x28 below.
    const std::string header = Qx::Test::HdrHeader("-Y 9000 +X 9000");
    // 2, 2 and the width's bytes announce run-length data, and nothing follows.
    Qx::Test::ExpectRefusedCheaply(header + "\x02\x02\x23\x28", kHdrHeader);
    // Sixteen bytes hold four flat pixels, far fewer than the 9000 of one row. The flat warning is
    // still expected first.
    Qx::Test::ExpectRefusedCheaply(header + std::string(16, '\x01'), kHdrHeader, {kFlatWarning});
}

// A picture of zero rows has nothing to deliver and still decodes, empty.
TEST(HdrCodecTest, ZeroRowsDecodeToAnEmptyPicture) {
    Image image;
    ASSERT_TRUE(DecodeBytes(image, Qx::Test::HdrHeader("-Y 0 +X 8") + "\x02\x02\x00\x08"));
    EXPECT_EQ(image.GetHeight(), 0u);
    // Null pixels go with a successful decode here, so callers must use the return value to tell
    // an empty picture from a refused one.
    EXPECT_EQ(image.GetPixels(), nullptr);
}

}  // namespace
}  // namespace Qx
