#pragma once

#include "foundation/PointerArray.h"
#include "foundation/ScopedLock.h"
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

    // The object called `name`, made by `create` and added when there is
    // none. The lock is held throughout, so two threads asking for one name
    // get one object.
    template <typename Create>
    T* FindOrAdd(const String& name, Create create) {
        Thread::ScopedLock hold(*this);
        T* item = Find(name);
        if (!item) {
            item = create();
            this->Add(item);
        }
        return item;
    }
};

}  // namespace Qx
