// PNG files through the codec: refused cleanly or decoded to a picture
// whose byte count matches its size and format.
#include "assets/PngCodec.h"
#include "tests/fuzz/DecodedImage.h"

QX_FUZZ_TARGET(PngImage) { return Qx::Fuzz::CheckDecode(&Qx::Codec::DecodePng, data, size); }
