#pragma once

#include <string>
#include <vector>

#include "foundation/Types.h"

namespace Qx::Test {

// An 8-bit RGB picture as the rendering tests compare it. Pixels are kept in
// the engine's order, bottom row first; positions given to At count from the
// top-left corner, as a picture viewer shows them.
class RgbPicture {
public:
    RgbPicture() = default;
    RgbPicture(unsigned width, unsigned height);

    // Decodes a PNG with the engine's codec. RGBA pictures lose their alpha;
    // other formats are refused. False with the reason in `error`.
    bool Load(const std::string& path, std::string& error);
    // Writes an RGB PNG with the engine's codec.
    bool Save(const std::string& path) const;

    unsigned GetWidth() const { return mWidth; }
    unsigned GetHeight() const { return mHeight; }
    // No bounds test: x < width, y < height.
    byte* At(unsigned x, unsigned y);
    const byte* At(unsigned x, unsigned y) const;

private:
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    std::vector<byte> mPixels;
};

}  // namespace Qx::Test
