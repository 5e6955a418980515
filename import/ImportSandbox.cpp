#include "import/ImportSandbox.h"

#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "import/AssimpConversion.h"

namespace Qx::Import {
namespace {

// The child speaks in frames: a kind byte, a 32-bit length, the payload.
enum FrameKind : uint8_t { kProgress = 'P', kSceneFrame = 'S', kError = 'E' };
constexpr size_t kFrameHeader = 5;
// Exit codes of the child, beside death by a signal.
constexpr int kChildDone = 0;
constexpr int kChildFailed = 3;

bool WriteAll(int fd, const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (size) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

bool WriteFrame(int fd, FrameKind kind, const void* data, size_t size) {
    uint8_t header[kFrameHeader] = {kind};
    uint32_t length = uint32_t(size);
    std::memcpy(header + 1, &length, sizeof length);
    return WriteAll(fd, header, sizeof header) && WriteAll(fd, data, size);
}

class PipeProgress : public Assimp::ProgressHandler {
public:
    explicit PipeProgress(int fd) : mFd(fd) {}
    bool Update(float percentage) override {
        // A percent at a time is plenty for a progress bar.
        if (percentage >= 0.0f && percentage - mLast >= 0.01f) {
            mLast = percentage;
            WriteFrame(mFd, kProgress, &percentage, sizeof percentage);
        }
        return true;
    }

private:
    int mFd;
    float mLast = -1.0f;
};

uint64_t GetAddressSpaceInUse() {
    unsigned long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
    return uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE));
}

void LimitChild(const ImportLimits& limits, uint64_t addressSpace) {
    rlimit memory;
    memory.rlim_cur = memory.rlim_max = rlim_t(addressSpace + limits.mMemoryBytes);
    setrlimit(RLIMIT_AS, &memory);
    rlimit cpu;
    cpu.rlim_cur = rlim_t(std::ceil(limits.mSeconds));
    cpu.rlim_max = cpu.rlim_cur + 1;
    setrlimit(RLIMIT_CPU, &cpu);
}

// Runs in the child: import, convert, send, exit without running the
// parent's exit handlers.
std::string OutOfMemory(const ImportLimits& limits) {
    return "it needs more than the " + std::to_string(limits.mMemoryBytes >> 20) + " MB of memory an import may take";
}

[[noreturn]] void RunChild(int fd, const std::string& path, const uint8_t* data, size_t size,
                           const std::string& extension, const ImportLimits& limits) {
    int code = kChildFailed;
    try {
        Assimp::Importer importer;
        importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, int(kMaxMeshVertices));
        importer.SetProgressHandler(new PipeProgress(fd));
        const aiScene* source = path.empty()
                                    ? importer.ReadFileFromMemory(data, size, GetImportFlags(), extension.c_str())
                                    : importer.ReadFile(path, GetImportFlags());
        std::string error;
        ImportedScene scene;
        if (!source) {
            error = importer.GetErrorString();
            // Assimp catches the failed allocation itself and passes on its
            // name only.
            if (error.find("bad_alloc") != std::string::npos) error = OutOfMemory(limits);
            if (error.empty()) error = "the importer could not read it";
        } else if (ConvertScene(*source, scene, error)) {
            std::vector<uint8_t> bytes = WriteScene(scene);
            // The parent is waiting for the end of the stream: it comes now,
            // not after the importer has freed its scene.
            if (WriteFrame(fd, kSceneFrame, bytes.data(), bytes.size())) {
                close(fd);
                _exit(kChildDone);
            }
        }
        if (code != kChildDone) WriteFrame(fd, kError, error.data(), error.size());
    } catch (const std::bad_alloc&) {
        std::string message = OutOfMemory(limits);
        WriteFrame(fd, kError, message.data(), message.size());
    } catch (...) {
        const char message[] = "the importer failed";
        WriteFrame(fd, kError, message, sizeof message - 1);
    }
    close(fd);
    _exit(code);
}

