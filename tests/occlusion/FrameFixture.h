#pragma once

#include "foundation/Matrix44.h"

namespace Qx::Occlusion::Testing {

constexpr float kNear = 0.5f, kFar = 100.0f;

// A symmetric perspective projection with a 90° vertical field of view.
inline Matrix44 Perspective(float aspect) {
    Matrix44 p;
    p.m[0] = 1.0f / aspect;
    p.m[5] = 1.0f;
    p.m[10] = (kFar + kNear) / (kNear - kFar);
    p.m[11] = -1.0f;
    p.m[14] = 2.0f * kFar * kNear / (kNear - kFar);
    p.m[15] = 0.0f;
    return p;
}

// The window depth a point at view depth z is stored with.
inline float WindowDepth(const Matrix44& p, float z) {
    return 0.5f * ((p.m[10] * z + p.m[14]) / -z) + 0.5f;
}

}  // namespace Qx::Occlusion::Testing
