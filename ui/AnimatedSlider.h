#pragma once

#include "ui/Slider.h"

namespace Qx::UI {

// The slider documents create ("Slider"): the drawn value glides to a new
// value over the animation time (0, the default, jumps), reporting each step
// through OnValueChange.
class AnimatedSlider : public Slider {
public:
    // Advances the glide; true while the value moves.
    bool OnLayout(bool changed) override;
    // "Animation Time" after the slider's keys
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;
    // The value the slider glides to.
    float GetValue() const override { return mTargetValue; }
    void SetValue(float value) override;

    float GetAnimationTime() const { return mAnimationTime; }
    void SetAnimationTime(float time) { mAnimationTime = time; }

private:
    float mStartValue = 0.0f;
    float mTargetValue = 0.0f;
    float mBeginTime = 0.0f;
    float mAnimationTime = 0.0f;
};

}  // namespace Qx::UI
