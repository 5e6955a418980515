#include "render/Color.h"

#include <cmath>

namespace Qx {

namespace {
const float kByteToFloat = 1.0f / 255.0f;
}

Color::Color() : mBytes{0, 0, 0, 0}, mFloats{0.0f, 0.0f, 0.0f, 0.0f} {}

Color::Color(const Color4f& floats)
    : mBytes{ToByte(floats.r), ToByte(floats.g), ToByte(floats.b), ToByte(floats.a)},
      mFloats(floats) {}

Color::Color(byte r, byte g, byte b, byte a)
    : mBytes{r, g, b, a}, mFloats{r * kByteToFloat, g * kByteToFloat, b * kByteToFloat, a * kByteToFloat} {}

bool Color::operator==(const Color& other) const {
    return mBytes.r == other.mBytes.r && mBytes.g == other.mBytes.g &&
           mBytes.b == other.mBytes.b && mBytes.a == other.mBytes.a;
}

byte Color::ToByte(float x) {
    float scaled = std::nearbyint(x * 255.0f);
    // A NaN compares false everywhere; treat it as black rather than casting it.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return byte(scaled);
}

}  // namespace Qx
