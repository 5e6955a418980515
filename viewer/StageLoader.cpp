/*
 * Takes a model file to a filled stage in two halves. PrepareModel imports and places the file
 * without touching the app. OpenStageDocument then composes the document, changes the working
 * folder and has the app read it, and OpenStage goes on to build the prepared scene into the model
 * that document made.
 */
#include "viewer/StageLoader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/TestApp.h"
#include "foundation/File.h"
#include "import/AssimpModelLoader.h"

namespace Qx::Viewer {
namespace {

std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The core reads documents from files: the stage's goes to a temporary one,
// removed once read.
bool ReadDocument(TestApp& app, const std::string& document, std::string& error) {
    // mkstemp replaces the X's in place with a unique name, so the array must be writable.
    char path[] = "/tmp/qx-stage-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        error = "cannot write the stage document: " + std::string(std::strerror(errno));
        return false;
    }
    // A partial write counts as a failure, so a cut-off document is never loaded.
    bool written = write(fd, document.data(), document.size()) == ssize_t(document.size());
    close(fd);
    bool loaded = written && app.Load(path);
    unlink(path);
    if (!loaded) error = "the stage document could not be read (see log.txt)";
    return loaded;
}

}  // namespace

bool PrepareModel(const std::string& path, PreparedModel& prepared, std::string& error,
                  const Import::ImportProgress& progress) {
    char resolved[4096];
    // An absolute path stays valid after OpenStageDocument changes the working folder.
    prepared.mPath = realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    if (!FileExists(prepared.mPath.c_str())) {
        error = "cannot read the file";
        return false;
    }
    size_t dot = prepared.mPath.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : prepared.mPath.substr(dot + 1);
    // The extension is checked before the helper process is started; "/a/ship.fbx" gives "fbx",
    // and a name without a dot gives an empty one.
    if (!Import::IsImportable(extension)) {
        error = "its format ('" + extension + "') is not one the importer reads";
        return false;
    }
    if (!Import::ImportInSandbox(prepared.mPath, nullptr, 0, extension, Import::ImportLimits(), prepared.mScene,
                                 error, progress))
        return false;
    prepared.mPlacement = PlaceOnStage(prepared.mScene);
    if (prepared.mPlacement.mValid) return true;
    error = "it holds no vertices";
    return false;
}

bool OpenStageDocument(TestApp& app, const std::string& resources, const std::string& title,
                       const StagePlacement& placement, std::string& error) {
    std::string document;
    if (!ComposeStageDocument(resources, title, placement, document, error)) return false;
    // Done before the document is read, so relative file names resolve against the resources. The
    // change affects the whole process and is not undone if the read fails.
    if (!SetWorkingDirectory(resources.c_str())) {
        error = "cannot enter the engine's resources '" + resources + "'";
        return false;
    }
    return ReadDocument(app, document, error);
}

bool OpenStage(TestApp& app, const std::string& resources, const PreparedModel& prepared,
               Import::BuildReport& report, std::string& error) {
    if (!OpenStageDocument(app, resources, "qx_view: " + FileName(prepared.mPath), prepared.mPlacement, error))
        return false;
    return FillStage(*app.GetCore(), prepared.mScene, prepared.mPath, report, error);
}

}  // namespace Qx::Viewer
