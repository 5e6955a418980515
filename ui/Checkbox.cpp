#include "ui/Checkbox.h"

namespace Qx::UI {
namespace {

constexpr Button::FaceNames kCheckboxFaces = {"Checkbox: Disabled", "Checkbox: Unchecked", "Checkbox: Highlighted",
                                              "Checkbox: Checked"};

}  // namespace

Checkbox::Checkbox() {
    mFaces = &kCheckboxFaces;
    mSticky = true;
    mLabel.SetAlignment(Label::Left);
}

bool Checkbox::OnLayout(bool changed) {
    if (changed) {
        float side = mRegion.GetPixelHeight();
        Region& box = mBackground.GetRegion();
        Region& caption = mLabel.GetRegion();
        // All four anchors are set, so changing the alignment moves the box.
        if (mLabel.GetAlignment() == Label::Right) {
            box.mLeft = Anchor(1.0f, -side);
            box.mRight = Anchor(1.0f, 0.0f);
            caption.mLeft = Anchor(0.0f, 0.0f);
            caption.mRight = Anchor(1.0f, -side);
        } else {
            box.mLeft = Anchor(0.0f, 0.0f);
            box.mRight = Anchor(0.0f, side);
            caption.mLeft = Anchor(0.0f, side);
            caption.mRight = Anchor(1.0f, 0.0f);
        }
        box.mRectChanged = true;
        caption.mRectChanged = true;
    }
    mBackground.Update(mRegion, changed);
    mLabel.Update(mRegion, changed);
    return false;
}

bool Checkbox::ReadStateKey(const TreeNode& key) {
    if (!(key.mName == "State")) return false;
    if (key.mValue == "Disabled") {
        SetState(Enabled, false);
    } else if (key.mValue == "Checked") {
        SetState(Enabled | Checked, true);
    } else if (key.mValue == "Enabled") {
        SetState(Enabled, true);
    }
    return true;
}

void Checkbox::WriteStateKeys(TreeNode& node) const {
    const char* state = HasState(Enabled) ? "Enabled" : "Disabled";
    if (HasState(Checked)) state = "Checked";
    node.AddChild("State").mValue = state;
}

}  // namespace Qx::UI
