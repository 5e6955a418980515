#pragma once

#include "assets/CodecOutput.h"
#include "foundation/String.h"

namespace Qx::Codec {

// Decodes a PNG file (first bytes 89 50 4E 47) with libpng into Alpha,
// Luminance, RGB or RGBA, 8 bits per channel, bottom row first. Palettes,
// grey below 8 bits and transparency chunks are expanded; 16-bit channels
// are reduced to their high byte. The extension is not used.
bool DecodePng(const byte* data, uint size, const String& extension, CodecOutput& output);

}  // namespace Qx::Codec
