/*
 * Joins a background and an editable label, held as members, into one area by forwarding the tree,
 * layout, drawing and storage calls to both. Input events go on to the label alone. Layout runs
 * from the outside in, since the label's rectangle comes from the background's inner region.
 */
#include "ui/Input.h"

namespace Qx::UI {

Input::Input() {
    // The label reports to this object, which raises its own value change, so listeners need to
    // know only the input.
    mEdit.mOnValueChange = Delegate<bool(Area*)>::Bind<&Input::OnEditFinished>(this);
    OnLayerChanged();
}

bool Input::OnEditFinished(Area*) {
    RaiseValueChange();
    return true;
}

void Input::SetParent(Area* parent) {
    Area::SetParent(parent);
    // Both parts get the input's own parent, not the input.
    mBackground.SetParent(parent);
    mEdit.SetParent(parent);
}

void Input::SetUI(Root* root) {
    Area::SetUI(root);
    mBackground.SetUI(root);
    mEdit.SetUI(root);
}

void Input::SetDirty() {
    mBackground.SetDirty();
    mEdit.SetDirty();
}

void Input::OnTextureChanged(const ITexture* texture) { mBackground.OnTextureChanged(texture); }

void Input::OnLayerChanged() {
    // The edit draws its selection on the layer above its text.
    int base = StackBase(mLayer, 3);
    mBackground.SetLayer(base, false);
    mEdit.SetLayer(LayerAbove(base), false);
}

// The text sits inside the face's border.
bool Input::OnLayout(bool changed) {
    bool moved = mBackground.Update(mRegion, changed);
    // A background that moved forces the label to update even when `changed` is false.
    mEdit.Update(mBackground.GetSubRegion(), changed || moved);
    return false;
}

void Input::OnFill(Queue& queue) {
    mBackground.OnFill(queue);
    mEdit.OnFill(queue);
}

bool Input::OnSerializeFrom(const TreeNode& key) {
    // A key the background accepts never reaches the label.
    return mBackground.OnSerializeFrom(key) || mEdit.OnSerializeFrom(key);
}

void Input::OnSerializeTo(TreeNode& node) const {
    mBackground.OnSerializeTo(node);
    mEdit.OnSerializeTo(node);
}

bool Input::OnMouseMove(const Vector2i& position, const Vector2i& delta) {
    mOnMouseMove(this, position, delta);
    return mEdit.OnMouseMove(position, delta);
}

bool Input::OnKey(const Vector2i& position, byte key, bool down) {
    mOnKey(this, position, key, down);
    return mEdit.OnKey(position, key, down);
}

bool Input::OnFocus(bool gained) {
    mOnFocus(this, gained);
    return mEdit.OnFocus(gained);
}

bool Input::OnChar(byte character) { return mEdit.OnChar(character); }

}  // namespace Qx::UI
