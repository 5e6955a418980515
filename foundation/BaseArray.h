#pragma once

#include <cstring>
#include <new>
#include <stdexcept>

#include "foundation/Thread.h"
#include "foundation/Types.h"

namespace Qx::Unfinished {

// Storage and growth shared by every array of the engine. Elements are
// relocated by copying their bytes, so element types must not point into
// themselves. Every slot up to the capacity holds a constructed element.
template <typename T>
class BaseArray {
public:
    BaseArray() = default;
    BaseArray(const BaseArray&) = delete;
    BaseArray& operator=(const BaseArray&) = delete;
    virtual ~BaseArray() { delete[] mData; }

    uint GetCount() const { return mCount; }
    T& operator[](uint index) { return mData[index]; }
    const T& operator[](uint index) const { return mData[index]; }

    // Grows the storage to at least `count` slots (at least double the old
    // capacity, up to the 4 GiB bound). Returns false, changing nothing, when
    // the request cannot be met, so a size never wraps into a short buffer.
    bool Reserve(uint count) {
        if (mCapacity >= count) return true;
        std::uint64_t wanted = std::uint64_t(mCapacity) * 2;
        if (wanted < count) wanted = count;
        if (wanted > kMaxCapacity) wanted = kMaxCapacity;
        if (wanted < count) return false;
        T* storage = new (std::nothrow) T[wanted];
        if (!storage) return false;
        if (mCount) {
            std::memcpy(static_cast<void*>(storage), static_cast<const void*>(mData),
                        sizeof(T) * mCount);
            // The moved elements now live in the new storage: rebuild the old
            // slots as blank elements so that destroying them frees nothing.
            // Zeroing them instead would wipe the virtual table of an element
            // that holds an array (a tree node's children).
            for (uint i = 0; i < mCount; ++i) new (static_cast<void*>(mData + i)) T();
        }
        delete[] mData;
        mData = storage;
        mCapacity = uint(wanted);
        return true;
    }

    // Appends a slot and returns it for the caller to assign.
    T& Expand() {
        if (mCount == mCapacity) {
            std::uint64_t wanted = std::uint64_t(mCount) + 8;
            if (wanted > kMaxCapacity || !Reserve(uint(wanted)))
                throw std::bad_alloc();
        }
        return mData[mCount++];
    }

    void Add(const T& item) { Expand() = item; }

    // Removes the element at `index`, keeping the order of the others.
    void RemoveAt(uint index) {
        if (mCount == 0 || index >= mCount) return;
        // The removed element is destroyed and the vacated last slot rebuilt
        // empty, so no two slots ever share a heap buffer after the byte move.
        mData[index].~T();
        --mCount;
        std::memmove(static_cast<void*>(mData + index), static_cast<const void*>(mData + index + 1),
                     sizeof(T) * (mCount - index));
        new (static_cast<void*>(mData + mCount)) T();
    }

    bool Remove(const T& item) {
        for (uint i = 0; i < mCount; ++i) {
            if (mData[i] == item) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }

    // Forgets the elements but keeps them constructed, so their buffers are
    // reused when new elements are assigned into the same slots.
    void Clear() { mCount = 0; }

    void Release() {
        delete[] mData;
        mData = nullptr;
        mCount = 0;
        mCapacity = 0;
    }

    void Lock() { Thread::Lock(mLock); }
    void Unlock() { Thread::Unlock(mLock); }

protected:
    // The storage of one array never exceeds 4 GiB, so a request for more
    // elements is refused up front instead of being tried.
    static constexpr std::uint64_t kMaxCapacity = 0xFFFFFFFFull / sizeof(T);

    T* mData = nullptr;
    uint mCount = 0;
    uint mCapacity = 0;
    Thread::LockWord mLock{0};
};

}  // namespace Qx::Unfinished
