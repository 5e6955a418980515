#pragma once

#include "foundation/Types.h"

namespace Qx::System {

// The engine key code (PC scan code set 1, bit 7 for extended keys) of an SDL
// scancode; 0 for keys that have no such code.
uint ToScanCode(int sdlScancode);

}  // namespace Qx::System
