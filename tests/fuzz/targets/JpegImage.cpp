// JPEG (JFIF) files through the codec: refused cleanly or decoded to a picture
// whose byte count matches its size and format.
#include "assets/JpegCodec.h"
#include "tests/fuzz/DecodedImage.h"

QX_FUZZ_TARGET(JpegImage) { return Qx::Fuzz::CheckDecode(&Qx::Codec::DecodeJpeg, data, size); }
