#include "import/worker/ImportWorker.h"

#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "import/worker/AssimpConversion.h"
#include "import/worker/ImportChannel.h"
#include "import/worker/ImportedScene.h"

namespace Qx::Import {
namespace {

// Requests are small; the file's bytes ride along when there is no path.
constexpr uint64_t kMaxRequestBytes = 1ull << 31;

class SocketProgress : public Assimp::ProgressHandler {
public:
    explicit SocketProgress(int fd) : mFd(fd) {}
    bool Update(float percentage) override {
        // A percent at a time is plenty for a progress bar.
        if (percentage >= 0.0f && percentage - mLast >= 0.01f) {
            mLast = percentage;
            WriteFrame(mFd, FrameKind::Progress, &percentage, sizeof percentage);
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

double GetProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Only the soft limits move: the helper lives on across requests, each with
// its own processor time from what it has used so far.
void LimitRequest(const ImportRequest& request, uint64_t startAddressSpace) {
    rlimit memory;
    getrlimit(RLIMIT_AS, &memory);
    memory.rlim_cur = rlim_t(startAddressSpace + request.mMemoryBytes);
    setrlimit(RLIMIT_AS, &memory);
    rlimit cpu;
    getrlimit(RLIMIT_CPU, &cpu);
    cpu.rlim_cur = rlim_t(std::ceil(GetProcessorSeconds() + std::max(0.0, request.mSeconds)) + 1.0);
    setrlimit(RLIMIT_CPU, &cpu);
}

std::string OutOfMemory(const ImportRequest& request) {
    return "it needs more than the " + std::to_string(request.mMemoryBytes >> 20) +
           " MB of memory an import may take";
}

// Runs the importer and the conversion: the scene's bytes, or false with the
// reason. `broken` is set when the importer ran out of memory or failed in a
// way that leaves the helper not to be trusted with another file.
bool ImportOne(int fd, const ImportRequest& request, const uint8_t* data, size_t size, std::vector<uint8_t>& bytes,
               std::string& error, bool& broken) {
    try {
        Assimp::Importer importer;
        importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, int(kMaxMeshVertices));
        importer.SetProgressHandler(new SocketProgress(fd));
        const aiScene* source =
            request.mPath.empty()
                ? importer.ReadFileFromMemory(data, size, GetImportFlags(), request.mExtension.c_str())
                : importer.ReadFile(request.mPath, GetImportFlags());
        if (!source) {
            error = importer.GetErrorString();
            // Assimp catches the failed allocation itself and passes on its
            // name only.
            if (error.find("bad_alloc") != std::string::npos) {
                error = OutOfMemory(request);
                broken = true;
            }
            if (error.empty()) error = "the importer could not read it";
            return false;
        }
        ImportedScene scene;
        if (!ConvertScene(*source, scene, error)) return false;
        importer.FreeScene();
        bytes = WriteScene(scene);
        return true;
    } catch (const std::bad_alloc&) {
        error = OutOfMemory(request);
    } catch (...) {
        error = "the importer failed";
    }
    broken = true;
    return false;
}

// Imports one file and answers; false when the helper should end after this
// answer.
bool Serve(int fd, const ImportRequest& request, const uint8_t* data, size_t size, uint64_t startAddressSpace) {
    std::vector<uint8_t> bytes;
    std::string error;
    bool broken = false;
    const bool imported = ImportOne(fd, request, data, size, bytes, error, broken);
    // What this file left behind stays for the next one (the memory is ready
    // and its pages touched), unless it eats into the room the next import
    // may need.
    const bool stays = !broken && GetAddressSpaceInUse() < startAddressSpace + request.mMemoryBytes / 2;
    const unsigned char head = stays ? kHelperStays : kHelperLeaves;
    const bool sent = imported ? WriteFrame(fd, FrameKind::Scene, &head, 1, bytes.data(), bytes.size())
                               : WriteFrame(fd, FrameKind::Error, &head, 1, error.data(), error.size());
    return sent && stays;
}

}  // namespace

void ServeImports(int fd) {
    // The helper keeps freed memory rather than handing it back: the next
    // file finds its pages already touched, which costs the importer more
    // than its own work on this machine's kind of virtual memory.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    const uint64_t startAddressSpace = GetAddressSpaceInUse();
    // Assimp sets up its importers on the first use: done now, while the
    // program is still starting, rather than on the first file.
    { Assimp::Importer warmUp; }
    std::vector<uint8_t> payload;
    for (;;) {
        FrameKind kind;
        FrameRead read = ReadFrame(fd, std::chrono::steady_clock::time_point::max(), kMaxRequestBytes, kind, payload);
        ImportRequest request;
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (read != FrameRead::Frame || kind != FrameKind::Request || !ReadRequest(payload, request, data, size))
            break;
        LimitRequest(request, startAddressSpace);
        if (!Serve(fd, request, data, size, startAddressSpace)) break;
    }
    close(fd);
    _exit(0);
}

}  // namespace Qx::Import
