#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/Vector2f.h"

namespace Qx {

// A pixel position or size. Components are 16-bit: values outside that range
// wrap, which no window or UI coordinate ever reaches.
struct Vector2i {
    std::int16_t x = 0;
    std::int16_t y = 0;

    Vector2i() = default;
    Vector2i(std::int16_t x, std::int16_t y) : x(x), y(y) {}
    // Rounds to the nearest pixel, ties to even (the default rounding mode).
    explicit Vector2i(const Vector2f& v) : x(Round(v.x)), y(Round(v.y)) {}

    Vector2i operator+(const Vector2i& v) const { return Vector2i(Wrap(x + v.x), Wrap(y + v.y)); }
    Vector2i operator-(const Vector2i& v) const { return Vector2i(Wrap(x - v.x), Wrap(y - v.y)); }
    bool operator==(const Vector2i& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2i& v) const { return !(*this == v); }

private:
    static std::int16_t Wrap(long value) { return std::int16_t(std::uint16_t(value)); }
    static std::int16_t Round(float value) { return Wrap(std::lrint(value)); }
};

}  // namespace Qx
