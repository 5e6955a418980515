#pragma once

#include "ui/Queue.h"

namespace Qx {

class IVBO;

namespace UI {

// The engine's queue: its quads live in a vertex buffer between rebuilds,
// so the vertex memory can be released right after each upload.
class QxQueue : public Queue {
public:
    bool IsValid() const override { return Queue::IsValid() || mBufferCount != 0; }

    // Made by the graphics manager at the first non-empty upload; the
    // manager owns it.
    IVBO* mBuffer = nullptr;
    uint mBufferCount = 0;
};

}  // namespace UI
}  // namespace Qx
