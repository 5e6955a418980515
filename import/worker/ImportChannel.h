#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Qx::Import {

// The importer's helper process and the program talk over a local stream
// socket in frames: a kind byte, a 64-bit length, the payload.
enum class FrameKind : uint8_t { Request = 'R', Progress = 'P', Scene = 'S', Error = 'E' };

// Writes one frame whose payload is `head` followed by `body` (either may be
// empty), without a SIGPIPE when the other side has gone. False when the
// frame could not be written whole.
bool WriteFrame(int fd, FrameKind kind, const void* head, size_t headSize, const void* body = nullptr,
                size_t bodySize = 0);

enum class FrameRead { Frame, Closed, TimedOut, TooLarge };

// Reads one frame, waiting at most until `deadline`. The payload goes
// straight into `payload`, sized from the header, so a large answer is not
// copied on its way; a frame longer than `maxSize` is refused unread.
FrameRead ReadFrame(int fd, std::chrono::steady_clock::time_point deadline, uint64_t maxSize, FrameKind& kind,
                    std::vector<uint8_t>& payload);

// What the program asks of the helper: a file by its path (so files beside
// it are found) or, without a path, the bytes of one with the extension as
// the format's hint, under these limits.
struct ImportRequest {
    std::string mPath;
    std::string mExtension;
    double mSeconds = 0.0;
    uint64_t mMemoryBytes = 0;
};

// The request's payload: the fixed part, then the file's bytes (sent from
// where they lie rather than copied into the frame).
std::vector<uint8_t> WriteRequestHead(const ImportRequest& request);
// Splits a request payload; false when it is not one. `data` and `size`
// point into the payload.
bool ReadRequest(const std::vector<uint8_t>& payload, ImportRequest& request, const uint8_t*& data, size_t& size);

}  // namespace Qx::Import
