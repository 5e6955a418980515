#pragma once

#include "ui/Frame.h"

namespace Qx::UI {

// A frame whose alpha fades linearly to each new target instead of
// switching: the kind documents and the root create.
class AnimatedFrame : public Frame {
public:
    // The target alpha times the parent's alpha.
    float GetAlpha() const override { return mRegion.mParentAlpha * mRegion.mAlpha; }
    // Starts a fade from the alpha shown now to `alpha` over `time` seconds;
    // the same target again does not restart it.
    void SetAlpha(float alpha, float time) override;
    // Advances the fade; true while it moves, so the frame refills.
    bool OnUpdate(bool changed) override;

private:
    float mFadeStart = 0.0f;
    float mFadeCurrent = 0.0f;
    float mFadeBegin = 0.0f;
    float mFadeTime = 0.15f;
};

}  // namespace Qx::UI
