/*
 * Checks Image's pixel buffer, its loading from files and from memory, and the codec registry
 * behind it. Most inputs are small files encoded in memory by the fixtures; file tests write them
 * to disk first and load them by the same relative name. Tests that capture the log compare what
 * was logged with the expected lines, so a stray message fails them as well as a missing one. The
 * tests also pin down what a failed load leaves behind, which differs between unreadable files and
 * bad buffers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "assets/Codec.h"
#include "assets/Image.h"
#include "tests/assets/ImageFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

namespace Qx {
namespace {

using Format = Image::Format;
using Lines = std::vector<std::string>;

// One red and one blue pixel. The default colour type and depth, RGB at 8 bits, call for 2 x 3 = 6
// samples.
std::string SmallPng() {
    Qx::Test::PngPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.samples = {255, 0, 0, 0, 0, 255};
    return Qx::Test::EncodePng(picture);
}

TEST(ImageTest, ReserveSizesZeroedPixelsOrRefuses) {
    struct Case {
        uint width, height, depth, format;
        uint bytes;  // 0: refused
    };
    const Case cases[] = {
        {256, 256, 1, uint(Format::RGBA), 262144},
        {3, 5, 2, uint(Format::RGB32F), 360},
        {7, 3, 1, uint(Format::DXT1), 10},  // 4 bits per pixel, rounded down
        {4, 4, 1, 2, 0},                    // unknown format
        {0, 4, 1, uint(Format::RGBA), 0},
        {65536, 65536, 2, uint(Format::RGBA32F), 0},  // beyond a 32-bit size
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, uint(Format::RGBA32F), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << "x" << c.depth << " format " << c.format);
        Image image;
        // Gives the image a picture first, so the checks on a refused size show that the old one
        // was dropped rather than that the image was empty all along.
        ASSERT_NE(image.Reserve(1, 1, 1, uint(Format::Alpha)), nullptr);
        byte* pixels = image.Reserve(c.width, c.height, c.depth, c.format);
        if (c.bytes == 0) {
            EXPECT_EQ(pixels, nullptr);
            EXPECT_EQ(image.GetSize(), 0u);
            EXPECT_EQ(image.GetWidth(), 0u);
            EXPECT_EQ(image.GetFormat(), 0u);
            continue;
        }
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(image.GetSize(), c.bytes);
        EXPECT_EQ(std::vector<byte>(pixels, pixels + c.bytes), std::vector<byte>(c.bytes, 0));
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetDepth(), 0u);  // the caller keeps the depth
        EXPECT_EQ(image.GetFormat(), c.format);
    }
}

// Invalid and a number that names no format both have to give 0 bits.
TEST(ImageTest, BitsPerPixelFollowTheTextureFormats) {
    const std::pair<Format, uint> table[] = {
        {Format::Alpha, 8},         {Format::Luminance, 16}, {Format::RGB, 24},
        {Format::RGBA, 32},         {Format::RGB30A2, 32},   {Format::DXT1, 4},
        {Format::DXT3, 8},          {Format::DXT5, 8},       {Format::Float, 32},
        {Format::RGB16F, 48},       {Format::RGBA16F, 64},   {Format::RGB32F, 96},
        {Format::RGBA32F, 128},     {Format::Depth, 24},     {Format::Stencil, 8},
        {Format::DepthStencil, 32}, {Format::Invalid, 0},    {Format(6), 0},
    };
    for (const auto& [format, bits] : table)
        EXPECT_EQ(Image::GetBitsPerPixel(uint(format)), bits) << uint(format);
}

TEST(ImageTest, LoadedFileKeepsItsPathAfterRelease) {
    Qx::Test::LogCapture log;
    Qx::Test::WriteFile("small.png", SmallPng());
    Image image;
    ASSERT_TRUE(image.Load(String("small.png")));
    EXPECT_STREQ(image.GetPath().GetBuffer(), "small.png");
    EXPECT_EQ(image.GetWidth(), 2u);
    EXPECT_EQ(image.GetDepth(), 1u);
    // Release clears the picture but not the path, so a path that is set does not mean pixels are
    // present.
    image.Release();
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0u);
    EXPECT_EQ(image.GetDepth(), 0u);
    EXPECT_EQ(image.GetFormat(), 0u);
    EXPECT_STREQ(image.GetPath().GetBuffer(), "small.png");
    EXPECT_EQ(log.Lines(), Lines());
}

TEST(ImageTest, UnreadableOrTinyFilesFailSilentlyAndKeepTheImage) {
    Qx::Test::LogCapture log;
    Qx::Test::WriteFile("small.png", SmallPng());
    // These four bytes are a correct PNG start, yet a file this short must fail without a log
    // line. A two-byte memory buffer, by contrast, is reported in a test below.
    Qx::Test::WriteFile("four.png", SmallPng().substr(0, 4));
    Image image;
    ASSERT_TRUE(image.Load(String("small.png")));
    for (const char* path : {"four.png", "missing.png", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(image.Load(String(path)));
        EXPECT_EQ(image.GetWidth(), 2u);
        EXPECT_NE(image.GetPixels(), nullptr);
        EXPECT_STREQ(image.GetPath().GetBuffer(), "small.png");
    }
    EXPECT_EQ(log.Lines(), Lines());
}

TEST(ImageTest, GifFileIsReportedWithItsNameAndHeader) {
    Qx::Test::LogCapture log;
    // The explicit length of 14 keeps the zero bytes, at the first of which a plain literal would
    // end. The expected header is the first four bytes read lowest first: 47 49 46 38 become
    // 0x38464947.
    Qx::Test::WriteFile("anim.gif", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14));
    Image image;
    EXPECT_FALSE(image.Load(String("anim.gif")));
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetPath().GetLength(), 0u);
    EXPECT_EQ(log.Lines(),
              (Lines{"[IMAGE]   ERROR! No registered codec was able to parse this file",
                     "          - Filename: anim.gif", "          - Header: 0x38464947"}));
}

TEST(ImageTest, UndecodableBuffersAreReportedWithTheirFirstBytes) {
    struct Case {
        std::string bytes;
        uint header;
    };
    const Case cases[] = {
        {"BM6\x00\x01\x02", 0x00364d42},
        {"xy", 0x7978},  // shorter than four bytes: only what is there is read
        {std::string("\x89PNG\r\n\x1a\n", 8), 0x474e5089},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Qx::Test::LogCapture log;
        Image image;
        EXPECT_FALSE(image.Load(c.bytes.data(), uint(c.bytes.size())));
        EXPECT_EQ(image.GetPixels(), nullptr);
        EXPECT_EQ(log.Lines(), Qx::Test::UndecodableBufferLines(c.header));
    }
}

TEST(ImageTest, EmptyBufferFailsWithoutALogLine) {
    Qx::Test::LogCapture log;
    Image image;
    // A picture to lose: a null buffer drops it even though nothing is logged, whereas a file that
    // cannot be read leaves the old picture in place.
    ASSERT_NE(image.Reserve(2, 2, 1, uint(Format::RGB)), nullptr);
    EXPECT_FALSE(image.Load(nullptr, 16));
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_FALSE(image.Load("abcd", 0));
    EXPECT_EQ(log.Lines(), Lines());
}

TEST(ImageTest, BufferAfterAFailedFileIsNotReportedUnderThatFileName) {
    Qx::Test::LogCapture log;
    Qx::Test::WriteFile("broken.png", "not a picture at all");
    Image image;
    EXPECT_FALSE(image.Load(String("broken.png")));
    EXPECT_FALSE(image.Load("GIF89a", 6));
    Lines lines = log.Lines();
    // The failed file logs three lines (error, file name, header) and the buffer two. A file name
    // left over from the first load would add a sixth line.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), Qx::Test::UndecodableBufferLines(0x38464947));
}

TEST(ImageTest, DecodedBufferHasNoPath) {
    Image image;
    std::string png = SmallPng();
    ASSERT_TRUE(image.Load(png.data(), uint(png.size())));
    EXPECT_EQ(image.GetPath().GetLength(), 0u);
    EXPECT_EQ(image.GetFormat(), uint(Format::RGB));
}

// A codec of the tests' own: accepts data starting "QXTS" as one grey pixel
// and records the extension it was given.
String gSeenExtension;
// Data that does not start with the four letters is refused, so other formats are left to their
// own codecs; the size is tested first to keep memcmp inside the data. The pixel is the last byte
// of the input, '!' for "QXTS!", which shows that the data arrived whole.
bool DecodeTestFormat(const byte* data, uint size, const String& extension, CodecOutput& output) {
    if (size < 4 || std::memcmp(data, "QXTS", 4) != 0) return false;
    gSeenExtension = extension;
    if (!output.Allocate(1, 1, 1, uint(Format::Alpha))) return false;
    output.mPixels.GetBuffer()[0] = data[size - 1];
    return true;
}

TEST(ImageTest, RegisteredCodecIsTriedAfterTheBuiltInsWithTheExtensionAsWritten) {
    Qx::Test::LogCapture log;
    // Registered in capitals while the file below ends in "QxT": the codec must still be reached,
    // and must be handed the file's own spelling.
    Codec::Register("QXT", &DecodeTestFormat);
    Qx::Test::WriteFile("picture.QxT", "QXTS!");
    Qx::Test::WriteFile("other.png", SmallPng());
    Image image;
    ASSERT_TRUE(image.Load(String("picture.QxT")));
    EXPECT_STREQ(gSeenExtension.GetBuffer(), "QxT");
    EXPECT_EQ(image.GetPixels()[0], '!');
    ASSERT_TRUE(image.Load(String("other.png")));
    EXPECT_EQ(image.GetFormat(), uint(Format::RGB));
    EXPECT_EQ(log.Lines(), Lines());
}

// Both limits are inclusive: 16384 a side and 2^30 bytes in total. 16384 x 5461 x 12 is
// 1073676288, just within, and one more row exceeds it. 16385 x 1 fails on its side alone. The
// bound is only an upper one, so 0 x 0 passes. The last case would wrap to 4 bytes in 32-bit
// arithmetic.
TEST(ImageTest, SizeBoundRefusesLongSidesAndHugeBuffers) {
    struct Case {
        uint width, height, bytesPerPixel;
        bool within;
    };
    const Case cases[] = {
        {16384, 16384, 4, true},   // exactly 1 GiB
        {16384, 16384, 5, false},  // just over
        {16385, 1, 1, false},     {1, 16385, 1, false}, {16384, 5461, 12, true},
        {16384, 5462, 12, false}, {0, 0, 12, true},     {0xFFFFFFFFu, 0xFFFFFFFFu, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodecOutput::IsWithinBound(c.width, c.height, c.bytesPerPixel), c.within)
            << c.width << "x" << c.height << "x" << c.bytesPerPixel;
}

// Several threads decoding at once, the first of them filling the registry:
// every decode must see whole codecs and whole pictures.
TEST(ThreadImageTest, ConcurrentDecodesAllSucceed) {
    const std::string png = SmallPng();
    Qx::Test::JpegPicture picture;
    picture.width = 8;
    picture.height = 8;
    picture.components = 1;
    picture.colorSpace = JCS_GRAYSCALE;
    picture.samples.assign(64, 100);
    const std::string jpeg = Qx::Test::EncodeJpeg(picture);
    const std::string hdr =
        Qx::Test::EncodeHdr(8, 1, std::vector<Qx::Test::Rgbe>(8, Qx::Test::Rgbe{1, 2, 3, 136}));
    const std::string* files[] = {&png, &jpeg, &hdr};
    // In the same order as files, since one index picks from both.
    const uint formats[] = {uint(Format::RGB), uint(Format::Alpha), uint(Format::RGB32F)};
    // One counter per thread, all allocated before the threads start, so each thread writes only
    // its own element and needs no lock.
    std::vector<int> decoded(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                // Staggers the formats: thread 0 starts with the PNG, thread 1 with the JPEG,
                // thread 2 with the HDR file and thread 3 with the PNG again. Over 30 rounds each
                // thread decodes every file ten times.
                int kind = (t + i) % 3;
                Image image;
                if (image.Load(files[kind]->data(), uint(files[kind]->size())) &&
                    image.GetFormat() == formats[kind])
                    ++decoded[t];
            }
        });
    }
    // The threads use this function's locals by reference, so they have to end before the counters
    // are read and the locals go away.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(decoded, std::vector<int>(4, 30));
}

}  // namespace
}  // namespace Qx
