#pragma once

#include "foundation/Array.h"
#include "foundation/Keyframe.h"

namespace Qx {

// A timed path of positions and orientations. Sampled linearly (straight
// lines, shortest-arc rotation) or smoothly (cubic Hermite positions, eased
// spherical quadrangle rotation).
class KeyframeSpline {
public:
    void Clear();

    // Appends a key after the last one. A time not later than the last key's
    // time is refused. The rotation is stored negated when that keeps it in
    // the previous key's hemisphere, so every segment turns the short way.
    bool Add(const Vector3f& position, const Quaternion& rotation, float time);

    // Derives the tangents, spins and controls the smooth sampling uses.
    void ComputeTangents();

    // Before the first key or after the last, that key's values are given.
    // Returns false, leaving the outputs untouched, only when there are no keys.
    bool Sample(Vector3f& position, Quaternion& rotation, float time, bool smooth);

    uint GetCount() const { return mKeys.GetCount(); }
    Keyframe& operator[](uint index) { return mKeys[index]; }
    const Keyframe& operator[](uint index) const { return mKeys[index]; }

private:
    uint FindSegment(float time) const;

    Array<Keyframe> mKeys;
    bool mTangentsValid = false;
};

}  // namespace Qx
