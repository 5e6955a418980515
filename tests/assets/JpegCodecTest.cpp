#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/Image.h"
#include "tests/assets/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace Qx {
namespace {

using Qx::Test::DecodeBytes;

using Format = Image::Format;
using Bytes = std::vector<byte>;
using Lines = std::vector<std::string>;

const uint kJfifHeader = 0xe0ffd8ff;

// A picture whose top half (whole 8 x 8 blocks) has one value per component
// and whose bottom half has another. Flat blocks survive JPEG at full
// quality, so the decoded values can be compared closely.
Test::JpegPicture TwoHalves(int components, J_COLOR_SPACE space, const Bytes& top,
                            const Bytes& bottom, uint width = 16, uint height = 32) {
    Qx::Test::JpegPicture picture;
    picture.width = width;
    picture.height = height;
    picture.components = components;
    picture.colorSpace = space;
    for (uint y = 0; y < height; ++y)
        for (uint x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                picture.samples.push_back(y < height / 2 ? top[c] : bottom[c]);
    return picture;
}

// The decoded component values of one row in memory, checked against the
// expected value of every pixel within `tolerance`.
void ExpectRow(const Image& image, uint row, uint components, const Bytes& expected,
               int tolerance) {
    const byte* pixels = image.GetPixels() + size_t(row) * image.GetWidth() * components;
    for (uint x = 0; x < image.GetWidth(); ++x)
        for (uint c = 0; c < components; ++c)
            ASSERT_NEAR(int(pixels[x * components + c]), int(expected[c]), tolerance)
                << "row " << row << " pixel " << x << " component " << c;
}

TEST(JpegCodecTest, ComponentCountsGiveTheFormatAndRowsAreStoredBottomFirst) {
    struct Case {
        const char* name;
        int components;
        J_COLOR_SPACE space;
        Format format;
        Bytes top, bottom;
        int tolerance;  // colour conversion may round by a step or two
    };
    const Case cases[] = {
        {"grey", 1, JCS_GRAYSCALE, Format::Alpha, {230}, {20}, 0},
        {"two components", 2, JCS_UNKNOWN, Format::Luminance, {200, 40}, {10, 250}, 0},
        {"colour", 3, JCS_RGB, Format::RGB, {250, 10, 10}, {10, 10, 250}, 2},
        {"four components", 4, JCS_CMYK, Format::Invalid, {10, 20, 30, 200}, {200, 30, 20, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::LogCapture log;
        Image image;
        std::string jpeg = Qx::Test::EncodeJpeg(TwoHalves(c.components, c.space, c.top, c.bottom));
        ASSERT_TRUE(DecodeBytes(image, jpeg));
        EXPECT_EQ(image.GetWidth(), 16u);
        EXPECT_EQ(image.GetHeight(), 32u);
        EXPECT_EQ(image.GetDepth(), 1u);
        EXPECT_EQ(image.GetFormat(), uint(c.format));
        EXPECT_EQ(image.GetSize(), 16u * 32u * c.components);
        ExpectRow(image, 0, c.components, c.bottom, c.tolerance);
        ExpectRow(image, 15, c.components, c.bottom, c.tolerance);
        ExpectRow(image, 16, c.components, c.top, c.tolerance);
        ExpectRow(image, 31, c.components, c.top, c.tolerance);
        EXPECT_EQ(log.Lines(), Lines());
    }
}

TEST(JpegCodecTest, ExifFileIsNotRecognised) {
    Qx::Test::JpegPicture picture = TwoHalves(3, JCS_RGB, {1, 2, 3}, {4, 5, 6});
    picture.jfif = false;
    picture.exif = true;
    std::string exif = Qx::Test::EncodeJpeg(picture);
    ASSERT_EQ(exif.substr(0, 4), "\xFF\xD8\xFF\xE1");
    Qx::Test::LogCapture log;
    Image image;
    EXPECT_FALSE(DecodeBytes(image, exif));
    EXPECT_EQ(log.Lines(), Qx::Test::UndecodableBufferLines(0xe1ffd8ff));
}

TEST(JpegCodecTest, BrokenHeadersAreRefusedSilentlyByTheCodec) {
    const std::string good = Qx::Test::EncodeJpeg(TwoHalves(1, JCS_GRAYSCALE, {200}, {50}));
    const size_t frame = good.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    std::string zeroHeight = good;
    Qx::Test::SetJpegSize(zeroHeight, 16, 0);
    std::string badPrecision = good;
    badPrecision[frame + 4] = 3;
    std::string noFrame = good;
    noFrame[frame + 1] = char(0xC3);  // lossless frames are not supported here
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"start only", good.substr(0, 6)},
        {"inside the header", good.substr(0, frame + 6)},
        {"before the scan", good.substr(0, good.find("\xFF\xDA"))},
        {"zero height", zeroHeight},
        {"bad precision", badPrecision},
        {"unsupported frame", noFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::ExpectRefused(c.bytes, kJfifHeader);
    }
}

// A file cut inside its scan, or whose compressed data ends in a marker
// there (the library would go on making rows from nothing), keeps the rows
// it delivered; the rest stay black.
TEST(JpegCodecTest, DataEndingInsideTheScanKeepsTheRowsReadAndLeavesTheRestBlack) {
    const std::string good = Qx::Test::EncodeJpeg(TwoHalves(1, JCS_GRAYSCALE, {200}, {90}, 64, 64));
    const size_t scan = good.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    const size_t middle = scan + (good.size() - scan) / 2;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut", good.substr(0, middle)},
        {"ends in a marker", good.substr(0, middle) + "\xFF\xD9" + good.substr(middle)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        ASSERT_TRUE(DecodeBytes(image, c.bytes));
        ASSERT_EQ(image.GetWidth(), 64u);
        ASSERT_EQ(image.GetHeight(), 64u);
        EXPECT_EQ(image.GetFormat(), uint(Format::Alpha));
        ExpectRow(image, 63, 1, {200}, 0);  // the picture's top row was read
        ExpectRow(image, 0, 1, {0}, 0);     // its bottom row never arrived
    }
}

// Files that declare a picture near the size bound and end before their
// first row: undecodable, and refused before a buffer of that size is filled.
TEST(JpegCodecTest, FilesDeliveringNoRowAreRefusedWithoutFillingThePicture) {
    std::string jpeg = Qx::Test::EncodeJpeg(TwoHalves(3, JCS_RGB, {1, 2, 3}, {4, 5, 6}, 8, 8));
    Qx::Test::SetJpegSize(jpeg, 16384, 16384);
    const size_t scan = jpeg.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    const size_t scanData = scan + 2 + ((byte(jpeg[scan + 2]) << 8) | byte(jpeg[scan + 3]));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"no scan data", jpeg.substr(0, scanData)},
        {"two bytes of scan data", jpeg.substr(0, scanData + 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::ExpectRefusedCheaply(c.bytes, kJfifHeader);
    }
}

TEST(JpegCodecTest, HeaderSizesBeyondTheBoundAreRefused) {
    struct Case {
        uint width, height;
    };
    const Case cases[] = {{16385, 8}, {8, 16385}, {65500, 65500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        std::string jpeg = Qx::Test::EncodeJpeg(TwoHalves(3, JCS_RGB, {1, 2, 3}, {4, 5, 6}, 8, 8));
        Qx::Test::SetJpegSize(jpeg, c.width, c.height);
        Qx::Test::LogCapture log;
        Image image;
        EXPECT_FALSE(DecodeBytes(image, jpeg));
        EXPECT_EQ(image.GetPixels(), nullptr);
        EXPECT_EQ(log.Lines(), Qx::Test::UndecodableBufferLines(kJfifHeader));
    }
}

TEST(JpegCodecTest, LongestSideWithinTheBoundDecodes) {
    Image image;
    std::string jpeg = Qx::Test::EncodeJpeg(TwoHalves(1, JCS_GRAYSCALE, {255}, {0}, 16384, 16));
    ASSERT_TRUE(DecodeBytes(image, jpeg));
    EXPECT_EQ(image.GetWidth(), 16384u);
    ExpectRow(image, 15, 1, {255}, 0);
    ExpectRow(image, 0, 1, {0}, 0);
}

// A picture with a photograph's statistics: smooth shading across the
// whole frame and, with `grain`, fine noise on top (a fixed sequence).
Qx::Test::JpegPicture Photograph(uint width, uint height, int components, int grain) {
    Qx::Test::JpegPicture picture;
    picture.width = width;
    picture.height = height;
    picture.components = components;
    picture.colorSpace = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    picture.progressive = true;
    picture.quality = 85;
    uint noise = 12345;
    for (uint y = 0; y < height; ++y)
        for (uint x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                double shade = 128 + 60 * std::sin(x * (0.004 + 0.002 * c)) * std::cos(y * 0.003) +
                               40 * std::sin((x + y) * 0.0011);
                noise = noise * 1664525u + 1013904223u;
                int value = int(shade) + (grain ? int(noise >> 24) % (2 * grain + 1) - grain : 0);
                picture.samples.push_back(byte(value < 0 ? 0 : value > 255 ? 255 : value));
            }
    return picture;
}

// The samples the library itself makes of a file, top row first.
std::vector<byte> DecodedByTheLibrary(const std::string& jpeg) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    uint stride = info.output_width * uint(info.output_components);
    std::vector<byte> samples(size_t(stride) * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = samples.data() + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return samples;
}

// Large progressive pictures, well beyond what a file may declare for free,
// decode to exactly the library's samples; so does a flat picture up to the
// free size from a file of a few kilobytes.
TEST(JpegCodecTest, RealPicturesDecodeExactlyWhateverTheirSize) {
    struct Case {
        const char* name;
        Qx::Test::JpegPicture picture;
    };
    Qx::Test::JpegPicture flat = TwoHalves(3, JCS_RGB, {40, 80, 120}, {200, 10, 60}, 1024, 1024);
    flat.progressive = true;
    const Case cases[] = {
        {"grainy colour, 1600 x 1200", Photograph(1600, 1200, 3, 12)},
        {"smooth grey, 2048 x 2048", Photograph(2048, 2048, 1, 0)},
        {"flat colour at the free size", flat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string jpeg = Qx::Test::EncodeJpeg(c.picture);
        const std::vector<byte> expected = DecodedByTheLibrary(jpeg);
        Image image;
        ASSERT_TRUE(DecodeBytes(image, jpeg)) << jpeg.size() << " bytes";
        ASSERT_EQ(image.GetWidth(), c.picture.width);
        ASSERT_EQ(image.GetHeight(), c.picture.height);
        size_t stride = size_t(c.picture.width) * uint(c.picture.components);
        for (uint row = 0; row < c.picture.height; ++row) {
            const byte* decoded = image.GetPixels() + size_t(c.picture.height - 1 - row) * stride;
            ASSERT_EQ(std::memcmp(decoded, expected.data() + row * stride, stride), 0) << "row " << row;
        }
    }
}

// A few hundred bytes declaring a large progressive picture: the library
// would zero a coefficient buffer for the whole picture (hundreds of
// megabytes) and walk all of it before finding there is nothing to show.
TEST(JpegCodecTest, TinyFilesDeclaringLargePicturesAreRefusedCheaply) {
    Qx::Test::JpegPicture noise = Photograph(16, 16, 3, 120);
    const std::string whole = Qx::Test::EncodeJpeg(noise);
    const size_t scan = whole.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    const size_t scanData = scan + 2 + ((byte(whole[scan + 2]) << 8) | byte(whole[scan + 3]));
    struct Case {
        const char* name;
        std::string bytes;
        uint width, height;
    };
    const Case cases[] = {
        {"every scan", whole, 6000, 6000},
        {"cut in the first scan", whole.substr(0, scanData + 8) + "\xFF\xD9", 6000, 6000},
        {"just over the free size", whole, 1025, 1024},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 1024u);
        Qx::Test::SetJpegSize(c.bytes, c.width, c.height);
        Qx::Test::ExpectRefusedCheaply(c.bytes, kJfifHeader);
    }
}

}  // namespace
}  // namespace Qx
