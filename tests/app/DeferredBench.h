#pragma once

#include <map>
#include <string>
#include <vector>

#include "deferred/DeferredPipeline.h"
#include "foundation/TreeNode.h"
#include "gl/Engine.h"
#include "scene/Core.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/SilentApplication.h"

namespace Qx::Fixture {

// The engine on the recorded device, telling what the deferred pipeline
// asked of it as short events: "target 2", "shader Deferred/combine",
// "light 0 Sun", "cull Front", "depth Greater", "draw quad", "draw sphere",
// "clear colour", "texture 3 Deferred - Lightmap High", "blend Add",
// "stencil off", "projection perspective" (or "screen"). Everything else goes to the engine as it is. Shaders are
// not compiled: the light shaders (each form's) answer the lights they
// serve as a real program variant would, up to their limit in
// mVariantLimits (8 unless changed, by the name of their sources, without
// the defines after a '?'); the others serve none.
class RecordingEngine : public OpenGL::Engine {
public:
    RecordingEngine();
    IRenderTarget* CreateRenderTarget() override;
    void SetActiveRenderTarget(IRenderTarget* target) override;
    int SetActiveShader(const IShader* shader, bool forceUpdate) override;
    void SetActiveLight(const ILight* light, uint index) override;
    void SetActiveTexture(const ITexture* texture, uint unit) override;
    void SetCulling(Culling culling) override;
    void SetActiveDepthFunction(Condition condition) override;
    void SetBlending(Blending blending) override;
    void SetStencilTest(bool on) override;
    void SetActiveProjection(bool perspective) override;
    void Clear(bool color, bool depth, bool stencil) override;
    uint Draw(Drawable drawable) override;
    uint DrawIndices(const IVBO* indexBuffer, Primitive primitive, uint count) override;

    // Names the light records of the scene's lights in the events.
    void NameLight(const ILight* light, const std::string& name) { mLightNames[light] = name; }
    // The events, with only those that start with one of the prefixes.
    std::vector<std::string> Events(std::initializer_list<const char*> prefixes) const;

    std::vector<std::string> mEvents;
    std::vector<IRenderTarget*> mTargets;
    std::map<std::string, int> mVariantLimits;

private:
    std::string TargetName(const IRenderTarget* target) const;

    std::map<const ILight*, std::string> mLightNames;
    std::map<uint, const ILight*> mSlots;
};

// A core on the recording engine with a window of the given size, reading
// the scene it is given and drawing deferred frames through a pipeline of
// its own.
class DeferredBench {
public:
    explicit DeferredBench(const Vector2i& size);
    ~DeferredBench();

    // Reads a document, updates the scene and names its lights.
    void Read(const std::string& text, std::initializer_list<const char*> lights = {});
    uint Frame(bool highQuality);
    uint Frame(bool highQuality, const Vector2i& size);
    // An object of the scene by name, to move it between frames.
    Scene::IObject* Find(const char* name);

    Qx::Test::GLRecorder mDevice;
    RecordingEngine mGraphics;
    DeferredPipeline mPipeline;

private:
    Qx::Test::SilentApplication mApplication;
    Core* mCore = nullptr;
};

// A red cube of twelve triangles at the origin with "Deferred" parameters,
// seen by "Default Camera" from (3, -4, 3); `lights` go into its scene.
std::string CubeScene(const std::string& lights);

}  // namespace Qx::Fixture
