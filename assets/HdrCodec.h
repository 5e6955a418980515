#pragma once

#include "assets/CodecOutput.h"
#include "foundation/String.h"

namespace Qx::Codec {

// Decodes a Radiance picture (first bytes "#?RA") into RGB32F. Run-length
// encoded scanlines fill the rows bottom row first; flat pixel data is read
// top row first and logs a warning. Only the "-Y h +X w" orientation is
// recognised; without it the result is an empty image. Never reads past the
// data or writes past the pixels, whatever the header and runs claim.
bool DecodeHdr(const byte* data, uint size, const String& extension, CodecOutput& output);

}  // namespace Qx::Codec
