#pragma once

#include "foundation/Color3f.h"
#include "foundation/Color4f.h"
#include "foundation/Color4ub.h"
#include "foundation/String.h"
#include "foundation/Types.h"

// How the toolkit turns numbers into vertex bytes and pixels, and reads the
// numbers of its document keys. Every conversion is bounded: a document may
// hold any text, and a number too large for the field it lands in is clamped
// to the field's range instead of wrapping around.
namespace Qx::UI {

// A colour channel in 0...1 as a byte: floor(x * 255 + 0.5), clamped to
// 0...255; NaN gives 0.
byte ToColorByte(float value);
Color4ub ToColor(const Color3f& color, float alpha);
Color4ub ToColor(const Color4f& color);

// A pixel coordinate as a signed 16-bit pixel: nearest integer (ties to
// even), clamped to -32768...32767; NaN gives 0.
short ToPixel(float value);
// An integer clamped to the signed 16-bit range.
short ClampToShort(long long value);
// Nearest integer with halves going up, as a pixel.
short RoundHalfUp(float value);

// A decimal integer at the start of the text (after blanks), clamped to
// [minimum, maximum]. False, with `out` unchanged, when there is none.
bool ReadInteger(const String& text, long long minimum, long long maximum, int& out);
// `count` integers separated by blanks, each clamped; false, changing
// nothing, unless all of them are present.
bool ReadIntegers(const String& text, uint count, long long minimum, long long maximum, int* out);
// `count` finite numbers separated by blanks ("nan", "inf" and numbers
// beyond the float range do not count); false, changing nothing, unless all
// of them are present.
bool ReadFloats(const String& text, uint count, float* out);
inline bool ReadFloat(const String& text, float& out) { return ReadFloats(text, 1, &out); }
// True only for the word "true" in any letter case.
bool ReadTrueWord(const String& text);

}  // namespace Qx::UI
