#pragma once

#include <map>
#include <vector>

#include "foundation/Vector3f.h"

namespace Qx {

class Mesh;
namespace Scene {
class Root;
}

namespace Occlusion {

// The triangles of every model in a scene, for tracing. A mesh keeps its
// vertex lists on the CPU only until its first draw moves them to the
// device, so the meshes' own triangles are copied once before any frame is
// drawn (`CopyMeshes`); the models' transforms are applied later, at the
// frame being measured (`GetWorldTriangles`), so a model that moves in
// between is placed where that frame shows it. Keeping the engine's meshes
// on the CPU for this would cost every program their memory.
class SceneTriangles {
public:
    // Copies the triangles of every mesh a model's limb uses. Meshes that
    // were already drawn (or hold no triangle list) are counted as missed.
    void CopyMeshes(Scene::Root& root);
    // Three world positions per triangle: each limb's mesh placed with its
    // model's current world matrix.
    std::vector<Vector3f> GetWorldTriangles(Scene::Root& root) const;
    size_t GetMissedMeshes() const { return mMissedMeshes; }

private:
    std::map<const Mesh*, std::vector<Vector3f>> mMeshes;
    size_t mMissedMeshes = 0;
};

}  // namespace Occlusion
}  // namespace Qx
