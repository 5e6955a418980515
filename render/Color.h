#pragma once

#include "foundation/Color4f.h"
#include "foundation/Color4ub.h"
#include "foundation/Types.h"

namespace Qx {

// A colour kept both as bytes and as floats. The bytes decide whether two
// colours are the same (so tiny float noise never causes a device call);
// the floats are what reaches the device.
struct Color {
    Color4ub mBytes;
    Color4f mFloats;

    Color();
    explicit Color(const Color4f& floats);
    Color(byte r, byte g, byte b, byte a);

    bool operator==(const Color& other) const;
    bool operator!=(const Color& other) const { return !(*this == other); }

    // x * 255 rounded to the nearest integer and clamped to 0...255.
    static byte ToByte(float x);
};

}  // namespace Qx
