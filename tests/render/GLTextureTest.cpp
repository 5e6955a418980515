/*
 * Runs textures against a recorded device and compares the calls they make, the state they report
 * and the lines they log. Set only checks and keeps the pixels; the first GetTextureID uploads
 * them and settles a filter and wrap mode left at their defaults, and later calls send just what
 * has changed. The previous binding is read before a bind and put back after it. Device limits and
 * the default anisotropy are static, so the fixture sets them before each test and resets them
 * afterwards.
 */
#include "gl/GLTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "gl/TextureAnisotropy.h"
#include "gl/TextureFormats.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using Lines = std::vector<std::string>;
using Format = ITexture::Format;
using Filter = ITexture::Filter;
using WrapMode = ITexture::WrapMode;
using OpenGL::GLTexture;

// Widening to size_t comes first so that the product is not computed in 32 bits. The division
// comes last so that formats below one byte per pixel keep their size: 8 × 8 at 4 bits gives 32
// bytes.
size_t DataSize(uint width, uint height, Format format) {
    return size_t(width) * height * Image::GetBitsPerPixel(uint(format)) / 8;
}

// A recorded device with float and half-float textures, 1024-pixel sides and
// anisotropy up to 8, with a default anisotropy of 4.
class GLTextureTest : public testing::Test {
protected:
    // The resets come first so that values left by other tests cannot mix with the ones set here.
    GLTextureTest() {
        OpenGL::ResetDeviceInfo();
        OpenGL::ResetBindings();
        OpenGL::DeviceInfo::mMaxTextureSize = 1024;
        OpenGL::DeviceInfo::mMaxAnisotropy = 8;
        OpenGL::DeviceInfo::mHalfFloat = true;
        OpenGL::DeviceInfo::mFloatTextures = true;
        OpenGL::SetDefaultAnisotropy(4);
    }
    // Textures are locals of the test bodies, so they are destroyed before this runs, while the
    // recorder, a member, still exists.
    ~GLTextureTest() override {
        OpenGL::SetDefaultAnisotropy(0);
        OpenGL::ResetDeviceInfo();
    }

    // Calls with the pixel pointer of TexImage replaced by "pixels", since its
    // address differs from run to run. Texture bindings are read back by
    // number (0x8069 is GL_TEXTURE_BINDING_2D).
    Lines Take() {
        Lines calls = mDevice.TakeCalls();
        for (std::string& call : calls) {
            // Searching backwards from position 0 can only match at the start, so this tests for a
            // prefix and covers both TexImage2D and TexImage3D.
            if (call.rfind("TexImage", 0) != 0) continue;
            // The pointer is the last argument. A null one is recorded as 0 and kept, so an upload
            // without pixels still looks different from one with them.
            size_t last = call.rfind(", ");
            if (last != std::string::npos && call.substr(last + 2) != "0)")
                call = call.substr(0, last) + ", pixels)";
        }
        return calls;
    }

    LogCapture mLog;
    GLRecorder mDevice;
};

TEST_F(GLTextureTest, PowerOfTwoTextureGetsMipmapsAnisotropyAndRepeatAtFirstBind) {
    std::vector<unsigned char> pixels(256 * 256 * 4, 7);
    GLTexture texture("Pattern");
    ASSERT_TRUE(texture.Set(pixels.data(), 256, 256, 1, Format::RGBA, Format::Invalid));
    EXPECT_EQ(Take(), Lines());  // nothing reaches the device before the first bind
    mDevice.SetInteger(GL_TEXTURE_BINDING_2D, 9);

    GLuint name = texture.GetTextureID();
    EXPECT_NE(name, 0u);
    std::string id = std::to_string(name);
    // The first GetError clears old errors and the second judges the upload. The filters are sent
    // twice, first the plain linear pair and then the mipmap pair. Anisotropy is the default of 4,
    // which is within the device's 8.
    EXPECT_EQ(Take(),
              (Lines{"GetError()", "GenTextures(1, {" + id + "})",
                     "GetIntegerv(0x8069)", "BindTexture(GL_TEXTURE_2D, " + id + ")",
                     "PixelStorei(GL_UNPACK_ALIGNMENT, 1)",
                     "TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, "
                     "GL_UNSIGNED_BYTE, pixels)",
                     "GetError()",
                     "TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)",
                     "TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)",
                     "TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST)",
                     "TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)",
                     "GenerateMipmap(GL_TEXTURE_2D)",
                     "TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4)",
                     "TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT)",
                     "TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT)",
                     "TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_REPEAT)",
                     // The unit gets back what the controller bound there.
                     "BindTexture(GL_TEXTURE_2D, 9)"}));
    // Both defaults were settled by the bind above. The memory size checked after them is 65536 +
    // 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 = 87380 texels, times 4 bytes.
    EXPECT_EQ(texture.GetFiltering(), Filter::Anisotropic);
    EXPECT_EQ(texture.GetWrapMode(), WrapMode::Repeat);
    // Every mip level down to 2 × 2, four bytes a texel.
    EXPECT_EQ(texture.GetSizeInMemory(), 349520u);

    // Bound again with nothing changed: no device call at all.
    EXPECT_EQ(texture.GetTextureID(), name);
    EXPECT_EQ(Take(), Lines());
}

