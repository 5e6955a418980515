#pragma once

#include <cmath>

namespace Qx {

// A double-precision point, for geometry built once where rounding would
// otherwise accumulate (the icosahedron sphere).
struct Vector3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector3d() = default;
    Vector3d(double x, double y, double z) : x(x), y(y), z(z) {}

    Vector3d operator+(const Vector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3d operator-(const Vector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vector3d& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3d& v) const { return !(*this == v); }

    double Length() const { return std::sqrt(x * x + y * y + z * z); }

    // A vector too short to give a direction becomes +Z.
    Vector3d& Normalize() {
        double length = Length();
        if (length < 1e-6) {
            *this = Vector3d(0.0, 0.0, 1.0);
        } else {
            double inverse = 1.0 / length;
            x *= inverse;
            y *= inverse;
            z *= inverse;
        }
        return *this;
    }
};

inline double Dot(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace Qx
