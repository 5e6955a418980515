#pragma once

#include <cstdint>

#include "foundation/Matrix44.h"
#include "foundation/Vector2i.h"

namespace Qx {

class IGraphics;

// What a frame's geometry buffers depend on: the camera's view and
// projection, the window's size and what the geometry pass drew where (the
// graphics' draw fingerprint). Two frames with equal signatures hold the
// same buffers, unless what the scene is drawn with was reloaded between
// them, so whatever was computed from the buffers alone still holds.
struct FrameSignature {
    Matrix44 mView;
    Matrix44 mProjection;
    Vector2i mSize;
    std::uint64_t mGeometry = 0;

    // The graphics' camera and viewport now, with the geometry's fingerprint.
    static FrameSignature Of(IGraphics& graphics, std::uint64_t geometry);
    bool SameCamera(const FrameSignature& other) const;
    bool operator==(const FrameSignature& other) const {
        return SameCamera(other) && mSize == other.mSize && mGeometry == other.mGeometry;
    }
    bool operator!=(const FrameSignature& other) const { return !(*this == other); }
};

}  // namespace Qx
