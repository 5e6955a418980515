/*
 * Checks quaternion products, vector rotation, orientation from a direction, log and exp, and the
 * spherical interpolations. Components are given in the order x, y, z, w. Expected rotations
 * mostly come from AxisAngle, which takes degrees, and are compared within a tolerance; exact
 * comparison is kept for small integers and for special cases such as zero or identity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Quaternion.h"
#include "tests/foundation/MathExpect.h"

namespace Qx {
namespace {

using Testing::AxisAngle;
using Testing::ExpectNear;

constexpr float kTolerance = 1e-5f;
const float kHalfSqrt2 = std::sqrt(0.5f);

TEST(Quaternion, HamiltonProductAppliesRightOperandFirst) {
    Quaternion i(1, 0, 0, 0);
    Quaternion j(0, 1, 0, 0);
    Quaternion k(0, 0, 1, 0);
    EXPECT_EQ(i * j, k);
    EXPECT_EQ(j * i, -k);
    // Worked for two components: w = 4·8 - 1·5 - 2·6 - 3·7 = -6 and x = 4·5 + 1·8 + 2·7 - 3·6 =
    // 24. Small integers are exact in float, so no tolerance is needed.
    EXPECT_EQ(Quaternion(1, 2, 3, 4) * Quaternion(5, 6, 7, 8), Quaternion(24, 48, 48, -6));

    // 90° about Z then 90° about X: +X goes to +Y, then to +Z.
    Quaternion q = AxisAngle({1, 0, 0}, 90);
    // The compound form multiplies on the right, so the turn about Z added here is the one that
    // acts on the vector first.
    q *= AxisAngle({0, 0, 1}, 90);
    ExpectNear(q * Vector3f(1, 0, 0), Vector3f(0, 0, 1), kTolerance);
}

TEST(Quaternion, NormalizeOfZeroGivesIdentity) {
    Quaternion zero(0, 0, 0, 0);
    EXPECT_EQ(zero.Normalize(), Quaternion());
    // A length of 5e-7 is not zero, yet it must give identity too: the cut-off lies above it, so
    // rounding noise is not scaled up into an arbitrary rotation.
    Quaternion tiny(5e-7f, 0, 0, 0);
    EXPECT_EQ(tiny.Normalize(), Quaternion());
    // The length is 5, so 3 and 4 become 0.6 and 0.8.
    Quaternion q(0, 3, 0, 4);
    ExpectNear(q.Normalize(), Quaternion(0, 0.6f, 0, 0.8f), kTolerance);
}

TEST(Quaternion, RotatesVectorsAsNewValueAndInPlace) {
    struct Case {
        Vector3f axis;
        float degrees;
        Vector3f in;
        Vector3f out;
    } cases[] = {
        {{0, 0, 1}, 90, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, -90, {0, 1, 0}, {1, 0, 0}},
        {{1, 0, 0}, 90, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, 180, {1, 2, 3}, {-1, 2, -3}},
        {{0, 0, 1}, 0, {4, 5, 6}, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        Quaternion q = AxisAngle(c.axis, c.degrees);
        ExpectNear(q * c.in, c.out, kTolerance);
        // The in-place form starts from a fresh copy of the input, since it overwrites its
        // operand, and must agree with q * v.
        Vector3f v = c.in;
        v *= q;
        ExpectNear(v, c.out, kTolerance);
    }
}

// Forward is +Y and up is +Z. Only the direction counts, not its length, so (0, 5, 0) gives the
// same identity as (0, 1, 0). Straight up is a 90° turn about X, whose half angle of 45° gives sin
// = cos = sqrt(0.5). A zero direction yields that same upward turn.
TEST(Quaternion, SetFromDirectionTurnsForwardTowardDirection) {
    struct Case {
        Vector3f direction;
        Quaternion expected;
    } cases[] = {
        {{0, 1, 0}, {0, 0, 0, 1}},
        {{0, 5, 0}, {0, 0, 0, 1}},
        {{0, -1, 0}, {0, 0, -1, 0}},
        {{0, 0, 1}, {kHalfSqrt2, 0, 0, kHalfSqrt2}},
        {{0, 0, -1}, {-kHalfSqrt2, 0, 0, kHalfSqrt2}},
        {{1, 0, 0}, {0, 0, -kHalfSqrt2, kHalfSqrt2}},
        {{-2, 0, 0}, {0, 0, kHalfSqrt2, kHalfSqrt2}},
        {{0, 0, 0}, {kHalfSqrt2, 0, 0, kHalfSqrt2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        Quaternion q;
        q.SetFromDirection(c.direction);
        ExpectNear(q, c.expected, kTolerance);
    }
}

TEST(Quaternion, SetFromDirectionMapsForwardOntoAnyDirectionKeepingUpUpward) {
    // The heading comes from the acos of a normalised component, which turns
    // a rounding step near ±1 into about 3e-4 radians.
    const float tolerance = 1e-3f;
    const Vector3f directions[] = {{1, 0, 1},   {-1, 0, 1},  {1, 1, 1},   {-3, -2, 0.5f},
                                   {2, -1, -1}, {0.2f, 0, -5}, {0, -1, 1}, {-1, 4, -2}};
    for (const Vector3f& direction : directions) {
        SCOPED_TRACE(testing::Message() << direction.x << "," << direction.y << "," << direction.z);
        Quaternion q;
        q.SetFromDirection(direction);
        // Normalize works in place, so it is applied to a copy of the constant table entry; a
        // rotated unit vector can only match a direction of length 1.
        Vector3f unit = direction;
        unit.Normalize();
        ExpectNear(q * Vector3f(0, 1, 0), unit, tolerance);
        // No roll: the rotated right axis stays horizontal.
        EXPECT_NEAR((q * Vector3f(1, 0, 0)).z, 0.0f, tolerance);
        // A level right axis alone would also allow the model to hang upside down. The up axis
        // must therefore not point below the horizon.
        EXPECT_GE((q * Vector3f(0, 0, 1)).z, 0.0f);
    }
}

TEST(Quaternion, LogAndExpAreInverse) {
    Quaternion q = AxisAngle({0, 0.6f, 0.8f}, 100);
    // The log of a unit quaternion is its axis times half the angle, with w = 0. For 100° that is
    // 50°, about 0.873 radians, which gives y = 0.524 and z = 0.698.
    float halfAngle = 50 * 3.14159265358979f / 180;
    ExpectNear(q.Log(), Quaternion(0, 0.6f * halfAngle, 0.8f * halfAngle, 0), kTolerance);
    ExpectNear(q.Log().Exp(), q, kTolerance);

    // Identity has no axis to divide out, so both directions of this special case must give exact
    // values.
    EXPECT_EQ(Quaternion().Log(), Quaternion(0, 0, 0, 0));
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Exp(), Quaternion());
    // The vector part alone is used: w does not matter.
    ExpectNear(Quaternion(0, 0, halfAngle, 7).Exp(), AxisAngle({0, 0, 1}, 100), kTolerance);
}

TEST(Quaternion, LogOfRoundedIdentityIsZeroNotNaN) {
    // Products of unit quaternions can overshoot w = 1 by a rounding step.
    EXPECT_EQ(Quaternion(0, 0, 0, 1.0000001f).Log(), Quaternion(0, 0, 0, 0));
    // The lower end needs the same care: an arc cosine has no real value just below -1 either.
    EXPECT_EQ(Quaternion(0, 0, 0, -1.0000001f).Log(), Quaternion(0, 0, 0, 0));
}

TEST(Quaternion, SlerpFollowsSignsAndSlerpShortestTakesShortArc) {
    Quaternion a;
    Quaternion b = AxisAngle({0, 0, 1}, 90);
    ExpectNear(Slerp(a, b, 0.5f), AxisAngle({0, 0, 1}, 45), kTolerance);
    ExpectNear(Slerp(a, b, 0.0f), a, kTolerance);
    ExpectNear(Slerp(a, b, 1.0f), b, kTolerance);
    // With b negated, Slerp goes the long way round (to -135°).
    ExpectNear(Slerp(a, -b, 0.5f), AxisAngle({0, 0, 1}, -135), kTolerance);
    ExpectNear(SlerpShortest(a, -b, 0.5f), AxisAngle({0, 0, 1}, 45), kTolerance);
}

TEST(Quaternion, SlerpOfNearlyEqualRotationsIsLinear) {
    // Equal rotations would divide by sin 0.
    Quaternion q = AxisAngle({0, 0, 1}, 30);
    EXPECT_EQ(Slerp(q, q, 0.3f), q);
    EXPECT_EQ(SlerpShortest(q, q, 0.3f), q);
    // Opposite signs blend linearly through zero; SlerpShortest keeps the sign.
    EXPECT_EQ(Slerp(Quaternion(), Quaternion(0, 0, 0, -1), 0.5f), Quaternion(0, 0, 0, 0));
    EXPECT_EQ(SlerpShortest(Quaternion(), Quaternion(0, 0, 0, -1), 0.5f), Quaternion(0, 0, 0, 0));
}

TEST(Quaternion, SquadControlOfEvenTurnsIsTheMiddleKey) {
    Vector3f z(0, 0, 1);
    // Seen from the middle key the neighbours lie at +45° and -45°. They cancel, so the control is
    // the key itself.
    ExpectNear(SquadControl(AxisAngle(z, 0), AxisAngle(z, 45), AxisAngle(z, 90)), AxisAngle(z, 45),
               kTolerance);
    // Uneven: the mean of +90° and -45° in log space pulls the control back
    // by 11.25°.
    ExpectNear(SquadControl(AxisAngle(z, 0), AxisAngle(z, 45), AxisAngle(z, 135)), AxisAngle(z, 33.75f),
               kTolerance);
}

TEST(Quaternion, SquadMeetsItsEndsAndBlendsControls) {
    Vector3f z(0, 0, 1);
    Quaternion a = AxisAngle(z, 0);
    Quaternion b = AxisAngle(z, 90);
    Quaternion ca = AxisAngle(z, 20);
    Quaternion cb = AxisAngle(z, 60);
    // The controls carry the weight 2t(1 - t), which is 0 at both ends. The 20° and 60° controls
    // therefore must not show at t = 0 or t = 1.
    ExpectNear(Squad(a, b, ca, cb, 0.0f), a, kTolerance);
    ExpectNear(Squad(a, b, ca, cb, 1.0f), b, kTolerance);
    // Midway: halfway between 45° and 40°, weighted 2·0.5·0.5 = 0.5.
    ExpectNear(Squad(a, b, ca, cb, 0.5f), AxisAngle(z, 42.5f), kTolerance);
}

}  // namespace
}  // namespace Qx
