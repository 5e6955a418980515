#pragma once

#include "foundation/Color4f.h"
#include "ui/TextLine.h"

namespace Qx::UI {

// A label the user edits while it has the root's focus: a caret, a
// selection extended with shift, Home / End / Left / Right, Backspace and
// Delete, typed characters, and Enter or Escape to finish. The selection and
// caret are drawn untextured on the layer above the text.
class EditableLabel : public BasicLabel {
public:
    const char* GetTypeName() const override { return "Editable Label"; }
    void SetDirty() override;
    void OnFill(Queue& queue) override;
    // The text keys and "Selection Color"
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;
    // While the left button is held the caret follows the mouse.
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    bool OnKey(const Vector2i& position, byte key, bool down) override;
    bool OnFocus(bool gained) override;
    bool OnChar(byte character) override;
    // Both reset the caret, the selection and the scrolling.
    void SetText(const String& text) override;
    void SetFont(IFont* font) override;

    const Color4f& GetSelectionColor() const { return mSelectionColor; }
    void SetSelectionColor(const Color4f& color);
    bool IsFocused() const { return mFocused; }
    uint GetCaret() const { return mCaret; }
    uint GetAnchor() const { return mAnchor; }
    // Moves the caret (String::kEnd: to the end); the anchor follows unless
    // a shift key is held, scrolling the text when the caret leaves it.
    void MoveCaret(uint position);

private:
    void MarkSelection() { MarkQueue(nullptr, LayerAbove(mLayer)); }
    bool IsSelectionQueue(const Queue& queue) const;
    void FillSelection(Queue& queue);
    uint CaretAt(const Vector2i& position);
    void ResetCaret();
    // The first visible character when the caret at `position` must be the
    // last one shown.
    uint StartShowing(uint position);

    Color4f mSelectionColor{1.0f, 0.667f, 0.161f, 0.5f};
    bool mFocused = false;
    uint mCaret = 0;
    uint mAnchor = 0;
};

}  // namespace Qx::UI
