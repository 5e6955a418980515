/*
 * Turns the sticky button into a box with a caption beside it by replacing its faces, its layout
 * and its state keys. Clicks, filling and change reports still run through Button, with the
 * checked bit being the pressed one.
 */
#include "ui/Checkbox.h"

namespace Qx::UI {
namespace {

constexpr Button::FaceNames kCheckboxFaces = {"Checkbox: Disabled", "Checkbox: Unchecked", "Checkbox: Highlighted",
                                              "Checkbox: Checked"};

// Sets the anchor, raising the region's flag only when it moves.
void Place(Region& region, Anchor Region::*side, Anchor anchor) {
    Anchor& current = region.*side;
    if (current.mRelative == anchor.mRelative && current.mAbsolute == anchor.mAbsolute) return;
    current = anchor;
    region.mRectChanged = true;
}

}  // namespace

Checkbox::Checkbox() {
    // Replaces the faces chosen by Button's constructor, which has already run; the checked face
    // takes the slot of the pressed one.
    mFaces = &kCheckboxFaces;
    mSticky = true;
    mLabel.SetAlignment(Label::Left);
}

// The box is placed at every layout, so a change of alignment moves it too.
bool Checkbox::OnLayout(bool changed) {
    float side = mRegion.GetPixelHeight();
    Region& box = mBackground.GetRegion();
    Region& caption = mLabel.GetRegion();
    bool right = mLabel.GetAlignment() == Label::Right;
    // In a region 200 wide and 20 high the box spans 0 to 20 and the caption 20 to 200;
    // right-aligned, the caption spans 0 to 180 and the box 180 to 200. The anchors must be in
    // place before the two updates below use them.
    Place(box, &Region::mLeft, right ? Anchor(1.0f, -side) : Anchor(0.0f, 0.0f));
    Place(box, &Region::mRight, right ? Anchor(1.0f, 0.0f) : Anchor(0.0f, side));
    Place(caption, &Region::mLeft, right ? Anchor(0.0f, 0.0f) : Anchor(0.0f, side));
    Place(caption, &Region::mRight, right ? Anchor(1.0f, -side) : Anchor(1.0f, 0.0f));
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
