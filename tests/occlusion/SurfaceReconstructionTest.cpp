#include <gtest/gtest.h>

#include "tests/occlusion/FrameFixture.h"
#include "tools/occlusion/SurfaceReconstruction.h"

namespace Qx::Occlusion {
namespace {

using Testing::Perspective;
using Testing::WindowDepth;

// A wall facing the camera 5 units ahead fills a 4 × 2 frame but for one
// pixel the geometry left empty; the camera stands at (1, 2, 3) unturned.
TEST(SurfaceReconstructionTest, PixelsUnprojectToTheSurfaceTheyShow) {
    GeometryBuffers buffers;
    buffers.mWidth = 4;
    buffers.mHeight = 2;
    buffers.mProjection = Perspective(2.0f);
    buffers.mInverseView.m[12] = 1.0f;
    buffers.mInverseView.m[13] = 2.0f;
    buffers.mInverseView.m[14] = 3.0f;
    buffers.mDepth.assign(8, WindowDepth(buffers.mProjection, -5.0f));
    buffers.mDepth[6] = 1.0f;
    // A normal towards the camera, as stored: n × 0.5 + 0.5.
    for (int i = 0; i < 8; ++i) buffers.mNormals.insert(buffers.mNormals.end(), {0.5f, 0.5f, 1.0f});

    const Surface surface = ReconstructSurface(buffers);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const size_t i = surface.mViewDistance.Index(x, y);
            if (i == 6) {
                EXPECT_FALSE(surface.mViewDistance.IsCovered(x, y));
                continue;
            }
            ASSERT_TRUE(surface.mViewDistance.IsCovered(x, y));
            EXPECT_NEAR(surface.mViewDistance.At(x, y), 5.0f, 1e-3f);
            // Pixel centres at ndc x = −0.75, −0.25, 0.25, 0.75 and y = ±0.5
            // reach ndc × 5 × (aspect 2 across, 1 up) at distance 5.
            const SurfacePoint& point = surface.mPoints[i];
            EXPECT_NEAR(point.mPosition.x, 1.0f + (-0.75f + 0.5f * float(x)) * 10.0f, 1e-3f);
            EXPECT_NEAR(point.mPosition.y, 2.0f + (y == 0 ? -0.5f : 0.5f) * 5.0f, 1e-3f);
            EXPECT_NEAR(point.mPosition.z, 3.0f - 5.0f, 1e-3f);
            EXPECT_NEAR(point.mNormal.z, 1.0f, 1e-6f);
        }
}

}  // namespace
}  // namespace Qx::Occlusion
