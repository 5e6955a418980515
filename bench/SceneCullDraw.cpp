// Culling and drawing a scene of 10 000 models (one limb each, one shared
// cube mesh) on a recording device table, reported as time per object.
// Baselines measured in the same run: the bare frustum test of each model's
// placed bounds (the least a cull can cost), and one recorded draw call per
// object straight through the entry-point table (the least a draw can cost).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/TreeNode.h"
#include "render/DeviceInfo.h"
#include "render/BufferBindings.h"
#include "render/Engine.h"
#include "render/GLApi.h"
#include "scene/Core.h"
#include "scene/Model.h"
#include "scene/Root.h"
#include "tests/render/GLRecorder.h"

namespace Qx {
namespace {

constexpr int kSide = 100;  // kSide x kSide models
constexpr int kModels = kSide * kSide;
constexpr float kSpacing = 2.0f;

class SilentApplication : public IApplication {
public:
    bool OnChar(byte) override { return false; }
    bool OnKey(const Vector2i&, uint, bool) override { return false; }
    bool OnMouseMove(const Vector2i&, const Vector2i&) override { return false; }
    bool OnScroll(const Vector2i&, short) override { return false; }
    void OnResize(const Vector2i&) override {}
    void OnDraw() override {}
    bool SerializeFrom(const TreeNode&) override { return false; }
    bool SerializeTo(TreeNode&) const override { return false; }
};

std::string CubeMesh() {
    std::string text = "Mesh = Cube\n{\n Vertices\n {\n";
    for (int i = 0; i < 8; ++i) {
        text += std::to_string(i & 1 ? 0.5 : -0.5) + " " + std::to_string(i & 2 ? 0.5 : -0.5) + " " +
                std::to_string(i & 4 ? 0.5 : -0.5) + " 0 0 0 0 0\n";
    }
    text += " }\n Indices = Triangles\n {\n";
    const char* faces[] = {"0 2 1", "1 2 3", "4 5 6", "5 7 6", "0 1 4", "1 5 4",
                           "2 6 3", "3 6 7", "0 4 2", "2 4 6", "1 3 5", "3 7 5"};
    for (const char* face : faces) text += std::string(face) + "\n";
    return text + " }\n}\n";
}

std::string SceneDocument() {
    std::string text =
        "Graphics\n{\n Material = Box\n {\n  Diffuse = 1 1 1 1\n  Technique = Opaque\n  {\n"
        "  }\n }\n}\n";
    text += CubeMesh() + "Scene\n{\n";
    for (int i = 0; i < kModels; ++i) {
        float x = (i % kSide - kSide / 2) * kSpacing;
        float y = (i / kSide - kSide / 2) * kSpacing;
        text += "Model = M" + std::to_string(i) + "\n{\n Position = " + std::to_string(x) + " " +
                std::to_string(y) + " 0\n Limb = Body\n {\n  Mesh = Cube\n  Material = Box\n }\n}\n";
    }
    return text + "}\n";
}

// An engine on the recording table with every model in view from above.
struct RecordedScene {
    Test::GLRecorder device;
    OpenGL::Engine graphics;
    SilentApplication app;
    Core core{&app, nullptr, &graphics, nullptr};
    Frustum frustum;

    RecordedScene() {
        OpenGL::ResetDeviceInfo();
        OpenGL::ResetBindings();
        device.SetString(GL_RENDERER, "Bench Renderer");
        device.SetString(GL_VENDOR, "Bench Vendor");
        device.OfferFeatureLevelTwo();
        device.SetInteger(GL_MAX_TEXTURE_UNITS, 4);
        device.SetInteger(GL_MAX_LIGHTS, 8);
        OpenGL::CheckCapabilities(2.0f);
        graphics.Init();
        graphics.SetViewport(Vector2i(1024, 768));
        graphics.SetCameraRange(Vector2f(1.0f, 1000.0f));
        graphics.SetCameraOrientation(Vector3f(0, 0, 250), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
        graphics.SetActiveProjection(true);
        std::string text = SceneDocument();
        TreeNode document;
        document.Load(text.data(), uint(text.size()));
        core.SerializeFrom(document);
        core.GetRoot()->Update(Vector3f(), 1.0f, Quaternion(), false);
        frustum.Set(graphics.GetViewProjMatrix());
        core.GetRoot()->Cull(frustum);
        // The first draw uploads the mesh; the benchmarks time steady frames.
        core.GetRoot()->Draw(&graphics, graphics.GetTechnique("Opaque"), false);
        device.ClearCalls();
    }
    ~RecordedScene() { OpenGL::ResetDeviceInfo(); }
};

void PerObject(benchmark::State& state) {
    state.counters["per_object"] =
        benchmark::Counter(double(kModels), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

void BM_Cull(benchmark::State& state) {
    RecordedScene scene;
    Scene::Root* root = scene.core.GetRoot();
    for (auto _ : state) root->Cull(scene.frustum);
    if (root->GetVisibleObjects().GetCount() != uint(kModels)) state.SkipWithError("not all in view");
    PerObject(state);
}

void BM_CullBaseline(benchmark::State& state) {
    RecordedScene scene;
    std::vector<Scene::Model*> models;
    for (int i = 0; i < kModels; ++i)
        models.push_back(dynamic_cast<Scene::Model*>(scene.core.GetRoot()->FindObject(
            String("M%d", i))));
    Bounds bounds = scene.core.GetMesh("Cube")->GetBounds();
    for (auto _ : state) {
        uint visible = 0;
        for (Scene::Model* model : models)
            visible += scene.frustum.IsVisible(bounds, model->GetAbsolutePosition(),
                                               model->GetAbsoluteRotation(), model->GetAbsoluteScale());
        benchmark::DoNotOptimize(visible);
    }
    PerObject(state);
}

void BM_Draw(benchmark::State& state) {
    RecordedScene scene;
    Scene::Root* root = scene.core.GetRoot();
    const ITechnique* opaque = scene.graphics.GetTechnique("Opaque");
    uint triangles = 0;
    size_t calls = 0;
    for (auto _ : state) {
        triangles = root->Draw(&scene.graphics, opaque, false);
        calls = scene.device.Calls().size();
        scene.device.ClearCalls();
    }
    if (triangles != 12u * kModels)
        state.SkipWithError(String("%u triangles drawn", triangles).GetBuffer());
    state.counters["gl_calls_per_object"] = double(calls) / kModels;
    PerObject(state);
}

void BM_DrawBaseline(benchmark::State& state) {
    RecordedScene scene;
    for (auto _ : state) {
        for (int i = 0; i < kModels; ++i)
            OpenGL::GL().DrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        scene.device.ClearCalls();
    }
    PerObject(state);
}

BENCHMARK(BM_CullBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Qx

BENCHMARK_MAIN();
