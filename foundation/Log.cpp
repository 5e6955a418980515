#include "foundation/Log.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/String.h"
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
        va_list arguments;
        va_start(arguments, format);
        String message;
        message.SetArguments(format, arguments);
        va_end(arguments);
        std::fprintf(file, "[%9d]: %s\n", int(Time::GetMilliseconds(true)), message.GetBuffer());
        std::fclose(file);
    }
    Thread::Unlock(gLogLock);
}

}  // namespace Qx
