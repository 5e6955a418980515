/*
 * Checks the vector and byte colour arithmetic, above all where it departs from plain maths:
 * 16-bit wrapping, rounding of ties, and the fixed direction that Normalize gives a vector too
 * short to have one. Results that floats hold exactly are compared with EXPECT_EQ. Those that pass
 * through a division or square root mostly get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Math.h"
#include "tests/foundation/MathExpect.h"

namespace Qx {
namespace {

using Testing::ExpectNear;

constexpr float kTolerance = 1e-6f;

TEST(Vector2i, FromVector2fRoundsTiesToEvenAndWrapsTo16Bits) {
    // Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. Values past 32767
    // wrap by 65536 instead of clamping, so 40000 becomes 40000 - 65536 = -25536.
    struct Case {
        float in;
        std::int16_t out;
    } cases[] = {{0.4f, 0},  {0.5f, 0},       {1.5f, 2},        {2.5f, 2},         {-2.5f, -2},
                 {-3.5f, -4}, {2.6f, 3},      {-0.6f, -1},      {32767.0f, 32767}, {32768.0f, -32768},
                 {40000.0f, -25536}};
    for (const Case& c : cases) {
        Vector2i v(Vector2f(c.in, c.in));
        EXPECT_EQ(v.x, c.out) << c.in;
        EXPECT_EQ(v.y, c.out) << c.in;
    }
}

TEST(Vector2i, ArithmeticWrapsTo16Bits) {
    EXPECT_EQ(Vector2i(3, -4) + Vector2i(10, 20), Vector2i(13, 16));
    EXPECT_EQ(Vector2i(3, -4) - Vector2i(10, 20), Vector2i(-7, -24));
    EXPECT_EQ(Vector2i(32767, 0) + Vector2i(1, 0), Vector2i(-32768, 0));
}

TEST(Color4f, FromBytesScalesByOneOver255) {
    Color4f c(Color4ub(0, 51, 128, 255));
    EXPECT_EQ(c.r, 0.0f);
    // Exact equality ties the conversion to a multiplication by this very constant, since a true
    // division by 255 could differ in the last bit.
    EXPECT_EQ(c.g, 51 * 0.003921568393707275f);
    EXPECT_NEAR(c.g, 0.2f, kTolerance);
    EXPECT_NEAR(c.b, 128.0f / 255.0f, kTolerance);
    EXPECT_NEAR(c.a, 1.0f, kTolerance);
}

TEST(Vector3f, ArithmeticDotAndCross) {
    Vector3f a(1, 2, 3);
    Vector3f b(-4, 5, 0.5f);
    EXPECT_EQ(a + b, Vector3f(-3, 7, 3.5f));
    EXPECT_EQ(a - b, Vector3f(5, -3, 2.5f));
    EXPECT_EQ(a * 2.0f, Vector3f(2, 4, 6));
    EXPECT_EQ(-a, Vector3f(-1, -2, -3));
    EXPECT_EQ(Dot(a, b), 7.5f);
    EXPECT_EQ(Cross(a, b), Vector3f(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4));
    EXPECT_EQ(Cross(Vector3f(1, 0, 0), Vector3f(0, 1, 0)), Vector3f(0, 0, 1));
    EXPECT_EQ(Vector3f(3, 4, 12).Length(), 13.0f);
}

TEST(Vector3f, NormalizeFallsBackToUpBelowOneMillionth) {
    struct Case {
        Vector3f in;
        Vector3f out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{5e-7f, 0, 0}, {0, 0, 1}},
        {{0, -3e-7f, 4e-7f}, {0, 0, 1}},
        {{0, -2e-6f, 0}, {0, -1, 0}},
        {{3, 0, -4}, {0.6f, 0, -0.8f}},
        {{0, 0, -7}, {0, 0, -1}},
    };
    // The limit applies to the length: (0, -3e-7, 4e-7) is 5e-7 long and becomes up, while a
    // length of 2e-6 is enough to keep its direction.
    for (const Case& c : cases) {
        Vector3f v = c.in;
        v.Normalize();
        ExpectNear(v, c.out, kTolerance);
    }
}

TEST(Vector3f, IsNonZeroWhenAnyComponentReachesOneMillionth) {
    EXPECT_FALSE(Vector3f(0, 0, 0).IsNonZero());
    // This vector is about 1.56e-6 long, yet counts as zero because each component is tested by
    // itself. Normalize, which goes by length, would not fall back here.
    EXPECT_FALSE(Vector3f(9e-7f, -9e-7f, 9e-7f).IsNonZero());
    // The bound is inclusive and the sign is ignored.
    EXPECT_TRUE(Vector3f(0, 0, -1e-6f).IsNonZero());
    EXPECT_TRUE(Vector3f(0, 2e-6f, 0).IsNonZero());
}

TEST(Vector2f, NormalizeFallsBackToForward) {
    Vector2f zero;
    zero.Normalize();
    EXPECT_EQ(zero, Vector2f(0, 1));
    Vector2f v(-3, 4);
    v.Normalize();
    ExpectNear(v, Vector2f(-0.6f, 0.8f), kTolerance);
    EXPECT_EQ(Cross(Vector2f(1, 0), Vector2f(0, 1)), 1.0f);
    EXPECT_EQ(Dot(Vector2f(1, 2), Vector2f(3, -4)), -5.0f);
}

TEST(Vector3d, NormalizeKeepsDoublePrecisionAndFallsBackToUp) {
    Vector3d v(1, 1, 1);
    v.Normalize();
    // A detour through float would miss this comparison, which allows only a few units in the last
    // place of a double.
    EXPECT_DOUBLE_EQ(v.x, 1.0 / std::sqrt(3.0));
    Vector3d zero;
    zero.Normalize();
    EXPECT_EQ(zero, Vector3d(0, 0, 1));
    EXPECT_EQ(Vector3f(Vector3d(0.1, -2, 3)), Vector3f(0.1f, -2.0f, 3.0f));
}

}  // namespace
}  // namespace Qx
