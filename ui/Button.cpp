/*
 * Draws a clickable widget from a skinned background and a caption, and turns mouse events into
 * state bits. OnKey, OnMouseOver and the saved "State" key go through SetState, which marks the
 * background dirty and reports the change; a later OnFill stacks the faces that the bits call for.
 * The two parts sit on separate layers, so layer, layout and dirty calls on the button are handed
 * on to both.
 */
#include "ui/Button.h"

#include "platform/Key.h"
#include "ui/Queue.h"
#include "ui/Root.h"
#include "ui/Skin.h"

namespace Qx::UI {
namespace {

constexpr Button::FaceNames kButtonFaces = {"Button: Disabled", "Button: Enabled", "Button: Highlighted",
                                            "Button: Pressed"};

}  // namespace

Button::Button() : mFaces(&kButtonFaces) {
    mLabel.SetAlignment(Label::Center);
    OnLayerChanged();
}

// The parts belong to the button's parent chain, so their dirty marks reach
// the button's frame directly.
void Button::SetParent(Area* parent) {
    Area::SetParent(parent);
    mBackground.SetParent(parent);
    mLabel.SetParent(parent);
}

void Button::SetUI(Root* root) {
    Area::SetUI(root);
    mBackground.SetUI(root);
    mLabel.SetUI(root);
}

void Button::SetDirty() {
    mBackground.SetDirty();
    mLabel.SetDirty();
}

void Button::OnTextureChanged(const ITexture* texture) { mBackground.OnTextureChanged(texture); }

void Button::OnLayerChanged() {
    int base = StackBase(mLayer, 2);
    mBackground.SetLayer(base, false);
    mLabel.SetLayer(LayerAbove(base), false);
}

// The caption sits inside the face's border.
bool Button::OnLayout(bool changed) {
    bool moved = mBackground.Update(mRegion, changed);
    // The caption's region derives from the background's, so it is laid out again when the
    // background moved, even if the button itself did not change.
    mLabel.Update(mBackground.GetSubRegion(), changed || moved);
    return false;
}

// One background serves for each face in turn: face and alpha are swapped in, the region is
// updated, and the quads are added at once, before the next call overwrites both.
void Button::FillFace(Queue& queue, const char* faceName, float alpha) {
    mBackground.SetFace(faceName, false);
    Region& region = mBackground.GetRegion();
    region.mAlpha = alpha;
    region.mAlphaChanged = true;
    region.Update(mRegion, false);
    mBackground.OnFill(queue);
}

// Later faces cover earlier ones in the same queue.
void Button::OnFill(Queue& queue) {
    if (!mBackground.IsQueueOf(queue)) {
        mLabel.OnFill(queue);
        return;
    }
    if (!HasState(Enabled)) {
        FillFace(queue, mFaces->mDisabled, 1.0f);
        return;
    }
    FillFace(queue, mFaces->mEnabled, 1.0f);
    if (HasState(Highlighted)) FillFace(queue, mFaces->mHighlighted, 1.0f);
    if (HasState(Pressed)) FillFace(queue, mFaces->mPressed, 1.0f);
}

bool Button::SetState(int bits, bool set) {
    int state = set ? (mState | bits) : (mState & ~bits);
    if (state == mState || !mBackground.GetSkin()) return false;
    mState = state;
    // The caption does not depend on the state, so its queue is left alone. The bits are stored
    // before the report, so a handler already reads the new state.
    mBackground.SetDirty();
    RaiseValueChange();
    return true;
}

bool Button::OnMouseOver(bool inside) {
    if (!HasState(Enabled)) return true;
    SetState(Highlighted, inside);
    mOnMouseOver(this, inside);
    return true;
}

bool Button::OnMouseMove(const Vector2i& position, const Vector2i& delta) {
    if (HasState(Enabled)) mOnMouseMove(this, position, delta);
    return true;
}

// The root sends the release to the pressed button even after the mouse
// left it: released outside, the button lets go of everything.
bool Button::OnKey(const Vector2i& position, byte key, bool down) {
    if (!HasState(Enabled)) return false;
    bool consumed = false;
    if (key == Key::MouseLeft) {
        if (down) {
            // Must be read before SetState sets the bit. On a sticky button the first press finds
            // Pressed clear and latches, so a release inside keeps it; the second finds it set,
            // does not latch, and its release clears it.
            mLatchedByPress = mSticky && !HasState(Pressed);
            SetState(Highlighted | Pressed, true);
        } else if (!mRegion.Contains(position)) {
            SetState(Highlighted | Pressed, false);
        } else if (!mLatchedByPress) {
            SetState(Pressed, false);
        }
        consumed = true;
    }
    mOnKey(this, position, key, down);
    return consumed;
}

bool Button::ReadStateKey(const TreeNode& key) {
    if (key.mName == "Sticky") {
        key.mValue >> mSticky;
        return true;
    }
    if (!(key.mName == "State")) return false;
    if (key.mValue == "Disabled") {
        SetState(Enabled, false);
    } else if (key.mValue == "Pressed") {
        SetState(Enabled | Pressed, true);
    } else if (key.mValue == "Enabled") {
        SetState(Enabled, true);
    }
    return true;
}

void Button::WriteStateKeys(TreeNode& node) const {
    const char* state = HasState(Enabled) ? "Enabled" : "Disabled";
    // A plain button held down while saving is written as "Enabled", since its press ends with the
    // click.
    if (HasState(Pressed) && mSticky) state = "Pressed";
    node.AddChild("State").mValue = state;
    node.AddChild("Sticky").mValue = mSticky ? "true" : "false";
}

// A "State" before "Skin" does nothing: a button without a skin keeps its
// state.
bool Button::OnSerializeFrom(const TreeNode& key) {
    return mBackground.OnSerializeFrom(key) || ReadStateKey(key) || mLabel.OnSerializeFrom(key);
}

void Button::OnSerializeTo(TreeNode& node) const {
    // Written ahead of the state, because SetState refuses changes while there is no skin.
    if (mBackground.GetSkin()) node.AddChild("Skin").mValue = mBackground.GetSkin()->GetName();
    mLabel.OnSerializeTo(node);
    WriteStateKeys(node);
}

}  // namespace Qx::UI
