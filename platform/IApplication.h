#pragma once

#include "platform/IEventHandler.h"

namespace Qx {

class TreeNode;

// An event handler that also reads and writes document sections of its own.
class IApplication : public IEventHandler {
public:
    // Reads a section the engine does not know itself.
    virtual bool SerializeFrom(const TreeNode& node) = 0;
    // Adds the application's own sections below `parent`.
    virtual bool SerializeTo(TreeNode& parent) const = 0;
};

}  // namespace Qx