TEST_F(GLTextureTest, DefaultsFollowSizeAndFormat) {
    struct Case {
        const char* mName;
        uint mWidth, mHeight;
        Format mFormat;
        Filter mFilter;
        WrapMode mWrap;
        // Bytes, counting mipmaps where the filter uses them. 300 × 200 × 3 is 180000 on one
        // level. The 8 × 2 alpha texture has levels of 8 × 2, 4 × 1 and 2 × 1, so 16 + 4 + 2 = 22.
        // The depth texture has 2730 texels from 64 × 32 down to 2 × 1, which make 8190 at three
        // bytes each.
        uint mSizeInMemory;
    };
    const Case cases[] = {
        {"not powers of two", 300, 200, Format::RGB, Filter::Nearest, WrapMode::ClampToEdge,
         180000},
        {"one texel", 1, 1, Format::RGBA, Filter::Nearest, WrapMode::ClampToEdge, 4},
        {"floating point", 64, 64, Format::RGBA32F, Filter::Linear, WrapMode::ClampToEdge,
         65536},
        {"empty depth", 64, 32, Format::Depth, Filter::Anisotropic, WrapMode::ClampToOne, 8190},
        {"non-square powers", 8, 2, Format::Alpha, Filter::Anisotropic, WrapMode::Repeat, 22},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mName);
        GLTexture texture(test.mName);
        std::vector<unsigned char> pixels(DataSize(test.mWidth, test.mHeight, test.mFormat));
        bool empty = test.mFormat == Format::Depth;
        // Set accepts a null pointer: the texture then has a size and a format but no pixels to
        // upload.
        ASSERT_TRUE(texture.Set(empty ? nullptr : pixels.data(), test.mWidth, test.mHeight, 1,
                                test.mFormat, Format::Invalid));
        // This has to come before the getters below, since the defaults are settled at the first
        // bind.
        EXPECT_NE(texture.GetTextureID(), 0u);
        EXPECT_EQ(texture.GetFiltering(), test.mFilter);
        EXPECT_EQ(texture.GetWrapMode(), test.mWrap);
        EXPECT_EQ(texture.GetSizeInMemory(), test.mSizeInMemory);
    }
    Lines calls = Take();
    // The depth texture's border is white, so lookups outside read "far".
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, {1, 1, 1, 1})"),
              calls.end());
}

TEST_F(GLTextureTest, ParametersReachTheDeviceOnlyWhenTheyChange) {
    std::vector<unsigned char> pixels(16 * 16 * 3);
    GLTexture texture("Small");
    ASSERT_TRUE(texture.Set(pixels.data(), 16, 16, 1, Format::RGB, Format::RGB));
    texture.SetFiltering(Filter::Mipmap);
    texture.SetWrapMode(WrapMode::ClampToZero);
    GLuint name = texture.GetTextureID();
    mDevice.ClearCalls();

    // An explicit Mipmap filter still takes the default anisotropy.
    OpenGL::SetDefaultAnisotropy(2);
    // Changing the default does not touch the device by itself. The next GetTextureID notices the
    // difference and sends that one parameter.
    texture.GetTextureID();
    std::string id = std::to_string(name);
    EXPECT_EQ(Take(), (Lines{"GetIntegerv(0x8069)",
                             "BindTexture(GL_TEXTURE_2D, " + id + ")",
                             "TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 2)",
                             "BindTexture(GL_TEXTURE_2D, 0)"}));

    // Leaving the mipmap filters turns anisotropy off with the device's 1,
    // and mipmaps are not generated again when they come back.
    texture.SetFiltering(Filter::Nearest);
    // This bind in between is needed: without it the filter would go straight from Mipmap to
    // Anisotropic and the device would never see Nearest.
    texture.GetTextureID();
    texture.SetFiltering(Filter::Anisotropic);
    texture.GetTextureID();
    Lines calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GenerateMipmap(GL_TEXTURE_2D)"), 0);
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1)"),
              calls.end());
    // One call brings the 2 back after the 1; the earlier one was already taken from the recorder.
    EXPECT_EQ(std::count(calls.begin(), calls.end(),
                         "TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 2)"),
              1);
}

