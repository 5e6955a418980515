#pragma once

namespace Qx::OpenGL {

// Sends the driver's own debug messages (errors, undefined behaviour,
// portability and performance warnings) to the log, where the driver offers
// them. Each kind of message is logged a few times only, so a fault repeated
// every frame does not flood the log. Needs the context current. Returns
// whether the driver offers them: the caller then switches GL_DEBUG_OUTPUT
// on, as the state it is.
bool InstallDebugOutput();

}  // namespace Qx::OpenGL
