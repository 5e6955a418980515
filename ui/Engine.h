#pragma once

#include "ui/Root.h"

namespace Qx {

class IGraphics;

namespace UI {

// The UI on the engine's graphics: the clock of the engine, textures and
// fonts from the graphics manager by name, and render queues kept in vertex
// buffers and drawn through the graphics controller in screen pixels.
class Engine : public Root {
public:
    explicit Engine(IGraphics* graphics) : mGraphics(graphics) {}
    ~Engine() override = default;

    // The engine clock in seconds.
    float GetCurrentTime() override;
    ITexture* GetTexture(const String& name) override;
    IFont* GetFont(const String& name) override;
    Queue* CreateQueue() override;
    // Uploads the queue's quads into its vertex buffer, made at the first
    // non-empty upload; an empty upload empties the buffer.
    void UpdateBuffer(Queue& queue) override;
    // One draw call of the whole buffer, blended unless the queue ignores
    // alpha; returns triangles.
    uint DrawQueue(Queue& queue) override;
    // Flat, unlit, untested screen-pixel drawing for the queues.
    void OnPreDraw() override;

    IGraphics* GetGraphics() const { return mGraphics; }

private:
    IGraphics* mGraphics;
};

}  // namespace UI
}  // namespace Qx
