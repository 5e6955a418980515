#pragma once

#include "ui/ButtonAnimation.h"
#include "ui/Queue.h"

namespace Qx::UI {

// A button (or checkbox) whose highlighted and pressed faces fade in and
// out over its animation time instead of switching.
template <class Base>
class AnimatedStates : public Base {
public:
    // Keeps the button dirty, so refilled every frame, while a fade runs.
    bool OnLayout(bool changed) override {
        Base::OnLayout(changed);
        return mAnimation.IsRunning() || changed;
    }

    // The enabled face at full alpha, then each state face at the alpha
    // its fade has reached.
    void OnFill(Queue& queue) override {
        if (!this->mBackground.IsQueueOf(queue)) {
            this->mLabel.OnFill(queue);
            return;
        }
        const typename Base::FaceNames& faces = *this->mFaces;
        if (!this->HasState(Base::Enabled)) {
            this->FillFace(queue, faces.mDisabled, 1.0f);
            return;
        }
        this->FillFace(queue, faces.mEnabled, 1.0f);
        float now = this->GetCurrentTime();
        const char* stateFaces[2] = {faces.mHighlighted, faces.mPressed};
        for (int i = 0; i < 2; ++i) {
            float alpha = mAnimation.Advance(i, now);
            if (alpha > 0.0f) this->FillFace(queue, stateFaces[i], alpha);
        }
    }

    bool SetState(int bits, bool set) override {
        if (!Base::SetState(bits, set)) return false;
        mAnimation.Restart(this->HasState(Base::Highlighted), this->HasState(Base::Pressed),
                           this->GetCurrentTime());
        return true;
    }

    // The button's keys and "Animation Time"
    bool OnSerializeFrom(const TreeNode& key) override {
        return Base::OnSerializeFrom(key) || mAnimation.ReadKey(key);
    }
    void OnSerializeTo(TreeNode& node) const override {
        Base::OnSerializeTo(node);
        mAnimation.WriteKey(node);
    }

    const ButtonAnimation& GetAnimation() const { return mAnimation; }

private:
    ButtonAnimation mAnimation;
};

}  // namespace Qx::UI
