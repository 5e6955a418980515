#pragma once

#include <vector>

#include "foundation/String.h"
#include "foundation/Types.h"
#include "foundation/Vector2i.h"

namespace Qx {

// The colour of the frame being drawn, read from the window's back buffer
// before the frame is presented: the back buffer is private to the window,
// so other windows over it on the same display cannot spoil the picture.
class BackBuffer {
public:
    // Reads `size` RGB pixels from the lower-left corner of the window's
    // back buffer, bottom row first. The device's read and pack settings are
    // put back afterwards. False when the device reports an error.
    bool Read(const Vector2i& size);
    // Writes the pixels read as an RGB PNG; false when there are none or the
    // file cannot be written.
    bool Save(const String& path) const;

    const std::vector<byte>& GetPixels() const { return mPixels; }
    const Vector2i& GetSize() const { return mSize; }

private:
    std::vector<byte> mPixels;
    Vector2i mSize;
};

}  // namespace Qx
