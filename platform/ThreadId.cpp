/*
 * Asks the kernel for the calling thread's id once per thread and answers later calls from a
 * thread-local copy.
 */
#include "platform/ThreadId.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace Qx::System {

uint GetCurrentThreadId() {
    thread_local const uint id = uint(::syscall(SYS_gettid));
    return id;
}

}  // namespace Qx::System
