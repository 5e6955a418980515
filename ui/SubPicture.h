#pragma once

#include "ui/Area.h"

namespace Qx::UI {

class Face;
class Skin;

// Draws one face of a skin over its rectangle and lays its children out
// inside the face's border: the background of every skinned widget.
class SubPicture : public Area {
public:
    // The name a document gives for "no skin" and "no face".
    static constexpr const char* kUndefined = "<Undefined>";

    const char* GetTypeName() const override { return "SubPicture"; }
    const Region& GetSubRegion() const override { return mInner; }
    void SetDirty() override;
    void OnTextureChanged(const ITexture* texture) override;
    bool OnLayout(bool changed) override;
    void OnFill(Queue& queue) override;
    // "Skin", "Face"
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;

    Skin* GetSkin() const { return mSkin; }
    Face* GetFace() const { return mFace; }
    // Keeps the face name: the face of that name in the new skin is used.
    void SetSkin(Skin* skin, bool markDirty);
    void SetSkinFace(Skin* skin, const String& faceName, bool markDirty);
    // Nothing without a skin.
    void SetFace(const String& faceName, bool markDirty);
    // The queue this sub-picture draws into.
    bool IsQueueOf(const Queue& queue) const;
    // The face's border, 0 without a face or when it is negative.
    short GetInnerBorder() const;

private:
    Skin* mSkin = nullptr;
    Face* mFace = nullptr;
    short mInnerBorder = 0;
    Region mInner;
};

}  // namespace Qx::UI
