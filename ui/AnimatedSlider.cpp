#include "ui/AnimatedSlider.h"

#include <cmath>

#include "ui/Values.h"

namespace Qx::UI {

void AnimatedSlider::SetValue(float value) {
    value = Clamp(value);
    // Setting the value shown while gliding elsewhere stops the glide there.
    if (std::fabs(value - mValue) <= 0.000001f && std::fabs(value - mTargetValue) <= 0.000001f) return;
    mStartValue = mValue;
    mTargetValue = value;
    mBeginTime = GetCurrentTime();
}

// Runs while the root updates its layers: the root delivers the change
// notification once it has let go of them.
bool AnimatedSlider::OnLayout(bool) {
    if (std::fabs(mTargetValue - mValue) <= 0.000001f) return false;
    float t = 1.0f;
    if (mAnimationTime > 0.0f) {
        t = (GetCurrentTime() - mBeginTime) / mAnimationTime;
        if (!(t > 0.0f)) t = 0.0f;
        if (t > 1.0f) t = 1.0f;
    }
    mValue = (1.0f - t) * mStartValue + t * mTargetValue;
    // A value this close is the target, so the glide ends exactly on it.
    if (std::fabs(mTargetValue - mValue) <= 0.000001f) mValue = mTargetValue;
    RaiseValueChange();
    return true;
}

bool AnimatedSlider::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Animation Time") {
        ReadFloat(key.mValue, mAnimationTime);
        return true;
    }
    return Slider::OnSerializeFrom(key);
}

void AnimatedSlider::OnSerializeTo(TreeNode& node) const {
    Slider::OnSerializeTo(node);
    node.AddChild("Animation Time").mValue.Set("%.3f", mAnimationTime);
}

}  // namespace Qx::UI
