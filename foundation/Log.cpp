/*
 * Writes formatted, time-stamped lines to a file, with one lock guarding both the file and the
 * flag that decides whether it is emptied first.
 */
#include "foundation/Log.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/ScopedLock.h"
#include "foundation/String.h"
#include "foundation/Time.h"

namespace Qx {
namespace {

Thread::LockWord gLogLock{0};
bool gFirstWrite = true;
const char* const kLogPath = "log.txt";

}  // namespace

void ResetLogForNewRun() {
    Thread::ScopedLock hold(gLogLock);
    gFirstWrite = true;
}

void Log(const char* format, ...) {
    Thread::ScopedLock hold(gLogLock);
    if (gFirstWrite) {
        // Cleared before the open, so a failed attempt to empty the file is not repeated by later
        // calls.
        gFirstWrite = false;
        if (FILE* file = std::fopen(kLogPath, "w")) std::fclose(file);
    }
    // Closing after each line hands it to the system before Log returns.
    if (FILE* file = std::fopen(kLogPath, "a")) {
        va_list arguments;
        va_start(arguments, format);
        String message;
        message.SetArguments(format, arguments);
        va_end(arguments);
        std::fprintf(file, "[%9d]: %s\n", int(Time::GetMilliseconds(true)), message.GetBuffer());
        std::fclose(file);
    }
}

}  // namespace Qx
