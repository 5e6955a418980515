#include "render/Color.h"

#include <cmath>

namespace Qx {

Color::Color() = default;

Color::Color(const Color4f& floats)
    : mBytes(ToByte(floats.r), ToByte(floats.g), ToByte(floats.b), ToByte(floats.a)),
      mFloats(floats) {}

Color::Color(byte r, byte g, byte b, byte a) : mBytes(r, g, b, a), mFloats(mBytes) {}

bool Color::operator==(const Color& other) const { return mBytes == other.mBytes; }

byte Color::ToByte(float x) {
    float scaled = std::nearbyint(x * 255.0f);
    // A NaN compares false everywhere; it becomes 0 rather than an undefined cast.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return byte(scaled);
}

}  // namespace Qx
