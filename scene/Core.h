#pragma once

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Array.h"
#include "foundation/Frustum.h"
#include "foundation/NamedPointerArray.h"
#include "foundation/String.h"
#include "foundation/Vector2i.h"
#include "platform/IApplication.h"
#include "scene/Mesh.h"
#include "scene/Script.h"

namespace Qx {

class ICamera;
class IGraphics;
class IRenderTarget;
class ITechnique;
class IUI;
class IWindow;

namespace Scene {
class Model;
class PreparedModelFile;
class Root;
}  // namespace Scene

// Ties the engine together: it receives the window's events and offers them
// to the UI and then to the application, reads the resource document and
// hands each section to its reader, owns the scene and the scripts, and
// offers the steps of one frame. It does not own the window, graphics or UI.
class Core : public IApplication {
public:
    Core(IApplication* application, IWindow* window, IGraphics* graphics, IUI* ui);
    // Waits until every script thread has finished before tearing down.
    ~Core() override;

    bool OnChar(byte character) override;
    bool OnKey(const Vector2i& position, uint key, bool isDown) override;
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    bool OnScroll(const Vector2i& position, short notches) override;
    // Applied at the next Update, so a burst of resizes costs one.
    void OnResize(const Vector2i& size) override;
    void OnDraw() override;

    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& parent) const override;

    IApplication* GetApplication() const { return mApp; }
    IWindow* GetWindow() const { return mWindow; }
    IGraphics* GetGraphics() const { return mGraphics; }
    IUI* GetUI() const { return mUI; }

    // Loads the document at `path` and reads its sections.
    bool Init(const String& path);
    // One update step; false once the window is closed.
    bool Update();
    void BeginFrame();
    // Hands the camera to the graphics and culls the scene (no camera: the
    // screen-pixel projection).
    void PrepareScene(const ICamera* camera);
    // Clears the render target (null: the screen) with the 3D projection.
    void ClearScreen(IRenderTarget* target);
    // Draws the culled scene with the technique; returns the triangles drawn.
    uint DrawScene(const ITechnique* technique, bool insideOut);
    uint DrawUI();
    void EndFrame();
    void Close();

    Scene::Root* GetRoot() const { return mRoot; }
    bool IsKeyDown(uint key) const { return mKeys[key & 255] != 0; }
    // Find or create by name, ignoring letter case; the core owns them.
    Mesh* GetMesh(const String& name);
    Script* GetScript(const String& name);

    // Live editing (CoreReload.cpp). The document Init read.
    const String& GetDocumentPath() const { return mDocumentPath; }
    // Applies the document read again: the graphics, materials, meshes, UI
    // and scene update what exists by name and add what is new. The window,
    // the scripts and what they execute stay as they are, and every camera
    // keeps its pose (its position, rotation and dolly entries are not read).
    void Reload(TreeNode& document);
    // The scene's models that were read from a file, with that file.
    std::vector<std::pair<std::string, Scene::Model*>> GetModelFiles() const;
    // Reads the model's file again into its meshes and limbs; false, with
    // the model as it was, when the file cannot be read or is not a model.
    bool ReloadModel(Scene::Model& model, std::string& error);
    // Builds a model file read off the rendering thread into the model, in
    // place of what its file gave it before; false, with the reason, when
    // nothing could be built.
    bool ApplyPreparedModel(Scene::Model& model, const Scene::PreparedModelFile& prepared, std::string& error);

    // The core the script threads reach; null when there is none.
    static Core* GetCurrent();
    // How many script threads are counted as running.
    static uint GetRunningScripts();
    // The most scripts one document read outside any script may start,
    // counting those they start in turn; later ones are not run.
    static constexpr uint kMaxChainedScripts = 64;

private:
    bool ReadSection(const TreeNode& node);
    void ReadMaterial(const TreeNode& node);
    void Execute(const String& name);
    bool IsMinimized() const;
    static void ExecuteScript(void* run);

    IApplication* mApp;
    IWindow* mWindow;
    IGraphics* mGraphics;
    IUI* mUI;
    Scene::Root* mRoot = nullptr;
    byte mKeys[256] = {};
    Vector2i mPendingSize;
    Frustum mFrustum;
    NamedPointerArray<Mesh> mMeshes;
    NamedPointerArray<Script> mScripts;
    Array<String> mExecuted;
    String mDocumentPath;
    // While a document is read again: materials described before are
    // described anew.
    bool mReloading = false;
    // The passes a scene is drawn in when no technique is given, fetched at
    // the first such draw (one core, one graphics: once per process).
    static constexpr uint kSceneTechniqueCount = 4;
    const ITechnique* mSceneTechniques[kSceneTechniqueCount] = {};
};

}  // namespace Qx
