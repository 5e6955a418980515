#pragma once

#include "assets/CodecOutput.h"
#include "foundation/String.h"

namespace Qx::Codec {

// Decodes a JFIF JPEG file (first bytes FF D8 FF E0; other JPEG files are
// not recognised) with libjpeg into Alpha, Luminance or RGB by component
// count, or format 0 for four-component files; bottom row first. Library
// errors are silent. The extension is not used.
bool DecodeJpeg(const byte* data, uint size, const String& extension, CodecOutput& output);

}  // namespace Qx::Codec
