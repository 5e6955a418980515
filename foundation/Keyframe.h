#pragma once

#include "foundation/Quaternion.h"
#include "foundation/Vector3f.h"

namespace Qx {

// One key of a KeyframeSpline. The tangent, spin and control are derived
// from the neighbouring keys by KeyframeSpline::ComputeTangents.
struct Keyframe {
    Vector3f mPosition;
    Quaternion mRotation;
    // Position velocity at this key, in units per second.
    Vector3f mTangent;
    // Rate of rotation progress at this key.
    float mSpin = 0.0f;
    // Control rotation for Squad.
    Quaternion mControl;
    // Seconds.
    float mTime = 0.0f;
};

}  // namespace Qx
