/*
 * Converts the floats and texts of the user interface into the narrow integers used for colors and
 * pixels, and into plain numbers. Results are forced into the target range before the cast, since
 * converting a float that does not fit is undefined in C++. The readers for several numbers parse
 * them one after another and touch the output only when all of them were read.
 */
#include "ui/Values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Qx::UI {

byte ToColorByte(float value) {
    // Rounds to the nearest step: 0.5 gives 127.5 and becomes 128.
    float scaled = std::floor(value * 255.0f + 0.5f);
    if (!(scaled > 0.0f)) return 0;  // also NaN
    if (scaled >= 255.0f) return 255;
    return byte(scaled);
}

Color4ub ToColor(const Color3f& color, float alpha) {
    return Color4ub(ToColorByte(color.r), ToColorByte(color.g), ToColorByte(color.b), ToColorByte(alpha));
}

Color4ub ToColor(const Color4f& color) {
    return Color4ub(ToColorByte(color.r), ToColorByte(color.g), ToColorByte(color.b), ToColorByte(color.a));
}

short ToPixel(float value) {
    if (std::isnan(value)) return 0;
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2.
    float rounded = std::nearbyint(value);
    if (rounded <= -32768.0f) return -32768;
    if (rounded >= 32767.0f) return 32767;
    return short(rounded);
}

short ClampToShort(long long value) {
    if (value < -32768) return -32768;
    if (value > 32767) return 32767;
    return short(value);
}

// Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
short RoundHalfUp(float value) { return ToPixel(std::floor(value + 0.5f)); }

namespace {

// Reads one integer at `text`, moving it past the number.
bool ScanInteger(const char*& text, long long minimum, long long maximum, long long& out) {
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (end == text) return false;
    // strtoll saturates on overflow; the clamp below handles both ends.
    if (value < minimum) value = minimum;
    if (value > maximum) value = maximum;
    out = value;
    text = end;
    return true;
}

bool ScanFloat(const char*& text, float& out) {
    char* end = nullptr;
    float value = std::strtof(text, &end);
    // Refuses "inf", "nan" and numbers too large for a float.
    if (end == text || !std::isfinite(value)) return false;
    out = value;
    text = end;
    return true;
}

}  // namespace

bool ReadInteger(const String& text, long long minimum, long long maximum, int& out) {
    return ReadIntegers(text, 1, minimum, maximum, &out);
}

bool ReadIntegers(const String& text, uint count, long long minimum, long long maximum, int* out) {
    // The limit of four matches the size of the array below.
    if (!text.IsValid() || count > 4) return false;
    const char* cursor = text.GetBuffer();
    long long values[4] = {};
    for (uint i = 0; i < count; ++i) {
        // strtoll skips leading white space only, so "1 2" reads as two numbers while "1,2" fails
        // at the comma.
        if (!ScanInteger(cursor, minimum, maximum, values[i])) return false;
    }
    for (uint i = 0; i < count; ++i) out[i] = int(values[i]);
    return true;
}

bool ReadFloats(const String& text, uint count, float* out) {
    if (!text.IsValid() || count > 4) return false;
    const char* cursor = text.GetBuffer();
    float values[4] = {};
    for (uint i = 0; i < count; ++i) {
        if (!ScanFloat(cursor, values[i])) return false;
    }
    for (uint i = 0; i < count; ++i) out[i] = values[i];
    return true;
}

bool ReadTrueWord(const String& text) { return text == "true"; }

}  // namespace Qx::UI
