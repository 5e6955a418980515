#pragma once

#include <string>

#include "foundation/Vector3f.h"
#include "import/worker/ImportedScene.h"
#include "import/ModelBuilder.h"

namespace Qx {
class Core;

namespace Viewer {

// How a model is put on the viewer's stage: scaled to a common size (the
// occlusion radius, the lights and the fog are set for the demonstration's
// room, about 8 units across), standing on the floor at the origin, and the
// camera framing it from the front, right and above.
struct StagePlacement {
    // The size the model's bounding sphere is scaled to.
    static constexpr float kStageRadius = 4.0f;
    bool mValid = false;
    Vector3f mMin;
    Vector3f mMax;
    float mScale = 1.0f;
    // Where the model's origin goes so its box is centred over the floor.
    Vector3f mPosition;
    // The camera: its position, its direction and the distance to the pivot.
    Vector3f mCamera;
    Vector3f mDirection;
    float mDistance = 0.0f;
};

// The placement for a scene's bounds (every instance's vertices); not
// valid for a scene without vertices.
StagePlacement PlaceOnStage(const Import::ImportedScene& scene);
// The placement of a box (an empty stage frames a unit box).
StagePlacement PlaceBox(const Vector3f& min, const Vector3f& max);

// The folder of the engine's resources (shaders, skin, font, textures),
// found from the running program's own location, so the programs work from
// any folder; empty when it cannot be found.
std::string FindEngineResources();

// The viewer's document: the demonstration's window, graphics and UI (read
// from its document in `resources`), titled with the file's name, and a
// stage of its own: the framed camera, a light rig (key, fill and rim, the
// key carrying the ambient), a floor and an empty model "Imported" for the
// file. False, with the reason, when the demonstration's document is
// missing.
bool ComposeStageDocument(const std::string& resources, const std::string& title,
                          const StagePlacement& placement, std::string& document, std::string& error);

// Builds the imported scene into the stage's model and places it.
bool FillStage(Core& core, const Import::ImportedScene& scene, const std::string& source,
               Import::BuildReport& report, std::string& error);

// The name of the model FillStage fills, and of the floor.
constexpr const char* kModelName = "Imported";
constexpr const char* kFloorName = "Floor";

}  // namespace Viewer
}  // namespace Qx
