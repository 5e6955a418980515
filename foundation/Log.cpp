#include "foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "foundation/Thread.h"
#include "foundation/Time.h"

namespace Qx {
namespace {

Thread::LockWord gLogLock{0};
bool gFirstWrite = true;
const char* const kLogPath = "log.txt";

}  // namespace

void ResetLogForNewRun() {
    Thread::Lock(gLogLock);
    gFirstWrite = true;
    Thread::Unlock(gLogLock);
}

void Log(const char* format, ...) {
    Thread::Lock(gLogLock);
    if (gFirstWrite) {
        gFirstWrite = false;
        if (FILE* file = std::fopen(kLogPath, "w")) std::fclose(file);
    }
    if (FILE* file = std::fopen(kLogPath, "a")) {
        va_list args;
        va_start(args, format);
        va_list measure;
        va_copy(measure, args);
        int length = std::vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        if (length >= 0) {
            std::vector<char> message(size_t(length) + 1);
            std::vsnprintf(message.data(), message.size(), format, args);
            std::fprintf(file, "[%9d]: %s\n", int(Time::GetMilliseconds(true)), message.data());
        }
        va_end(args);
        std::fclose(file);
    }
    Thread::Unlock(gLogLock);
}

}  // namespace Qx