TEST_F(GLTextureTest, ThreeDimensionalTexturesUploadInOneCallWithNearestFiltering) {
    // 4 × 4 × 3 texels of 4 bytes make 192, which is also the memory size expected at the end, as
    // there is a single level.
    std::vector<unsigned char> pixels(4 * 4 * 3 * 4);
    GLTexture texture("Volume");
    ASSERT_TRUE(texture.Set(pixels.data(), 4, 4, 3, Format::RGBA, Format::Invalid));
    EXPECT_EQ(texture.GetType(), ITexture::Type::ThreeDimensional);
    EXPECT_EQ(texture.GetDepth(), 3u);
    // A three-dimensional texture sends GL_NEAREST even when asked for Linear.
    texture.SetFiltering(Filter::Linear);
    texture.GetTextureID();
    Lines calls = Take();
    // Guards the fixed positions read below. The order is that of a two-dimensional upload: the
    // image is at index 5, its error check at 6 and the first filter at 7.
    ASSERT_GE(calls.size(), 9u);
    EXPECT_EQ(calls[5], "TexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, 4, 4, 3, 0, GL_RGBA, "
                        "GL_UNSIGNED_BYTE, pixels)");
    EXPECT_EQ(calls[7], "TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)");
    EXPECT_EQ(texture.GetSizeInMemory(), 192u);
}

TEST_F(GLTextureTest, SetRefusesSizesAndFormatsItCannotHold) {
    GLTexture texture("Refused");
    const unsigned char texel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(texture.Set(nullptr, 0, 16, 1, Format::RGBA, Format::RGBA));
    // One more than the limit of 1024; the next line holds the depth to the same limit.
    EXPECT_FALSE(texture.Set(nullptr, 1025, 16, 1, Format::RGBA, Format::RGBA));
    EXPECT_FALSE(texture.Set(nullptr, 16, 16, 1025, Format::RGBA, Format::RGBA));
    // The value 2 names no format: GetFormatText writes it as Default.
    EXPECT_FALSE(texture.Set(texel, 1, 1, 1, Format(2), Format::Invalid));
    EXPECT_FALSE(texture.IsValid());
    // An empty texture answers with name 0, so asking it is allowed and makes no device call.
    EXPECT_EQ(texture.GetTextureID(), 0u);

    // The pixels come in one format and are to be stored in another; GetFormat reports the stored
    // one.
    ASSERT_TRUE(texture.Set(texel, 1, 1, 1, Format::RGBA, Format::RGB30A2));
    EXPECT_EQ(texture.GetFormat(), Format::RGB30A2);
    EXPECT_EQ(texture.GetSize(), Vector2i(1, 1));
    EXPECT_TRUE(texture.IsSerializable());
    texture.Release();
    EXPECT_FALSE(texture.IsValid());
    EXPECT_EQ(texture.GetFormat(), Format::Invalid);
    EXPECT_EQ(texture.GetSize(), Vector2i());
    EXPECT_EQ(Take(), Lines());  // never uploaded: nothing to delete
}

TEST_F(GLTextureTest, StaleDeviceErrorsAreNotBlamedOnTheUpload) {
    const unsigned char texel[4] = {1, 2, 3, 4};
    GLTexture texture("Innocent");
    ASSERT_TRUE(texture.Set(texel, 1, 1, 1, Format::RGBA, Format::Invalid));
    // With two errors queued, reading just one before the upload would leave the second to be
    // taken for a failure of the upload.
    mDevice.PushError(GL_INVALID_FRAMEBUFFER_OPERATION_EXT);
    mDevice.PushError(GL_INVALID_OPERATION);
    EXPECT_NE(texture.GetTextureID(), 0u);
    EXPECT_TRUE(texture.IsValid());
    EXPECT_EQ(mLog.Lines(), Lines());
}

