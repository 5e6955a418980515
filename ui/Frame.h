#pragma once

#include "foundation/PointerArray.h"
#include "ui/Area.h"
#include "ui/Queue.h"

namespace Qx::UI {

// An area that owns render queues: every quad of the areas inside it (but
// not inside a nested frame) is batched into its queues, one per texture,
// layer and blending, rebuilt only when marked dirty and drawn with one draw
// call each.
class Frame : public Area {
public:
    Frame() = default;
    ~Frame() override = default;

    // Finds or makes the queue and marks it; the root then redraws.
    void OnDirty(ITexture* texture, uint layer, bool ignoreAlpha) override;
    // A frame's content goes to its own queues, never to an outer frame's.
    void Fill(Queue&) override {}
    // Rebuilds the dirty queues whose texture is ready, drops empty ones and
    // draws the rest in layer order; returns triangles.
    uint Draw() override;
    const char* GetTypeName() const override { return "Frame"; }
    // Every queue of the frame.
    void SetDirty() override;

    uint GetQueueCount() const { return mQueues.GetCount(); }
    const Queue* GetQueue(uint index) const { return index < mQueues.GetCount() ? mQueues[index] : nullptr; }

protected:
    mutable PointerArray<Queue> mQueues;

private:
    void Rebuild(Queue& queue);
    void SortQueuesByLayer();
    // Drops the queues that hold nothing, except the first.
    void RemoveEmptyQueues();
};

}  // namespace Qx::UI
