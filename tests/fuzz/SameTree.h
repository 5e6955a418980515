#pragma once

#include "foundation/TreeNode.h"

namespace Qx::Fuzz {

// Names and values compared by their whole length, so a byte after a zero
// counts too.
inline bool SameTree(const TreeNode& a, const TreeNode& b) {
    if (!(a.mName == b.mName) || a.mName.GetLength() != b.mName.GetLength()) return false;
    if (!(a.mValue == b.mValue) || a.mValue.GetLength() != b.mValue.GetLength()) return false;
    if (a.mChildren.GetCount() != b.mChildren.GetCount()) return false;
    for (uint i = 0; i < a.mChildren.GetCount(); ++i)
        if (!SameTree(a.mChildren[i], b.mChildren[i])) return false;
    return true;
}

}  // namespace Qx::Fuzz
