#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/Icosa.h"
#include "tests/occlusion/FrameFixture.h"
#include "tools/occlusion/ReferenceTracer.h"
#include "tools/occlusion/SurfaceReconstruction.h"

namespace Qx::Occlusion {
namespace {

using Corners = std::vector<Vector3f>;

const Vector3f kUp(0.0f, 0.0f, 1.0f);

// A square of half-size `half` centred on `centre`, spanned by two axes.
void AddSquare(Corners& corners, const Vector3f& centre, const Vector3f& a, const Vector3f& b,
               float half) {
    const Vector3f p0 = centre - a * half - b * half, p1 = centre + a * half - b * half;
    const Vector3f p2 = centre + a * half + b * half, p3 = centre - a * half + b * half;
    corners.insert(corners.end(), {p0, p1, p2, p0, p2, p3});
}

Corners Floor() {
    Corners corners;
    AddSquare(corners, Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), 1000.0f);
    return corners;
}

// A finely divided sphere of `radius` resting on the floor at the origin.
Corners FloorAndSphere(float radius) {
    Corners corners = Floor();
    Array<Vector3f> vertices;
    Array<ushort> indices;
    Icosa::Build(5, vertices, indices);
    for (uint i = 0; i < indices.GetCount(); ++i)
        corners.push_back(vertices[indices[i]] * radius + Vector3f(0, 0, radius));
    return corners;
}

float Trace(const Corners& corners, const SurfacePoint& point, const TraceSettings& settings) {
    ReferenceTracer tracer;
    EXPECT_TRUE(tracer.Build(corners));
    return tracer.Visibility(point, 7, settings);
}

TraceSettings Unbounded(unsigned samples) {
    TraceSettings settings;
    settings.mSamples = samples;
    settings.mRadius = TraceSettings::kUnbounded;
    return settings;
}

TEST(ReferenceTracerTest, OpenPlaneAndInsideEdgeHaveTheirClosedFormVisibility) {
    Corners corner = Floor();
    // A wall along the y axis, rising from the floor.
    AddSquare(corner, Vector3f(0, 0, 1000), Vector3f(0, 1, 0), Vector3f(0, 0, 1), 1000.0f);
    struct Case {
        const char* name;
        Corners corners;
        Vector3f position;
        float expected;
    };
    const Case cases[] = {
        {"open plane", Floor(), Vector3f(3, -2, 0), 1.0f},
        // Every direction leaning towards the wall is closed: half of a
        // cosine-weighted hemisphere, by symmetry.
        {"inside edge", corner, Vector3f(-1e-3f, 0, 0), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Trace(c.corners, {c.position, kUp}, Unbounded(512)), c.expected, 0.01f);
    }
}

// A sphere of radius R resting on the plane lies wholly above the horizon of
// every other point of the plane; seen from a point at distance D from its
// centre it covers the cosine-weighted fraction (R / D)² cos θ, θ the
// centre's angle from the normal. The centre is at height R, so cos θ = R / D
// and the fraction is R³ / D³.
TEST(ReferenceTracerTest, SphereOnAPlaneHidesTheCubeOfRadiusOverDistance) {
    const float radius = 1.0f;
    const Corners corners = FloorAndSphere(radius);
    ReferenceTracer tracer;
    ASSERT_TRUE(tracer.Build(corners));
    for (float distance : {1.25f, 1.5f, 2.0f, 3.0f}) {
        SCOPED_TRACE(distance);
        const float along = std::sqrt(distance * distance - radius * radius);
        const SurfacePoint point{Vector3f(along, 0, 0), kUp};
        const float closed = 1.0f - tracer.Visibility(point, 11, Unbounded(4096));
        EXPECT_NEAR(closed, std::pow(radius / distance, 3.0f), 0.01f);
    }
}

// A ceiling at height h over a floor point: every ray meets it at h / cos θ.
// With radius 1 and the fade from 0.5, for h = 0.25 the weight is 1 for
// cos θ ≥ 0.5, 2 − 0.5 / cos θ down to cos θ = 0.25 and 0 below; with the
// cosine's density 2c that closes 0.75 + 0.125, leaving 0.125 open. A ceiling
// beyond the radius closes nothing; at h = 0.1 only cos θ below 0.2 lets
// some light through, 0.02 in all.
TEST(ReferenceTracerTest, DistanceFalloffWeighsHitsBetweenHalfTheRadiusAndTheRadius) {
    struct Case {
        float height;
        float expected;
    };
    for (const Case& c : {Case{0.25f, 0.125f}, Case{2.0f, 1.0f}, Case{0.1f, 0.02f}}) {
        SCOPED_TRACE(c.height);
        Corners corners = Floor();
        AddSquare(corners, Vector3f(0, 0, c.height), Vector3f(1, 0, 0), Vector3f(0, 1, 0), 1000.0f);
        TraceSettings settings;
        settings.mSamples = 2048;
        EXPECT_NEAR(Trace(corners, {Vector3f(0, 0, 0), kUp}, settings), c.expected, 0.015f);
    }
}

TEST(ReferenceTracerTest, ManyPointsOnAllThreadsMatchOneAtATime) {
    const Corners corners = FloorAndSphere(1.0f);
    ReferenceTracer tracer;
    ASSERT_TRUE(tracer.Build(corners));
    EXPECT_EQ(tracer.GetTriangleCount(), corners.size() / 3);
    std::vector<SurfacePoint> points;
    for (int i = 0; i < 600; ++i) points.push_back({Vector3f(0.01f * float(i) - 3.0f, 1.2f, 0), kUp});
    TraceSettings settings;
    settings.mSamples = 64;
    settings.mThreads = 3;
    const std::vector<float> all = tracer.Visibilities(points, settings);
    ASSERT_EQ(all.size(), points.size());
    for (size_t i = 0; i < points.size(); i += 97)
        EXPECT_EQ(all[i], tracer.Visibility(points[i], uint32_t(i), settings)) << i;
}

// A plate 0.3 over the floor, from x = 2.1 to 3, overhangs a floor point at
// x = 1.9 beside it. A camera looking straight down frames the point from
// two heights: from 2 units up the frame ends before the plate, from 6 it
// shows the plate's top, which lies as far as its underside. The buffers
// hold what the camera sees. Whatever the split, the total is what
// Visibility closes.
TEST(ReferenceTracerTest, WhatClosesAPointIsSplitByWhereTheFrameHasTheOccluder) {
    constexpr float kPlateHeight = 0.3f, kPlateFrom = 2.1f, kPlateTo = 3.0f;
    Corners corners = Floor();
    AddSquare(corners, Vector3f(0.5f * (kPlateFrom + kPlateTo), 0, kPlateHeight), Vector3f(1, 0, 0),
              Vector3f(0, 1, 0), 0.5f * (kPlateTo - kPlateFrom));
    ReferenceTracer tracer;
    ASSERT_TRUE(tracer.Build(corners));
    const SurfacePoint point{Vector3f(1.9f, 0, 0), kUp};
    TraceSettings settings;
    settings.mSamples = 256;
    const float visibility = tracer.Visibility(point, 5, settings);
    ASSERT_LT(visibility, 0.9f);

    constexpr int kSize = 32;
    for (const float height : {2.0f, 6.0f}) {
        SCOPED_TRACE(height);
        GeometryBuffers buffers;
        buffers.mWidth = buffers.mHeight = kSize;
        buffers.mProjection = Testing::Perspective(1.0f);
        buffers.mInverseView.m[14] = height;
        // The frame reaches as far across as it is deep.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float across = 2.0f * (float(x) + 0.5f) / kSize - 1.0f;
                const float up = 2.0f * (float(y) + 0.5f) / kSize - 1.0f;
                const float plate = height - kPlateHeight;
                const bool onPlate = across * plate >= kPlateFrom && across * plate <= kPlateTo &&
                                     std::fabs(up * plate) <= 0.5f * (kPlateTo - kPlateFrom);
                buffers.mDepth.push_back(
                    Testing::WindowDepth(buffers.mProjection, onPlate ? -plate : -height));
            }
        buffers.mNormals.assign(3 * kSize * kSize, 0.5f);
        const Surface surface = ReconstructSurface(buffers);
        const OccluderPlaces places(buffers, surface.mViewDistance);

        const ClosedShares closed = tracer.Closed(point, 5, settings, &places);
        EXPECT_EQ(1.0f - closed.mTotal, visibility);
        EXPECT_EQ(closed.mHidden + closed.mUndrawn, 0.0f);
        EXPECT_NEAR(height < 4.0f ? closed.mOffScreen : closed.mShown, closed.mTotal, 1e-6f);
        EXPECT_EQ(height < 4.0f ? closed.mShown : closed.mOffScreen, 0.0f);
    }
}

TEST(ReferenceTracerTest, EmptySceneIsOpenEverywhere) {
    ReferenceTracer tracer;
    ASSERT_TRUE(tracer.Build({}));
    EXPECT_EQ(tracer.Visibility({Vector3f(), kUp}, 0, TraceSettings()), 1.0f);
}

}  // namespace
}  // namespace Qx::Occlusion
