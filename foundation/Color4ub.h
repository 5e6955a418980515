#pragma once

#include "foundation/Types.h"

namespace Qx {

// An RGBA colour of bytes, the form vertex colours are stored in.
struct Color4ub {
    byte r = 0;
    byte g = 0;
    byte b = 0;
    byte a = 0;

    Color4ub() = default;
    Color4ub(byte r, byte g, byte b, byte a) : r(r), g(g), b(b), a(a) {}

    bool operator==(const Color4ub& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const Color4ub& c) const { return !(*this == c); }
};

}  // namespace Qx
