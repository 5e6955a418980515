/*
 * Checks how OccluderPlaces sorts world points by what a small hand-made frame holds at their
 * pixel. The synthetic depth buffer first goes through ReconstructSurface, whose view distances
 * OccluderPlaces takes along with the buffers; each point is then looked up on its own.
 */
#include <gtest/gtest.h>

#include "tests/occlusion/FrameFixture.h"
#include "tools/occlusion/OccluderPlaces.h"
#include "tools/occlusion/SurfaceReconstruction.h"

namespace Qx::Occlusion {
namespace {

using Testing::Perspective;
using Testing::WindowDepth;

const char* NameOf(OccluderPlace place) {
    switch (place) {
        case OccluderPlace::Shown: return "shown";
        case OccluderPlace::Hidden: return "hidden";
        case OccluderPlace::Undrawn: return "undrawn";
        case OccluderPlace::OffScreen: return "off screen";
    }
    return "?";
}

// An 8 × 8 frame from a camera at (1, 2, 3) looking down −Z: a wall 5 units
// ahead fills it but for the upper right quarter, where nothing was drawn.
// The frame reaches ±5 across at the wall.
TEST(OccluderPlacesTest, PointsAreShownHiddenOrOffScreenAsTheFrameSeesThem) {
    GeometryBuffers buffers;
    buffers.mWidth = buffers.mHeight = 8;
    buffers.mProjection = Perspective(1.0f);
    buffers.mInverseView.m[12] = 1.0f;
    buffers.mInverseView.m[13] = 2.0f;
    buffers.mInverseView.m[14] = 3.0f;
    buffers.mDepth.assign(64, WindowDepth(buffers.mProjection, -5.0f));
    // Rows count upwards, so y from 4 is the upper half; a depth of 1 is the far plane, which
    // stands for nothing drawn.
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) buffers.mDepth[size_t(y * 8 + x)] = 1.0f;
    buffers.mNormals.assign(3 * 64, 0.5f);
    const Surface surface = ReconstructSurface(buffers);
    const OccluderPlaces places(buffers, surface.mViewDistance);

    struct Case {
        const char* name;
        Vector3f view;  // relative to the camera
        OccluderPlace expected;
    };
    // At depth 5 a pixel is 1.25 wide. The point (-0.2, 3.5, -5.2) falls at 4 + 4 · (-0.2 / 5.2) =
    // 3.85 across and 6.69 up, so in pixel (3, 6): still wall, though column 4 next to it is
    // empty.
    const Case cases[] = {
        {"on the wall", Vector3f(-1, -1, -5), OccluderPlace::Shown},
        {"in front of the wall", Vector3f(-1, -1, -3), OccluderPlace::Undrawn},
        {"behind the wall within its precision", Vector3f(-1, -1, -5.04f), OccluderPlace::Shown},
        {"behind the wall", Vector3f(-1, -1, -6), OccluderPlace::Hidden},
        {"where the frame shows nothing", Vector3f(3.5f, 3.5f, -5), OccluderPlace::Undrawn},
        {"beside where it shows nothing", Vector3f(-0.2f, 3.5f, -5.2f), OccluderPlace::Hidden},
        {"beside the picture", Vector3f(6, 0, -5), OccluderPlace::OffScreen},
        {"above the picture", Vector3f(0, 7, -6), OccluderPlace::OffScreen},
        {"behind the camera", Vector3f(0, 0, 2), OccluderPlace::OffScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The camera is moved but not turned, so adding its position takes a view point to the
        // world.
        const OccluderPlace place = places.Of(c.view + Vector3f(1, 2, 3));
        EXPECT_EQ(place, c.expected) << NameOf(place);
    }
}

}  // namespace
}  // namespace Qx::Occlusion
