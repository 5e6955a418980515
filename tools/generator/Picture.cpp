/*
 * Stores pixels in one byte array, top row first with channels side by side, and hands a flipped
 * copy to the engine's PNG encoder.
 */
#include "tools/generator/Picture.h"

#include <algorithm>
#include <cmath>

#include "assets/PngCodec.h"

namespace Qx {

// Widened before multiplying, so large sizes do not wrap in 32 bits. The bytes start at zero.
Picture::Picture(unsigned width, unsigned height, unsigned channels)
    : mWidth(width), mHeight(height), mChannels(channels), mBytes(size_t(width) * height * channels) {}

void Picture::Set(unsigned x, unsigned y, const uint8_t* values) {
    // With width 4 and 3 channels, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27. Coordinates
    // are not checked here or in Get.
    uint8_t* pixel = &mBytes[(size_t(y) * mWidth + x) * mChannels];
    for (unsigned channel = 0; channel < mChannels; ++channel) pixel[channel] = values[channel];
}

const uint8_t* Picture::Get(unsigned x, unsigned y) const {
    return &mBytes[(size_t(y) * mWidth + x) * mChannels];
}

bool Picture::WritePng(const std::string& path, Filter filter) const {
    // The engine's encoder takes the bottom row first.
    std::vector<uint8_t> rows(mBytes.size());
    const size_t stride = size_t(mWidth) * mChannels;
    for (unsigned y = 0; y < mHeight; ++y)
        std::copy_n(Get(0, y), stride, &rows[size_t(mHeight - 1 - y) * stride]);
    Codec::PngSettings settings;
    settings.mFilter = filter == Filter::Paeth ? Codec::PngSettings::RowFilter::Paeth
                                               : Codec::PngSettings::RowFilter::None;
    settings.mCompressionLevel = 9;
    String file;
    file = path.c_str();
    return Codec::SavePng(file, rows.data(), mWidth, mHeight, mChannels, settings);
}

uint8_t ToByte(double value) {
    // 0.5 becomes floor(128.0) = 128. Clamping comes before the cast, since converting a double
    // outside the byte's range is undefined.
    double scaled = std::floor(value * 255.0 + 0.5);
    if (scaled < 0.0) return 0;
    if (scaled > 255.0) return 255;
    return uint8_t(scaled);
}

}  // namespace Qx
