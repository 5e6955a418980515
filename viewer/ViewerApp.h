#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/TestApp.h"
#include "viewer/LoadingPanel.h"
#include "viewer/StageLoader.h"

namespace Qx {
namespace Scene {
class IObject;
class Model;
}  // namespace Scene

namespace Viewer {

// qx_view: the demonstration's pipeline (modes, labels, orbit camera, F5,
// F6, Escape) on the viewer's stage. Model files load on a worker thread
// while the stage keeps drawing; the window's title names the file and
// shows the import's progress, then the triangles or the reason for a
// refusal, and a panel at the bottom of the window shows the same progress
// as a bar, then the refusal. F toggles the floor; a file dropped on the
// window replaces the model.
class ViewerApp : public TestApp {
public:
    ViewerApp() = default;
    ~ViewerApp() override;

    // Opens the window on an empty stage and starts loading the file; false,
    // with the reason, when the stage cannot open.
    bool Open(const std::string& resources, const std::string& path, std::string& error);
    // Runs frames until the window closes. Returns the exit code: 0, or 1
    // when the file given at start was refused and nothing else was shown.
    int Run();
    // One frame of Run: draws, follows the load, takes a dropped file. False
    // once the window has closed.
    bool Step();

    bool IsLoading() const { return mLoading != nullptr; }
    const LoadingPanel& GetLoadingPanel() const { return mPanel; }

    bool OnKey(const Vector2i& position, uint key, bool isDown) override;

private:
    struct Loading {
        std::string mPath;
        std::thread mWorker;
        std::atomic<float> mProgress{0.0f};
        std::atomic<bool> mDone{false};
        bool mLoaded = false;
        PreparedModel mPrepared;
        std::string mError;
        std::chrono::steady_clock::time_point mStart;
        // The worker's own time for the import, whatever the frame rate.
        double mImportSeconds = 0.0;
        // Stages printed to the terminal once a load has taken half a second.
        bool mVerbose = false;
    };

    void StartLoading(const std::string& path);
    // Called every frame: progress in the title, the result once done.
    void FollowLoading();
    void Show(const PreparedModel& prepared);
    void Refuse(const std::string& path, const std::string& error);
    void SetTitle(const std::string& text);
    void ToggleFloor();
    void PlaceCamera(const StagePlacement& placement);

    std::unique_ptr<Loading> mLoading;
    LoadingPanel mPanel;
    // A file dropped, or the shown one saved again, while another loads
    // waits for its turn.
    std::string mPendingPath;
    Scene::Model* mModel = nullptr;
    Scene::IObject* mFloor = nullptr;
    bool mFloorShown = true;
    unsigned mShown = 0;
    unsigned mRefused = 0;
    // The file on the stage, and the same file once it was saved again: it
    // is imported again and swapped in when ready, the camera kept.
    std::string mShownPath;
    std::string mChangedPath;
};

}  // namespace Viewer
}  // namespace Qx
