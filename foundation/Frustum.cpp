/*
 * Turns a view-projection matrix into six culling planes and tests spheres and boxes against them.
 * Set has to run first; the tests then only read the planes and stop at the first one that
 * rejects. The Bounds overload moves the volume to its place, tries the cheap sphere and goes on
 * to the box only if the sphere passes.
 */
#include "foundation/Frustum.h"

#include <algorithm>
#include <cmath>

namespace Qx {

void Frustum::Clear() {
    // Zero planes put every point at distance 0, so a cleared frustum rejects no box and no sphere
    // of non-negative radius.
    for (Plane& plane : planes) plane = Plane();
}

void Frustum::Set(const Matrix44& viewProjection) {
    const float* m = viewProjection.m;
    // A point is inside when -w <= x <= w, and likewise for y and z, so w + x >= 0 is the left
    // plane: row 3 plus row 0.
    auto combine = [m](int row, float sign) {
        Plane plane;
        plane.a = m[3] + sign * m[row];
        plane.b = m[7] + sign * m[4 + row];
        plane.c = m[11] + sign * m[8 + row];
        plane.d = m[15] + sign * m[12 + row];
        // d is divided along with the normal so that Distance gives real units, comparable with a
        // radius: a = 2, d = 4 becomes a = 1, d = 2.
        float length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
        plane.a /= length;
        plane.b /= length;
        plane.c /= length;
        plane.d /= length;
        return plane;
    };
    for (int row = 0; row < 3; ++row) {
        planes[2 * row] = combine(row, 1.0f);
        planes[2 * row + 1] = combine(row, -1.0f);
    }
}

bool Frustum::IsVisible(const Vector3f& centre, float radius) const {
    for (const Plane& plane : planes)
        if (plane.Distance(centre) < -radius) return false;
    return true;
}

bool Frustum::IsVisible(const Vector3f& min, const Vector3f& max) const {
    for (const Plane& plane : planes) {
        // The corner furthest along the plane's normal: if even it is behind,
        // all eight are.
        Vector3f corner(plane.a >= 0.0f ? max.x : min.x, plane.b >= 0.0f ? max.y : min.y,
                        plane.c >= 0.0f ? max.z : min.z);
        if (plane.Distance(corner) < 0.0f) return false;
    }
    return true;
}

bool Frustum::IsVisible(Bounds& bounds, const Vector3f& position, const Quaternion& rotation,
                        float scale) const {
    if (!bounds.valid) return false;
    if (bounds.dirty) bounds.Update();
    Vector3f centre = rotation * bounds.centre + position;
    if (!IsVisible(centre, bounds.radius * scale)) return false;
    Vector3f half = rotation * (bounds.max - bounds.centre) * scale;
    Vector3f a = centre - half;
    Vector3f b = centre + half;
    Vector3f min(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    Vector3f max(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    return IsVisible(min, max);
}

}  // namespace Qx
