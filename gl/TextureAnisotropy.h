#pragma once

#include "foundation/Types.h"

namespace Qx::OpenGL {

// The anisotropy level that anisotropically filtered textures use, already
// limited to what the device offers. Process-wide: the controller sets it,
// every texture reads it when it is bound. Starts at 0 (none).
uint GetDefaultAnisotropy();
void SetDefaultAnisotropy(uint level);

}  // namespace Qx::OpenGL
