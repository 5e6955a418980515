#pragma once

#include "foundation/Bounds.h"
#include "foundation/Matrix44.h"
#include "foundation/Quaternion.h"
#include "foundation/Vector3f.h"

namespace Qx {

// The six clipping planes of a view-projection, for culling. Each plane's
// (a, b, c) is unit length and points into the visible volume.
struct Frustum {
    struct Plane {
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        float d = 0.0f;

        float Distance(const Vector3f& p) const { return a * p.x + b * p.y + c * p.z + d; }
    };

    // Left, right, bottom, top, near, far.
    Plane planes[6];

    void Clear();
    void Set(const Matrix44& viewProjection);

    // A sphere that touches a plane from outside is still visible.
    bool IsVisible(const Vector3f& centre, float radius) const;
    // Invisible only when all eight corners lie strictly behind one plane.
    bool IsVisible(const Vector3f& min, const Vector3f& max) const;
    // Bounds placed by a rotation, then a uniform scale about their own
    // centre, then a position. Updates dirty bounds first.
    bool IsVisible(Bounds& bounds, const Vector3f& position, const Quaternion& rotation,
                   float scale) const;
};

}  // namespace Qx
