/*
 * Keeps one heap block that grows on demand and is reused while it is large enough, with the used
 * size tracked apart from the allocated size. Asking for less never gives memory back; only
 * Release does.
 */
#include "foundation/Memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Qx {

byte* Memory::Resize(uint size) {
    if (mAllocated < size) {
        // Freed before the new request, so the old and new blocks never exist together.
        Release();
        mData = static_cast<byte*>(std::malloc(size));
        if (!mData) return nullptr;
        mAllocated = size;
    }
    // Size 0 on an empty buffer gets here and returns null without any failure.
    mUsed = size;
    return mData;
}

byte* Memory::ResizeZeroed(uint size) {
    if (mAllocated >= size) {
        // Clears just the requested bytes; the rest of a larger block keeps its old contents.
        if (size) std::memset(mData, 0, size);
        mUsed = size;
        return mData;
    }
    Release();
    mData = static_cast<byte*>(std::calloc(size ? size : 1, 1));
    if (!mData) return nullptr;
    mAllocated = size;
    mUsed = size;
    return mData;
}

void Memory::Release() {
    std::free(mData);
    mData = nullptr;
    mAllocated = 0;
    mUsed = 0;
}

bool Memory::Load(const char* path) {
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return false;
    bool loaded = false;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long end = std::ftell(file);
        // A length that does not fit the 32-bit size would wrap into a short
        // buffer; such a file is refused instead.
        if (end >= 0 && (unsigned long)end <= 0xFFFFFFFFul) {
            uint length = uint(end);
            // An empty file always takes this branch and loads as size 0.
            if (mAllocated >= length) {
                mUsed = length;
                loaded = true;
            } else {
                // Allocated before the old block is released, so a failure leaves the old contents
                // in place.
                byte* bytes = static_cast<byte*>(std::malloc(length));
                if (bytes) {
                    Release();
                    mData = bytes;
                    mAllocated = mUsed = length;
                    loaded = true;
                }
            }
            if (loaded && length) {
                std::fseek(file, 0, SEEK_SET);
                // The used size is what was really read, which may be less than the length
                // measured.
                mUsed = uint(std::fread(mData, 1, length, file));
            }
        }
    }
    std::fclose(file);
    return loaded;
}

}  // namespace Qx
