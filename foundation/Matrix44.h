#pragma once

#include "foundation/Quaternion.h"
#include "foundation/Vector2f.h"
#include "foundation/Vector3f.h"

namespace Qx {

// A 4×4 matrix stored column by column, as OpenGL takes it: element (row r,
// column k) lives at m[4k + r] and the translation at m[12], m[13], m[14].
// Vectors are columns multiplied on the right.
struct Matrix44 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // The product a · b: b is applied first.
    static Matrix44 Product(const Matrix44& a, const Matrix44& b);

    void SetIdentity() { *this = Matrix44(); }

    // Makes this n · m: n is applied after the current transform. Note the
    // order: this is not m · n.
    Matrix44& operator*=(const Matrix44& n) { return *this = Product(n, *this); }

    // Scale after the current transform (diag(x, y, z, 1) · m).
    void Scale(float s) { Scale(s, s, s); }
    void Scale(float x, float y, float z);
    // Moves by v in the matrix's own frame (m · translation).
    void Translate(const Vector3f& v);
    // Writes the rotation into the upper-left 3×3 only.
    void SetRotation(const Quaternion& q);
    // Makes the upper-left 3×3 the identity, so the matrix faces the viewer
    // wherever it is placed (billboards).
    void ResetRotation();

    float Determinant() const;
    // Leaves a singular matrix (determinant exactly 0) unchanged and returns
    // false.
    bool Invert();

    // A view matrix at eye looking along forward; forward and up must be unit
    // length and perpendicular.
    void SetLookAt(const Vector3f& eye, const Vector3f& forward, const Vector3f& up);
    // The tangent is taken of a quarter of fovDegrees, so the vertical view
    // angle is half the value given.
    void SetPerspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    // Window pixels, origin at the top left, y growing downwards.
    void SetOrtho2D(short width, short height);

    // The point's position on screen in 0–1; a point on the camera plane
    // gives the centre (0.5, 0.5).
    Vector2f Project(const Vector3f& v) const;
    // The inverse of Project for an inverse view-projection matrix: a screen
    // position in 0–1 and a depth in 0–1 back to a point.
    Vector3f Unproject(const Vector2f& screen, float depth) const;
};

}  // namespace Qx
