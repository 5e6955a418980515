#pragma once

#include "foundation/TreeNode.h"
#include "render/IGraphicsController.h"
#include "render/IGraphicsManager.h"

namespace Qx {

// The one graphics object of the program: the render-state controller and the
// resource manager in one. An IGraphics* converts to either part.
class IGraphics : public IGraphicsController, public IGraphicsManager {
public:
    virtual ~IGraphics() = default;
    // Reads the "Graphics" section; false before Init.
    virtual bool SerializeFrom(const TreeNode& node) = 0;
    virtual bool SerializeTo(TreeNode& node) = 0;
};

}  // namespace Qx
