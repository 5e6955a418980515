#pragma once

#include "foundation/PointerArray.h"
#include "foundation/String.h"

namespace Qx {

// An owning array of objects that carry a name (`const String& GetName()`),
// searched by name ignoring letter case.
template <typename T>
class NamedPointerArray : public PointerArray<T> {
public:
    // The first element, in index order, whose name matches; null when none.
    // The caller holds the array's lock where other threads may change it.
    T* Find(const String& name) const {
        for (uint i = 0; i < this->mCount; ++i) {
            T* item = this->mData[i];
            if (item && item->GetName().GetLength() == name.GetLength() &&
                item->GetName() == name.GetBuffer())
                return item;
        }
        return nullptr;
    }
};

}  // namespace Qx
