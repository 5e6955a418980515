#pragma once

#include "ui/Label.h"
#include "ui/SubPicture.h"

namespace Qx::UI {

// A skinned background showing the face of its state, with a centred
// caption. A click presses it while the button is held; a sticky button
// latches on one click and lets go on the next. Every change of state is
// reported through OnValueChange.
class Button : public Area {
public:
    enum State : int { Enabled = 1, Highlighted = 2, Pressed = 4 };
    // The faces a state draws, from the skin.
    struct FaceNames {
        const char* mDisabled;
        const char* mEnabled;
        const char* mHighlighted;
        const char* mPressed;
    };

    Button();
    ~Button() override = default;

    const char* GetTypeName() const override { return "Button"; }
    void SetParent(Area* parent) override;
    void SetUI(Root* root) override;
    void SetDirty() override;
    void OnTextureChanged(const ITexture* texture) override;
    void OnLayerChanged() override;
    bool OnLayout(bool changed) override;
    void OnFill(Queue& queue) override;
    // "Skin" and "Face" (the background's), "State", "Sticky", then the
    // caption's keys
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;
    bool OnMouseOver(bool inside) override;
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    bool OnKey(const Vector2i& position, byte key, bool down) override;
    // Adds or removes state bits; false, changing nothing, when the state
    // stays the same or there is no skin.
    virtual bool SetState(int bits, bool set);

    int GetState() const { return mState; }
    bool HasState(int bits) const { return (mState & bits) == bits; }
    bool IsSticky() const { return mSticky; }
    void SetSticky(bool sticky) { mSticky = sticky; }
    SubPicture& GetBackground() { return mBackground; }
    Label& GetLabel() { return mLabel; }

protected:
    // The background's face at the given alpha of the button's, filled.
    void FillFace(Queue& queue, const char* faceName, float alpha);
    // The widget's own keys: "State" and "Sticky" for buttons.
    virtual bool ReadStateKey(const TreeNode& key);
    virtual void WriteStateKeys(TreeNode& node) const;

    SubPicture mBackground;
    Label mLabel;
    int mState = Enabled;
    bool mSticky = false;
    bool mLatchedByPress = false;
    const FaceNames* mFaces;
};

}  // namespace Qx::UI
