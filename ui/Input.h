#pragma once

#include "ui/EditableLabel.h"
#include "ui/SubPicture.h"

namespace Qx::UI {

// A text field: a skinned background around an editable label. The root
// gives events to the input, which passes them on to the label, so typing
// reaches it only while the input has the focus. Enter reports the edit
// through the input's OnValueChange.
class Input : public Area {
public:
    Input();
    ~Input() override = default;

    const char* GetTypeName() const override { return "Input"; }
    void SetParent(Area* parent) override;
    void SetUI(Root* root) override;
    void SetDirty() override;
    void OnTextureChanged(const ITexture* texture) override;
    void OnLayerChanged() override;
    bool OnLayout(bool changed) override;
    void OnFill(Queue& queue) override;
    // The background's keys, then the editable label's
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;
    // Each calls the input's own delegate, then hands the event to the label
    // and answers as it does.
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    bool OnKey(const Vector2i& position, byte key, bool down) override;
    bool OnFocus(bool gained) override;
    bool OnChar(byte character) override;

    EditableLabel& GetEdit() { return mEdit; }
    SubPicture& GetBackground() { return mBackground; }

private:
    bool OnEditFinished(Area*);

    SubPicture mBackground;
    EditableLabel mEdit;
};

}  // namespace Qx::UI
