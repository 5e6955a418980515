/*
 * Holds a picture as 8-bit channels in one block of memory and writes it as a PNG file through
 * libpng. Pixels are stored row by row without padding, so a row can go to libpng straight from
 * that block.
 */
#include "tools/Picture.h"

#include <png.h>

#include <cmath>
#include <cstdio>

namespace Qx {

Picture::Picture(unsigned width, unsigned height, unsigned channels)
    : mWidth(width), mHeight(height), mChannels(channels), mBytes(size_t(width) * height * channels) {}

void Picture::Set(unsigned x, unsigned y, const uint8_t* values) {
    // With a width of 10 and 3 channels, pixel (2, 1) starts at byte (10 + 2) * 3 = 36.
    // Coordinates must lie inside the picture.
    uint8_t* pixel = &mBytes[(size_t(y) * mWidth + x) * mChannels];
    for (unsigned channel = 0; channel < mChannels; ++channel) pixel[channel] = values[channel];
}

const uint8_t* Picture::Get(unsigned x, unsigned y) const {
    return &mBytes[(size_t(y) * mWidth + x) * mChannels];
}

bool Picture::WritePng(const std::string& path, Filter filter) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    int colorType = mChannels == 1 ? PNG_COLOR_TYPE_GRAY
                    : mChannels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA
                                     : PNG_COLOR_TYPE_RGB;
    bool written = false;
    // On an error libpng jumps back here with a nonzero value, which skips the block and leaves
    // written false, while the cleanup below still runs.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_compression_level(png, 9);
        png_set_filter(png, 0, filter == Filter::Paeth ? PNG_FILTER_PAETH : PNG_FILTER_NONE);
        png_set_IHDR(png, info, mWidth, mHeight, 8, colorType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (unsigned y = 0; y < mHeight; ++y) {
            png_write_row(png, const_cast<png_bytep>(Get(0, y)));
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing comes first in the condition, so the file is closed after a failed write too, and an
    // error in flushing the last bytes counts as failure.
    return std::fclose(file) == 0 && written;
}

uint8_t ToByte(double value) {
    // Rounds to the nearest step, so 0.5 gives 128; the limits are applied before the cast, so 1.2
    // gives 306 and then 255.
    double scaled = std::floor(value * 255.0 + 0.5);
    if (scaled < 0.0) return 0;
    if (scaled > 255.0) return 255;
    return uint8_t(scaled);
}

}  // namespace Qx
