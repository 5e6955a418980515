#pragma once

#include "foundation/Vector3f.h"

namespace Qx {

// A rotation as a unit quaternion (x, y, z, w). The product is Hamilton's:
// in q * r, r is applied first.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    Quaternion() = default;
    Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    Quaternion operator*(const Quaternion& r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y,
                w * r.y - x * r.z + y * r.w + z * r.x,
                w * r.z + x * r.y - y * r.x + z * r.w,
                w * r.w - x * r.x - y * r.y - z * r.z};
    }
    Quaternion& operator*=(const Quaternion& r) { return *this = *this * r; }

    // Component-wise arithmetic, as the interpolations need it.
    Quaternion operator+(const Quaternion& q) const { return {x + q.x, y + q.y, z + q.z, w + q.w}; }
    Quaternion operator-(const Quaternion& q) const { return {x - q.x, y - q.y, z - q.z, w - q.w}; }
    Quaternion operator-() const { return {-x, -y, -z, -w}; }
    Quaternion operator*(float s) const { return {x * s, y * s, z * s, w * s}; }

    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }

    Vector3f Axis() const { return {x, y, z}; }
    Quaternion Conjugate() const { return {-x, -y, -z, w}; }

    // A quaternion too short to give a rotation becomes the identity.
    Quaternion& Normalize();
    Quaternion& SetFromAxisAngle(const Vector3f& unitAxis, float angle);
    // The rotation that turns +Y toward the direction while keeping +Z up.
    Quaternion& SetFromDirection(const Vector3f& direction);

    // Logarithm of a unit quaternion: the rotation axis scaled by half the
    // angle, with w = 0.
    Quaternion Log() const;
    // Exponential of the vector part (w is ignored).
    Quaternion Exp() const;
};

inline float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Rotates v by q.
inline Vector3f operator*(const Quaternion& q, const Vector3f& v) {
    Vector3f axis = q.Axis();
    Vector3f t = Cross(axis, v) * 2.0f;
    return v + t * q.w + Cross(axis, t);
}

// Rotates v by q in place.
inline Vector3f& operator*=(Vector3f& v, const Quaternion& q) { return v = q * v; }

// Spherical interpolation from a (t = 0) to b (t = 1), taking the arc the
// signs of a and b give. Nearly equal rotations are blended linearly.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// As Slerp, but along the shorter arc.
Quaternion SlerpShortest(const Quaternion& a, const Quaternion& b, float t);
// The control rotation of the key q between its neighbours p and n, for Squad.
Quaternion SquadControl(const Quaternion& p, const Quaternion& q, const Quaternion& n);
// Spherical quadrangle interpolation from a to b with the controls ca and cb.
Quaternion Squad(const Quaternion& a, const Quaternion& b, const Quaternion& ca,
                 const Quaternion& cb, float t);

}  // namespace Qx
