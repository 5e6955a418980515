// How long a saved file takes to show: from the start of an editor's save
// (a temporary file written and renamed over the old one) to the end of the
// first frame that shows it, for each kind of file, beside a frame with
// nothing saved measured in the same rounds. The kinds take turns within
// each round, starting from a different one each round, and each save
// alternates between two versions of its file. An imported model file is read
// off the frame: its rows give the frame the save was seen in, the frame
// that built the model once read, and the whole time from the save to that
// frame's end; beside them, the same file imported within the frame (the
// core asked directly, as every model file was read before). Needs a
// display (Xvfb):
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_LiveReload [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "scene/Core.h"
#include "scene/Model.h"
#include "tests/reload/ReloadBench.h"
#include "tests/support/TestFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kLargeObj = "/usr/share/assimp/models/OBJ/WusonOBJ.obj";

enum class Way { Saved, SavedOffFrame, ImportedInFrame };

struct Kind {
    const char* mName;
    const char* mFile;  // empty: nothing is saved
    std::string mVersions[2];
    std::vector<double> mMilliseconds;
    Way mWay = Way::Saved;
    // For a file read off the frame: the frame that built it, and the time
    // from the save to that frame's end.
    std::vector<double> mBuildFrame = {};
    std::vector<double> mSaveToShown = {};
};

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const size_t low = size_t(at);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    Qx::Test::ReloadBench bench;
    std::string error;
    if (!bench.Start(error)) {
        std::fprintf(stderr, "bench_LiveReload: %s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < 5; ++i) bench.Frame();
    using Qx::Test::ReadFile;
    using Qx::Test::ReloadBench;
    // The crate is a few faces; an import worth measuring is Assimp's own
    // sample (about 260 KB of OBJ) where it is installed.
    std::string imported = ReadFile(kLargeObj);
    if (imported.empty()) imported = ReloadBench::Crate(2.0f);
    bench.Save("Models/crate.obj", imported);
    if (!bench.FramesUntilModelsRead(10000)) {
        std::fprintf(stderr, "bench_LiveReload: the imported model was not read\n");
        return 1;
    }
    std::printf("Imported model: %s (%zu bytes)\n", imported.size() > 1000 ? kLargeObj : "the crate",
                imported.size());
    std::vector<Kind> kinds = {
        {"no save (baseline)", "", {}, {}},
        {"shader", "Shaders/Deferred/combine.frag",
         {bench.Read("Shaders/Deferred/combine.frag") + "\n// saved\n",
          bench.Read("Shaders/Deferred/combine.frag")}, {}},
        {"shader include", "Shaders/Common/surface.glsl",
         {bench.Read("Shaders/Common/surface.glsl") + "\n// saved\n",
          bench.Read("Shaders/Common/surface.glsl")}, {}},
        {"texture", "Textures/floor.png",
         {ReadFile(bench.PathOf("Textures/checker.png")), bench.Read("Textures/floor.png")}, {}},
        {"document", "Scene.txt", {ReloadBench::Document("2 1 1.5"), ReloadBench::Document("0 0 2.5")}, {}},
        {"model file", "Models/block.txt", {ReloadBench::Block(2.0f), ReloadBench::Block(1.0f)}, {}},
        {"imported model", "Models/crate.obj", {imported + "\n# saved\n", imported}, {}, Way::SavedOffFrame},
        {"import in the frame", "", {}, {}, Way::ImportedInFrame},
    };
    Qx::Scene::Model* crate = nullptr;
    for (const auto& model : bench.App().GetCore()->GetModelFiles())
        if (model.first == "Models/crate.obj") crate = model.second;
    if (!crate) {
        std::fprintf(stderr, "bench_LiveReload: the crate was not imported\n");
        return 1;
    }
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            Kind& kind = kinds[(k + size_t(round)) % kinds.size()];
            const Clock::time_point start = Clock::now();
            if (kind.mFile[0]) bench.Save(kind.mFile, kind.mVersions[round % 2]);
            if (kind.mWay == Way::ImportedInFrame) {
                std::string failure;
                if (!bench.App().GetCore()->ReloadModel(*crate, failure))
                    std::fprintf(stderr, "bench_LiveReload: %s\n", failure.c_str());
            }
            bench.Frame();
            kind.mMilliseconds.push_back(Since(start));
            if (kind.mFile[0] && bench.Changed() != 1)
                std::fprintf(stderr, "bench_LiveReload: the save of %s was not seen at once\n", kind.mFile);
            if (kind.mWay != Way::SavedOffFrame) continue;
            // Frames go on until the file is built; the last is the one
            // that built it.
            for (int frame = 0; frame < 10000 && bench.Reload().GetModelsInFlight() != 0; ++frame) {
                const Clock::time_point frameStart = Clock::now();
                bench.Frame();
                if (bench.Reload().GetModelsInFlight() == 0) kind.mBuildFrame.push_back(Since(frameStart));
            }
            kind.mSaveToShown.push_back(Since(start));
        }
    }
    std::printf("Save to the frame showing it, %d rounds, %d x %d, high-quality mode (ms):\n", rounds,
                ReloadBench::kWidth, ReloadBench::kHeight);
    std::printf("  %-30s %8s %8s %8s %8s %8s\n", "kind", "median", "q1", "q3", "min", "max");
    const double baseline = Quantile(kinds[0].mMilliseconds, 0.5);
    auto row = [baseline](const std::string& name, const std::vector<double>& t, bool compare) {
        if (t.empty()) return;
        std::printf("  %-30s %8.1f %8.1f %8.1f %8.1f %8.1f", name.c_str(), Quantile(t, 0.5), Quantile(t, 0.25),
                    Quantile(t, 0.75), *std::min_element(t.begin(), t.end()),
                    *std::max_element(t.begin(), t.end()));
        if (compare) std::printf("   (%+.1f over the baseline frame)", Quantile(t, 0.5) - baseline);
        std::printf("\n");
    };
    for (const Kind& kind : kinds) {
        const bool offFrame = kind.mWay == Way::SavedOffFrame;
        row(std::string(kind.mName) + (offFrame ? ": save's frame" : ""), kind.mMilliseconds, &kind != &kinds[0]);
        row(std::string(kind.mName) + ": build frame", kind.mBuildFrame, true);
        row(std::string(kind.mName) + ": save to shown", kind.mSaveToShown, false);
    }
    // What watching costs a frame when nothing was saved: the poll, and
    // every 60 frames the look for newly loaded files.
    std::vector<double> idle;
    for (int i = 0; i < 600; ++i) {
        const Clock::time_point start = Clock::now();
        bench.Reload().Update();
        idle.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::printf("Watching with nothing saved, 600 frames (us): median %.1f, q1 %.1f, q3 %.1f, max %.1f\n",
                Quantile(idle, 0.5), Quantile(idle, 0.25), Quantile(idle, 0.75),
                *std::max_element(idle.begin(), idle.end()));
    return 0;
}
