/*
 * Runs the viewer: it opens an empty stage, imports files on a worker thread and swaps each
 * finished model into the scene. Step drives it all, once per frame: it draws, follows the current
 * import, then collects dropped and re-saved files and starts the next import. The worker writes
 * only into its Loading object, while scene, title and panel are changed on the thread that calls
 * Step. One import runs at a time, and a waiting path stays in mPendingPath.
 */
#include "viewer/ViewerApp.h"

#include <cstdio>

#include "foundation/TreeNode.h"
#include "import/AssimpModelLoader.h"
#include "platform/DroppedFiles.h"
#include "platform/IWindow.h"
#include "scene/Camera.h"
#include "scene/Core.h"
#include "scene/Model.h"
#include "scene/Root.h"
#include "ui/Engine.h"

namespace Qx::Viewer {
namespace {

// The F key's scan code: toggles the floor.
constexpr uint kFloorKey = 33;
// An import that ends sooner than this prints no progress lines to the console.
constexpr double kQuietSeconds = 0.5;
constexpr int kBarWidth = 20;

std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string ProgressBar(float progress) {
    // Rounds to whole cells: 0.42 * 20 + 0.5 = 8.9 gives 8 filled and 12 empty.
    int filled = int(std::min(1.0f, std::max(0.0f, progress)) * kBarWidth + 0.5f);
    char percent[16];
    std::snprintf(percent, sizeof percent, " %3d %%", int(progress * 100.0f + 0.5f));
    return "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "]" + percent;
}

std::string Triple(const Vector3f& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%g %g %g", v.x, v.y, v.z);
    return text;
}

}  // namespace

ViewerApp::~ViewerApp() {
    // Waits for a running import to end, because destroying a thread that is still joinable
    // terminates the program.
    if (mLoading && mLoading->mWorker.joinable()) mLoading->mWorker.join();
    // A hidden floor goes back into the scene, which owns it.
    if (!mFloorShown && mFloor && GetCore()) GetCore()->GetRoot()->AddChild(mFloor);
}

bool ViewerApp::Open(const std::string& resources, const std::string& path, std::string& error) {
    // Stands in for the model's bounds, which are unknown until the import ends, so that the stage
    // has a camera to open with.
    StagePlacement empty = PlaceBox(Vector3f(-1.0f, -1.0f, -1.0f), Vector3f(1.0f, 1.0f, 1.0f));
    if (!OpenStageDocument(*this, resources, "qx_view: " + FileName(path), empty, error)) return false;
    IWindow* window = GetCore()->GetWindow();
    if (!window || window->GetStyle() == IWindow::Undefined) {
        error = "the stage opened no window";
        return false;
    }
    // The document's empty model becomes the current one, so the first Show removes it like any
    // later model.
    mModel = dynamic_cast<Scene::Model*>(GetCore()->GetRoot()->FindObject(kModelName));
    mFloor = GetCore()->GetRoot()->FindObject(kFloorName);
    // The demonstration's skin and label font, which the stage document
    // brings along.
    if (!GetUI() || !mPanel.Attach(*GetUI(), "Default", "Label"))
        std::fprintf(stderr, "qx_view: the loading panel could not be made; the title shows the progress\n");
    StartLoading(path);
    return true;
}

int ViewerApp::Run() {
    while (Step()) {
    }
    return 0;
}

bool ViewerApp::Step() {
    if (!RunFrame()) return false;
    FollowLoading();
    // Each path overwrites the one before, so of several files dropped together the last is
    // loaded.
    String dropped;
    while (System::TakeDroppedFile(dropped)) mPendingPath = dropped.GetBuffer();
    // A dropped file goes first; the saved one keeps its place in mChangedPath until nothing is
    // pending. The swap then leaves mChangedPath empty.
    if (mPendingPath.empty() && !mChangedPath.empty()) {
        std::printf("qx_view: %s was saved; importing it again\n", mChangedPath.c_str());
        std::fflush(stdout);
        mPendingPath.swap(mChangedPath);
    }
    if (!mPendingPath.empty() && !mLoading) {
        StartLoading(mPendingPath);
        mPendingPath.clear();
    }
    return true;
}

void ViewerApp::StartLoading(const std::string& path) {
    mLoading = std::make_unique<Loading>();
    // The worker keeps this reference, so mLoading must not be reset or replaced before the thread
    // is joined. Step ensures this by starting an import only when mLoading is empty.
    Loading& loading = *mLoading;
    loading.mPath = path;
    loading.mStart = std::chrono::steady_clock::now();
    SetTitle("qx_view: " + FileName(path) + " " + ProgressBar(0.0f));
    mPanel.ShowProgress(FileName(path), 0.0f);
    loading.mWorker = std::thread([&loading] {
        loading.mLoaded = PrepareModel(loading.mPath, loading.mPrepared, loading.mError,
                                       [&loading](float progress) { loading.mProgress = progress; });
        loading.mImportSeconds = SecondsSince(loading.mStart);
        // Must be the worker's last write: the release pairs with the acquire load in
        // FollowLoading, which makes the result, error and time visible there before they are
        // read.
        loading.mDone.store(true, std::memory_order_release);
    });
}

