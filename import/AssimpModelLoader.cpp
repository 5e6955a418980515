/*
 * Brings model files in through Assimp and builds them into scene models. The import itself goes
 * through ImportInSandbox, which fills an ImportedScene; Build then turns that scene into meshes
 * with the model's core and graphics. ImportModelFile and LoadImportedModel do both steps in one
 * call, while PrepareImport stops after the first and leaves the building to PreparedImport.
 * RegisterImportedModelLoader makes the last two ways known to the scene code.
 */
#include "import/AssimpModelLoader.h"

#include <assimp/Importer.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <set>
#include <utility>

#include "foundation/Log.h"
#include "scene/Core.h"
#include "scene/Model.h"
#include "scene/ModelLoaders.h"

namespace Qx::Import {
namespace {

std::string Lower(std::string text) {
    // Taken as unsigned char because std::tolower is undefined for negative values, which a plain
    // char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Assimp's list ("*.3ds;*.obj;..."), read once: building an importer costs
// more than the question.
const std::set<std::string>& GetExtensions() {
    static const std::set<std::string> extensions = [] {
        std::string list;
        Assimp::Importer().GetExtensionList(list);
        std::set<std::string> found;
        size_t start = 0;
        while (start < list.size()) {
            // With "*.3ds;*.obj" the first item ends at 5 and gives "3ds", and the search goes on
            // at 6. The last item has no semicolon, so its end is the list's size, 11, and start
            // becomes 12, which ends the loop.
            size_t end = list.find(';', start);
            if (end == std::string::npos) end = list.size();
            std::string item = list.substr(start, end - start);
            if (item.rfind("*.", 0) == 0) found.insert(Lower(item.substr(2)));
            start = end + 1;
        }
        return found;
    }();
    return extensions;
}

std::string FolderOf(const std::string& path) {
    // "models/car.obj" gives "models"; a bare "car.obj" gives ".", the current folder.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool Build(const ImportedScene& scene, const std::string& source, const std::string& folder,
           Scene::Model& model, std::string& error, BuildReport* report) {
    Core* core = model.GetCore();
    IGraphics* graphics = core ? core->GetGraphics() : nullptr;
    if (!graphics) {
        error = "the model has no graphics to build into";
        return false;
    }
    BuildReport built = BuildModel(scene, source, folder, *core, *graphics, model);
    // Handed out before the result is judged, so a caller gets the report even when nothing was
    // built.
    if (report) *report = built;
    // One limb is enough for success: a model with some meshes missing still counts as built.
    if (built.mLimbs != 0) return true;
    error = "none of its meshes could be built";
    return false;
}

void LogSkipped(const std::string& source, const ImportedScene& scene) {
    if (scene.mSkippedPoints == 0 && scene.mSkippedLines == 0) return;
    Log("[INFO] %s", String("Model '%s': %llu points and %llu lines left out (triangles only)", source.c_str(),
                            (unsigned long long)scene.mSkippedPoints,
                            (unsigned long long)scene.mSkippedLines).GetBuffer());
}

// An imported file brought back from the helper, built on the rendering
// thread into whichever model names it.
class PreparedImport : public Scene::PreparedModelFile {
public:
    PreparedImport(std::string path, ImportedScene scene) : mPath(std::move(path)), mScene(std::move(scene)) {}
    // The scene is only read, so one prepared import can be built into several models.
    bool BuildInto(Scene::Model& model, std::string& error) const override {
        return BuildImportedModel(mScene, mPath, model, error);
    }

private:
    std::string mPath;
    ImportedScene mScene;
};

bool PreparesImport(const String& extension) { return IsImportable(extension.GetBuffer()); }

// Needs neither model nor graphics, so it can run ahead of the rendering thread; the scene is
// moved into the result rather than copied.
std::unique_ptr<Scene::PreparedModelFile> PrepareImport(const std::string& path, const String& extension,
                                                        std::string& error) {
    ImportedScene scene;
    if (!ImportInSandbox(path, nullptr, 0, extension.GetBuffer(), ImportLimits(), scene, error)) return nullptr;
    return std::make_unique<PreparedImport>(path, std::move(scene));
}

}  // namespace

bool BuildImportedModel(const ImportedScene& scene, const std::string& source, Scene::Model& model,
                        std::string& error, BuildReport* report) {
    LogSkipped(source, scene);
    return Build(scene, source, FolderOf(source), model, error, report);
}

bool IsImportable(const std::string& extension) { return GetExtensions().count(Lower(extension)) != 0; }

// Checks the extension, imports, then builds, and returns false at the first step that fails. The
// model is not touched before the last step, so a refused format or a failed import leaves it as
// it was.
bool ImportModelFile(const std::string& path, Scene::Model& model, std::string& error, BuildReport* report,
                     const ImportLimits& limits, const ImportProgress& progress) {
    size_t dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (!IsImportable(extension)) {
        error = "its format ('" + extension + "') is not one the importer reads";
        return false;
    }
    ImportedScene scene;
    if (!ImportInSandbox(path, nullptr, 0, extension, limits, scene, error, progress)) return false;
    return BuildImportedModel(scene, path, model, error, report);
}

// There is no error parameter, so import and build failures are logged here. An extension the
// importer does not read returns false without a log line.
bool LoadImportedModel(const byte* data, uint size, const String& extension, Scene::Model& model) {
    std::string ext = extension.GetBuffer();
    if (!IsImportable(ext)) return false;
    std::string path = model.GetLoadingPath().GetBuffer();
    ImportedScene scene;
    std::string error;
    // Without a path (bytes handed over directly) the importer reads the
    // bytes, and files beside the model cannot be found.
    bool loaded = ImportInSandbox(path, data, size, ext, ImportLimits(), scene, error);
    // Bytes without a path get a name of their own, so two such models never
    // share meshes by accident.
    static std::atomic<unsigned> memoryModels{0};
    // The counter is atomic, so loads on two threads get different names, such as "(memory 1).obj"
    // and "(memory 2).obj".
    std::string source = path.empty() ? "(memory " + std::to_string(++memoryModels) + ")." + ext : path;
    if (loaded) {
        LogSkipped(source, scene);
        // Build is called directly because BuildImportedModel would derive the folder from the
        // source name: for "(memory 1).obj" that is ".", and the current folder would pass for the
        // model's own. An empty folder is given instead.
        loaded = Build(scene, source, path.empty() ? std::string() : FolderOf(path), model, error, nullptr);
    }
    if (!loaded)
        Log("[ERROR] %s", String("Model '%s' refused: %s", source.c_str(), error.c_str()).GetBuffer());
    return loaded;
}

void RegisterImportedModelLoader() {
    // Loader and preparer share one name: the first imports and builds in a single call, the
    // second splits the two.
    Scene::RegisterModelLoader("Assimp", &LoadImportedModel);
    Scene::RegisterModelPreparer("Assimp", &PreparesImport, &PrepareImport);
    // Programs register early, while they are small: the importer's helper
    // starts now as a copy of them. Should it fail, the first file tries again.
    std::string error;
    if (!StartImportHelper(error)) Log("[WARNING] %s", String("Model importer: %s", error.c_str()).GetBuffer());
}

}  // namespace Qx::Import
