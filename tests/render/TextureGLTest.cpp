/*
 * Uploads textures through the engine to a real device and checks them two ways: by drawing them
 * over the window and reading corner pixels, or by querying the device's own copy of parameters
 * and texels. The fixture makes a fresh context and engine for each test and requires an empty
 * error queue at both ends. Tests that query the device bind the texture name by hand and unbind
 * it when done.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gl/DeviceInfo.h"
#include "gl/Engine.h"
#include "platform/GLContext.h"
#include "tests/render/GLContext.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::GL;
using Format = ITexture::Format;
using Pixel = std::vector<int>;

// The texture parameter queries are not part of the engine's table.
GLint TexParameter(GLenum target, GLenum name) {
    using Query = void(APIENTRY*)(GLenum, GLenum, GLint*);
    auto get = reinterpret_cast<Query>(System::GetGLProcAddress("glGetTexParameteriv"));
    // A query that fails writes nothing, so -1 remains and matches none of the filter or wrap
    // constants.
    GLint value = -1;
    get(target, name, &value);
    return value;
}

std::vector<GLfloat> TexParameterFloats(GLenum target, GLenum name, int count) {
    using Query = void(APIENTRY*)(GLenum, GLenum, GLfloat*);
    auto get = reinterpret_cast<Query>(System::GetGLProcAddress("glGetTexParameterfv"));
    std::vector<GLfloat> values(count, -1.0f);
    get(target, name, values.data());
    return values;
}

// An initialised engine on a real 64 × 64 context drawing unlit, unblended
// and without alpha test, so texels reach the screen as they are.
class TextureOnDevice : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mContext.IsValid()) << mContext.Error();
        ASSERT_TRUE(mEngine.Init());
        mEngine.SetViewport(Vector2i(64, 64));
        mEngine.SetActiveProjection(false);
        mEngine.SetDepthTest(false);
        mEngine.SetAlphaTest(false);
        mEngine.SetBlending(Blending::None);
        mEngine.SetActiveColor(Color(255, 255, 255, 255));
        ExpectNoErrors();
    }
    void TearDown() override {
        mEngine.SetSingleTexture(nullptr);
        ExpectNoErrors();
    }

    void ExpectNoErrors() { EXPECT_EQ(mContext.TakeErrors(), ""); }

    // Draws the texture over the window and reads the four corners: its
    // first row shows at the top.
    std::vector<Pixel> DrawCorners(ITexture* texture) {
        mEngine.SetSingleTexture(texture);
        mEngine.Draw(Drawable::FullscreenQuad);
        mEngine.SetSingleTexture(nullptr);
        std::vector<Pixel> corners;
        // Device rows count from the bottom, so the order is top left, top right, bottom left,
        // bottom right. For a 2 × 2 texture this is the order of its texels in memory.
        for (const auto& xy : {std::pair<int, int>{0, 63}, {63, 63}, {0, 0}, {63, 0}}) {
            std::vector<unsigned char> rgba = mContext.ReadPixel(xy.first, xy.second);
            corners.push_back(Pixel(rgba.begin(), rgba.end()));
        }
        return corners;
    }

    // Members are destroyed in reverse order, so the engine goes while its context and the log
    // capture still exist.
    LogCapture mLog;
    GLContext mContext{64, 64};
    OpenGL::Engine mEngine;
};

// One step of tolerance covers rounding: 0.5 * 255 is 127.5, which a driver may store as 127 or
// 128. The sizes are asserted first because the loop indexes both lists together.
void ExpectNear(const std::vector<Pixel>& actual, const std::vector<Pixel>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        for (size_t c = 0; c < 4; ++c) {
            EXPECT_LE(std::abs(actual[i][c] - expected[i][c]), 1)
                << "texel " << i << " channel " << c << ": " << actual[i][c] << " for "
                << expected[i][c];
        }
    }
}

// Copies the values in the machine's own byte order, which is how the device reads multi-byte
// components by default. On a little-endian machine the ushort 0x3C00 becomes the bytes 00 3C.
template <typename T>
std::vector<unsigned char> Bytes(std::initializer_list<T> values) {
    std::vector<unsigned char> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

// Each format gets a 2 × 2 texture whose four texels land in the four corners, so one draw checks
// them all. Expected values are what the screen holds after conversion to bytes, with alpha 255
// where the format has none.
TEST_F(TextureOnDevice, EveryPixelFormatIsSampledAsItWasGiven) {
    struct Case {
        const char* mName;
        Format mFormat;
        std::vector<unsigned char> mTexels;  // 2 × 2, rows without padding
        std::vector<Pixel> mExpected;
    };
    const std::vector<Pixel> primaries = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                          {255, 255, 255, 255}};
    // Half floats carry an exponent biased by 15: 0x3C00 is 2^(15-15) = 1.0 and 0x3800 is
    // 2^(14-15) = 0.5.
    const ushort one = 0x3C00, half = 0x3800;
    // One-channel Alpha and Float values are expected in all four channels, so 85 reads as (85,
    // 85, 85, 85); Luminance pairs give grey and alpha, so 10, 20 reads as (10, 10, 10, 20). In
    // the packed format 0x7FFFFFFF has alpha bits 01, one third of full, which is 85.
    const Case cases[] = {
        {"RGBA", Format::RGBA, Bytes<unsigned char>({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255,
                                                     255, 255, 255, 255, 255}),
         primaries},
        // Six-byte rows: the device must not expect them padded to four.
        {"RGB", Format::RGB, Bytes<unsigned char>({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}),
         primaries},
        {"Alpha", Format::Alpha, Bytes<unsigned char>({0, 85, 170, 255}),
         {{0, 0, 0, 0}, {85, 85, 85, 85}, {170, 170, 170, 170}, {255, 255, 255, 255}}},
        {"Luminance", Format::Luminance, Bytes<unsigned char>({10, 20, 30, 40, 50, 60, 70, 80}),
         {{10, 10, 10, 20}, {30, 30, 30, 40}, {50, 50, 50, 60}, {70, 70, 70, 80}}},
        {"Float", Format::Float, Bytes<float>({0.0f, 0.25f, 0.5f, 1.0f}),
         {{0, 0, 0, 0}, {64, 64, 64, 64}, {128, 128, 128, 128}, {255, 255, 255, 255}}},
        {"RGB32F", Format::RGB32F, Bytes<float>({1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}), primaries},
        {"RGBA32F", Format::RGBA32F,
         Bytes<float>({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {128, 128, 128, 128}}},
        {"RGB16F", Format::RGB16F,
         Bytes<ushort>({one, 0, 0, 0, one, 0, 0, 0, one, half, half, half}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {128, 128, 128, 255}}},
        {"RGBA16F", Format::RGBA16F,
         Bytes<ushort>({one, 0, 0, one, 0, one, 0, one, 0, 0, one, half, one, one, one, one}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}, {255, 255, 255, 255}}},
        // Red in the low ten bits, alpha in the top two.
        {"RGB30A2", Format::RGB30A2,
         Bytes<uint>({0xC00003FFu, 0xC00FFC00u, 0xFFF00000u, 0x7FFFFFFFu}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 85}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mName);
        ITexture* texture = mEngine.GetTexture(test.mName);
        ASSERT_TRUE(texture->Set(test.mTexels.data(), 2, 2, 1, test.mFormat, Format::Invalid));
        // Linear filtering could mix neighbouring texels into a corner pixel and blur the exact
        // values.
        texture->SetFiltering(ITexture::Filter::Nearest);
        ExpectNear(DrawCorners(texture), test.mExpected);
        EXPECT_TRUE(texture->IsValid());
        ExpectNoErrors();
    }
    EXPECT_EQ(mLog.Lines(), std::vector<std::string>());
}

// Three textures show which parameters the engine picks when the test sets no filter or wrap: 256
// × 256 gets mipmaps and repeat, 300 × 200 gets nearest and edge clamping, and a depth texture
// clamps to its border.
TEST_F(TextureOnDevice, AutomaticFilterAndWrapReachTheDevice) {
    mEngine.SetDefaultAF(4);
    // Sized for the larger upload, 262144 bytes; the 300 × 200 RGB one needs 180000 of them.
    std::vector<unsigned char> pixels(256 * 256 * 4, 128);
    ITexture* square = mEngine.GetTexture("Square");
    ASSERT_TRUE(square->Set(pixels.data(), 256, 256, 1, Format::RGBA, Format::Invalid));
    GL().BindTexture(GL_TEXTURE_2D, square->GetTextureID());
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_REPEAT);
    // A device with a lower limit cannot hold the requested 4, so the value is checked only where
    // it fits.
    if (OpenGL::DeviceInfo::mMaxAnisotropy >= 4) {
        EXPECT_EQ(TexParameterFloats(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1)[0], 4.0f);
    }

    ITexture* wide = mEngine.GetTexture("Wide");
    ASSERT_TRUE(wide->Set(pixels.data(), 300, 200, 1, Format::RGB, Format::Invalid));
    GL().BindTexture(GL_TEXTURE_2D, wide->GetTextureID());
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R), GL_CLAMP_TO_EDGE);

    ITexture* depth = mEngine.GetTexture("Depth");
    ASSERT_TRUE(depth->Set(nullptr, 64, 64, 1, Format::Depth, Format::Depth));
    GL().BindTexture(GL_TEXTURE_2D, depth->GetTextureID());
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_BORDER);
    // Lookups outside the map read 1, the far end of the default depth range.
    EXPECT_EQ(TexParameterFloats(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 4),
              (std::vector<GLfloat>{1, 1, 1, 1}));
    GL().BindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureOnDevice, MipmapsAverageTheLevelAbove) {
    // Four 2 × 2 quadrants: red, green, blue and white.
    std::vector<unsigned char> pixels(4 * 4 * 4);
    const unsigned char colours[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // Integer division picks the quadrant: x = 3, y = 1 gives 0 * 2 + 1 = 1, green.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            std::memcpy(&pixels[(y * 4 + x) * 4], colours[(y / 2) * 2 + x / 2], 4);
    }
    ITexture* texture = mEngine.GetTexture("Quadrants");
    ASSERT_TRUE(texture->Set(pixels.data(), 4, 4, 1, Format::RGBA, Format::Invalid));
    GLuint name = texture->GetTextureID();
    EXPECT_EQ(texture->GetFiltering(), ITexture::Filter::Anisotropic);
    // 64 is 4 * 4 texels of four bytes, and 16 matches the 2 × 2 level; the last level's 4 bytes
    // are not part of the sum.
    EXPECT_EQ(texture->GetSizeInMemory(), 64u + 16u);
    GL().BindTexture(GL_TEXTURE_2D, name);
    GLint width = 0;
    GL().GetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 2);
    unsigned char level1[2 * 2 * 4] = {};
    GL().GetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, level1);
    std::vector<Pixel> texels;
    for (int i = 0; i < 4; ++i)
        texels.push_back(Pixel(level1 + i * 4, level1 + i * 4 + 4));
    // Each level 1 texel averages a quadrant of one colour, so the colours stay pure.
    std::vector<Pixel> expected;
    for (const auto& colour : colours)
        expected.push_back(Pixel(colour, colour + 4));
    ExpectNear(texels, expected);
    unsigned char level2[4] = {};
    GL().GetTexImage(GL_TEXTURE_2D, 2, GL_RGBA, GL_UNSIGNED_BYTE, level2);
    // Each colour channel is 255 in two of the four texels above, so its mean is 127.5; alpha is
    // 255 throughout.
    ExpectNear({Pixel(level2, level2 + 4)}, {{128, 128, 128, 255}});
    GL().BindTexture(GL_TEXTURE_2D, 0);
}

// Set succeeds here although the device refuses the format; the failure shows after drawing, as an
// invalid texture with name 0. The expected log holds the driver's own wording, so it depends on
// the driver in use.
TEST_F(TextureOnDevice, FailedUploadDrawsNothingAndIsLoggedOnce) {
    const unsigned char texels[4] = {255, 255, 255, 255};
    ITexture* white = mEngine.GetTexture("White");
    ASSERT_TRUE(white->Set(texels, 1, 1, 1, Format::RGBA, Format::Invalid));
    // The device has no stencil-only texture format.
    ITexture* stencil = mEngine.GetTexture("Stencil Only");
    ASSERT_TRUE(stencil->Set(nullptr, 8, 8, 1, Format::Stencil, Format::Stencil));
    mEngine.SetActiveColor(Color(0, 0, 255, 255));
    std::vector<Pixel> corners = DrawCorners(stencil);
    EXPECT_EQ(corners[0], (Pixel{0, 0, 255, 255}));  // drawn untextured
    EXPECT_FALSE(stencil->IsValid());
    EXPECT_EQ(stencil->GetTextureID(), 0u);
    DrawCorners(stencil);
    // The driver's own message comes first, then the engine's.
    EXPECT_EQ(mLog.Lines(),
              (std::vector<std::string>{
                  "[OPENGL]  Driver message (error):",
                  "          - GL_INVALID_VALUE in glTexImage2D(internalFormat=GL_NONE)",
                  "[WARNING] glTexImage returned: 'A numeric argument is out of range'",
                  "          - Texture 'Stencil Only' stays empty"}));
    // Nothing of the failure is left to be blamed on the next upload.
    mEngine.SetActiveColor(Color(255, 255, 255, 255));
    EXPECT_EQ(DrawCorners(white)[3], (Pixel{255, 255, 255, 255}));
    EXPECT_TRUE(white->IsValid());
}

// Checks the upload by reading both layers back from the device; nothing is drawn.
TEST_F(TextureOnDevice, ThreeDimensionalTextureIsSampledByLayer) {
    // Two 1 × 1 layers: red below, green above.
    const unsigned char texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    ITexture* volume = mEngine.GetTexture("Volume");
    ASSERT_TRUE(volume->Set(texels, 1, 1, 2, Format::RGBA, Format::Invalid));
    GL().BindTexture(GL_TEXTURE_3D, volume->GetTextureID());
    unsigned char back[8] = {};
    GL().GetTexImage(GL_TEXTURE_3D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(std::vector<unsigned char>(back, back + 8),
              std::vector<unsigned char>(texels, texels + 8));
    // A 1 × 1 × 2 volume would need a second mipmap level under the default filter; nearest makes
    // level 0 enough.
    EXPECT_EQ(TexParameter(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    GL().BindTexture(GL_TEXTURE_3D, 0);
}

}  // namespace
}  // namespace Qx::Test
