// Parsing speed of large documents: TreeNode::Load against the least any
// reader of the same text must do (find the lines, convert every number).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/TreeNode.h"

namespace {

// At 84 to 92 bytes a vertex line, a section takes 5.5 to 6.0 MB, so the document ends up with
// four sections.
constexpr int kLinesPerSection = 65534;
constexpr std::size_t kDocumentBytes = 20u << 20;

// A mesh file: sibling sections of vertex lines, eight numbers each, until
// the document reaches about 20 MB.
const std::string& MeshDocument() {
    // Built on the first call and kept, so both benchmarks read the same text and neither times
    // its generation.
    static const std::string document = [] {
        std::string text = "// generated mesh\nMesh\n{\n\tName = Generated\n";
        // The fixed seed makes the text the same on every run.
        unsigned state = 12345;
        char line[160];
        // The size is checked only between sections, so the text overshoots kDocumentBytes by part
        // of a section.
        for (int section = 0; text.size() < kDocumentBytes; ++section) {
            text += "\tSection\n\t{\n\t\tIndex = " + std::to_string(section) + "\n\t\tVertices\n\t\t{\n";
            for (int i = 0; i < kLinesPerSection; ++i) {
                int used = std::snprintf(line, sizeof(line), "\t\t\tVertex =");
                for (int n = 0; n < 8; ++n) {
                    state = state * 1664525u + 1013904223u;
                    // The top 24 bits of the state, centred on zero, give values from -8 to just
                    // under 8; a float holds them exactly.
                    float value = float(int(state >> 8) - (1 << 23)) / float(1 << 20);
                    used += std::snprintf(line + used, sizeof(line) - std::size_t(used), " %.6f", value);
                }
                text.append(line, std::size_t(used)).push_back('\n');
            }
            text += "\t\t}\n\t}\n";
        }
        return text + "}\n";
    }();
    return document;
}

void TreeNodeLoadDocument(benchmark::State& state) {
    const std::string& document = MeshDocument();
    for (auto _ : state) {
        // A new tree for each iteration, so its destruction is timed along with the load.
        Qx::TreeNode root;
        bool loaded = root.Load(document.data(), Qx::uint(document.size()));
        if (!loaded || root.mChildren.GetCount() != 1) state.SkipWithError("document did not load");
        benchmark::DoNotOptimize(root.mChildren[0].mChildren.GetCount());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(document.size()));
}

// Baseline: split into lines and convert every number after '=' with strtof.
void LinesAndStrtof(benchmark::State& state) {
    const std::string& document = MeshDocument();
    for (auto _ : state) {
        const char* text = document.c_str();
        const char* end = text + document.size();
        float sum = 0;
        std::size_t numbers = 0;
        while (text < end) {
            const char* lineEnd = static_cast<const char*>(std::memchr(text, '\n', std::size_t(end - text)));
            if (!lineEnd) lineEnd = end;
            const char* equals = static_cast<const char*>(std::memchr(text, '=', std::size_t(lineEnd - text)));
            // A line without '=' starts at its own end and is skipped. After a line's last number
            // p equals lineEnd, which keeps strtof from skipping the newline and reading on.
            for (const char* p = equals ? equals + 1 : lineEnd; p < lineEnd;) {
                char* next = nullptr;
                float value = std::strtof(p, &next);
                // strtof leaves next at p when it finds no number, as for "Name = Generated".
                if (next == p) break;
                sum += value;
                ++numbers;
                p = next;
            }
            text = lineEnd + 1;
        }
        // Keeps the compiler from dropping the conversions, whose results nothing else uses.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(numbers);
    }
    // Counts the same bytes as the TreeNode benchmark, so the two rates compare directly.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(document.size()));
}

BENCHMARK(TreeNodeLoadDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LinesAndStrtof)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
