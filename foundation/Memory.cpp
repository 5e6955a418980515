#include "foundation/Memory.h"

#include <cstdio>
#include <new>

namespace Qx {

byte* Memory::Resize(uint size) {
    if (mAllocated < size) {
        Release();
        mData = new (std::nothrow) byte[size];
        if (!mData) return nullptr;
        mAllocated = size;
    }
    mUsed = size;
    return mData;
}

void Memory::Release() {
    delete[] mData;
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
            if (mAllocated >= length) {
                mUsed = length;
                loaded = true;
            } else {
                byte* bytes = new (std::nothrow) byte[length];
                if (bytes) {
                    Release();
                    mData = bytes;
                    mAllocated = mUsed = length;
                    loaded = true;
                }
            }
            if (loaded && length) {
                std::fseek(file, 0, SEEK_SET);
                mUsed = uint(std::fread(mData, 1, length, file));
            }
        }
    }
    std::fclose(file);
    return loaded;
}

}  // namespace Qx
