// Radiance files through the codec: refused cleanly or decoded to a picture
// whose byte count matches its size and format.
#include "assets/HdrCodec.h"
#include "tests/fuzz/DecodedImage.h"

QX_FUZZ_TARGET(HdrImage) { return Qx::Fuzz::CheckDecode(&Qx::Codec::DecodeHdr, data, size); }
