// The per-light expansion of shader sources with many light blocks, as a
// generated or hostile source could hold: the time per marker must stay flat
// from 1 000 to 100 000 markers. The baseline is the expansion as it first
// was, rebuilding the whole source after each block (its time per marker
// grows with the marker count, so it runs only at the two smaller sizes).
//
// Run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving
// --benchmark_report_aggregates_only to get medians and spreads measured in
// turn with the baseline. "per_marker" is the time for one marker.
#include <benchmark/benchmark.h>

#include <string>

#include "gl/GLShader.h"
#include "tests/render/GLShaderTestSources.h"

namespace {

constexpr unsigned kLights = 8;

// One light block per marker, each a line of a light sum.
const std::string& Source(int markers) {
    static std::string cache[3];
    std::string& source = cache[markers == 1000 ? 0 : markers == 10000 ? 1 : 2];
    if (source.empty()) {
        for (int i = 0; i < markers; ++i)
            source += "    // Qx_FOR_EACH_LIGHT\n    {\n        sum += gl_LightSource[0].diffuse.r;\n    }\n";
    }
    return source;
}

void PerMarker(benchmark::State& state, int markers) {
    state.counters["per_marker"] =
        benchmark::Counter(double(markers), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

void ExpandLights(benchmark::State& state) {
    const int markers = int(state.range(0));
    Qx::String source;
    const std::string& text = Source(markers);
    source.Assign(text.data(), Qx::uint(text.size()));
    // One string for every run, as a caller expanding one variant after
    // another can keep: a fresh one would add the system's cost of handing
    // out tens of megabytes of new pages at the largest size.
    Qx::String expanded;
    for (auto _ : state) {
        if (!Qx::OpenGL::GLShader::ExpandLights(source, kLights, expanded))
            state.SkipWithError("the source was refused");
        benchmark::DoNotOptimize(expanded.GetLength());
    }
    PerMarker(state, markers);
}

void ExpandLightsRebuilding(benchmark::State& state) {
    const int markers = int(state.range(0));
    const std::string& text = Source(markers);
    for (auto _ : state) {
        std::string expanded;
        if (!Qx::Test::ExpandByRebuilding(text, kLights, expanded))
            state.SkipWithError("the source was refused");
        benchmark::DoNotOptimize(expanded.size());
    }
    PerMarker(state, markers);
}

}  // namespace

BENCHMARK(ExpandLights)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// At 10 000 markers one run of the baseline takes seconds: one iteration each.
BENCHMARK(ExpandLightsRebuilding)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
