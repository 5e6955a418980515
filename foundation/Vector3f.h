/*
 * Supplies single-precision 3D vector arithmetic as small inline value operations, with conversion
 * from the double-precision vector for geometry computed there first.
 */
#pragma once

#include <cmath>

#include "foundation/Vector3d.h"

namespace Qx {

// A point or direction in single precision.
struct Vector3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3f() = default;
    Vector3f(float x, float y, float z) : x(x), y(y), z(z) {}
    // Explicit because narrowing to float loses digits, so each such conversion has to be spelled
    // out.
    explicit Vector3f(const Vector3d& v) : x(float(v.x)), y(float(v.y)), z(float(v.z)) {}

    Vector3f operator+(const Vector3f& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3f operator-(const Vector3f& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3f operator-() const { return {-x, -y, -z}; }
    Vector3f operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Compares exactly, without a tolerance: 0 equals -0, and a vector holding a NaN does not even
    // equal itself.
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    // A vector too short to give a direction becomes +Z (up), so callers
    // always get a usable unit vector back.
    Vector3f& Normalize() {
        float length = Length();
        if (length < 1e-6f) {
            *this = Vector3f(0.0f, 0.0f, 1.0f);
        } else {
            float inverse = 1.0f / length;
            x *= inverse;
            y *= inverse;
            z *= inverse;
        }
        return *this;
    }

    // Tests each component by itself, whereas Normalize tests the length: (9e-7, 9e-7, 0) counts
    // as zero here, yet its length of about 1.27e-6 is enough for Normalize to scale it.
    bool IsNonZero() const {
        return std::fabs(x) >= 1e-6f || std::fabs(y) >= 1e-6f || std::fabs(z) >= 1e-6f;
    }
};

inline Vector3f operator*(float s, const Vector3f& v) { return v * s; }
inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of operands matters: X cross Y gives (0, 0, 1), and swapping them negates the result.
inline Vector3f Cross(const Vector3f& a, const Vector3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace Qx