// Reads the child's frames until it closes the pipe or the time is up.
class ChildReader {
public:
    ChildReader(int fd, const ImportLimits& limits, const ImportProgress& progress)
        : mFd(fd), mLimits(limits), mProgress(progress),
          mDeadline(std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(long(limits.mSeconds * 1000.0))) {}

    // False once the time is up; true at the end of the stream.
    bool ReadAll() {
        uint8_t chunk[65536];
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                mDeadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd wait = {mFd, POLLIN, 0};
            int ready = poll(&wait, 1, int(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return ready == 0 ? false : true;
            ssize_t got = read(mFd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return true;
            if (!Take(chunk, size_t(got))) return true;
        }
    }

    std::vector<uint8_t> mScene;
    std::string mError;
    bool mTooLarge = false;

private:
    // Splits the bytes into frames; false when the stream is refused.
    bool Take(const uint8_t* bytes, size_t size) {
        mPending.insert(mPending.end(), bytes, bytes + size);
        size_t used = 0;
        while (mPending.size() - used >= kFrameHeader) {
            uint32_t length = 0;
            std::memcpy(&length, &mPending[used + 1], sizeof length);
            if (length > mLimits.mMemoryBytes) {
                mTooLarge = true;
                return false;
            }
            if (mPending.size() - used - kFrameHeader < length) break;
            const uint8_t* payload = &mPending[used + kFrameHeader];
            uint8_t kind = mPending[used];
            if (kind == kProgress && length == sizeof(float) && mProgress) {
                float percentage = 0.0f;
                std::memcpy(&percentage, payload, sizeof percentage);
                mProgress(percentage);
            } else if (kind == kSceneFrame) {
                mScene.assign(payload, payload + length);
            } else if (kind == kError) {
                mError.assign(reinterpret_cast<const char*>(payload), length);
            }
            used += kFrameHeader + length;
        }
        mPending.erase(mPending.begin(), mPending.begin() + long(used));
        return true;
    }

    int mFd;
    const ImportLimits& mLimits;
    const ImportProgress& mProgress;
    std::chrono::steady_clock::time_point mDeadline;
    std::vector<uint8_t> mPending;
};

std::string DescribeExit(int status, const std::string& childError) {
    if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        if (signal == SIGXCPU) return "the importer used up its processor time";
        return "the importer crashed (" + std::string(strsignal(signal)) + ")";
    }
    if (!childError.empty()) return childError;
    return "the importer stopped without an answer";
}

}  // namespace

bool ImportInSandbox(const std::string& path, const uint8_t* data, size_t size,
                     const std::string& extension, const ImportLimits& limits,
                     ImportedScene& scene, std::string& error, const ImportProgress& progress) {
    scene = ImportedScene();
    int ends[2];
    if (pipe(ends) != 0) {
        error = "no pipe for the importer: " + std::string(std::strerror(errno));
        return false;
    }
    uint64_t addressSpace = GetAddressSpaceInUse();
    pid_t child = fork();
    if (child < 0) {
        error = "the importer could not start: " + std::string(std::strerror(errno));
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (child == 0) {
        close(ends[0]);
        LimitChild(limits, addressSpace);
        RunChild(ends[1], path, data, size, extension, limits);
    }
    close(ends[1]);
    ChildReader reader(ends[0], limits, progress);
    bool inTime = reader.ReadAll();
    close(ends[0]);
    // A child that has not closed its end in time is killed; one that has
    // is about to exit.
    if (!inTime) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!inTime) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", limits.mSeconds);
        error = "the import took longer than " + std::string(seconds) + " s";
        return false;
    }
    if (reader.mTooLarge) {
        error = "the converted model is larger than an import may take";
        return false;
    }
    bool exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == kChildDone;
    if (!exitedWell || reader.mScene.empty()) {
        error = DescribeExit(status, reader.mError);
        return false;
    }
    if (!ReadScene(reader.mScene.data(), reader.mScene.size(), scene)) {
        error = "the importer's answer was cut short";
        return false;
    }
    return true;
}

}  // namespace Qx::Import
