/*
 * Decoding walks one process-wide list under its lock and stops at the first function that
 * succeeds. The built-ins join that list on the first Decode, so a codec registered before then is
 * tried ahead of them, a later one after them.
 */
#include "assets/Codec.h"

#include "assets/HdrCodec.h"
#include "assets/JpegCodec.h"
#include "assets/PngCodec.h"
#include "foundation/Array.h"
#include "foundation/ScopedLock.h"

namespace Qx::Codec {
namespace {

struct Registry {
    Array<RegisteredCodec> mCodecs;
    bool mBuiltInsRegistered = false;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// Takes no lock itself: both callers must already hold the registry's.
void Append(Registry& registry, const String& name, DecodeFunction decode) {
    RegisteredCodec& entry = registry.mCodecs.Expand();
    entry.mName = name;
    entry.mDecode = decode;
}

}  // namespace

void Register(const String& name, DecodeFunction decode) {
    Registry& registry = GetRegistry();
    Thread::ScopedLock hold(registry.mCodecs);
    Append(registry, name, decode);
}

bool Decode(const byte* data, uint size, const String& extension, CodecOutput& output) {
    Registry& registry = GetRegistry();
    Thread::ScopedLock hold(registry.mCodecs);
    if (!registry.mBuiltInsRegistered) {
        // Set under the lock, so two threads making the first call cannot both append the
        // built-ins.
        registry.mBuiltInsRegistered = true;
        Append(registry, "JPG", &DecodeJpeg);
        Append(registry, "PNG", &DecodePng);
        Append(registry, "HDR", &DecodeHdr);
    }
    bool decoded = false;
    for (uint i = 0; i < registry.mCodecs.GetCount() && !decoded; ++i) {
        DecodeFunction decode = registry.mCodecs[i].mDecode;
        // A null function counts as a refusal and is never called.
        decoded = decode && decode(data, size, extension, output);
    }
    return decoded;
}

}  // namespace Qx::Codec
