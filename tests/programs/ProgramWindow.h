#pragma once

#include <chrono>

namespace Qx::Testing {

class ChildProcess;

// Waits up to `limit` until the X display (DISPLAY) shows a window of the
// program, known by the process id SDL records on its windows. False when
// the program ends first, the display cannot be reached or time runs out.
// A visible window means the program has started its video system, and
// with it the signal handlers that turn Ctrl+C and SIGTERM into a quit
// request.
bool WaitForProgramWindow(ChildProcess& program, std::chrono::milliseconds limit);

}  // namespace Qx::Testing
