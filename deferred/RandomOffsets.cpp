/*
 * Runs one generator with fixed seeds and turns every four draws into a texel: three for the
 * direction, one for the length factor. A later pattern is reached by discarding the draws of
 * those before it, so its cost grows with its number.
 */
#include "deferred/RandomOffsets.h"

#include <cmath>
#include <cstdint>

namespace Qx {
namespace {

// Marsaglia's xorshift128 with its published seed words.
class XorShift128 {
public:
    std::uint32_t Next() {
        const std::uint32_t t = mX ^ (mX << 11);
        mX = mY;
        mY = mZ;
        mZ = mW;
        mW = mW ^ (mW >> 19) ^ t ^ (t >> 8);
        return mW;
    }

private:
    std::uint32_t mX = 52346453u;
    std::uint32_t mY = 842502087u;
    std::uint32_t mZ = 357980759u;
    std::uint32_t mW = 273326509u;
};

// The largest values round up to 4294967296 as floats, so the result can be exactly 1.
float Unit(std::uint32_t value) { return float(value) / 4294967296.0f; }

byte ToByte(float value) {
    // Rounds to nearest: 0.5 becomes floor(128.0) = 128.
    const float scaled = std::floor(value * 255.0f + 0.5f);
    return byte(scaled < 0.0f ? 0.0f : scaled > 255.0f ? 255.0f : scaled);
}

}  // namespace

RandomOffsetTexels MakeRandomOffsetTexels(uint pattern) {
    RandomOffsetTexels texels{};
    XorShift128 random;
    // Four draws a texel.
    const std::uint64_t drawsPerPattern = std::uint64_t(kRandomOffsetSide) * kRandomOffsetSide * 4;
    // A pattern takes 32 × 32 × 4 = 4096 draws, so pattern 2 skips 8192.
    for (std::uint64_t draw = 0; draw < drawsPerPattern * pattern; ++draw) random.Next();
    for (uint texel = 0; texel < kRandomOffsetSide * kRandomOffsetSide; ++texel) {
        const std::uint32_t r1 = random.Next();
        const std::uint32_t r2 = random.Next();
        const std::uint32_t r3 = random.Next();
        const std::uint32_t r4 = random.Next();
        float x = 2.0f * Unit(r3) - 1.0f;
        float y = 2.0f * Unit(r2) - 1.0f;
        float z = 2.0f * Unit(r1) - 1.0f;
        const float length = std::sqrt(x * x + y * y + z * z);
        // A vector this short has no usable direction and would divide by almost zero, so straight
        // z stands in.
        if (length < 1e-6f) {
            x = 0.0f;
            y = 0.0f;
            z = 1.0f;
        } else {
            x /= length;
            y /= length;
            z /= length;
        }
        byte* out = &texels[texel * 4];
        out[0] = ToByte(x * 0.5f + 0.5f);
        out[1] = ToByte(y * 0.5f + 0.5f);
        out[2] = ToByte(z * 0.5f + 0.5f);
        out[3] = ToByte(0.1f + 0.9f * Unit(r4));
    }
    return texels;
}

}  // namespace Qx
