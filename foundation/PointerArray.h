#pragma once

#include "foundation/BaseArray.h"

namespace Qx {

// An array that owns the objects its first GetCount() slots point to.
template <typename T>
class PointerArray : public Unfinished::BaseArray<T*> {
public:
    ~PointerArray() override { DeleteAll(); }

    // Deletes every non-null object in index order and empties the array.
    void DeleteAll() {
        for (uint i = 0; i < this->mCount; ++i) {
            delete this->mData[i];
            this->mData[i] = nullptr;
        }
        this->mCount = 0;
    }

    // Stores `item` in the first slot a deletion left empty, else at the end,
    // so objects made and deleted again and again do not grow the array.
    T* AddToFreeSlot(T* item) {
        for (uint i = 0; i < this->mCount; ++i) {
            if (!this->mData[i]) return this->mData[i] = item;
        }
        this->Add(item);
        return item;
    }

    // Deletes the object `item` points to and leaves its slot empty for reuse;
    // an item the array does not hold is left alone. `item` may be given as
    // a pointer to a base of T: the comparison converts it properly.
    template <typename Base>
    void DeleteInSlot(const Base* item) {
        for (uint i = 0; i < this->mCount; ++i) {
            if (this->mData[i] != item) continue;
            delete this->mData[i];
            this->mData[i] = nullptr;
        }
    }
};

}  // namespace Qx
