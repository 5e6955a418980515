/*
 * Builds and combines the transforms for placing objects, viewing and projecting them, and maps
 * points to the screen and back. The builders differ in what they overwrite: the view and
 * projection setters replace all sixteen elements, the rotation setters only the upper-left 3×3,
 * while Scale and Translate multiply into what is there. Unproject expects a matrix that has
 * already been inverted, which Invert does in place through the 2×2 minors it shares with
 * Determinant.
 */
#include "foundation/Matrix44.h"

#include <cmath>

namespace Qx {

Matrix44 Matrix44::Product(const Matrix44& a, const Matrix44& b) {
    // Summing into a separate result lets either argument be the matrix that is being assigned, as
    // in operator*=.
    Matrix44 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[4 * k + row] * b.m[4 * column + k];
            result.m[4 * column + row] = sum;
        }
    }
    return result;
}

void Matrix44::Scale(float x, float y, float z) {
    // All four columns are scaled, so the translation is scaled too: x = 2 turns a translation of
    // 5 along x into 10.
    for (int column = 0; column < 4; ++column) {
        m[4 * column] *= x;
        m[4 * column + 1] *= y;
        m[4 * column + 2] *= z;
    }
}

void Matrix44::Translate(const Vector3f& v) {
    // The offset passes through the current axes, so after a scale of 2 moving by 3 adds 6. m[15]
    // is left alone, which is exact while the bottom row is 0, 0, 0, 1.
    m[12] += m[0] * v.x + m[4] * v.y + m[8] * v.z;
    m[13] += m[1] * v.x + m[5] * v.y + m[9] * v.z;
    m[14] += m[2] * v.x + m[6] * v.y + m[10] * v.z;
}

// Needs a unit quaternion; another length would bring in scale and skew. A quarter turn about z (z
// = w = 0.7071) gives m[0] = 0, m[1] = 1 and m[4] = -1, taking the x axis to y.
void Matrix44::SetRotation(const Quaternion& q) {
    m[0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    m[1] = 2.0f * (q.x * q.y + q.z * q.w);
    m[2] = 2.0f * (q.x * q.z - q.y * q.w);
    m[4] = 2.0f * (q.x * q.y - q.z * q.w);
    m[5] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    m[6] = 2.0f * (q.y * q.z + q.x * q.w);
    m[8] = 2.0f * (q.x * q.z + q.y * q.w);
    m[9] = 2.0f * (q.y * q.z - q.x * q.w);
    m[10] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
}

void Matrix44::ResetRotation() {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) m[4 * column + row] = row == column ? 1.0f : 0.0f;
}

namespace {

// The 2×2 minors of the upper two rows (s) and of the lower two rows (c),
// from which every cofactor of the 4×4 matrix is built.
struct Minors {
    // Both arrays go through the column pairs in the order 01, 02, 03, 12, 13, 23. Determinant and
    // Invert rely on it: s[i] pairs with c[5 - i], which covers the other two columns.
    float s[6];
    float c[6];

    explicit Minors(const float* m) {
        auto at = [m](int row, int column) { return m[4 * column + row]; };
        s[0] = at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1);
        s[1] = at(0, 0) * at(1, 2) - at(1, 0) * at(0, 2);
        s[2] = at(0, 0) * at(1, 3) - at(1, 0) * at(0, 3);
        s[3] = at(0, 1) * at(1, 2) - at(1, 1) * at(0, 2);
        s[4] = at(0, 1) * at(1, 3) - at(1, 1) * at(0, 3);
        s[5] = at(0, 2) * at(1, 3) - at(1, 2) * at(0, 3);
        c[0] = at(2, 0) * at(3, 1) - at(3, 0) * at(2, 1);
        c[1] = at(2, 0) * at(3, 2) - at(3, 0) * at(2, 2);
        c[2] = at(2, 0) * at(3, 3) - at(3, 0) * at(2, 3);
        c[3] = at(2, 1) * at(3, 2) - at(3, 1) * at(2, 2);
        c[4] = at(2, 1) * at(3, 3) - at(3, 1) * at(2, 3);
        c[5] = at(2, 2) * at(3, 3) - at(3, 2) * at(2, 3);
    }

