/*
 * Keeps a texture together with a set of named faces, and reads and writes both as tree nodes.
 * Faces are looked up by name and made on demand, so a widget can hold a face before a document
 * defines it. Texture changes are announced to the widgets through the root.
 */
#include "ui/Skin.h"

#include "foundation/ScopedLock.h"
#include "render/ITexture.h"
#include "ui/Root.h"

namespace Qx::UI {

Face* Skin::GetFace(const String& name, bool create) {
    // Lookup and insertion share one lock, so two threads asking for a new name get the same face.
    Thread::ScopedLock lock(mFaces);
    if (Face* face = mFaceNames.Find(name)) return face;
    if (!create) return nullptr;
    Face* face = new Face(name);
    mFaces.Add(face);
    mFaceNames.Append(name, face);
    return face;
}

bool Skin::SerializeFrom(const TreeNode& node) {
    mSerializable = true;
    bool changed = false;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& key = node.mChildren[i];
        if (key.mName == "Texture") {
            ITexture* texture = mUI->GetTexture(key.mValue);
            if (texture == mTexture) continue;
            // Announced before the swap: widgets compare the texture with the one the skin holds
            // now, and would ignore the old one afterwards.
            if (mTexture) mUI->NotifyTextureChanged(mTexture);
            mTexture = texture;
            changed = true;
        } else if (key.mName == "Face") {
            GetFace(key.mValue, true)->SerializeFrom(key);
            changed = true;
        } else if (key.mName == "Serializable") {
            key.mValue >> mSerializable;
        }
    }
    if (changed && mTexture) mUI->NotifyTextureChanged(mTexture);
    return true;
}

bool Skin::SerializeTo(TreeNode& parent) const {
    if (!mSerializable) return false;
    TreeNode& node = parent.AddChild("Skin");
    node.mValue = mName;
    if (mTexture) node.AddChild("Texture").mValue = mTexture->GetName();
    Thread::ScopedLock lock(mFaces);
    for (uint i = 0; i < mFaces.GetCount(); ++i) mFaces[i]->SerializeTo(node);
    return true;
}

}  // namespace Qx::UI
