#pragma once

#include <string>

#include "import/worker/ImportedScene.h"

namespace Qx {
class Core;
class IGraphics;
namespace Scene {
class Model;
}

namespace Import {

// What building one imported scene made.
struct BuildReport {
    unsigned mMeshes = 0;
    unsigned mLimbs = 0;
    unsigned mMaterials = 0;
    unsigned mTextures = 0;
    uint64_t mTriangles = 0;
};

// Turns an imported scene into the engine's objects: a core mesh per mesh
// (shared by every node that uses it, so uploaded once), a material per
// material with the parameters of the forward pass and the deferred one,
// textures decoded by the engine's codecs, and one limb per node and mesh.
// Names start with `source` (the file's path), so loading the same file into
// a second model reuses what the first made. External textures are looked
// for in `folder`. Pictures that cannot be read leave their material
// untextured, with a warning in the log.
BuildReport BuildModel(const ImportedScene& scene, const std::string& source, const std::string& folder,
                       Core& core, IGraphics& graphics, Scene::Model& model);

}  // namespace Import
}  // namespace Qx