void ViewerApp::FollowLoading() {
    if (!mLoading) return;
    Loading& loading = *mLoading;
    if (!loading.mVerbose && SecondsSince(loading.mStart) > kQuietSeconds) {
        loading.mVerbose = true;
        std::printf("qx_view: importing %s ...\n", loading.mPath.c_str());
        std::fflush(stdout);
    }
    if (!loading.mDone.load(std::memory_order_acquire)) {
        SetTitle("qx_view: " + FileName(loading.mPath) + " " + ProgressBar(loading.mProgress));
        mPanel.ShowProgress(FileName(loading.mPath), loading.mProgress);
        return;
    }
    // Returns almost at once, since the flag is the last thing the worker sets, and it has to
    // happen before the reset below destroys the thread.
    loading.mWorker.join();
    if (loading.mVerbose) std::printf("qx_view: imported in %.2f s\n", loading.mImportSeconds);
    if (loading.mLoaded)
        Show(loading.mPrepared);
    else
        Refuse(loading.mPath, loading.mError);
    if (loading.mVerbose) std::printf("qx_view: finished after %.2f s\n", SecondsSince(loading.mStart));
    std::fflush(stdout);
    mLoading.reset();
}

// The model replaces the one shown: a new scene object, placed on the stage,
// and the camera framing it.
void ViewerApp::Show(const PreparedModel& prepared) {
    Core& core = *GetCore();
    Scene::Root& root = *core.GetRoot();
    if (mModel) {
        // The model is taken out of the scene before it is deleted, so the root keeps no pointer
        // to it. If the new one then fails to build, the old one is already gone.
        root.RemoveChild(mModel);
        delete mModel;
        mModel = nullptr;
    }
    const StagePlacement& placement = prepared.mPlacement;
    // The growing number gives each model its own name (\"Imported 1\", \"Imported 2\"), so the
    // search below finds the new object.
    std::string name = std::string(kModelName) + " " + std::to_string(++mShown);
    std::string text = "Scene\n{\nModel = " + name + "\n{\nPosition = " + Triple(placement.mPosition) +
                       "\nScale = " + std::to_string(placement.mScale) + "\n}\n}\n";
    TreeNode document;
    if (document.Load(text.data(), uint(text.size()))) core.SerializeFrom(document);
    mModel = dynamic_cast<Scene::Model*>(root.FindObject(name.c_str()));
    // This text is reported when the object was not made; a failed build can put its own reason
    // here.
    std::string error = "the stage could not make its model";
    Import::BuildReport report;
    if (!mModel || !Import::BuildImportedModel(prepared.mScene, prepared.mPath, *mModel, error, &report)) {
        Refuse(prepared.mPath, error);
        return;
    }
    // A file imported again after a save keeps the view the user has chosen; a different file gets
    // a new framing.
    if (prepared.mPath != mShownPath) PlaceCamera(placement);
    mShownPath = prepared.mPath;
    // The callback only notes the path, and a later part of Step starts the import, so the model
    // is not replaced from inside the callback.
    GetLiveReload().WatchFile(mShownPath, [this] { mChangedPath = mShownPath; });
    mPanel.Hide();
    SetTitle("qx_view: " + FileName(prepared.mPath) + " (" + std::to_string(report.mTriangles) + " triangles)");
}

void ViewerApp::Refuse(const std::string& path, const std::string& error) {
    ++mRefused;
    std::fprintf(stderr, "qx_view: refused '%s': %s\n", path.c_str(), error.c_str());
    SetTitle("qx_view: " + FileName(path) + " refused: " + error);
    mPanel.ShowRefusal(FileName(path), error);
}

void ViewerApp::SetTitle(const std::string& text) {
    IWindow* window = GetCore() ? GetCore()->GetWindow() : nullptr;
    if (window) window->SetTitle(text.c_str());
}

void ViewerApp::PlaceCamera(const StagePlacement& placement) {
    Scene::Camera* camera = GetCamera();
    if (!camera) return;
    const float d = placement.mDistance;
    // These are the keys and dolly ratios ComposeStageDocument writes for the camera, so the two
    // should change together. The field of view and range are left as they were loaded.
    std::string text = "Position = " + Triple(placement.mCamera) + "\nRotation = " + Triple(placement.mDirection) +
                       "\nDolly = " + Triple(Vector3f(d * 0.25f, d, d * 4.0f)) + "\n";
    TreeNode section;
    if (section.Load(text.data(), uint(text.size()))) camera->SerializeFrom(section);
}

void ViewerApp::ToggleFloor() {
    if (!mFloor) return;
    Scene::Root& root = *GetCore()->GetRoot();
    // While the floor is hidden the scene does not hold it and mFloor is what keeps track of it,
    // which is why the destructor puts it back.
    if (mFloorShown)
        root.RemoveChild(mFloor);
    else
        root.AddChild(mFloor);
    mFloorShown = !mFloorShown;
}

bool ViewerApp::OnKey(const Vector2i& position, uint key, bool isDown) {
    if (key == kFloorKey) {
        // Acts on release, so holding the key down toggles once; the press is consumed as well and
        // does not reach TestApp.
        if (!isDown) ToggleFloor();
        return true;
    }
    return TestApp::OnKey(position, key, isDown);
}

}  // namespace Qx::Viewer
