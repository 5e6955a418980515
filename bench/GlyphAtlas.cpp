#include <benchmark/benchmark.h>

#include "assets/GlyphAtlas.h"
#include "foundation/Memory.h"

namespace {

// Rasterising DejaVu Sans into a whole atlas, from the file already in
// memory, at a label size and at a title size.
void RasteriseAtlas(benchmark::State& state) {
    Qx::Memory font;
    if (!font.Load(QX_BENCH_FONT)) {
        state.SkipWithError("DejaVu Sans missing from the resources");
        return;
    }
    Qx::GlyphAtlas atlas;
    for (auto _ : state) {
        bool loaded = atlas.Load(font.GetBuffer(), font.GetSize(), Qx::byte(state.range(0)));
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["cell"] = atlas.GetCellSize();
    state.counters["texture"] = atlas.GetTextureSize();
}
BENCHMARK(RasteriseAtlas)->Arg(15)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
