#pragma once

#include "foundation/TreeNode.h"

namespace Qx::UI {

class Button;
class Queue;

// The cross-fade of an animated button's two state faces: the highlighted
// face (index 0) and the pressed or checked face (index 1) each move their
// alpha linearly towards 1 while the state bit is set and towards 0 when it
// is cleared.
class ButtonAnimation {
public:
    static constexpr int kHighlighted = 0;
    static constexpr int kPressed = 1;

    // Starts both fades from where they are towards the state's targets.
    void Restart(bool highlighted, bool pressed, float now);
    // Moves one fade to `now`; returns its alpha.
    float Advance(int index, float now);
    // A fade has not reached its target yet.
    bool IsRunning() const;

    float GetTime() const { return mAnimationTime; }
    float GetCurrent(int index) const { return mCurrent[index]; }
    // "Animation Time"
    bool ReadKey(const TreeNode& key);
    void WriteKey(TreeNode& node) const;

private:
    float mCurrent[2] = {0.0f, 0.0f};
    float mStartValue[2] = {0.0f, 0.0f};
    float mTarget[2] = {0.0f, 0.0f};
    float mBeginTime[2] = {0.0f, 0.0f};
    float mAnimationTime = 0.15f;
};

}  // namespace Qx::UI
