#pragma once

#include "foundation/Types.h"

namespace Qx::System {

// The system's id of the calling thread; never 0, so 0 can mean "no thread".
uint GetCurrentThreadId();

}  // namespace Qx::System
