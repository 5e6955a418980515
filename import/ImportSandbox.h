#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "import/worker/ImportedScene.h"

namespace Qx::Import {

// What one import may cost. Model files are outside input: Assimp believes
// the counts a header declares, so a few hundred bytes can ask it for
// gigabytes and minutes. The importer therefore runs in a helper process
// with these limits; the memory is counted above the helper's size when it
// started.
struct ImportLimits {
    double mSeconds = 4.0;
    uint64_t mMemoryBytes = 512ull << 20;
};

// Called on the importing thread with the importer's progress, 0 to 1.
using ImportProgress = std::function<void(float)>;

// Reads a model file with Assimp in the importer's helper process under the
// limits and brings the converted scene back over a socket. The helper reads
// `path` when it is given (so files beside the model are found), else `data`
// of `size` bytes with the extension as the format's hint. False, with the
// reason in `error` (without the file's name), when the file is refused: the
// importer failed, ran out of its memory or time, crashed, or left nothing
// to draw. A helper that outlives the time is killed, and a new one serves
// the next file. Calls from several threads take their turn.
bool ImportInSandbox(const std::string& path, const uint8_t* data, size_t size,
                     const std::string& extension, const ImportLimits& limits,
                     ImportedScene& scene, std::string& error, const ImportProgress& progress = {});

// Starts the helper process now rather than at the first file: a program
// calls it early, so that the first file does not wait for the helper's
// start, and while it has no other threads, in case the helper program is
// missing and the helper begins as a copy of it. False, with the reason,
// when no process could be started (the first import then tries again).
bool StartImportHelper(std::string& error);

}  // namespace Qx::Import
