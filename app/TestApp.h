#pragma once

#include <memory>

#include "app/LiveReload.h"
#include "deferred/DeferredPipeline.h"
#include "foundation/String.h"
#include "platform/IApplication.h"

namespace Qx {

class Core;
class ITechnique;
namespace OpenGL {
class Engine;
class Window;
}  // namespace OpenGL
namespace Scene {
class Camera;
}
namespace UI {
class Engine;
class Label;
}  // namespace UI

// The demonstration program: it builds the window, graphics, UI and core,
// has the core read "SSAO.txt", and runs the frame loop. As the core's
// application it turns the input the UI leaves over into window changes and
// the ambient-occlusion mode switch.
class TestApp : public IApplication {
public:
    // The ambient-occlusion modes, cycled with S; the program starts in High.
    enum Mode { None = 0, Low = 1, High = 2 };

    TestApp();
    ~TestApp() override;

    // Loads "SSAO.txt" and runs frames until the window closes: Escape, its
    // close button, or the system's quit request (Ctrl+C, SIGTERM). False,
    // with the reason on standard error and in the log, when the program
    // could not start: the document could not be read or opened no window.
    bool Run();
    // Has the core read the document (which normally opens the window) and
    // finds the scene's "Default Camera" and the UI's labels "Triangles",
    // "FPS" and "Info"; false when the document could not be read.
    bool Load(const String& documentPath);
    // One pass of the frame loop; false, with nothing drawn, once the core's
    // update fails (the window is closed).
    bool RunFrame();
    // The three steps of RunFrame, for programs that act between them (the
    // capture tool reads the picture before it is presented).
    // Update and begin the frame; false as for RunFrame.
    bool StartFrame();
    // Draws the scene and the UI; returns the scene's triangles.
    uint RenderFrame();
    // Presents the frame.
    void FinishFrame();
    // Draws the scene for the current mode; returns the triangles drawn.
    uint DrawFrame();
    // Gives the labels the document has their text: "TRI: <triangles>",
    // "FPS: <frame rate>" and the mode's text.
    void UpdateLabels(uint triangles);

    bool OnChar(byte character) override;
    // Keys act on release.
    bool OnKey(const Vector2i& position, uint key, bool isDown) override;
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    bool OnScroll(const Vector2i& position, short notches) override;
    void OnResize(const Vector2i& size) override;
    void OnDraw() override;
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& parent) const override;

    Core* GetCore() const { return mCore; }
    UI::Engine* GetUI() const { return mUI; }
    // The camera the mouse drives; null when the scene has none.
    Scene::Camera* GetCamera() const { return mCamera; }
    Mode GetMode() const { return mMode; }
    void SetMode(Mode mode) { mMode = mode; }
    static const char* GetModeText(Mode mode);
    // The deferred frames' pipeline, for tools that choose its view or
    // occlusion and read its targets.
    DeferredPipeline& GetPipeline() { return mPipeline; }
    // Saved files applied at the start of each frame (see LiveReload); on
    // unless turned off here or with R.
    LiveReload& GetLiveReload() { return *mReload; }

private:
    // The "Frame Settings" key: "Fast" or "Original"; false for any other value.
    bool ReadFrameSettings(const String& value);
    OpenGL::Window* mWindow = nullptr;
    OpenGL::Engine* mGraphics = nullptr;
    UI::Engine* mUI = nullptr;
    Core* mCore = nullptr;
    // Owned by the scene.
    Scene::Camera* mCamera = nullptr;
    // Fetched at the first frame; the engine owns them.
    const ITechnique* mOpaque = nullptr;
    const ITechnique* mDeferred = nullptr;
    // Owned by the UI; each may be missing.
    UI::Label* mTrianglesLabel = nullptr;
    UI::Label* mFPSLabel = nullptr;
    UI::Label* mInfoLabel = nullptr;
    // Each program object has its own: two in one process share nothing.
    Mode mMode = High;
    DeferredPipeline mPipeline;
    std::unique_ptr<LiveReload> mReload;
};

}  // namespace Qx
