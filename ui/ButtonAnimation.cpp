/*
 * Computes two independent linear fades from a clock value passed in by the caller. Restart fixes
 * the start, target and begin time; repeated Advance calls then move the current value until
 * IsRunning turns false.
 */
#include "ui/ButtonAnimation.h"

#include <cmath>

#include "ui/Values.h"

namespace Qx::UI {

void ButtonAnimation::Restart(bool highlighted, bool pressed, float now) {
    for (int i = 0; i < 2; ++i) {
        // Starting from the current alpha keeps a fade that is reversed halfway from jumping.
        mStartValue[i] = mCurrent[i];
        mBeginTime[i] = now;
    }
    mTarget[kHighlighted] = highlighted ? 1.0f : 0.0f;
    mTarget[kPressed] = pressed ? 1.0f : 0.0f;
}

float ButtonAnimation::Advance(int index, float now) {
    // A value this close counts as arrived and is set exactly, so that the
    // button stops refilling its queue every frame.
    if (std::fabs(mTarget[index] - mCurrent[index]) <= 0.000001f) {
        mCurrent[index] = mTarget[index];
    } else {
        float t = 1.0f;
        if (mAnimationTime > 0.0f) {
            // With a time of 0.15, 0.06 seconds after the start gives t = 0.4, so a fade from 0 to
            // 1 stands at 0.4.
            t = (now - mBeginTime[index]) / mAnimationTime;
            if (!(t > 0.0f)) t = 0.0f;
            if (t > 1.0f) t = 1.0f;
        }
        mCurrent[index] = (1.0f - t) * mStartValue[index] + t * mTarget[index];
    }
    return mCurrent[index];
}

bool ButtonAnimation::IsRunning() const {
    return mCurrent[kHighlighted] != mTarget[kHighlighted] || mCurrent[kPressed] != mTarget[kPressed];
}

bool ButtonAnimation::ReadKey(const TreeNode& key) {
    if (!(key.mName == "Animation Time")) return false;
    ReadFloat(key.mValue, mAnimationTime);
    return true;
}

void ButtonAnimation::WriteKey(TreeNode& node) const {
    node.AddChild("Animation Time").mValue.Set("%.3f", mAnimationTime);
}

}  // namespace Qx::UI
