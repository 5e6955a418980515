#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gl/Engine.h"
#include "tests/render/GLContext.h"
#include "tests/support/FakeResources.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::GL;
using Pixel = std::vector<unsigned char>;

const Pixel kBlack = {0, 0, 0, 255};
const Pixel kRed = {255, 0, 0, 255};
const Pixel kGreen = {0, 255, 0, 255};
const Pixel kBlue = {0, 0, 255, 255};
const Pixel kWhite = {255, 255, 255, 255};
const Pixel kGrey = {50, 50, 50, 255};

// An initialised engine on a real 64 × 64 context, cleared to black. Every
// test ends with no device error pending.
class EngineOnDevice : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mContext.IsValid()) << mContext.Error();
        ASSERT_TRUE(mEngine.Init());
        mEngine.SetViewport(Vector2i(64, 64));
        mEngine.SetBackgroundColor(Color4f(0, 0, 0, 1));
        ExpectNoErrors();
    }
    void TearDown() override { ExpectNoErrors(); }

    void ExpectNoErrors() { EXPECT_EQ(mContext.TakeErrors(), ""); }

    // Looking straight down on the unit square of the ground plane from
    // (0.5, 0.5, 2), with +Y up on the screen.
    void LookAtThePlane() {
        mEngine.SetCameraOrientation(Vector3f(0.5f, 0.5f, 2), Vector3f(0, 0, -1),
                                     Vector3f(0, 1, 0));
        mEngine.SetActiveProjection(true);
    }

    void DrawGreenPlane() {
        LookAtThePlane();
        mEngine.Clear(true, true, false);
        mEngine.SetActiveColor(Color(0, 255, 0, 255));
        EXPECT_EQ(mEngine.Draw(Drawable::Plane), 2u);
    }

    LogCapture mLog;
    GLContext mContext{64, 64};
    OpenGL::Engine mEngine;
};

TEST_F(EngineOnDevice, ClearFillsTheWindowWithTheBackgroundColour) {
    mEngine.SetBackgroundColor(Color4f(0.2f, 0.4f, 0.6f, 1.0f));
    mEngine.SetDepthWrite(false);
    mEngine.Clear(true, true, true);
    for (int xy : {0, 63}) {
        EXPECT_EQ(mContext.ReadPixel(xy, xy), (Pixel{51, 102, 153, 255}));
        EXPECT_EQ(mContext.ReadPixel(xy, 63 - xy), (Pixel{51, 102, 153, 255}));
    }
    EXPECT_FLOAT_EQ(mContext.ReadDepth(32, 32), 1.0f);
    EXPECT_FALSE(mEngine.GetDepthWrite());
}

// A 2 × 2 texture, red and green in its first row, blue and white in its
// second, stretched over the whole window.
class QuadOnDevice : public EngineOnDevice {
protected:
    void SetUp() override {
        EngineOnDevice::SetUp();
        const unsigned char texels[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                          0,   0, 255, 255, 255, 255, 255, 255};
        GL().GenTextures(1, &mName);
        GL().BindTexture(GL_TEXTURE_2D, mName);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        GL().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        GL().BindTexture(GL_TEXTURE_2D, 0);
        mTexture.mID = mName;

        mEngine.SetActiveProjection(false);
        mEngine.SetDepthTest(false);
        mEngine.SetActiveColor(Color(255, 255, 255, 255));
        mEngine.SetSingleTexture(&mTexture);
        ExpectNoErrors();
    }
    void TearDown() override {
        mEngine.SetSingleTexture(nullptr);
        GL().DeleteTextures(1, &mName);
        EngineOnDevice::TearDown();
    }

    GLuint mName = 0;
    FakeTexture mTexture{ITexture::Type::TwoDimensional, 0};
};

TEST_F(QuadOnDevice, FullscreenQuadShowsTheFirstRowAtTheTop) {
    EXPECT_EQ(mEngine.Draw(Drawable::FullscreenQuad), 2u);
    // Read-back rows count from the bottom.
    EXPECT_EQ(mContext.ReadPixel(0, 63), kRed);
    EXPECT_EQ(mContext.ReadPixel(63, 63), kGreen);
    EXPECT_EQ(mContext.ReadPixel(0, 0), kBlue);
    EXPECT_EQ(mContext.ReadPixel(63, 0), kWhite);
}

TEST_F(QuadOnDevice, InvertedQuadShowsTheFirstRowAtTheBottom) {
    EXPECT_EQ(mEngine.Draw(Drawable::InvertedQuad), 2u);
    EXPECT_EQ(mContext.ReadPixel(0, 0), kRed);
    EXPECT_EQ(mContext.ReadPixel(63, 0), kGreen);
    EXPECT_EQ(mContext.ReadPixel(0, 63), kBlue);
    EXPECT_EQ(mContext.ReadPixel(63, 63), kWhite);
}

