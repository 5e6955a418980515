/*
 * Moves frames over a stream socket and packs import requests into a frame's payload. A frame goes
 * out as a nine-byte header and up to two payload pieces; it is read back header first, then as
 * many bytes as the header announces. Both directions loop until the full count has moved, because
 * a stream socket may transfer less than asked. Numbers travel in the machine's own byte order, so
 * both ends must share it.
 */
#include "import/worker/ImportChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Qx::Import {
namespace {

constexpr size_t kFrameHeader = 1 + sizeof(uint64_t);

// An empty piece returns true without touching the pointer, so WriteFrame can be given null for a
// missing body.
bool SendAll(int fd, const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (size) {
        ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        size -= size_t(sent);
    }
    return true;
}

// Fills `size` bytes; Closed when the other side ends the stream first.
FrameRead ReceiveAll(int fd, std::chrono::steady_clock::time_point deadline, uint8_t* out, size_t size) {
    using Clock = std::chrono::steady_clock;
    while (size) {
        int wait = -1;
        // The time left is worked out anew on each pass, so a sender that trickles bytes cannot
        // stretch the deadline. The largest time point keeps poll's -1, a wait without end.
        if (deadline != Clock::time_point::max()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return FrameRead::TimedOut;
            wait = int(left);
        }
        pollfd ready = {fd, POLLIN, 0};
        int polled = poll(&ready, 1, wait);
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) return FrameRead::Closed;
        if (polled == 0) return FrameRead::TimedOut;
        ssize_t got = recv(fd, out, size, 0);
        // A socket reported ready can still have nothing to give, so EAGAIN goes back to poll
        // instead of ending the stream.
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return FrameRead::Closed;
        out += got;
        size -= size_t(got);
    }
    return FrameRead::Frame;
}

void PutU64(std::vector<uint8_t>& out, uint64_t value) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    PutU64(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

bool WriteFrame(int fd, FrameKind kind, const void* head, size_t headSize, const void* body, size_t bodySize) {
    uint8_t header[kFrameHeader] = {uint8_t(kind)};
    // Counts both pieces: a one-byte head and a 100-byte body give 101, and 110 bytes go out in
    // all.
    uint64_t length = headSize + bodySize;
    std::memcpy(header + 1, &length, sizeof length);
    return SendAll(fd, header, sizeof header) && SendAll(fd, head, headSize) && SendAll(fd, body, bodySize);
}

FrameRead ReadFrame(int fd, std::chrono::steady_clock::time_point deadline, uint64_t maxSize, FrameKind& kind,
                    std::vector<uint8_t>& payload) {
    uint8_t header[kFrameHeader];
    FrameRead read = ReceiveAll(fd, deadline, header, sizeof header);
    if (read != FrameRead::Frame) return read;
    uint64_t length = 0;
    std::memcpy(&length, header + 1, sizeof length);
    // Checked before the buffer is sized. The payload stays in the socket, so after this the
    // stream no longer stands at the start of a frame.
    if (length > maxSize) return FrameRead::TooLarge;
    kind = FrameKind(header[0]);
    payload.resize(size_t(length));
    return ReceiveAll(fd, deadline, payload.data(), payload.size());
}

// The order of the fields must match the reads in ReadRequest, as nothing in the bytes names them.
std::vector<uint8_t> WriteRequestHead(const ImportRequest& request) {
    std::vector<uint8_t> out;
    const uint8_t* seconds = reinterpret_cast<const uint8_t*>(&request.mSeconds);
    out.insert(out.end(), seconds, seconds + sizeof request.mSeconds);
    PutU64(out, request.mMemoryBytes);
    PutText(out, request.mPath);
    PutText(out, request.mExtension);
    return out;
}

bool ReadRequest(const std::vector<uint8_t>& payload, ImportRequest& request, const uint8_t*& data, size_t& size) {
    const uint8_t* at = payload.data();
    size_t left = payload.size();
    auto take = [&](void* out, size_t bytes) {
        if (bytes > left) return false;
        std::memcpy(out, at, bytes);
        at += bytes;
        left -= bytes;
        return true;
    };
    auto text = [&](std::string& out) {
        uint64_t length = 0;
        if (!take(&length, sizeof length) || length > left) return false;
        out.assign(reinterpret_cast<const char*>(at), size_t(length));
        at += length;
        left -= size_t(length);
        return true;
    };
    if (!take(&request.mSeconds, sizeof request.mSeconds) || !take(&request.mMemoryBytes, sizeof(uint64_t)) ||
        !text(request.mPath) || !text(request.mExtension))
        return false;
    // What follows the extension is the file itself, without a length of its own. The pointer
    // holds only while the payload is neither resized nor freed.
    data = at;
    size = left;
    return true;
}

}  // namespace Qx::Import
