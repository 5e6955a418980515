#pragma once

#include "foundation/Types.h"

namespace Qx {

// One device buffer holding vertex data or 16-bit index data, filled in a
// Lock - Set/Reserve - Unlock bracket.
class IVBO {
public:
    enum class BufferType : uint { Invalid = 0, Vertex = 1, Index = 2 };

    virtual ~IVBO() = default;
    // Device buffer name, 0 when there is none.
    virtual uint GetID() const = 0;
    virtual BufferType GetType() const = 0;
    // Bytes allocated on the device.
    virtual uint GetSize() const = 0;
    // Has a device buffer and is not locked (a buffer being filled counts as absent).
    virtual bool IsValid() const = 0;
    virtual void Release() = 0;
    virtual void Lock() = 0;
    // Maps the buffer for reading. type is passed in as the type expected and
    // comes back as the buffer's own; nothing mapped gives null, 0, Invalid.
    virtual void GetData(void*& data, uint& size, BufferType& type) = 0;
    // Copies the data; null data changes nothing.
    virtual void Set(const void* data, uint bytes, BufferType type, bool dynamic) = 0;
    // Maps at least `bytes` for writing; a smaller request keeps a larger allocation.
    virtual void* Reserve(uint bytes, BufferType type, bool dynamic) = 0;
    // Unmaps if mapped and releases the lock.
    virtual void Unlock() = 0;
};

}  // namespace Qx
