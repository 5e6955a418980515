#pragma once

#include "foundation/NameIndex.h"
#include "foundation/PointerArray.h"
#include "foundation/String.h"
#include "foundation/TreeNode.h"
#include "ui/Face.h"

namespace Qx {

class ITexture;

namespace UI {

class Root;

// One texture holding many small images, and the named faces cut from it.
// Made and owned by the root; widgets keep plain pointers to skins and
// faces, which stay valid when the skin is read again.
class Skin {
public:
    Skin(Root* root, const String& name) : mUI(root), mName(name) {}
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    const String& GetName() const { return mName; }
    ITexture* GetTexture() const { return mTexture; }
    bool IsSerializable() const { return mSerializable; }
    void SetSerializable(bool serializable) { mSerializable = serializable; }

    // The face of that name (letter case ignored); with `create`, an
    // undefined face of that name is added when there is none.
    Face* GetFace(const String& name, bool create);
    Face* FindFace(const String& name) { return GetFace(name, false); }

    // Reads "Texture", "Face" and "Serializable". Replacing the texture, or
    // reading any face, makes every widget drawing with the old or the new
    // texture rebuild its queues.
    bool SerializeFrom(const TreeNode& node);
    // Appends a "Skin" node with the texture and the defined faces; nothing
    // when the skin is not serializable.
    bool SerializeTo(TreeNode& parent) const;

private:
    Root* mUI;
    String mName;
    bool mSerializable = true;
    ITexture* mTexture = nullptr;
    mutable PointerArray<Face> mFaces;
    NameIndex<Face> mFaceNames;
};

}  // namespace UI
}  // namespace Qx
