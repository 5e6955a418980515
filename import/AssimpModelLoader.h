#pragma once

#include <string>

#include "foundation/String.h"
#include "foundation/Types.h"
#include "import/ImportSandbox.h"
#include "import/ModelBuilder.h"

namespace Qx::Scene {
class Model;
}

namespace Qx::Import {

// True for the extensions (without the dot, any letter case) Assimp reads.
bool IsImportable(const std::string& extension);

// Imports the model file at `path` into the model, whose core provides the
// meshes and graphics: the importer runs in its limited helper process, the
// result is built into limbs. False, with the reason in `error`, when the
// file is refused; the model is then left as it was.
bool ImportModelFile(const std::string& path, Scene::Model& model, std::string& error,
                     BuildReport* report = nullptr, const ImportLimits& limits = ImportLimits(),
                     const ImportProgress& progress = {});

// Builds a scene imported before (ImportInSandbox) into the model, with
// `source` (the file's path) naming what it makes and locating the textures
// beside it. False, with the reason, when nothing could be built.
bool BuildImportedModel(const ImportedScene& scene, const std::string& source, Scene::Model& model,
                        std::string& error, BuildReport* report = nullptr);

// The model loader for the engine's registry: accepts the files whose
// extension Assimp reads and logs why a file was refused.
bool LoadImportedModel(const byte* data, uint size, const String& extension, Scene::Model& model);

// Registers LoadImportedModel as "Assimp", after the engine's own loader, so
// "Source = Models/engine.glb" reads like "Source = Models/room.txt", and
// starts the importer's helper process (see StartImportHelper).
void RegisterImportedModelLoader();

}  // namespace Qx::Import