    // Laplace expansion along the upper two rows; the signs follow from the column pairs, so they
    // change if the order of the minors does.
    float Determinant() const {
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

}  // namespace

float Matrix44::Determinant() const { return Minors(m).Determinant(); }

bool Matrix44::Invert() {
    Minors minors(m);
    float determinant = minors.Determinant();
    if (determinant == 0.0f) return false;
    const float* s = minors.s;
    const float* c = minors.c;
    auto a = [this](int row, int column) { return m[4 * column + row]; };
    // The transposed cofactors, indexed row first unlike m. They are finished before m is written,
    // because each entry still reads the old elements.
    float adjugate[4][4] = {
        {a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3],
         -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3],
         a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3],
         -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]},
        {-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1],
         a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1],
         -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1],
         a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]},
        {a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0],
         -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0],
         a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0],
         -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]},
        {-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0],
         a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0],
         -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0],
         a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]}};
    float inverse = 1.0f / determinant;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) m[4 * column + row] = adjugate[row][column] * inverse;
    return true;
}

// The rows become the camera's right, up and backward axes, so the view looks down -z. Forward (0,
// 0, -1) with up (0, 1, 0) gives right (1, 0, 0) and no rotation. The last column is the eye
// expressed in those axes and negated, which moves the eye to the origin.
void Matrix44::SetLookAt(const Vector3f& eye, const Vector3f& forward, const Vector3f& up) {
    Vector3f s = Cross(forward, up);
    Vector3f u = Cross(s, forward);
    m[0] = s.x;  m[4] = s.y;  m[8] = s.z;
    m[1] = u.x;  m[5] = u.y;  m[9] = u.z;
    m[2] = -forward.x;  m[6] = -forward.y;  m[10] = -forward.z;
    m[3] = m[7] = m[11] = 0.0f;
    m[12] = -Dot(s, eye);
    m[13] = -Dot(u, eye);
    m[14] = Dot(forward, eye);
    m[15] = 1.0f;
}

void Matrix44::SetPerspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    const float degreesToRadians = 3.14159265358979f / 180.0f;
    // A value of 90 takes the tangent of 22.5°, so f is about 2.414 and the vertical view angle is
    // 45°.
    float f = 1.0f / std::tan(fovDegrees * 0.25f * degreesToRadians);
    for (float& value : m) value = 0.0f;
    m[0] = f / aspect;
    m[5] = f;
    // With m[14] this maps the near plane to depth -1 and the far plane to 1 after the divide by w
    // = -z. For planes 1 and 3, m[10] = -2 and m[14] = -3: z = -1 gives -1 / 1 and z = -3 gives 3
    // / 3.
    m[10] = (nearPlane + farPlane) / (nearPlane - farPlane);
    m[11] = -1.0f;
    m[14] = 2.0f * nearPlane * farPlane / (nearPlane - farPlane);
}

void Matrix44::SetOrtho2D(short width, short height) {
    for (float& value : m) value = 0.0f;
    // Width and height must not be 0. At 800 by 600, pixel (0, 0) goes to (-1, 1) and (800, 600)
    // to (1, -1).
    m[0] = 2.0f / width;
    m[5] = -2.0f / height;
    m[10] = 1.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
    m[15] = 1.0f;
}

Vector2f Matrix44::Project(const Vector3f& v) const {
    float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
    float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
    float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    // Guards the divide below. Only the size of w is tested, so points with a negative w are
    // projected as well.
    if (std::fabs(w) <= 1e-6f) return {0.5f, 0.5f};
    return {x / w * 0.5f + 0.5f, y / w * 0.5f + 0.5f};
}

Vector3f Matrix44::Unproject(const Vector2f& screen, float depth) const {
    // Undoes the 0–1 mapping of Project: the screen centre at depth 0 becomes (0, 0, -1), the
    // middle of the near plane.
    float a = 2.0f * screen.x - 1.0f;
    float b = 2.0f * screen.y - 1.0f;
    float c = 2.0f * depth - 1.0f;
    Vector3f point(m[0] * a + m[4] * b + m[8] * c + m[12],
                   m[1] * a + m[5] * b + m[9] * c + m[13],
                   m[2] * a + m[6] * b + m[10] * c + m[14]);
    float w = m[3] * a + m[7] * b + m[11] * c + m[15];
    if (std::fabs(w) > 1e-6f) point = Vector3f(point.x / w, point.y / w, point.z / w);
    return point;
}

}  // namespace Qx
