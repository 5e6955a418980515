#pragma once

namespace Qx {

// Appends one line "[%9d]: message\n" to log.txt in the working directory,
// stamped with the milliseconds of the engine clock. The first line of a run
// empties the file. Safe from any thread; failures are silent.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Makes the next Log call start a new file, as at the start of a run.
void ResetLogForNewRun();

}  // namespace Qx
