#pragma once

#include "assets/CodecOutput.h"
#include "foundation/Memory.h"
#include "foundation/String.h"

namespace Qx::Codec {

// Decodes a PNG file (first bytes 89 50 4E 47) with libpng into Alpha,
// Luminance, RGB or RGBA, 8 bits per channel, bottom row first. Palettes,
// grey below 8 bits and transparency chunks are expanded; 16-bit channels
// are reduced to their high byte. The extension is not used.
bool DecodePng(const byte* data, uint size, const String& extension, CodecOutput& output);

// Encodes 8-bit pixels with 3 (RGB) or 4 (RGBA) channels, rows without
// padding and the bottom row first, as the decoder hands them out. False, with
// `file` released, for another channel count, an empty picture or one beyond
// the decoder's bounds.
bool EncodePng(const byte* pixels, uint width, uint height, uint channels, Memory& file);
// Encodes as above and writes the file; false when either step fails.
bool SavePng(const String& path, const byte* pixels, uint width, uint height, uint channels);
// Encodes one 16-bit grey value per pixel (for measured data that 8 bits
// would band), bottom row first like the others. False, with `file`
// released, for an empty picture or one beyond the decoder's bounds.
bool EncodePngGrey16(const ushort* values, uint width, uint height, Memory& file);
bool SavePngGrey16(const String& path, const ushort* values, uint width, uint height);

}  // namespace Qx::Codec
