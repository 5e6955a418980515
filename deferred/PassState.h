#pragma once

#include <optional>

#include "foundation/Types.h"
#include "render/Enums.h"

namespace Qx {

class IGraphics;
class ITechnique;

// The states a deferred pass needs before it draws, as one value that Apply
// hands to the graphics at once. A state left empty is not touched, because
// the pass sets it itself later (the light kinds choose their own depth test
// and culling). The controller sends the device only what differs from what
// it holds, so applying a value twice costs nothing on the device.
struct PassState {
    struct Stencil {
        Condition mCondition = Condition::Always;
        uint mReference = 0;
        uint mMask = 0;
        StencilOperation mFail = StencilOperation::Keep;
        StencilOperation mDepthFail = StencilOperation::Keep;
        StencilOperation mPass = StencilOperation::Keep;
    };

    // A technique's own states come first; the ones below adjust them.
    const ITechnique* mTechnique = nullptr;
    std::optional<bool> mFog;
    std::optional<bool> mDepthWrite;
    std::optional<bool> mDepthTest;
    std::optional<bool> mColorWrite;
    std::optional<bool> mAlphaTest;
    std::optional<bool> mWireframe;
    std::optional<Lighting> mLighting;
    std::optional<Blending> mBlending;
    std::optional<Culling> mCulling;
    std::optional<bool> mStencilTest;
    std::optional<Stencil> mStencil;
    // true: the camera's perspective; false: the screen-pixel projection.
    std::optional<bool> mPerspective;
    // A pass that draws no scene objects wants no material, and no colour,
    // normal, texture-coordinate or tangent arrays left from the scene.
    bool mNoMaterial = false;
    bool mNoVertexAttributes = false;

    void Apply(IGraphics& graphics) const;
};

// The stencil tests of a deferred frame: the geometry marks every pixel it
// covers with 1, and the passes after it touch only those pixels.
PassState::Stencil MarkCoveredPixels();
PassState::Stencil OnlyCoveredPixels();

}  // namespace Qx
