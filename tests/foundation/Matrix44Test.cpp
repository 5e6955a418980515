/*
 * Checks the 4x4 matrix: products, rotation, inverse and determinant, then the camera matrices and
 * the mapping between points and the screen. Storage is column by column, so element (row, column)
 * is m[4 * column + row] and the translation sits in m[12] to m[14]. Two local helpers keep that
 * layout out of most tests: one builds a matrix from readable rows, the other applies a matrix to
 * a point independently of the class.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Matrix44.h"
#include "tests/foundation/MathExpect.h"

namespace Qx {
namespace {

using Testing::AxisAngle;
using Testing::ExpectNear;

constexpr float kTolerance = 1e-5f;

// Transposes while copying: rows[0][3], an x translation, goes to m[12].
Matrix44 FromRows(const float rows[4][4]) {
    Matrix44 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) result.m[4 * column + row] = rows[row][column];
    return result;
}

// The point's image under the matrix, divided by w.
Vector3f Transform(const Matrix44& matrix, const Vector3f& v) {
    const float* m = matrix.m;
    // The bottom row gives w. It is 1 for affine matrices, so the division matters only for
    // projections; callers must avoid points where it is 0.
    float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    return Vector3f(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12],
                    m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                    m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]) * (1.0f / w);
}

TEST(Matrix44, DefaultsToIdentityAndProductIsRowTimesColumn) {
    Matrix44 identity;
    // Spoils a diagonal element so that SetIdentity has something to restore.
    identity.m[5] = 9.0f;
    identity.SetIdentity();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(identity.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;

    // The top left of a · b is 1 · 1 + 2 · 3 = 7, while b · a would give 1 there, so swapped
    // operands are noticed.
    const float aRows[4][4] = {{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const float bRows[4][4] = {{1, 0, 0, 0}, {3, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const float abRows[4][4] = {{7, 2, 0, 0}, {3, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Matrix44 a = FromRows(aRows);
    Matrix44 b = FromRows(bRows);
    ExpectNear(Matrix44::Product(a, b), FromRows(abRows), 0.0f);
    // m *= n makes n · m.
    Matrix44 m = b;
    m *= a;
    ExpectNear(m, FromRows(abRows), 0.0f);
}

TEST(Matrix44, ScaleAppliesAfterAndTranslateBefore) {
    Matrix44 m;
    m.Translate(Vector3f(1, 2, 3));
    // Scale multiplies from the left and so acts on the moved point: (1 + 1) · 2 = 4 in x. Scaling
    // first would give 3.
    m.Scale(2.0f);
    ExpectNear(Transform(m, Vector3f(1, 1, 1)), Vector3f(4, 6, 8), 0.0f);

    Matrix44 n;
    n.Scale(2.0f, 3.0f, 4.0f);
    // Translate multiplies from the right, so the offset is scaled as well: (1, 2, 3) becomes (2,
    // 6, 12).
    n.Translate(Vector3f(1, 2, 3));
    ExpectNear(Transform(n, Vector3f(0, 0, 0)), Vector3f(2, 6, 12), 0.0f);
}

TEST(Matrix44, SetRotationMatchesQuaternionAndKeepsTranslation) {
    Quaternion q = AxisAngle(Vector3f(0.6f, 0, 0.8f), 70);
    Matrix44 m;
    m.Translate(Vector3f(5, 6, 7));
    // A marker in the bottom row, to show that SetRotation writes the upper 3x3 part alone.
    m.m[3] = 0.25f;
    m.SetRotation(q);
    EXPECT_EQ(m.m[12], 5.0f);
    EXPECT_EQ(m.m[3], 0.25f);
    // Cleared again, since it would change w and so distort the points below.
    m.m[3] = 0.0f;
    const Vector3f points[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2, 3, 0.5f}};
    for (const Vector3f& p : points) ExpectNear(Transform(m, p), q * p + Vector3f(5, 6, 7), kTolerance);

    // The 3x3 part returns to identity while the translation stays: (1, 2, 3) + (5, 6, 7).
    m.ResetRotation();
    ExpectNear(Transform(m, Vector3f(1, 2, 3)), Vector3f(6, 8, 10), 0.0f);
}

TEST(Matrix44, InvertTimesOriginalIsIdentity) {
    Matrix44 m;
    m.SetPerspective(60, 1.5f, 0.5f, 50);
    Matrix44 view;
    view.SetRotation(AxisAngle(Vector3f(0, 0.6f, 0.8f), 35));
    view.Translate(Vector3f(3, -2, 7));
    m = Matrix44::Product(m, view);
    m.m[4] += 0.3f;  // break any symmetry a transposition mistake could hide behind

    // Invert works in place, so a copy keeps the original for both products.
    Matrix44 inverse = m;
    ASSERT_TRUE(inverse.Invert());
    ExpectNear(Matrix44::Product(inverse, m), Matrix44(), kTolerance);
    ExpectNear(Matrix44::Product(m, inverse), Matrix44(), kTolerance);
}

TEST(Matrix44, DeterminantOfKnownMatrices) {
    // Expanding along the last row gives 2 · 25 - 1 · 33 = 17.
    const float rows[4][4] = {{2, 0, 1, 3}, {1, 3, 0, 0}, {0, 1, 4, 1}, {1, 0, 0, 2}};
    EXPECT_NEAR(FromRows(rows).Determinant(), 17.0f, kTolerance);
    Matrix44 scale;
    scale.Scale(2, 3, 4);
    EXPECT_EQ(scale.Determinant(), 24.0f);
}

TEST(Matrix44, InvertOfSingularLeavesItUnchanged) {
    // The second row is twice the first. Small whole numbers keep the arithmetic exact, so the
    // determinant is 0 and not merely close to it.
    const float rows[4][4] = {{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 1}, {5, 0, 2, 1}};
    Matrix44 singular = FromRows(rows);
    EXPECT_EQ(singular.Determinant(), 0.0f);
    Matrix44 copy = singular;
    EXPECT_FALSE(copy.Invert());
    ExpectNear(copy, singular, 0.0f);
}

TEST(Matrix44, SetLookAtMovesEyeToOriginLookingDownMinusZ) {
    Matrix44 m;
    Vector3f eye(1, 2, 3);
    // The second argument is a direction, not a target point: moving 5 along it from the eye lands
    // on z = -5. Right becomes +X and up becomes +Y.
    m.SetLookAt(eye, Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    ExpectNear(Transform(m, eye), Vector3f(0, 0, 0), 0.0f);
    ExpectNear(Transform(m, eye + Vector3f(0, 5, 0)), Vector3f(0, 0, -5), 0.0f);
    ExpectNear(Transform(m, eye + Vector3f(2, 0, 0)), Vector3f(2, 0, 0), 0.0f);
    ExpectNear(Transform(m, eye + Vector3f(0, 0, 3)), Vector3f(0, 3, 0), 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
    EXPECT_EQ(m.m[3], 0.0f);
}

// The scale is 1 / tan(90° / 4) = 2.4142, where half the angle would give 1. Code that derives
// planes or screen positions from this matrix must count on the narrower view.
TEST(Matrix44, SetPerspectiveUsesAQuarterOfTheAngle) {
    Matrix44 m;
    m.SetPerspective(90, 1, 1, 100);
    EXPECT_NEAR(m.m[0], 2.4142136f, kTolerance);
    EXPECT_NEAR(m.m[5], 2.4142136f, kTolerance);
    EXPECT_NEAR(m.m[10], -101.0f / 99.0f, kTolerance);
    EXPECT_EQ(m.m[11], -1.0f);
    EXPECT_NEAR(m.m[14], -200.0f / 99.0f, kTolerance);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) EXPECT_EQ(m.m[i], 0.0f) << i;

    m.SetPerspective(90, 2, 1, 100);
    // The aspect ratio divides the x scale and leaves y alone.
    EXPECT_NEAR(m.m[0], 2.4142136f / 2, kTolerance);
    // Near and far planes land on depth -1 and +1.
    EXPECT_NEAR(Transform(m, Vector3f(0, 0, -1)).z, -1.0f, kTolerance);
    EXPECT_NEAR(Transform(m, Vector3f(0, 0, -100)).z, 1.0f, kTolerance);
}

TEST(Matrix44, SetOrtho2DMapsPixelsWithOriginTopLeft) {
    Matrix44 m;
    m.SetOrtho2D(800, 600);
    // Pixel y grows downward and clip y upward, hence the flip: (200, 450) gives 200 / 400 - 1 =
    // -0.5 and 1 - 450 / 300 = -0.5. Depth passes through unchanged.
    struct Case {
        Vector3f pixel;
        Vector3f clip;
    } cases[] = {
        {{0, 0, 0}, {-1, 1, 0}},
        {{800, 600, 0}, {1, -1, 0}},
        {{400, 300, 0.5f}, {0, 0, 0.5f}},
        {{200, 450, 0}, {-0.5f, -0.5f, 0}},
    };
    for (const Case& c : cases) ExpectNear(Transform(m, c.pixel), c.clip, kTolerance);
}

TEST(Matrix44, ProjectGivesScreenFractions) {
    Matrix44 m;
    m.SetPerspective(90, 1, 1, 100);
    // Clip coordinates from -1 to 1 become fractions from 0 to 1, with y = 0 at the bottom, unlike
    // the pixels of SetOrtho2D. In the second case x and w' are both 10, so the point lies on the
    // right edge, 1.0. With w' = 0 the screen centre is returned instead of dividing.
    struct Case {
        Vector3f point;
        Vector2f screen;
    } cases[] = {
        {{0, 0, -10}, {0.5f, 0.5f}},
        {{10 / 2.4142136f, 0, -10}, {1.0f, 0.5f}},
        {{0, -5 / 2.4142136f, -5}, {0.5f, 0.0f}},
        {{3, 4, 0}, {0.5f, 0.5f}},  // on the camera plane: w' = 0
    };
    for (const Case& c : cases) ExpectNear(m.Project(c.point), c.screen, kTolerance);
}

TEST(Matrix44, UnprojectReversesProject) {
    Matrix44 projection;
    projection.SetPerspective(70, 1.25f, 0.5f, 40);
    Matrix44 view;
    view.SetLookAt(Vector3f(1, -4, 2), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    Matrix44 viewProjection = Matrix44::Product(projection, view);
    Matrix44 inverse = viewProjection;
    ASSERT_TRUE(inverse.Invert());

    const Vector3f points[] = {{1, 0, 2}, {2, 5, 1}, {-1, 10, 4}};
    for (const Vector3f& p : points) {
        Vector2f screen = viewProjection.Project(p);
        // Unproject expects depth from 0 to 1 like the screen fractions, so the clip depth from -1
        // to 1 is remapped first.
        float depth = Transform(viewProjection, p).z * 0.5f + 0.5f;
        ExpectNear(inverse.Unproject(screen, depth), p, 1e-3f);
    }
    // With w = 0 the point comes back undivided.
    Matrix44 flat;
    // The identity without its last element makes w zero for any input. Screen (1, 0) at depth 0.5
    // is (1, -1, 0) in clip space and comes back as that.
    flat.m[15] = 0.0f;
    ExpectNear(flat.Unproject(Vector2f(1, 0), 0.5f), Vector3f(1, -1, 0), 0.0f);
}

}  // namespace
}  // namespace Qx
