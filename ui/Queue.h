#pragma once

#include "foundation/Array.h"
#include "foundation/Types.h"
#include "ui/IUI.h"

namespace Qx {

class ITexture;

namespace UI {

// A batch of quads sharing one texture (none for flat colour), one layer
// and one blending choice, rebuilt by its frame only after an area inside
// marked it dirty, and drawn with one draw call.
class Queue {
public:
    Queue() = default;
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;
    virtual ~Queue() = default;

    // Has something to draw: the base keeps its quads in memory only.
    virtual bool IsValid() const { return mVertices.GetCount() != 0; }

    // Whether the quads of a widget drawing with this texture, on this layer
    // and with this blending belong here.
    bool Holds(const ITexture* texture, int layer, bool ignoreAlpha = false) const {
        return mTexture == texture && mLayer == uint(layer) && mIgnoreAlpha == ignoreAlpha;
    }

    // Appends one quad: corners in the order top-left, bottom-left,
    // bottom-right, top-right, which the screen projection makes front-facing.
    void AddQuad(const IUI::Vertex& topLeft, const IUI::Vertex& bottomLeft, const IUI::Vertex& bottomRight,
                 const IUI::Vertex& topRight) {
        mVertices.Add(topLeft);
        mVertices.Add(bottomLeft);
        mVertices.Add(bottomRight);
        mVertices.Add(topRight);
    }

    ITexture* mTexture = nullptr;
    Array<IUI::Vertex> mVertices;
    // Keeps the vertex memory through the upload (for queues refilled every
    // frame); cleared after each rebuild.
    bool mKeepMemory = false;
    bool mDirty = true;
    // Queues are drawn in ascending layer order, compared as unsigned.
    uint mLayer = 0;
    // Drawn without blending.
    bool mIgnoreAlpha = false;
};

}  // namespace UI
}  // namespace Qx
