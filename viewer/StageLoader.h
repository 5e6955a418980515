#pragma once

#include <string>

#include "import/ImportSandbox.h"
#include "import/worker/ImportedScene.h"
#include "import/ModelBuilder.h"
#include "viewer/ModelStage.h"

namespace Qx {
class TestApp;

namespace Viewer {

// A model file read and placed, ready for the stage: the slow half of
// showing a model, safe to run on any thread.
struct PreparedModel {
    std::string mPath;
    Import::ImportedScene mScene;
    StagePlacement mPlacement;
};

// Imports the file (in the importer's limited helper process) and places it.
// False, with the reason, when the file is refused.
bool PrepareModel(const std::string& path, PreparedModel& prepared, std::string& error,
                  const Import::ImportProgress& progress = {});

// Has the program's core read the stage document for a placement (without
// filling its model), from the engine's resources, which become the
// working folder. For a program that has not loaded a document yet.
bool OpenStageDocument(TestApp& app, const std::string& resources, const std::string& title,
                       const StagePlacement& placement, std::string& error);

// Has the program's core read the stage document for the prepared model
// (from the engine's resources, which become the working folder) and builds
// the model into it. For a program that has not loaded a document yet.
bool OpenStage(TestApp& app, const std::string& resources, const PreparedModel& prepared,
               Import::BuildReport& report, std::string& error);

}  // namespace Viewer
}  // namespace Qx
