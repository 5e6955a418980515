// The text forms in which document values are read: decimal numbers separated
// by blanks, hexadecimal colour codes and the words true / false.

#include <cstdio>

#include "foundation/Math.h"
#include "foundation/String.h"

namespace Qx {
namespace {

// One byte of a packed colour code as a float in 0..1.
float ByteToUnit(uint value, int shift) { return float((value >> shift) & 0xFF) * 0.003921568393707275f; }

// Reads a hexadecimal code, with or without its "0x" prefix.
bool ScanHex(const char* text, uint& value) {
    value = 0;
    return std::sscanf(text, "%x", &value) == 1 || std::sscanf(text, "0x%x", &value) == 1;
}

}  // namespace

bool String::operator>>(bool& out) const {
    out = *this == "1" || *this == "true";
    return true;
}

bool String::operator>>(int& out) const {
    int value = 0;
    if (!IsValid() || std::sscanf(GetBuffer(), "%d", &value) != 1) return false;
    out = value;
    return true;
}

bool String::operator>>(byte& out) const {
    int value = 0;
    if (!(*this >> value)) return false;
    out = byte(value);
    return true;
}

bool String::operator>>(short& out) const {
    int value = 0;
    if (!(*this >> value)) return false;
    out = short(value);
    return true;
}

bool String::operator>>(float& out) const {
    return IsValid() && std::sscanf(GetBuffer(), "%f", &out) == 1;
}

bool String::operator>>(Vector2i& out) const {
    int x = 0, y = 0;
    if (!IsValid() || std::sscanf(GetBuffer(), "%d %d", &x, &y) != 2) return false;
    out.x = short(x);
    out.y = short(y);
    return true;
}

bool String::operator>>(Vector2f& out) const {
    return IsValid() && std::sscanf(GetBuffer(), "%f %f", &out.x, &out.y) == 2;
}

bool String::operator>>(Vector3f& out) const {
    return IsValid() && std::sscanf(GetBuffer(), "%f %f %f", &out.x, &out.y, &out.z) == 3;
}

bool String::operator>>(Color3f& out) const {
    if (!IsValid()) return false;
    if (std::sscanf(GetBuffer(), "%f %f %f", &out.r, &out.g, &out.b) == 3) return true;
    uint code = 0;
    if (!ScanHex(GetBuffer(), code)) return false;
    out.r = ByteToUnit(code, 16);
    out.g = ByteToUnit(code, 8);
    out.b = ByteToUnit(code, 0);
    return true;
}

bool String::operator>>(Color4f& out) const {
    if (!IsValid()) return false;
    const char* text = GetBuffer();
    if (std::sscanf(text, "%f %f %f %f", &out.r, &out.g, &out.b, &out.a) == 4) return true;
    if (std::sscanf(text, "%f %f %f", &out.r, &out.g, &out.b) == 3) {
        out.a = 1.0f;
        // Three numbers above 1 are byte values: "255 128 0" is "1 0.5 0".
        if (out.r > 1.0f || out.g > 1.0f || out.b > 1.0f) {
            out.r *= 0.003921568393707275f;
            out.g *= 0.003921568393707275f;
            out.b *= 0.003921568393707275f;
        }
        return true;
    }
    uint code = 0;
    if (std::sscanf(text, "%x", &code) != 1) return false;
    // The packed code is read lowest byte first, unlike the Color3f code.
    out.r = ByteToUnit(code, 0);
    out.g = ByteToUnit(code, 8);
    out.b = ByteToUnit(code, 16);
    out.a = ByteToUnit(code, 24);
    return true;
}

bool String::operator>>(Quaternion& out) const {
    if (!IsValid()) return false;
    if (std::sscanf(GetBuffer(), "%f %f %f %f", &out.x, &out.y, &out.z, &out.w) == 4) return true;
    Vector3f direction;
    if (!(*this >> direction)) return false;
    out.SetFromDirection(direction);
    return true;
}

}  // namespace Qx
