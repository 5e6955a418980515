// Loading a model file through the engine against Assimp's own ReadFile of
// the same file with the same post-processing, in the same run: the
// engine's load is the import in its limited helper process, the scene's
// trip back through the pipe, the conversion into meshes, materials and
// limbs, and the upload of every mesh at the first draw (on the recording
// device table). Both are timed alternately, iteration by iteration, so
// both see the same machine; the medians, their spread (lowest and highest),
// the engine's overhead and the first round (the helper's first file) are
// printed. Files: 2CylinderEngine from
// Debian's assimp-testmodels and a large grid written as binary PLY.
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Frustum.h"
#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "gl/Engine.h"
#include "import/worker/AssimpConversion.h"
#include "import/AssimpModelLoader.h"
#include "scene/Core.h"
#include "scene/Model.h"
#include "scene/Root.h"
#include "tests/support/BenchDevice.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/SilentApplication.h"

namespace Qx {
namespace {

constexpr int kGridSide = 600;


// A wavy grid of kGridSide x kGridSide quads, two triangles each.
std::string WriteGrid() {
    const std::string path = "/tmp/qx-bench-grid.ply";
    std::ofstream out(path, std::ios::binary);
    const int side = kGridSide + 1;
    out << "ply\nformat binary_little_endian 1.0\nelement vertex " << side * side
        << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << kGridSide * kGridSide * 2
        << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float p[3] = {float(x), float(y), float((x * 7 + y * 3) % 11) * 0.1f};
            out.write(reinterpret_cast<const char*>(p), sizeof p);
        }
    for (int y = 0; y < kGridSide; ++y)
        for (int x = 0; x < kGridSide; ++x) {
            int a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            const int faces[2][3] = {{a, b, d}, {a, d, c}};
            for (const auto& face : faces) {
                unsigned char three = 3;
                out.write(reinterpret_cast<const char*>(&three), 1);
                out.write(reinterpret_cast<const char*>(face), sizeof face);
            }
        }
    return path;
}

struct RecordedEngine {
    Qx::Test::GLRecorder device;
    OpenGL::Engine graphics;
    Test::SilentApplication app;
    Core core{&app, nullptr, &graphics, nullptr};

    RecordedEngine() {
        Test::PrepareBenchDevice(device, 4, 8);
        graphics.Init();
    }
    ~RecordedEngine() { OpenGL::ResetDeviceInfo(); }
};

struct Spread {
    double mMedian, mLowest, mHighest;
};

Spread Summarise(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    if (seconds.empty()) return {0, 0, 0};
    return {seconds[seconds.size() / 2] * 1e3, seconds.front() * 1e3, seconds.back() * 1e3};
}

// The engine's load in its stages: import in the helper and the trip back,
// building the engine's objects, the first draw's upload.
struct Stages {
    std::vector<double> mImport, mBuild, mUpload;
};

double Since(std::chrono::steady_clock::time_point& mark) {
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return seconds;
}

// The engine's whole load: a fresh source name each time, so the meshes are
// built and uploaded again rather than found.
uint64_t LoadWithEngine(RecordedEngine& engine, const std::string& path, int round, Stages& stages) {
    auto mark = std::chrono::steady_clock::now();
    Import::ImportedScene scene;
    std::string error;
    size_t dot = path.find_last_of('.');
    if (!Import::ImportInSandbox(path, nullptr, 0, path.substr(dot + 1), Import::ImportLimits{30.0, 4ull << 30},
                                 scene, error))
        return 0;
    stages.mImport.push_back(Since(mark));
    Scene::Root& root = *engine.core.GetRoot();
    Scene::IObject* object = root.AddObject("Model", String("Model %d", round));
    auto* model = dynamic_cast<Scene::Model*>(object);
    Import::BuildReport report;
    Import::BuildImportedModel(scene, path + "#" + std::to_string(round), *model, error, &report);
    stages.mBuild.push_back(Since(mark));
    root.Update(Vector3f(), 1.0f, Quaternion(), false);
    Frustum everything;
    everything.Clear();
    root.Cull(everything);
    model->OnDraw(&engine.graphics, engine.graphics.GetTechnique("Opaque"), false);
    stages.mUpload.push_back(Since(mark));
    engine.device.ClearCalls();
    root.RemoveChild(object);
    delete object;
    return report.mTriangles;
}

uint64_t ReadWithAssimp(const std::string& path) {
    Assimp::Importer importer;
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, int(Import::kMaxMeshVertices));
    const aiScene* scene = importer.ReadFile(path, Import::GetImportFlags());
    return scene ? scene->mNumMeshes : 0;
}

void Compare(benchmark::State& state, const std::string& path) {
    using Clock = std::chrono::steady_clock;
    RecordedEngine engine;
    std::vector<double> engineTimes, assimpTimes;
    uint64_t triangles = 0;
    int round = 0;
    Stages stages;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        triangles = LoadWithEngine(engine, path, round++, stages);
        Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(ReadWithAssimp(path));
        Clock::time_point end = Clock::now();
        engineTimes.push_back(std::chrono::duration<double>(middle - start).count());
        assimpTimes.push_back(std::chrono::duration<double>(end - middle).count());
    }
    if (triangles == 0) state.SkipWithError("the engine did not load the file");
    Spread ours = Summarise(engineTimes), theirs = Summarise(assimpTimes);
    state.counters["engine_ms"] = ours.mMedian;
    state.counters["assimp_ms"] = theirs.mMedian;
    state.counters["overhead_pct"] = theirs.mMedian > 0 ? 100.0 * (ours.mMedian / theirs.mMedian - 1.0) : 0.0;
    std::printf("%s: %llu triangles; engine load median %.1f ms (%.1f-%.1f), Assimp ReadFile median %.1f ms "
                "(%.1f-%.1f), overhead %+.1f %% over %zu rounds\n",
                path.c_str(), (unsigned long long)triangles, ours.mMedian, ours.mLowest, ours.mHighest,
                theirs.mMedian, theirs.mLowest, theirs.mHighest, 100.0 * (ours.mMedian / theirs.mMedian - 1.0),
                engineTimes.size());
    std::printf("  engine stages (medians): import in the helper and back %.1f ms, building %.1f ms, upload %.1f ms\n",
                Summarise(stages.mImport).mMedian, Summarise(stages.mBuild).mMedian, Summarise(stages.mUpload).mMedian);
    // The first round is a program's first file: the helper has not kept
    // any memory yet.
    if (!engineTimes.empty())
        std::printf("  first round: engine %.1f ms, ReadFile %.1f ms\n", engineTimes.front() * 1e3,
                    assimpTimes.front() * 1e3);
}

void BM_Import2CylinderEngine(benchmark::State& state) {
    // As the programs do at their start, before the first file.
    std::string error;
    if (!Import::StartImportHelper(error)) state.SkipWithError(error.c_str());
    Compare(state, "/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb");
}
void BM_ImportLargeGrid(benchmark::State& state) {
    static const std::string grid = WriteGrid();
    Compare(state, grid);
}

BENCHMARK(BM_Import2CylinderEngine)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLargeGrid)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Qx

BENCHMARK_MAIN();
