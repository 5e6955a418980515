// qx_fuzz_replay <target> <file or folder>...: runs every input through the
// named fuzz target once, as the fuzzer would, and reports how many it ran.
// The tests replay the committed corpus and regression inputs this way, in
// the normal and the sanitizer builds, without needing the fuzzer itself.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTarget.h"

namespace Qx::Fuzz {
namespace {

namespace fs = std::filesystem;

std::map<std::string, Target>& Targets() {
    static std::map<std::string, Target> targets;
    return targets;
}

std::vector<fs::path> InputsIn(const fs::path& path) {
    std::vector<fs::path> inputs;
    if (fs::is_directory(path)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(path))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else if (fs::is_regular_file(path)) {
        inputs.push_back(path);
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int Usage() {
    std::fprintf(stderr, "usage: qx_fuzz_replay <target> <file or folder>...\ntargets:");
    for (const auto& entry : Targets()) std::fprintf(stderr, " %s", entry.first.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

bool Register(const char* name, Target target) {
    Targets()[name] = target;
    return true;
}

}  // namespace Qx::Fuzz

int main(int argc, char** argv) {
    using namespace Qx::Fuzz;
    if (argc < 3 || !Targets().count(argv[1])) return Usage();
    Target target = Targets()[argv[1]];
    auto start = std::chrono::steady_clock::now();
    unsigned count = 0;
    for (int i = 2; i < argc; ++i) {
        for (const fs::path& input : InputsIn(argv[i])) {
            const std::string bytes = ReadBytes(input);
            target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++count;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %u inputs replayed in %.3f s\n", argv[1], count, seconds);
    // An empty replay means the inputs were not found: that must not pass.
    return count > 0 ? 0 : 1;
}
