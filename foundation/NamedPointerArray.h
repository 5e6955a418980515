#pragma once

#include "foundation/NameIndex.h"
#include "foundation/PointerArray.h"
#include "foundation/ScopedLock.h"
#include "foundation/String.h"

namespace Qx {

// An owning array of objects that carry a name (`const String& GetName()`,
// fixed once the object is added), searched by name ignoring letter case.
// Documents name thousands of meshes, textures and materials, so the names
// are indexed: adding through this class (not through a base) keeps the
// index, and looking up costs the same however many there are.
template <typename T>
class NamedPointerArray : public PointerArray<T> {
public:
    // The first element, in index order, whose name matches; null when none.
    // The caller holds the array's lock where other threads may change it.
    T* Find(const String& name) const { return mNames.Find(name); }

    void Add(T* item) {
        PointerArray<T>::Add(item);
        if (item) mNames.Append(item->GetName(), item);
    }

    void DeleteAll() {
        mNames.Clear();
        PointerArray<T>::DeleteAll();
    }

    // The registries only grow until they are emptied at once: changes the
    // index would not see are not offered.
    template <typename Base>
    void DeleteInSlot(const Base* item) = delete;
    T* AddToFreeSlot(T* item) = delete;
    void RemoveAt(uint index) = delete;
    bool Remove(T* const& item) = delete;
    void Clear() = delete;

    // The object called `name`, made by `create` and added when there is
    // none. The lock is held throughout, so two threads asking for one name
    // get one object.
    template <typename Create>
    T* FindOrAdd(const String& name, Create create) {
        Thread::ScopedLock hold(*this);
        T* item = Find(name);
        if (!item) {
            item = create();
            Add(item);
        }
        return item;
    }

private:
    // Names of equal length only, as the registries have always matched.
    NameIndex<T> mNames{true};
};

}  // namespace Qx
