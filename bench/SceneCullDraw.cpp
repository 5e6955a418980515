// Culling and drawing a scene of 10 000 models (one limb each, one shared
// cube mesh), reported as time per object. The scene is read on the
// recording device table; the draws go to a device that only counts calls.
// Each benchmark times the engine and its baseline alternately, iteration
// by iteration, so both see the same machine (it is shared and its speed
// drifts), and reports the medians and their ratio:
// - culling against the bare frustum test of each model's placed bounds
//   (the least a cull can cost);
// - drawing against what drawing the objects needs at the least: each
//   object's model-view matrix and the two device calls that load it and
//   draw the object's indices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "foundation/TreeNode.h"
#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "gl/Engine.h"
#include "gl/GLApi.h"
#include "scene/Core.h"
#include "scene/Model.h"
#include "scene/Root.h"
#include "tests/support/BenchDevice.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/SilentApplication.h"

namespace Qx {
namespace {

constexpr int kSide = 100;  // kSide x kSide models
constexpr int kModels = kSide * kSide;
constexpr float kSpacing = 2.0f;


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
    Qx::Test::GLRecorder device;
    OpenGL::Engine graphics;
    Test::SilentApplication app;
    Core core{&app, nullptr, &graphics, nullptr};
    Frustum frustum;

    RecordedScene() {
        Test::PrepareBenchDevice(device, 4, 8);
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

double MedianNanosecondsPerObject(std::vector<double>& seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds.empty() ? 0.0 : seconds[seconds.size() / 2] * 1e9 / kModels;
}

// Runs the engine's work and the baseline's in turn at every iteration.
void Compare(benchmark::State& state, const std::function<void()>& engine,
             const std::function<void()>& baseline) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> engineTimes;
    std::vector<double> baselineTimes;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        engine();
        Clock::time_point middle = Clock::now();
        baseline();
        Clock::time_point end = Clock::now();
        engineTimes.push_back(std::chrono::duration<double>(middle - start).count());
        baselineTimes.push_back(std::chrono::duration<double>(end - middle).count());
    }
    double engineTime = MedianNanosecondsPerObject(engineTimes);
    double baselineTime = MedianNanosecondsPerObject(baselineTimes);
    state.counters["ns_per_object"] = engineTime;
    state.counters["baseline_ns_per_object"] = baselineTime;
    state.counters["ratio"] = baselineTime > 0.0 ? engineTime / baselineTime : 0.0;
}

// The measured work of each benchmark, in functions of their own so that
// callgrind can count their instructions alone:
//   valgrind --tool=callgrind --toggle-collect='*CullScene*' bench_SceneCullDraw --benchmark_filter=BM_Cull
[[gnu::noinline]] void CullScene(Scene::Root& root, const Frustum& frustum) { root.Cull(frustum); }

[[gnu::noinline]] uint CullBareFrustum(const std::vector<Scene::Model*>& models, Bounds& bounds,
                                       const Frustum& frustum) {
    uint visible = 0;
    for (Scene::Model* model : models)
        visible += frustum.IsVisible(bounds, model->GetAbsolutePosition(), model->GetAbsoluteRotation(),
                                     model->GetAbsoluteScale());
    return visible;
}

[[gnu::noinline]] uint DrawScene(Scene::Root& root, IGraphics& graphics, const ITechnique* technique) {
    return root.Draw(&graphics, technique, false);
}

[[gnu::noinline]] void DrawBareCalls(const std::vector<const Matrix44*>& worlds, const Matrix44& view) {
    for (const Matrix44* world : worlds) {
        const Matrix44 modelView = Matrix44::Product(view, *world);
        OpenGL::GL().LoadMatrixf(modelView.m);
        OpenGL::GL().DrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
    }
}

std::vector<Scene::Model*> Models(RecordedScene& scene) {
    std::vector<Scene::Model*> models;
    for (int i = 0; i < kModels; ++i)
        models.push_back(dynamic_cast<Scene::Model*>(scene.core.GetRoot()->FindObject(String("M%d", i))));
    return models;
}

void BM_Cull(benchmark::State& state) {
    RecordedScene scene;
    Scene::Root* root = scene.core.GetRoot();
    std::vector<Scene::Model*> models = Models(scene);
    Bounds bounds = scene.core.GetMesh("Cube")->GetBounds();
    uint visible = 0;
    Compare(
        state, [&] { CullScene(*root, scene.frustum); },
        [&] { visible = CullBareFrustum(models, bounds, scene.frustum); });
    if (root->GetVisibleObjects().GetCount() != uint(kModels) || visible != uint(kModels))
        state.SkipWithError("not all in view");
}

void BM_Draw(benchmark::State& state) {
    RecordedScene scene;
    Scene::Root* root = scene.core.GetRoot();
    const ITechnique* opaque = scene.graphics.GetTechnique("Opaque");
    std::vector<const Matrix44*> worlds;
    for (Scene::Model* model : Models(scene)) worlds.push_back(&model->GetMatrix());
    const Matrix44 view = scene.graphics.GetViewMatrix();
    Qx::Test::CountingDevice device;
    uint triangles = 0;
    unsigned long long calls = 0;
    unsigned long long baselineCalls = 0;
    Compare(
        state,
        [&] {
            triangles = DrawScene(*root, scene.graphics, opaque);
            calls = Qx::Test::CountingDevice::Take();
        },
        [&] {
            DrawBareCalls(worlds, view);
            baselineCalls = Qx::Test::CountingDevice::Take();
        });
    if (triangles != 12u * kModels)
        state.SkipWithError(String("%u triangles drawn", triangles).GetBuffer());
    if (calls != baselineCalls) state.SkipWithError("the baseline makes other calls");
    state.counters["gl_calls_per_object"] = double(calls) / kModels;
}

BENCHMARK(BM_Cull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Qx

BENCHMARK_MAIN();
