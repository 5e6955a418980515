#pragma once

#include "assets/UIVertex.h"
#include "platform/IEventHandler.h"

namespace Qx {

class TreeNode;

// The user interface as the engine core sees it: it is offered every window
// event before the application, and is updated and drawn once per frame.
class IUI : public IEventHandler {
public:
    // One corner of a UI quad as the render queues and fonts write it.
    using Vertex = UIVertex;

    void OnResize(const Vector2i&) override {}
    void OnDraw() override {}
    ~IUI() override = default;

    // True when something must be redrawn.
    virtual bool Update() = 0;
    // Returns the number of triangles drawn.
    virtual uint Draw() = 0;
    virtual bool IsSerializable() const = 0;
    virtual void SetSerializable(bool serializable) = 0;
    // Reads a "UI" section.
    virtual bool SerializeFrom(const TreeNode& node) = 0;
    // Adds a "UI" section below `parent`.
    virtual bool SerializeTo(TreeNode& parent) const = 0;
};

}  // namespace Qx
