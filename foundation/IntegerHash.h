#pragma once

#include <cstdint>

namespace Qx {

// A well-mixed 32-bit hash of a 32-bit value (an integer finaliser of the
// xor-shift-multiply kind): neighbouring inputs give unrelated outputs, which
// is what noise lattices and per-point random offsets need.
inline uint32_t HashBits(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352du;
    value ^= value >> 15;
    value *= 0x846ca68bu;
    value ^= value >> 16;
    return value;
}

}  // namespace Qx
