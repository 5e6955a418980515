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
};

}  // namespace Qx
