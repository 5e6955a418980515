#pragma once

namespace Qx {

// An RGB colour with components nominally in 0–1.
struct Color3f {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    Color3f() = default;
    Color3f(float r, float g, float b) : r(r), g(g), b(b) {}

    bool operator==(const Color3f& c) const { return r == c.r && g == c.g && b == c.b; }
    bool operator!=(const Color3f& c) const { return !(*this == c); }
};

}  // namespace Qx
