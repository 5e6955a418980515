#pragma once

#include "foundation/Types.h"

namespace Qx {

// An owned byte buffer, filled from a file or sized by hand.
class Memory {
public:
    Memory() = default;
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;
    ~Memory() { Release(); }

    // Reads a whole file in binary mode. False, keeping the old contents,
    // when the file cannot be opened or is too large for a 32-bit size.
    bool Load(const char* path);
    // Makes room for `size` bytes (old contents are not kept when it has to
    // allocate) and sets the used size. Null, with the buffer released, when
    // the allocation fails.
    byte* Resize(uint size);
    // As Resize, with every byte zero. A new allocation takes zeroed pages
    // from the system, so a large buffer costs nothing until it is written.
    byte* ResizeZeroed(uint size);
    void Release();

    byte* GetBuffer() const { return mData; }
    uint GetSize() const { return mUsed; }
    uint GetAllocated() const { return mAllocated; }

private:
    byte* mData = nullptr;
    uint mAllocated = 0;
    uint mUsed = 0;
};

}  // namespace Qx
