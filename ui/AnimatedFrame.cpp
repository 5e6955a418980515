#include "ui/AnimatedFrame.h"

#include <cmath>

namespace Qx::UI {

void AnimatedFrame::SetAlpha(float alpha, float time) {
    if (alpha == mRegion.mAlpha) return;
    mFadeTime = time;
    mFadeStart = mFadeCurrent * mRegion.mParentAlpha;
    mFadeBegin = GetCurrentTime();
    mRegion.mAlpha = alpha;
    mRegion.mAlphaChanged = true;
}

// Runs after the region's own update, so the faded value replaces the
// target the region computed.
bool AnimatedFrame::OnUpdate(bool) {
    float target = mRegion.mAlpha;
    if (std::fabs(target - mFadeCurrent) <= 0.000001f) return false;
    float t = 1.0f;
    if (mFadeTime > 0.0f) {
        t = (GetCurrentTime() - mFadeBegin) / mFadeTime;
        if (!(t > 0.0f)) t = 0.0f;
        if (t > 1.0f) t = 1.0f;
    }
    mFadeCurrent = (1.0f - t) * mFadeStart + t * target;
    // The clock's float seconds may leave the last step a hair short: a
    // value this close is the target, so the fade ends exactly on it.
    if (std::fabs(target - mFadeCurrent) <= 0.000001f) mFadeCurrent = target;
    mRegion.mEffectiveAlpha = mFadeCurrent * mRegion.mParentAlpha;
    return true;
}

}  // namespace Qx::UI
