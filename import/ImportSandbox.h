#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "import/ImportedScene.h"

namespace Qx::Import {

// What one import may cost. Model files are outside input: Assimp believes
// the counts a header declares, so a few hundred bytes can ask it for
// gigabytes and minutes. The importer therefore runs in a child process
// with these limits; the memory is counted above what the program already
// had when it started the child.
struct ImportLimits {
    double mSeconds = 4.0;
    uint64_t mMemoryBytes = 512ull << 20;
};

// Called on the importing thread with the importer's progress, 0 to 1.
using ImportProgress = std::function<void(float)>;

// Reads a model file with Assimp in a forked child under the limits and
// brings the converted scene back through a pipe. The child reads `path`
// when it is given (so files beside the model are found), else `data` of
// `size` bytes with the extension as the format's hint. False, with the
// reason in `error` (without the file's name), when the file is refused: the
// importer failed, ran out of its memory or time, crashed, or left nothing
// to draw. A child that outlives its time is killed.
bool ImportInSandbox(const std::string& path, const uint8_t* data, size_t size,
                     const std::string& extension, const ImportLimits& limits,
                     ImportedScene& scene, std::string& error, const ImportProgress& progress = {});

}  // namespace Qx::Import
