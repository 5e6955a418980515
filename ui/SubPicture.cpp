/*
 * Draws one face of a skin as the background of an area and keeps an inner region for the
 * children. The skin decides the texture, and so the queue to be marked and filled; the face
 * decides the quads and the border. OnLayout derives the inner region from the border, while
 * OnFill draws over the whole rectangle.
 */
#include "ui/SubPicture.h"

#include "render/ITexture.h"
#include "ui/Queue.h"
#include "ui/Root.h"
#include "ui/Skin.h"
#include "ui/Values.h"

namespace Qx::UI {

void SubPicture::SetDirty() {
    if (mSkin && mSkin->GetTexture()) MarkQueue(mSkin->GetTexture(), mLayer);
}

void SubPicture::OnTextureChanged(const ITexture* texture) {
    if (mSkin && mSkin->GetTexture() == texture) SetDirty();
}

void SubPicture::SetSkin(Skin* skin, bool markDirty) {
    if (skin == mSkin) return;
    if (markDirty) SetDirty();
    mSkin = skin;
    // Only the name carries over. A null skin drops the face and its name with it, so a later skin
    // starts without a face.
    if (mFace) mFace = skin ? skin->GetFace(mFace->GetName(), true) : nullptr;
    if (markDirty) SetDirty();
}

void SubPicture::SetSkinFace(Skin* skin, const String& faceName, bool markDirty) {
    if (skin == mSkin && mFace && mFace->GetName() == faceName) return;
    if (markDirty) SetDirty();
    mSkin = skin;
    mFace = skin ? skin->GetFace(faceName, true) : nullptr;
    if (markDirty) SetDirty();
}

void SubPicture::SetFace(const String& faceName, bool markDirty) {
    if (!mSkin || (mFace && mFace->GetName() == faceName)) return;
    mFace = mSkin->GetFace(faceName, true);
    // One mark is enough here: the skin, and with it the texture and queue, stays the same.
    if (markDirty) SetDirty();
}

short SubPicture::GetInnerBorder() const {
    short border = mFace ? mFace->GetBorder() : short(0);
    return border > 0 ? border : short(0);
}

bool SubPicture::OnLayout(bool changed) {
    short border = GetInnerBorder();
    if (border != mInnerBorder) {
        mInnerBorder = border;
        // A border of 4 puts each inner edge 4 pixels inside: left and top at the start plus 4,
        // right and bottom at the far end minus 4.
        mInner.mLeft = Anchor(0.0f, border);
        mInner.mTop = Anchor(0.0f, border);
        mInner.mRight = Anchor(1.0f, -float(border));
        mInner.mBottom = Anchor(1.0f, -float(border));
        mInner.mRectChanged = true;
    } else if (!changed) {
        return false;
    }
    mInner.Update(mRegion, true);
    return true;
}

bool SubPicture::IsQueueOf(const Queue& queue) const {
    return mSkin && mSkin->GetTexture() && queue.Holds(mSkin->GetTexture(), mLayer);
}

void SubPicture::OnFill(Queue& queue) {
    if (!mFace || !IsQueueOf(queue)) return;
    Color4ub color = ToColor(Color3f(1.0f, 1.0f, 1.0f), mRegion.mEffectiveAlpha);
    mFace->AddQuads(queue, mSkin->GetTexture()->GetSize(), mRegion.mPixels, mRegion.mDepth, color);
}

bool SubPicture::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Skin") {
        Skin* skin = nullptr;
        if (!(key.mValue == kUndefined) && mUI) skin = mUI->GetSkin(key.mValue);
        SetSkin(skin, true);
    } else if (key.mName == "Face") {
        // Has no effect before a skin is set, so "Skin" must come before "Face" in the node;
        // OnSerializeTo writes them in that order.
        SetFace(key.mValue, true);
    } else {
        return false;
    }
    return true;
}

void SubPicture::OnSerializeTo(TreeNode& node) const {
    node.AddChild("Skin").mValue = mSkin ? mSkin->GetName() : String(kUndefined);
    node.AddChild("Face").mValue = mFace ? mFace->GetName() : String(kUndefined);
}

}  // namespace Qx::UI