TEST_F(GLTextureTest, PixelsTheDeviceCannotTakeLeaveTheTextureEmptyAndAreLoggedOnce) {
    std::vector<unsigned char> blocks(DataSize(8, 8, Format::DXT1));
    GLTexture texture("Compressed");
    // Set takes the format without complaint; whether the pixels can be handed over is decided
    // only at the bind below.
    ASSERT_TRUE(texture.Set(blocks.data(), 8, 8, 1, Format::DXT1, Format::Invalid));
    EXPECT_EQ(texture.GetTextureID(), 0u);
    EXPECT_FALSE(texture.IsValid());
    // Asking again neither repeats the warning nor generates another name.
    EXPECT_EQ(texture.GetTextureID(), 0u);
    EXPECT_EQ(mLog.Lines(),
              (Lines{"[WARNING] Pixels of format 'DXT1' cannot be handed to the device",
                     "          - Texture 'Compressed' stays empty"}));
    Lines calls = Take();
    // Adding the counts for names 1 and 2 avoids depending on which of them the recorder hands
    // out.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GenTextures(1, {1})") +
                  std::count(calls.begin(), calls.end(), "GenTextures(1, {2})"),
              1);
    // The previous binding is put back on the failure path too.
    EXPECT_EQ(calls.back(), "BindTexture(GL_TEXTURE_2D, 0)");
}

TEST_F(GLTextureTest, EnumerationTextsReadIgnoringCaseAndWriteDefaultForUnknown) {
    EXPECT_EQ(OpenGL::ParseFormat(String("depthstencil")), Format::DepthStencil);
    EXPECT_EQ(OpenGL::ParseFormat(String("RGB30A2")), Format::RGB30A2);
    // Unknown values are written as Default, so reading that text as Invalid gives a written
    // document the same meaning again.
    EXPECT_EQ(OpenGL::ParseFormat(String("Default")), Format::Invalid);
    EXPECT_EQ(OpenGL::ParseFilter(String("anisotropic")), Filter::Anisotropic);
    EXPECT_EQ(OpenGL::ParseWrapMode(String("clamp to one")), WrapMode::ClampToOne);
    // The whole text has to match: the start of a wrap mode's name is not enough.
    EXPECT_EQ(OpenGL::ParseWrapMode(String("Clamp")), WrapMode::Default);
    EXPECT_STREQ(OpenGL::GetFormatText(Format(2)), "Default");
    EXPECT_STREQ(OpenGL::GetFormatText(Format::RGBA16F), "RGBA16F");
    EXPECT_STREQ(OpenGL::GetFilterText(Filter::Default), "Default");
    EXPECT_STREQ(OpenGL::GetWrapModeText(WrapMode::ClampToZero), "Clamp to Zero");
}

TEST_F(GLTextureTest, FloatFormatsFallBackToWhatTheDeviceOffers) {
    struct Case {
        bool mHalf, mFull;
        GLint mRGB16F, mRGB32F, mFloat;
        uint mBits16, mBits32;
    };
    // A missing 16-bit format is replaced by the 32-bit one and the other way round, so RGBA takes
    // 4 × 16 = 64 or 4 × 32 = 128 bits; with neither, 32 bits remain. Float depends on
    // full-precision support alone and does not fall back to half floats.
    const Case cases[] = {
        {true, true, GL_RGB16F_ARB, GL_RGB32F_ARB, GL_INTENSITY32F_ARB, 64, 128},
        {true, false, GL_RGB16F_ARB, GL_RGB16F_ARB, GL_RGB10_A2, 64, 64},
        {false, true, GL_RGB32F_ARB, GL_RGB32F_ARB, GL_INTENSITY32F_ARB, 128, 128},
        {false, false, GL_RGB, GL_RGB, GL_RGB10_A2, 32, 32},
    };
    for (const Case& test : cases) {
        // The format functions look at these flags when called, so one test can go through the
        // four kinds of device; the fixture's destructor resets them.
        OpenGL::DeviceInfo::mHalfFloat = test.mHalf;
        OpenGL::DeviceInfo::mFloatTextures = test.mFull;
        SCOPED_TRACE(std::to_string(test.mHalf) + std::to_string(test.mFull));
        EXPECT_EQ(OpenGL::GetInternalFormat(Format::RGB16F), test.mRGB16F);
        EXPECT_EQ(OpenGL::GetInternalFormat(Format::RGB32F), test.mRGB32F);
        EXPECT_EQ(OpenGL::GetInternalFormat(Format::Float), test.mFloat);
        EXPECT_EQ(OpenGL::GetDeviceBits(Format::RGBA16F), test.mBits16);
        EXPECT_EQ(OpenGL::GetDeviceBits(Format::RGBA32F), test.mBits32);
    }
}

}  // namespace
}  // namespace Qx::Test
