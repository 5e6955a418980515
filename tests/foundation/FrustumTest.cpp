/*
 * Checks the upkeep of bounds and the three forms of frustum culling: by sphere, by axis-aligned
 * box, and by bounds placed with a position, rotation and scale. The culling cases run against the
 * cube from the identity matrix, so the distance to a plane can be read straight off a coordinate.
 * Plane extraction is checked separately on a perspective matrix with hand-derived planes.
 * Touching a plane counts as visible.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Bounds.h"
#include "foundation/Frustum.h"
#include "tests/foundation/MathExpect.h"

namespace Qx {
namespace {

using Testing::AxisAngle;
using Testing::ExpectNear;

constexpr float kTolerance = 1e-5f;

// Starts dirty because centre and radius are not filled in here. They are derived by Update, which
// the placed form of IsVisible has to trigger itself.
Bounds MakeBounds(const Vector3f& min, const Vector3f& max) {
    Bounds bounds;
    bounds.min = min;
    bounds.max = max;
    bounds.valid = true;
    bounds.dirty = true;
    return bounds;
}

// The identity matrix clips to the cube from -1 to 1 on every axis, with
// unit-length plane normals.
Frustum UnitCube() {
    Frustum frustum;
    frustum.Set(Matrix44());
    return frustum;
}

TEST(Bounds, UpdateGivesCentreAndWholeDiagonalAsRadius) {
    Bounds bounds = MakeBounds(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    bounds.Update();
    EXPECT_EQ(bounds.centre, Vector3f(1, 1, 1));
    // sqrt(4 + 4 + 4): the sphere reaches twice as far as the box's corners, so culling by it is
    // generous and needs a box test behind it.
    EXPECT_NEAR(bounds.radius, std::sqrt(12.0f), kTolerance);
    EXPECT_NEAR(bounds.radius, 3.4641f, 1e-4f);
    EXPECT_FALSE(bounds.dirty);
}

TEST(Frustum, SetBuildsNormalisedPlanesInOrder) {
    Matrix44 projection;
    projection.SetPerspective(90, 1, 1, 100);
    Frustum frustum;
    frustum.Set(projection);
    // f is 1 / tan(22.5°), the scale SetPerspective gives for 90. The left plane is (f, 0, -1)
    // before normalising, so dividing by sqrt(f² + 1) leaves about (0.9239, 0, -0.3827).
    float f = 2.4142136f;
    float side = 1.0f / std::sqrt(f * f + 1);
    // The order is left, right, bottom, top, near, far, with normals pointing inward. The near
    // plane, for instance, gives -z - 1, which is zero or more once z is -1 or further away.
    struct Case {
        float a, b, c, d;
    } expected[] = {
        {f * side, 0, -side, 0},  {-f * side, 0, -side, 0}, {0, f * side, -side, 0},
        {0, -f * side, -side, 0}, {0, 0, -1, -1},           {0, 0, 1, 100},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(frustum.planes[i].a, expected[i].a, kTolerance);
        EXPECT_NEAR(frustum.planes[i].b, expected[i].b, kTolerance);
        EXPECT_NEAR(frustum.planes[i].c, expected[i].c, kTolerance);
        // A looser tolerance for d: the far plane starts as (0, 0, 2/99, 200/99), a small
        // difference of nearly equal floats, and normalising magnifies its rounding error up to a
        // d of 100.
        EXPECT_NEAR(frustum.planes[i].d, expected[i].d, 1e-3f);
    }

    frustum.Clear();
    for (const Frustum::Plane& plane : frustum.planes) {
        EXPECT_EQ(plane.a, 0.0f);
        EXPECT_EQ(plane.b, 0.0f);
        EXPECT_EQ(plane.c, 0.0f);
        EXPECT_EQ(plane.d, 0.0f);
    }
}

TEST(Frustum, SphereTest) {
    Frustum frustum = UnitCube();
    // A sphere is out once its centre lies further than the radius behind some plane. At (0, 0, 3)
    // the centre is 2 behind, so radius 1.5 misses, while (0, 3, 0) with radius 2 just touches.
    struct Case {
        Vector3f centre;
        float radius;
        bool visible;
    } cases[] = {
        {{0, 0, 0}, 0.1f, true},
        {{-2, 0, 0}, 1.0f, true},  // touches the left plane at exactly the radius
        {{-2, 0, 0}, 0.999f, false},
        {{0, 3, 0}, 2.0f, true},
        {{0, 0, 3}, 1.5f, false},
        {{0, 0, -1.5f}, 0.4f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.IsVisible(c.centre, c.radius), c.visible)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
}

TEST(Frustum, BoxTest) {
    Frustum frustum = UnitCube();
    // The enclosing box has no corner inside the cube, so looking for contained corners would
    // wrongly cull it. A box is out only when it lies wholly behind one plane.
    struct Case {
        Vector3f min, max;
        bool visible;
    } cases[] = {
        {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {{-3, -3, -3}, {3, 3, 3}, true},  // encloses the whole frustum
        {{1, 0, 0}, {2, 1, 1}, true},     // touches the right plane
        {{1.01f, 0, 0}, {2, 1, 1}, false},
        {{0, -5, 0}, {0.5f, -1.5f, 0.5f}, false},
        {{0.5f, 0.5f, -9}, {0.6f, 0.6f, -1.2f}, false},
        {{1.5f, 1.5f, 0}, {3, 3, 1}, false},
        {{0.9f, 0.9f, 0}, {3, 3, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.IsVisible(c.min, c.max), c.visible)
            << c.min.x << "," << c.min.y << "," << c.min.z << " .. " << c.max.x << "," << c.max.y << ","
            << c.max.z;
}

TEST(Frustum, PlacedBoundsTest) {
    Frustum frustum = UnitCube();
    Quaternion none;
    Quaternion quarterTurn = AxisAngle(Vector3f(0, 0, 1), 90);
    Quaternion halfTurn = AxisAngle(Vector3f(0, 0, 1), 180);
    // A rod along X, one long and 0.2 thick.
    Vector3f rodMin(-1, -0.1f, -0.1f);
    Vector3f rodMax(1, 0.1f, 0.1f);
    // At 1.8 the rod spans x from 0.8 to 2.8 and crosses x = 1; turned, it spans only 1.7 to 1.9.
    // With the centre offset and a half turn, position 3.9 puts the centre at 1.9 and the near end
    // at 0.9.
    struct Case {
        Vector3f min, max;
        Vector3f position;
        Quaternion rotation;
        float scale;
        bool visible;
    } cases[] = {
        {rodMin, rodMax, {1.8f, 0, 0}, none, 1, true},
        // Turned to lie along Y, the rod no longer reaches x = 1; its rotated
        // half-size has a negative x.
        {rodMin, rodMax, {1.8f, 0, 0}, quarterTurn, 1, false},
        {rodMin, rodMax, {2.5f, 0, 0}, none, 1, false},
        {rodMin, rodMax, {2.5f, 0, 0}, none, 2, true},
        // Passes the generous sphere but not the box.
        {rodMin, rodMax, {2.5f, 2.5f, 0}, none, 1, false},
        // The bounds' centre (2, 0, 0) turns with the rotation before the
        // position is added.
        {{1, -0.1f, -0.1f}, {3, 0.1f, 0.1f}, {0, 0, 0}, none, 1, true},
        {{1, -0.1f, -0.1f}, {3, 0.1f, 0.1f}, {-2.5f, 0, 0}, none, 1, true},
        {{1, -0.1f, -0.1f}, {3, 0.1f, 0.1f}, {-2.5f, 0, 0}, halfTurn, 1, false},
        {{1, -0.1f, -0.1f}, {3, 0.1f, 0.1f}, {3.9f, 0, 0}, halfTurn, 1, true},
        // Far enough that even the sphere misses.
        {rodMin, rodMax, {20, 0, 0}, none, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << " scale " << c.scale);
        Bounds bounds = MakeBounds(c.min, c.max);
        EXPECT_EQ(frustum.IsVisible(bounds, c.position, c.rotation, c.scale), c.visible);
        // The call refreshes dirty bounds itself, even when the answer is not visible.
        EXPECT_FALSE(bounds.dirty);
    }
}

TEST(Frustum, PlacedBoundsInvalidAreNeverVisible) {
    Frustum frustum = UnitCube();
    // The box fills the cube exactly, so only the cleared valid flag can cause the rejection.
    Bounds bounds = MakeBounds(Vector3f(-1, -1, -1), Vector3f(1, 1, 1));
    bounds.valid = false;
    EXPECT_FALSE(frustum.IsVisible(bounds, Vector3f(0, 0, 0), Quaternion(), 1.0f));
    // Invalid bounds are turned away before Update, which would have cleared the flag.
    EXPECT_TRUE(bounds.dirty);
}

}  // namespace
}  // namespace Qx
