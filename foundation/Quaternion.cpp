/*
 * Builds, normalises and interpolates rotations held as unit quaternions. Slerp and SlerpShortest
 * measure the angle between two keys and leave the weighting to Blend; Squad nests three Slerp
 * calls, using controls that SquadControl derives through Log and Exp. Log, and Conjugate used as
 * an inverse, rely on unit input, and the interpolations return their results without normalising
 * them.
 */
#include "foundation/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "foundation/Vector2f.h"

namespace Qx {

namespace {

// Normalised inputs may overshoot ±1 by a rounding step; acos would give NaN.
float SafeAcos(float value) { return std::acos(std::clamp(value, -1.0f, 1.0f)); }

// Divides by sin(theta), so the callers handle nearly parallel inputs themselves.
Quaternion Blend(const Quaternion& a, const Quaternion& b, float t, float theta, float signOfB) {
    float sinTheta = std::sin(theta);
    return a * (std::sin((1.0f - t) * theta) / sinTheta) +
           b * (std::sin(t * theta) / sinTheta * signOfB);
}

}  // namespace

Quaternion& Quaternion::Normalize() {
    float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-6f) return *this = Quaternion();
    x /= length;
    y /= length;
    z /= length;
    w /= length;
    return *this;
}

// Half the angle goes in because rotating a vector applies the quaternion twice: 90 degrees about
// +Z gives (0, 0, 0.7071, 0.7071).
Quaternion& Quaternion::SetFromAxisAngle(const Vector3f& unitAxis, float angle) {
    float s = std::sin(angle * 0.5f);
    return *this = Quaternion(unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(angle * 0.5f));
}

// Turns +Y first about Z (heading) toward the direction's horizontal part,
// then tilts it up or down about the horizontal axis at right angles to it.
Quaternion& Quaternion::SetFromDirection(const Vector3f& direction) {
    *this = Quaternion();
    Vector3f v = direction;
    v.Normalize();
    Vector2f s(v.x, v.y);
    s.Normalize();

    float h = SafeAcos(s.y) * 0.5f;
    float signedH = v.x < 0.0f ? -h : h;
    Quaternion heading(0.0f, 0.0f, -std::sin(signedH), std::cos(signedH));

    // The cosine of the elevation: (0, 1, 1) gives 0.7071, so g is 22.5 degrees, half of the 45
    // degree tilt.
    float e = s.x * v.x + s.y * v.y;
    float g = e < 1.0f ? SafeAcos(e) * 0.5f : 0.0f;
    if (g > 1e-6f) {
        if (v.z < 0.0f) g = -g;
        float sinG = std::sin(g);
        *this = Quaternion(s.y * sinG, -s.x * sinG, 0.0f, std::cos(g));
        // The heading stands on the right so that it is applied before the tilt.
        if (h > 1e-6f) *this *= heading;
    } else if (h > 1e-6f) {
        *this = heading;
    }
    return Normalize();
}

Quaternion Quaternion::Log() const {
    float theta = SafeAcos(w);
    float sinTheta = std::sin(theta);
    if (std::fabs(sinTheta) < 1e-6f) return {0.0f, 0.0f, 0.0f, 0.0f};
    float scale = theta / sinTheta;
    return {x * scale, y * scale, z * scale, 0.0f};
}

Quaternion Quaternion::Exp() const {
    float theta = Axis().Length();
    if (theta < 1e-6f) return {0.0f, 0.0f, 0.0f, std::cos(theta)};
    float scale = std::sin(theta) / theta;
    return {x * scale, y * scale, z * scale, std::cos(theta)};
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    if (std::fabs(d) > 0.999999f) return a + (b - a) * t;
    return Blend(a, b, t, std::acos(d), 1.0f);
}

Quaternion SlerpShortest(const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    if (std::fabs(d) > 0.999999f) return a + (b - a) * t;
    // A negative dot product means that -b, the same rotation, is nearer: d = -0.5 gives 60
    // degrees instead of 120.
    return Blend(a, b, t, std::acos(std::fabs(d)), d < 0.0f ? -1.0f : 1.0f);
}

Quaternion SquadControl(const Quaternion& p, const Quaternion& q, const Quaternion& n) {
    Quaternion inverse = q.Conjugate();
    Quaternion toNext = (inverse * n).Log();
    Quaternion toPrevious = (inverse * p).Log();
    // Neighbours at equal and opposite steps cancel here, which leaves the control at q.
    Quaternion v = (toNext + toPrevious) * -0.25f;
    v.w = 0.0f;
    return q * v.Exp();
}

Quaternion Squad(const Quaternion& a, const Quaternion& b, const Quaternion& ca,
                 const Quaternion& cb, float t) {
    // The outer weight is 0 at both ends and 0.5 at t = 0.5, so the curve still meets a and b.
    return Slerp(Slerp(a, b, t), Slerp(ca, cb, t), 2.0f * t * (1.0f - t));
}

}  // namespace Qx