TEST_F(EngineOnDevice, PlaneCoversTheUnitSquare) {
    DrawGreenPlane();
    // The square spans 0.5 / (2 tan 22.5°) of the half window: about
    // 19.3 pixels either side of the centre.
    EXPECT_EQ(mContext.ReadPixel(32, 32), kGreen);
    for (int inside : {14, 50}) {
        EXPECT_EQ(mContext.ReadPixel(inside, 32), kGreen) << inside;
        EXPECT_EQ(mContext.ReadPixel(32, inside), kGreen) << inside;
    }
    for (int outside : {10, 54}) {
        EXPECT_EQ(mContext.ReadPixel(outside, 32), kBlack) << outside;
        EXPECT_EQ(mContext.ReadPixel(32, outside), kBlack) << outside;
    }
}

TEST_F(EngineOnDevice, GridShowsGreyLinesAndColouredAxes) {
    // From 20 units up one pixel is 0.2589 units; the half-pixel shift puts
    // both axes on pixel centres (row and column 31).
    const float halfPixel = 20.0f * std::tan(3.14159265f / 8) / 64.0f;
    mEngine.SetCameraOrientation(Vector3f(halfPixel, halfPixel, 20), Vector3f(0, 0, -1),
                                 Vector3f(0, 1, 0));
    mEngine.SetActiveProjection(true);
    mEngine.SetLighting(Lighting::OneSided);
    // Coplanar lines: without the depth test the later one wins a crossing.
    mEngine.SetDepthTest(false);
    mEngine.Clear(true, true, false);
    EXPECT_EQ(mEngine.Draw(Drawable::Grid), 42u);
    EXPECT_EQ(mEngine.GetLighting(), Lighting::OneSided);

    int grey = 0;
    for (int x = 0; x < 64; ++x) {
        // The green Y axis is drawn last and crosses the red X axis.
        EXPECT_EQ(mContext.ReadPixel(x, 31), x == 31 ? kGreen : kRed) << x;
        EXPECT_EQ(mContext.ReadPixel(31, x), kGreen) << x;
        for (int y = 0; y < 64; ++y)
            grey += mContext.ReadPixel(x, y) == kGrey;
    }
    // Sixteen grey lines cross the view each way (±1 … ±8), 64 pixels
    // each, less their 256 crossings and the 32 pixels the axes draw over.
    EXPECT_EQ(grey, 2 * 16 * 64 - 256 - 32);
    EXPECT_EQ(mContext.ReadPixel(33, 33), kBlack);
}

TEST_F(EngineOnDevice, PointsInFrontOfDrawnGeometryAreVisible) {
    DrawGreenPlane();
    mEngine.SetActiveColor(Color(255, 0, 0, 255));
    float depth = mContext.ReadDepth(32, 32);

    EXPECT_TRUE(mEngine.IsPointVisible(Vector3f(0.5f, 0.5f, 1)));
    EXPECT_FALSE(mEngine.IsPointVisible(Vector3f(0.5f, 0.5f, -1)));
    // Beside the window, and behind the camera.
    EXPECT_FALSE(mEngine.IsPointVisible(Vector3f(5, 0.5f, 0)));
    EXPECT_FALSE(mEngine.IsPointVisible(Vector3f(0.5f, 0.5f, 5)));
    // With the depth test off the probe still tests against the depth buffer.
    mEngine.SetDepthTest(false);
    EXPECT_FALSE(mEngine.IsPointVisible(Vector3f(0.5f, 0.5f, -1)));
    EXPECT_FALSE(mEngine.GetDepthTest());

    // The probes left no mark in the picture or the depth buffer.
    EXPECT_EQ(mContext.ReadPixel(32, 32), kGreen);
    EXPECT_FLOAT_EQ(mContext.ReadDepth(32, 32), depth);
}

TEST_F(EngineOnDevice, WorldPointsAndPixelsConvertBothWays) {
    DrawGreenPlane();
    const Vector3f points[] = {{0.5f, 0.5f, 0}, {0.3f, 0.7f, 0}, {0.8f, 0.2f, 0}};
    for (const Vector3f& point : points) {
        Vector3f back = mEngine.ConvertTo3D(mEngine.ConvertTo2D(point));
        // Within the size of one pixel (0.026 units at this distance).
        EXPECT_NEAR(back.x, point.x, 0.03f);
        EXPECT_NEAR(back.y, point.y, 0.03f);
        EXPECT_NEAR(back.z, 0.0f, 0.01f);
    }
    const Vector2i pixels[] = {{20, 40}, {32, 32}, {45, 18}};
    for (const Vector2i& pixel : pixels) {
        Vector3f point = mEngine.ConvertTo3D(pixel);
        EXPECT_NEAR(point.z, 0.0f, 0.01f);
        EXPECT_EQ(mEngine.ConvertTo2D(point), pixel);
    }
    // The top-left pixel of the window lies above the plane's corner (0, 1).
    EXPECT_EQ(mEngine.ConvertTo2D(Vector3f(0, 1, 0)),
              Vector2i(std::int16_t(std::lrint(32 - 0.5f / (2 * std::tan(3.14159265f / 8)) * 32)),
                       std::int16_t(std::lrint(32 - 0.5f / (2 * std::tan(3.14159265f / 8)) * 32))));
}

}  // namespace
}  // namespace Qx::Test
