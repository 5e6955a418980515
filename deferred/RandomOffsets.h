#pragma once

#include <array>

#include "foundation/Types.h"

namespace Qx {

// The texels of the occlusion's random-offset texture: 32 × 32 random unit
// vectors packed as (v × 0.5 + 0.5) in red, green and blue, with a random
// length factor between 0.1 and 1 in alpha, row by row. The generator is a
// fixed xorshift128 sequence, so the texture is the same on every run.
//
// Pattern 0 is the engine's texture. Pattern p is made from the sequence's
// p-th run of draws after it: an equally random texture, so a tool can
// measure how much a figure owes to the particular one.
constexpr uint kRandomOffsetSide = 32;
using RandomOffsetTexels = std::array<byte, kRandomOffsetSide * kRandomOffsetSide * 4>;

RandomOffsetTexels MakeRandomOffsetTexels(uint pattern = 0);

}  // namespace Qx
