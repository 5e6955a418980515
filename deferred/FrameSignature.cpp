#include "deferred/FrameSignature.h"

#include <cstring>

#include "render/IGraphics.h"

namespace Qx {

FrameSignature FrameSignature::Of(IGraphics& graphics, std::uint64_t geometry) {
    return FrameSignature{graphics.GetViewMatrix(), graphics.GetProjectionMatrix(),
                          graphics.GetViewport(), geometry};
}

// Compared bit for bit: a camera that moved by any amount moved.
bool FrameSignature::SameCamera(const FrameSignature& other) const {
    return std::memcmp(mView.m, other.mView.m, sizeof mView.m) == 0 &&
           std::memcmp(mProjection.m, other.mProjection.m, sizeof mProjection.m) == 0;
}

}  // namespace Qx
