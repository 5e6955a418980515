#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Qx {

// An 8-bit picture (grey, RGB or RGBA) built pixel by pixel and written as PNG.
class Picture {
public:
    enum class Filter { None, Paeth };

    Picture(unsigned width, unsigned height, unsigned channels);

    unsigned GetWidth() const { return mWidth; }
    unsigned GetHeight() const { return mHeight; }
    unsigned GetChannels() const { return mChannels; }
    // Channel values of one pixel, as many as the picture has channels.
    void Set(unsigned x, unsigned y, const uint8_t* values);
    const uint8_t* Get(unsigned x, unsigned y) const;

    // Writes the picture with fixed compression settings, one fixed row
    // filter and no time stamp or other varying chunk, so the same pixels
    // always give the same file. False when the file cannot be written.
    bool WritePng(const std::string& path, Filter filter) const;

private:
    unsigned mWidth;
    unsigned mHeight;
    unsigned mChannels;
    std::vector<uint8_t> mBytes;
};

// A value in [0, 1] as a byte, rounded to nearest; values outside are clamped.
uint8_t ToByte(double value);

}  // namespace Qx
