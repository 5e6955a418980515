#include "foundation/KeyframeSpline.h"

#include <initializer_list>

namespace Qx {

void KeyframeSpline::Clear() {
    mKeys.Clear();
    mTangentsValid = false;
}

bool KeyframeSpline::Add(const Vector3f& position, const Quaternion& rotation, float time) {
    uint count = mKeys.GetCount();
    // Keys must stay in increasing time: a zero or negative segment length
    // would divide by zero when sampling. Written as a negation so that a NaN
    // time is refused too.
    if (count > 0 && !(time > mKeys[count - 1].mTime)) return false;
    Quaternion reference = count > 0 ? mKeys[count - 1].mRotation : rotation;

    Keyframe key;
    key.mPosition = position;
    key.mRotation = Dot(rotation, reference) < 0.0f ? -rotation : rotation;
    key.mTime = time;
    mKeys.Add(key);
    mTangentsValid = false;
    return true;
}

void KeyframeSpline::ComputeTangents() {
    uint count = mKeys.GetCount();
    if (count < 2) return;
    for (uint end : {0u, count - 1}) {
        mKeys[end].mControl = mKeys[end].mRotation;
        mKeys[end].mSpin = 0.0f;
    }
    for (uint i = 1; i + 1 < count; ++i) {
        const Keyframe& previous = mKeys[i - 1];
        const Keyframe& next = mKeys[i + 1];
        Keyframe& key = mKeys[i];
        float before = key.mTime - previous.mTime;
        float after = next.mTime - key.mTime;
        key.mTangent = (key.mPosition - previous.mPosition) * (0.5f / before) +
                       (next.mPosition - key.mPosition) * (0.5f / after);
        key.mSpin = (Dot(next.mRotation, key.mRotation) / after +
                     Dot(previous.mRotation, key.mRotation) / before) * 0.5f;
        key.mControl = SquadControl(previous.mRotation, key.mRotation, next.mRotation);
    }
    mTangentsValid = true;
}

// The last key whose time is not after the given time; the caller has made
// sure the time lies strictly between the first and the last key.
uint KeyframeSpline::FindSegment(float time) const {
    uint k = 0;
    while (k + 2 < mKeys.GetCount() && mKeys[k + 1].mTime <= time) ++k;
    return k;
}

bool KeyframeSpline::Sample(Vector3f& position, Quaternion& rotation, float time, bool smooth) {
    uint count = mKeys.GetCount();
    if (count == 0) return false;
    const Keyframe& first = mKeys[0];
    const Keyframe& last = mKeys[count - 1];
    // Written as negations so that a NaN time gives the first key rather
    // than reaching past the keys.
    if (!(time > first.mTime) || !(time < last.mTime)) {
        const Keyframe& end = time > first.mTime ? last : first;
        position = end.mPosition;
        rotation = end.mRotation;
        return true;
    }
    if (smooth && !mTangentsValid) ComputeTangents();

    uint k = FindSegment(time);
    const Keyframe& a = mKeys[k];
    const Keyframe& b = mKeys[k + 1];
    float span = b.mTime - a.mTime;
    float u = (time - a.mTime) / span;
    if (!smooth) {
        position = a.mPosition * (1.0f - u) + b.mPosition * u;
        rotation = SlerpShortest(a.mRotation, b.mRotation, u);
        return true;
    }
    float u2 = u * u;
    float u3 = u2 * u;
    float h1 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    float h2 = 3.0f * u2 - 2.0f * u3;
    float h3 = u3 - 2.0f * u2 + u;
    float h4 = u3 - u2;
    position = a.mPosition * h1 + b.mPosition * h2 + (a.mTangent * h3 + b.mTangent * h4) * span;
    float progress = (h3 * a.mSpin + h4 * b.mSpin) * span + h2;
    rotation = Squad(a.mRotation, b.mRotation, a.mControl, b.mControl, progress);
    return true;
}

}  // namespace Qx
