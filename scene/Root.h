#pragma once

#include "foundation/Frustum.h"
#include "foundation/Quaternion.h"
#include "foundation/Types.h"
#include "foundation/Vector3f.h"

namespace Qx {

class Core;
class IGraphics;
class ITechnique;
class TreeNode;

namespace Scene {

// The top of the scene graph, owned by the core. The scene holds no objects
// yet: it updates, culls and draws an empty tree.
class Root {
public:
    explicit Root(Core* core) : mCore(core) {}

    // Reads a "Scene" section.
    bool SerializeFrom(const TreeNode& node);
    // Adds a "Scene" section below `parent`.
    bool SerializeTo(TreeNode& parent) const;

    // Brings absolute transforms up to date below the given parent transform.
    void Update(const Vector3f& parentPosition, float parentScale, const Quaternion& parentRotation,
                bool parentChanged);
    // Collects what the frustum sees for the next Draw.
    void Cull(const Frustum& frustum);
    // Draws the culled objects with one technique; returns the triangles drawn.
    uint Draw(IGraphics* graphics, const ITechnique* technique, bool insideOut);

    Core* GetCore() const { return mCore; }

private:
    Core* mCore;
};

}  // namespace Scene
}  // namespace Qx
