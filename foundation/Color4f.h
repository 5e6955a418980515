#pragma once

#include "foundation/Color4ub.h"

namespace Qx {

// An RGBA colour with components nominally in 0–1.
struct Color4f {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    Color4f() = default;
    Color4f(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    explicit Color4f(const Color4ub& c)
        : r(c.r * kByteScale), g(c.g * kByteScale), b(c.b * kByteScale), a(c.a * kByteScale) {}

    bool operator==(const Color4f& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const Color4f& c) const { return !(*this == c); }
    // Whether red, green or blue is not zero: alpha is a weight, not a colour.
    bool HasRedGreenOrBlue() const { return r != 0.0f || g != 0.0f || b != 0.0f; }

    // 1/255 as a float, so 255 maps to 1 within a rounding step.
    static constexpr float kByteScale = 0.003921568393707275f;
};

}  // namespace Qx
