#pragma once

#include "assets/CodecOutput.h"
#include "foundation/String.h"
#include "foundation/Types.h"

namespace Qx::Codec {

// Receives the data, its size, the extension of the path being loaded (as
// written, without the dot) and the output to fill. Returns true when it
// recognised and decoded the data; on false the output is left empty.
using DecodeFunction = bool (*)(const byte* data, uint size, const String& extension,
                                CodecOutput& output);

struct RegisteredCodec {
    String mName;
    DecodeFunction mDecode = nullptr;
};

// Appends a codec to the process-wide registry (no duplicate check). Takes
// the registry's lock, so it may be called from any thread.
void Register(const String& name, DecodeFunction decode);

// Tries the registered codecs in order until one accepts the data. The first
// call registers the built-in codecs "JPG", "PNG" and "HDR". The registry
// stays locked during the whole decode: one image is decoded at a time.
bool Decode(const byte* data, uint size, const String& extension, CodecOutput& output);

}  // namespace Qx::Codec
