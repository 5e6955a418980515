#include "ui/List.h"

#include "foundation/ScopedLock.h"
#include "render/IFont.h"
#include "ui/Face.h"
#include "ui/Root.h"
#include "ui/Skin.h"
#include "ui/Values.h"

namespace Qx::UI {
namespace {

constexpr float kPopupFadeTime = 0.15f;

// The pop-up shows and takes events while it has the focus.
bool FadePopup(void*, Area* popup, bool gained) {
    popup->SetReceivesEvents(gained);
    popup->SetAlpha(gained ? 1.0f : 0.0f, kPopupFadeTime);
    return true;
}

// Moves over the pop-up go nowhere else.
bool SwallowMove(void*, Area*, const Vector2i&, const Vector2i&) { return true; }

// The highlight slides under the entry the mouse enters.
bool HighlightEntry(void*, Area* entry, bool inside) {
    auto* background = dynamic_cast<SubPicture*>(entry->GetParent());
    if (!inside || !background || !background->GetSkin()) return true;
    auto* highlight = dynamic_cast<SubPicture*>(background->AddArea("SubPicture", "_Highlight_", true));
    if (!highlight) return true;
    highlight->SetSkinFace(background->GetSkin(), "Generic Highlight", true);
    float top = float(entry->GetRegion().mPixels.mTop - background->GetSubRegion().mPixels.mTop);
    Region& region = highlight->GetRegion();
    region.mTop = Anchor(0.0f, top);
    region.mBottom = Anchor(0.0f, top + float(entry->GetRegion().GetPixelHeight()));
    region.mRectChanged = true;
    highlight->SetReceivesEvents(false);
    return true;
}

// A press on an entry chooses it when the mouse is on it, and in any case
// hands the focus back to the list, which closes the pop-up. The list is
// asked from the root, which forgets it if it is removed meanwhile.
bool ChooseEntry(void*, Area* entry, const Vector2i& position, byte, bool down) {
    Root* root = entry->GetUI();
    if (!down || !root) return true;
    auto* list = dynamic_cast<List*>(root->GetPopupOwner());
    if (!list) return true;
    auto* label = dynamic_cast<Label*>(entry);
    if (label && entry->GetRegion().Contains(position)) list->Choose(label->GetText());
    root->SetPressedArea(list);
    root->SetFocusArea(list);
    return true;
}

}  // namespace

List::List() {
    mLabel.SetAlignment(Label::Left);
    OnLayerChanged();
}

void List::SetParent(Area* parent) {
    Area::SetParent(parent);
    mBackground.SetParent(parent);
    mArrow.SetParent(parent);
    mLabel.SetParent(parent);
}

void List::SetUI(Root* root) {
    Area::SetUI(root);
    mBackground.SetUI(root);
    mArrow.SetUI(root);
    mLabel.SetUI(root);
}

void List::SetDirty() {
    mBackground.SetDirty();
    mLabel.SetDirty();
}

void List::OnTextureChanged(const ITexture* texture) { mBackground.OnTextureChanged(texture); }

void List::OnLayerChanged() {
    int base = StackBase(mLayer, 2);
    mBackground.SetLayer(base, false);
    mArrow.SetLayer(base, false);
    mLabel.SetLayer(LayerAbove(base), false);
}

// The arrow keeps its face's proportions at the inner height, at the right
// end (the left end when the label is right-aligned).
bool List::OnLayout(bool changed) {
    bool moved = mBackground.Update(mRegion, changed) || changed;
    Face* arrowFace = mArrow.GetFace();
    if (moved && arrowFace) {
        const Vector2i& size = arrowFace->GetSize();
        float ratio = size.y ? float(size.x) / float(size.y) : 0.0f;
        float width = ratio * float(mBackground.GetSubRegion().GetPixelHeight());
        Region& arrow = mArrow.GetRegion();
        if (mLabel.GetAlignment() == Label::Right) {
            arrow.mLeft = Anchor(0.0f, 0.0f);
            arrow.mRight = Anchor(0.0f, width);
        } else {
            arrow.mLeft = Anchor(1.0f, -width);
            arrow.mRight = Anchor(1.0f, 0.0f);
        }
        arrow.mRectChanged = true;
    }
    const Region& inner = mBackground.GetSubRegion();
    bool arrowMoved = mArrow.Update(inner, moved);
    bool labelMoved = mLabel.Update(inner, moved);
    return moved || arrowMoved || labelMoved;
}

void List::OnFill(Queue& queue) {
    mBackground.OnFill(queue);
    mArrow.OnFill(queue);
    mLabel.OnFill(queue);
}

bool List::OnMouseOver(bool inside) {
    mOnMouseOver(this, inside);
    return true;
}

bool List::OnMouseMove(const Vector2i& position, const Vector2i& delta) {
    mOnMouseMove(this, position, delta);
    return true;
}

bool List::OnKey(const Vector2i& position, byte key, bool down) {
    if (!down && mUI) mUI->SetFocusArea(nullptr);
    mOnKey(this, position, key, down);
    return true;
}

bool List::OnFocus(bool gained) {
    if (gained) OpenPopup();
    mOnFocus(this, gained);
    return true;
}

void List::AddEntry(const String& entry) {
    Thread::ScopedLock lock(mEntries);
    for (uint i = 0; i < mEntries.GetCount(); ++i) {
        if (mEntries[i] == entry) return;
    }
    mEntries.Add(entry);
}

void List::ClearEntries() {
    Thread::ScopedLock lock(mEntries);
    mEntries.Release();
}

void List::Choose(const String& entry) {
    mLabel.SetText(entry);
    RaiseValueChange();
}

// A pop-up still showing (or fading out) after an entry was chosen is not
// opened again: the list just takes the focus back.
void List::OpenPopup() {
    if (!mUI || !mBackground.GetSkin() || !mBackground.GetFace() || !mLabel.GetFont()) return;
    // The entries are copied so that no lock is held while the root and the
    // application's handlers run.
    Array<String> entries;
    {
        Thread::ScopedLock lock(mEntries);
        for (uint i = 0; i < mEntries.GetCount(); ++i) entries.Add(mEntries[i]);
    }
    if (!entries.GetCount()) return;
    Area* popup = mUI->FindArea(kPopupName, false);
    if (popup && popup->GetRegion().mEffectiveAlpha > 0.000001f) {
        mUI->SetPressedArea(this);
        mUI->SetFocusArea(this);
        return;
    }
    if (!popup) popup = MakePopup();
    if (!popup) return;
    popup->RemoveAllChildren();
    popup->SetSerializable(false);
    popup->mOnFocus = Delegate<bool(Area*, bool)>(nullptr, &FadePopup);
    popup->mOnMouseMove = Delegate<bool(Area*, const Vector2i&, const Vector2i&)>(nullptr, &SwallowMove);
    mUI->SetPopupOwner(this);
    mUI->SetPressedArea(popup);
    mUI->SetFocusArea(popup);

    Face* highlight = mBackground.GetSkin()->FindFace("Generic Highlight");
    short inset = mBackground.GetInnerBorder();
    short overhang = highlight && highlight->GetBorder() < 0 ? short(-highlight->GetBorder()) : short(0);
    long long lineHeight = static_cast<long long>(mLabel.GetFont()->GetSize()) + overhang;
    PlacePopup(*popup, ClampToShort(lineHeight * entries.GetCount() + 2 * inset + overhang));
    auto* background = dynamic_cast<SubPicture*>(popup->AddArea("SubPicture", "_Background_", true));
    if (!background) return;
    background->SetSkinFace(mBackground.GetSkin(), mBackground.GetFace()->GetName(), true);
    AddPopupEntries(*background, entries, inset, overhang);
}

Area* List::MakePopup() {
    Area* popup = mUI->AddArea("Frame", kPopupName, true);
    if (!popup) return nullptr;
    popup->GetRegion().mAlpha = 0.0f;
    popup->GetRegion().mAlphaChanged = true;
    return popup;
}

// Below the list, or above it when it does not fit below but does above.
void List::PlacePopup(Area& popup, short height) {
    const Sides<short>& rect = mRegion.mPixels;
    float y = rect.mBottom;
    if (rect.mBottom + height > mUI->GetSize().y && rect.mTop - height > 0) y = float(rect.mTop - height);
    popup.GetRegion().SetRect(rect.mLeft, y, mRegion.GetPixelWidth(), height);
}

void List::AddPopupEntries(Area& background, const Array<String>& entries, short inset, short overhang) {
    float width = float(mRegion.GetPixelWidth()) - 2.0f * float(inset + overhang);
    if (width <= 0.0f) return;
    float fontSize = float(mLabel.GetFont()->GetSize());
    for (uint i = 0; i < entries.GetCount(); ++i) {
        auto* entry = dynamic_cast<Label*>(background.AddArea("Label", entries[i], false));
        if (!entry) continue;
        float top = float(inset) + float(i) * (fontSize + float(overhang));
        entry->GetRegion().SetRect(overhang, top, width, fontSize);
        entry->SetFont(mLabel.GetFont());
        entry->SetText(entries[i]);
        entry->SetColor(mLabel.GetColor());
        entry->SetShadow(mLabel.GetShadow());
        entry->SetAlignment(mLabel.GetAlignment());
        entry->mOnKey = Delegate<bool(Area*, const Vector2i&, byte, bool)>(nullptr, &ChooseEntry);
        entry->mOnMouseOver = Delegate<bool(Area*, bool)>(nullptr, &HighlightEntry);
    }
}

// The arrow takes the background's skin the first time the list gets one.
bool List::OnSerializeFrom(const TreeNode& key) {
    if (mBackground.OnSerializeFrom(key)) {
        if (mBackground.GetSkin() && !mArrow.GetSkin()) mArrow.SetSkinFace(mBackground.GetSkin(), "Down Arrow", true);
        return true;
    }
    if (mLabel.OnSerializeFrom(key)) return true;
    if (!(key.mName == "Entries")) return false;
    ClearEntries();
    for (uint i = 0; i < key.mChildren.GetCount(); ++i) AddEntry(key.mChildren[i].mName);
    return true;
}

void List::OnSerializeTo(TreeNode& node) const {
    mBackground.OnSerializeTo(node);
    mLabel.OnSerializeTo(node);
    TreeNode& entries = node.AddChild("Entries");
    Thread::ScopedLock lock(mEntries);
    for (uint i = 0; i < mEntries.GetCount(); ++i) entries.AddChild(mEntries[i]);
}

}  // namespace Qx::UI
