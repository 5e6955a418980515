#pragma once

#include <cmath>

namespace Qx {

// A pair of floats: texture coordinates, screen positions in 0–1 and 2D
// directions.
struct Vector2f {
    float x = 0.0f;
    float y = 0.0f;

    Vector2f() = default;
    Vector2f(float x, float y) : x(x), y(y) {}

    Vector2f operator+(const Vector2f& v) const { return {x + v.x, y + v.y}; }
    Vector2f operator-(const Vector2f& v) const { return {x - v.x, y - v.y}; }
    Vector2f operator-() const { return {-x, -y}; }
    Vector2f operator*(float s) const { return {x * s, y * s}; }
    Vector2f& operator+=(const Vector2f& v) { x += v.x; y += v.y; return *this; }
    Vector2f& operator-=(const Vector2f& v) { x -= v.x; y -= v.y; return *this; }
    Vector2f& operator*=(float s) { x *= s; y *= s; return *this; }
    bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2f& v) const { return !(*this == v); }

    float Length() const { return std::sqrt(x * x + y * y); }

    // A vector too short to give a direction becomes (0, 1), the forward
    // direction, so callers always get a usable unit vector back.
    Vector2f& Normalize() {
        float length = Length();
        if (length < 1e-6f) {
            x = 0.0f;
            y = 1.0f;
        } else {
            float inverse = 1.0f / length;
            x *= inverse;
            y *= inverse;
        }
        return *this;
    }
};

inline Vector2f operator*(float s, const Vector2f& v) { return v * s; }
inline float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
// The z component of the cross product of the two vectors lifted to 3D.
inline float Cross(const Vector2f& a, const Vector2f& b) { return a.x * b.y - a.y * b.x; }

}  // namespace Qx
