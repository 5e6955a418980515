#include "import/ImportSandbox.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "import/worker/ImportChannel.h"
#include "import/worker/ImportWorker.h"

namespace Qx::Import {
namespace {

std::string DescribeExit(int status) {
    if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        if (signal == SIGXCPU) return "the importer used up its processor time";
        return "the importer crashed (" + std::string(strsignal(signal)) + ")";
    }
    return "the importer stopped without an answer";
}

// The helper keeps the working folder the program had when it started it:
// a relative path is completed from the program's current one.
std::string MakeAbsolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char folder[4096];
    if (!getcwd(folder, sizeof folder)) return path;
    return std::string(folder) + "/" + path;
}

// The helper program (tools/importhelper) the build made, or null when it is
// not where the build put it (a moved build). Then the helper begins as a
// copy of this program instead, which is safe only while no other thread
// may hold a lock: a copy made while the window, the drawing or the driver's
// threads hold one (the allocator's, say) could wait on it forever.
const char* HelperProgram() {
#ifdef QX_IMPORT_HELPER
    if (access(QX_IMPORT_HELPER, X_OK) == 0) return QX_IMPORT_HELPER;
#endif
    return nullptr;
}

// The one helper process of the program. Starting a process per file cost
// more than the import itself: a new process and its first touch of every
// page it allocates. The helper is started once (early, by
// StartImportHelper) and serves the files one after the other; when it
// crashes, is killed for its time, or leaves after running out of memory,
// the next file starts another.
class ImportHelper {
public:
    ~ImportHelper() { Stop(false); }

    bool Start(std::string& error) {
        std::lock_guard<std::mutex> guard(mMutex);
        return StartLocked(error);
    }

    bool Import(const std::string& path, const uint8_t* data, size_t size, const std::string& extension,
                const ImportLimits& limits, ImportedScene& scene, std::string& error,
                const ImportProgress& progress) {
        std::lock_guard<std::mutex> guard(mMutex);
        ImportRequest request;
        request.mPath = MakeAbsolute(path);
        request.mExtension = extension;
        request.mSeconds = limits.mSeconds;
        request.mMemoryBytes = limits.mMemoryBytes;
        std::vector<uint8_t> head = WriteRequestHead(request);
        const uint8_t* body = path.empty() ? data : nullptr;
        size_t bodySize = path.empty() ? size : 0;
        // A helper that ended since the last file (its end of the socket is
        // closed) is replaced once before giving up.
        bool sent = false;
        // The helper keeps up to half the largest memory limit it has served
        // (see ServeImports): a file with a smaller limit gets a new helper,
        // so at least half of its limit is free.
        if (limits.mMemoryBytes < mLargestLimit) Stop(false);
        for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
            if (!StartLocked(error)) return false;
            mLargestLimit = std::max(mLargestLimit, limits.mMemoryBytes);
            sent = WriteFrame(mFd, FrameKind::Request, head.data(), head.size(), body, bodySize);
            if (!sent) Stop(true);
        }
        if (!sent) {
            error = "the importer could not be reached";
            return false;
        }
        return Answer(limits, scene, error, progress);
    }

private:
    bool StartLocked(std::string& error) {
        if (mPid > 0) return true;
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            error = "no socket for the importer: " + std::string(std::strerror(errno));
            return false;
        }
        // Everything the child needs is made before the fork: between fork
        // and exec it may only make calls that take no lock.
        const char* program = HelperProgram();
        char socketNumber[16];
        std::snprintf(socketNumber, sizeof socketNumber, "%d", ends[1]);
        char* const arguments[] = {const_cast<char*>(program), socketNumber, nullptr};
        pid_t child = fork();
        if (child < 0) {
            error = "the importer could not start: " + std::string(std::strerror(errno));
            close(ends[0]);
            close(ends[1]);
            return false;
        }
        if (child == 0) {
            close(ends[0]);
            if (program && fcntl(ends[1], F_SETFD, 0) == 0) execv(program, arguments);
            ServeImports(ends[1]);
        }
        close(ends[1]);
        mPid = child;
        mFd = ends[0];
        return true;
    }

    // Ends the helper: killed when `kill` is set (it may be busy), else told
    // by the closed socket, which it notices between files.
    void Stop(bool killFirst) {
        if (mPid <= 0) return;
        if (killFirst) kill(mPid, SIGKILL);
        close(mFd);
        mFd = -1;
        int status = 0;
        while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
        mPid = -1;
        mLastStatus = status;
        mLargestLimit = 0;
    }

    // Reads progress until the answer, the helper's end or the deadline.
    bool Answer(const ImportLimits& limits, ImportedScene& scene, std::string& error,
                const ImportProgress& progress) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(limits.mSeconds * 1000.0));
        for (;;) {
            FrameKind kind;
            FrameRead read = ReadFrame(mFd, deadline, limits.mMemoryBytes, kind, mPayload);
            if (read == FrameRead::TimedOut) {
                Stop(true);
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%.1f", limits.mSeconds);
                error = "the import took longer than " + std::string(seconds) + " s";
                return false;
            }
            if (read == FrameRead::TooLarge) {
                Stop(true);
                error = "the converted model is larger than an import may take";
                return false;
            }
            if (read == FrameRead::Closed) {
                Stop(true);
                error = DescribeExit(mLastStatus);
                return false;
            }
            if (kind == FrameKind::Progress) {
                float percentage = 0.0f;
                if (mPayload.size() == sizeof percentage && progress) {
                    std::memcpy(&percentage, mPayload.data(), sizeof percentage);
                    progress(percentage);
                }
                continue;
            }
            bool answer = (kind == FrameKind::Scene || kind == FrameKind::Error) && !mPayload.empty();
            if (!answer || mPayload[0] != kHelperStays) Stop(!answer);
            if (!answer) {
                error = "the importer's answer was not understood";
                return false;
            }
            if (kind == FrameKind::Error) {
                error.assign(reinterpret_cast<const char*>(mPayload.data() + 1), mPayload.size() - 1);
                if (error.empty()) error = "the importer refused it";
                return false;
            }
            if (ReadScene(mPayload.data() + 1, mPayload.size() - 1, scene)) return true;
            error = "the importer's answer was cut short";
            return false;
        }
    }

    std::mutex mMutex;
    pid_t mPid = -1;
    int mFd = -1;
    int mLastStatus = 0;
    uint64_t mLargestLimit = 0;
    // Kept between files: the answer's buffer is large and already touched.
    std::vector<uint8_t> mPayload;
};

ImportHelper& GetHelper() {
    static ImportHelper helper;
    return helper;
}

}  // namespace

bool StartImportHelper(std::string& error) { return GetHelper().Start(error); }

bool ImportInSandbox(const std::string& path, const uint8_t* data, size_t size, const std::string& extension,
                     const ImportLimits& limits, ImportedScene& scene, std::string& error,
                     const ImportProgress& progress) {
    scene = ImportedScene();
    return GetHelper().Import(path, data, size, extension, limits, scene, error, progress);
}

}  // namespace Qx::Import
