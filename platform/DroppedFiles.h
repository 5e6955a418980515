#pragma once

#include "foundation/String.h"

namespace Qx::System {

// Files dropped on any of the program's windows, kept until the program
// takes them, oldest first. Safe from any thread.
void AddDroppedFile(const String& path);
bool TakeDroppedFile(String& path);

}  // namespace Qx::System
