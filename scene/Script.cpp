/*
 * Loads a script's document from a file and remembers which file it was, so that a section naming
 * it can be written back.
 */
#include "scene/Script.h"

namespace Qx {

Script::Script(const String& name) : mName(name) {
    mDocument.Release();
    if (mDocument.Load(name)) mSource = name;
}

bool Script::SerializeFrom(const TreeNode& node) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        if (child.mName == "Source") {
            mDocument.Release();
            if (mDocument.Load(child.mValue)) {
                // A successful load turns writing back on, so the order of entries matters:
                // "Serializable = false" lasts only when it comes after "Source".
                mSerializable = true;
                mSource = child.mValue;
            }
        } else if (child.mName == "Serializable") {
            child.mValue >> mSerializable;
        }
    }
    return true;
}

bool Script::SerializeTo(TreeNode& parent) const {
    if (mSerializable && mSource.GetLength() != 0) {
        TreeNode& section = parent.AddChild("Script");
        section.mValue = mName;
        section.AddChild("Source").mValue = mSource;
    }
    return true;
}

bool Script::IsValid() const { return mName.GetLength() != 0 && mDocument.mChildren.GetCount() != 0; }

}  // namespace Qx
