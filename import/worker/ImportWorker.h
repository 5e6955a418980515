#pragma once

namespace Qx::Import {

// The first byte of every answer says whether the helper goes on serving
// (kHelperStays) or ends once it has answered (kHelperLeaves), so the
// program starts a new one for the next file.
constexpr unsigned char kHelperStays = 1;
constexpr unsigned char kHelperLeaves = 0;

// The importer's helper process: reads import requests from `fd` one after
// the other, runs Assimp on each under the request's limits, and answers
// with the converted scene or the reason for a refusal, after progress
// frames. Ends, without running the program's exit handlers, when the
// program closes its end. Every import's memory is counted above the
// helper's size when it began, so memory it kept from an earlier file counts
// too.
[[noreturn]] void ServeImports(int fd);

}  // namespace Qx::Import
