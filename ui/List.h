#pragma once

#include "foundation/Array.h"
#include "foundation/String.h"
#include "ui/Label.h"
#include "ui/SubPicture.h"

namespace Qx::UI {

// A drop-down list: the chosen entry in a label over a skinned background
// with a down arrow. Gaining the focus opens a pop-up layer below the list
// (above it when there is no room below) with one label per entry, a
// highlight under the mouse, and click-to-choose.
class List : public Area {
public:
    // The name of the pop-up layer every list shares.
    static constexpr const char* kPopupName = "_List Popup_";

    List();
    ~List() override = default;

    const char* GetTypeName() const override { return "List"; }
    void SetParent(Area* parent) override;
    void SetUI(Root* root) override;
    void SetDirty() override;
    void OnTextureChanged(const ITexture* texture) override;
    void OnLayerChanged() override;
    bool OnLayout(bool changed) override;
    void OnFill(Queue& queue) override;
    // The background's keys ("Skin", "Face"), the label's keys, "Entries"
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;
    bool OnMouseOver(bool inside) override;
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    // Any release takes the focus away (which closes the pop-up).
    bool OnKey(const Vector2i& position, byte key, bool down) override;
    // Gaining the focus opens the pop-up.
    bool OnFocus(bool gained) override;

    // Appended unless an equal entry (letter case ignored) exists.
    void AddEntry(const String& entry);
    void ClearEntries();
    uint GetEntryCount() const { return mEntries.GetCount(); }
    // The label showing the chosen entry.
    Label& GetLabel() { return mLabel; }
    SubPicture& GetBackground() { return mBackground; }
    // An entry of the pop-up was clicked: it becomes the list's text.
    void Choose(const String& entry);

private:
    // Builds the pop-up from a copy of the entries; nothing when the list
    // cannot show one (no skin, face, font or entries).
    void OpenPopup();
    // The pop-up layer, made transparent so that it fades in.
    Area* MakePopup();
    void PlacePopup(Area& popup, short height);
    void AddPopupEntries(Area& background, const Array<String>& entries, short inset, short overhang);

    SubPicture mBackground;
    SubPicture mArrow;
    Label mLabel;
    mutable Array<String> mEntries;
};

}  // namespace Qx::UI
