#pragma once

// Short names for the fixed-width integers the engine uses everywhere.
#include <cstdint>

namespace Qx {

using byte = std::uint8_t;
using ushort = std::uint16_t;
using uint = std::uint32_t;

}  // namespace Qx
