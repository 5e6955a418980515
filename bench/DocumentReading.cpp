// Reading documents whose sections hold many siblings of one kind: UI areas
// in one frame, meshes, textures and scene objects, 1 000 to 100 000 of
// them. Finding each new name among those already read must not cost more
// as they grow: the time per item stays flat across the range.
//
// Every iteration reads the document into fresh objects (made outside the
// timing) and, in turn, times a baseline on the same document: a walk of its
// entries that folds each name and puts it in a hash set, the least any
// reader that finds names must do. Both see the same machine (it is shared
// and its speed drifts). The times are the thread's processor time, which
// the other programs on a busy machine do not inflate the way they inflate
// wall time; the counters give each one's median per item, with the first
// and third quartiles of the engine's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/TreeNode.h"
#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "gl/Engine.h"
#include "scene/Core.h"
#include "scene/Root.h"
#include "tests/support/BenchDevice.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/RecordingGraphics.h"
#include "tests/support/UIGraphics.h"
#include "ui/Engine.h"

namespace Qx {
namespace {

// The calling thread's processor time in seconds.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void Parse(const std::string& text, TreeNode& document) { document.Load(text.data(), uint(text.size())); }

std::string AreasDocument(int count) {
    std::string text = "UI\n{\n Layout\n {\n  Frame = Main\n  {\n";
    for (int i = 0; i < count; ++i) text += "   Area = Area " + std::to_string(i) + "\n   {\n    Alpha = 0.5\n   }\n";
    return text + "  }\n }\n}\n";
}

std::string MeshesDocument(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "Mesh = Mesh " + std::to_string(i) +
                "\n{\n Vertices\n {\n  0 0 0 0 0 1 0 0\n  1 0 0 0 0 1 1 0\n  0 1 0 0 0 1 0 1\n }\n"
                " Indices = Triangles\n {\n  0 1 2\n }\n}\n";
    }
    return text;
}

std::string TexturesDocument(int count) {
    std::string text = "Graphics\n{\n";
    for (int i = 0; i < count; ++i) text += " Texture = Texture " + std::to_string(i) + "\n {\n  Filter = Linear\n }\n";
    return text + "}\n";
}

std::string ObjectsDocument(int count) {
    std::string text = "Scene\n{\n";
    for (int i = 0; i < count; ++i) text += " Placeable = Object " + std::to_string(i) + "\n {\n  Position = 1 2 3\n }\n";
    return text + "}\n";
}

// The least a reader finding names must do: every entry's name folded and
// hashed, entry by entry through the whole tree.
void FoldAndHashNames(const TreeNode& node, std::unordered_set<std::string>& names) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        std::string name(child.mValue.GetBuffer());
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        names.insert(std::move(name));
        FoldAndHashNames(child, names);
    }
}

// An OpenGL engine on the recording table, for the texture registry.
struct RecordedGraphics {
    Test::GLRecorder device;
    OpenGL::Engine graphics;
    RecordedGraphics() {
        Test::PrepareBenchDevice(device);
        graphics.Init();
    }
    ~RecordedGraphics() { OpenGL::ResetDeviceInfo(); }
};

struct Spread {
    double median, lowQuarter, highQuarter;
};

Spread PerItem(std::vector<double>& seconds, int items) {
    std::sort(seconds.begin(), seconds.end());
    auto at = [&](double fraction) { return seconds[std::size_t(fraction * double(seconds.size() - 1))] * 1e9 / items; };
    return {at(0.5), at(0.25), at(0.75)};
}

// `prepare` makes fresh objects (dropping the last ones) and returns the
// read to time.
void Compare(benchmark::State& state, const TreeNode& document, int items,
             const std::function<std::function<void()>()>& prepare) {
    std::vector<double> reading, baseline;
    for (auto _ : state) {
        state.PauseTiming();
        std::function<void()> read = prepare();
        state.ResumeTiming();
        const double start = ThreadSeconds();
        read();
        const double middle = ThreadSeconds();
        std::unordered_set<std::string> names;
        FoldAndHashNames(document, names);
        benchmark::DoNotOptimize(names.size());
        const double end = ThreadSeconds();
        reading.push_back(middle - start);
        baseline.push_back(end - middle);
    }
    Spread engine = PerItem(reading, items), least = PerItem(baseline, items);
    state.counters["ns_per_item"] = engine.median;
    state.counters["ns_per_item_q1"] = engine.lowQuarter;
    state.counters["ns_per_item_q3"] = engine.highQuarter;
    state.counters["baseline_ns_per_item"] = least.median;
    state.counters["ratio"] = engine.median / least.median;
}

void BM_ReadAreas(benchmark::State& state) {
    const int count = int(state.range(0));
    TreeNode document;
    Parse(AreasDocument(count), document);
    std::shared_ptr<Test::UIGraphics> graphics;
    std::shared_ptr<UI::Engine> ui;
    Compare(state, document, count, [&] {
        ui.reset();
        graphics = std::make_shared<Test::UIGraphics>();
        ui = std::make_shared<UI::Engine>(graphics.get());
        return [&] {
            ui->SerializeFrom(document.mChildren[0]);
            if (!ui->FindArea(String("Area %d", count - 1), true)) state.SkipWithError("areas not read");
        };
    });
}

// Meshes and objects go to a core on recording graphics.
void ReadIntoCore(benchmark::State& state, const std::string& text, const char* last) {
    const int count = int(state.range(0));
    TreeNode document;
    Parse(text, document);
    std::shared_ptr<Qx::Test::RecordingGraphics> graphics;
    std::shared_ptr<Core> core;
    Compare(state, document, count, [&] {
        core.reset();
        graphics = std::make_shared<Qx::Test::RecordingGraphics>();
        core = std::make_shared<Core>(nullptr, nullptr, graphics.get(), nullptr);
        return [&] {
            core->SerializeFrom(document);
            bool found = std::string(last).rfind("Mesh", 0) == 0 ? core->GetMesh(String("%s", last)) != nullptr
                                                                 : core->GetRoot()->FindObject(String("%s", last)) != nullptr;
            if (!found) state.SkipWithError("entries not read");
        };
    });
}

void BM_ReadMeshes(benchmark::State& state) {
    const int count = int(state.range(0));
    ReadIntoCore(state, MeshesDocument(count), ("Mesh " + std::to_string(count - 1)).c_str());
}

void BM_ReadObjects(benchmark::State& state) {
    const int count = int(state.range(0));
    ReadIntoCore(state, ObjectsDocument(count), ("Object " + std::to_string(count - 1)).c_str());
}

void BM_ReadTextures(benchmark::State& state) {
    const int count = int(state.range(0));
    TreeNode document;
    Parse(TexturesDocument(count), document);
    std::shared_ptr<RecordedGraphics> recorded;
    Compare(state, document, count, [&] {
        recorded.reset();
        recorded = std::make_shared<RecordedGraphics>();
        return [&] {
            recorded->graphics.SerializeFrom(document);
        };
    });
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK(BM_ReadAreas)->Apply(Sizes);
BENCHMARK(BM_ReadMeshes)->Apply(Sizes);
BENCHMARK(BM_ReadTextures)->Apply(Sizes);
BENCHMARK(BM_ReadObjects)->Apply(Sizes);

}  // namespace
}  // namespace Qx

BENCHMARK_MAIN();
