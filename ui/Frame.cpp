#include "ui/Frame.h"

#include "foundation/ScopedLock.h"
#include "render/ITexture.h"
#include "ui/Root.h"

namespace Qx::UI {

void Frame::OnDirty(ITexture* texture, uint layer, bool ignoreAlpha) {
    if (!mUI) return;
    {
        Thread::ScopedLock lock(mQueues);
        Queue* found = nullptr;
        for (uint i = 0; i < mQueues.GetCount() && !found; ++i) {
            Queue* queue = mQueues[i];
            if (queue->mTexture == texture && queue->mLayer == layer && queue->mIgnoreAlpha == ignoreAlpha)
                found = queue;
        }
        if (!found) {
            found = mUI->CreateQueue();
            if (!found) return;
            found->mTexture = texture;
            found->mLayer = layer;
            found->mIgnoreAlpha = ignoreAlpha;
            mQueues.Add(found);
        }
        found->mDirty = true;
    }
    mUI->RequestRedraw();
}

void Frame::SetDirty() {
    {
        Thread::ScopedLock lock(mQueues);
        for (uint i = 0; i < mQueues.GetCount(); ++i) mQueues[i]->mDirty = true;
    }
    if (mUI) mUI->RequestRedraw();
}

uint Frame::Draw() {
    if (!IsShown() || !mUI) return 0;
    Thread::ScopedLock lock(mQueues);
    bool rebuilt = false;
    for (uint i = 0; i < mQueues.GetCount(); ++i) {
        Queue& queue = *mQueues[i];
        if (!queue.mDirty) continue;
        // A texture still loading keeps its queue dirty until it is ready.
        if (queue.mTexture && !queue.mTexture->IsValid()) continue;
        Rebuild(queue);
        rebuilt = true;
    }
    if (rebuilt && mQueues.GetCount() >= 2) SortQueuesByLayer();
    RemoveEmptyQueues();
    uint triangles = 0;
    for (uint i = 0; i < mQueues.GetCount(); ++i) {
        Queue& queue = *mQueues[i];
        if (!queue.mTexture || queue.mTexture->IsValid()) triangles += mUI->DrawQueue(queue);
    }
    return triangles;
}

// Tree order decides what covers what inside one queue: the frame's own
// quads first, then its children in order, each parent under its children.
void Frame::Rebuild(Queue& queue) {
    OnFill(queue);
    {
        Thread::ScopedLock lock(mChildren);
        for (uint i = 0; i < mChildren.GetCount(); ++i) mChildren[i]->Fill(queue);
    }
    mUI->UpdateBuffer(queue);
    if (queue.mKeepMemory) {
        queue.mVertices.Clear();
    } else {
        queue.mVertices.Release();
    }
    queue.mDirty = false;
    queue.mKeepMemory = false;
}

// Few queues per frame, usually already in order: a bubble sort that stops
// after a pass without swaps, keeping equal layers in their order.
void Frame::SortQueuesByLayer() {
    for (uint end = mQueues.GetCount(); end > 1; --end) {
        bool swapped = false;
        for (uint i = 0; i + 1 < end; ++i) {
            if (mQueues[i]->mLayer <= mQueues[i + 1]->mLayer) continue;
            Queue* held = mQueues[i];
            mQueues[i] = mQueues[i + 1];
            mQueues[i + 1] = held;
            swapped = true;
        }
        if (!swapped) break;
    }
}

void Frame::RemoveEmptyQueues() {
    for (uint i = mQueues.GetCount(); i-- > 1;) {
        if (mQueues[i] && mQueues[i]->IsValid()) continue;
        delete mQueues[i];
        mQueues.RemoveAt(i);
    }
}

}  // namespace Qx::UI
