/*
 * Passes on the states that a pass has filled in, the technique first so that single states can
 * override it. The two stencil helpers give matching functions for marking pixels and then testing
 * the marks; neither switches the stencil test on, which is left to mStencilTest.
 */
#include "deferred/PassState.h"

#include "render/IGraphics.h"

namespace Qx {

void PassState::Apply(IGraphics& graphics) const {
    if (mTechnique) graphics.SetActiveTechnique(mTechnique, false);
    if (mFog) graphics.SetFog(*mFog);
    if (mDepthWrite) graphics.SetDepthWrite(*mDepthWrite);
    if (mDepthTest) graphics.SetDepthTest(*mDepthTest);
    if (mColorWrite) graphics.SetColorWrite(*mColorWrite);
    if (mAlphaTest) graphics.SetAlphaTest(*mAlphaTest);
    if (mWireframe) graphics.SetWireframe(*mWireframe);
    if (mLighting) graphics.SetLighting(*mLighting);
    if (mBlending) graphics.SetBlending(*mBlending);
    if (mCulling) graphics.SetCulling(*mCulling);
    if (mStencilTest) graphics.SetStencilTest(*mStencilTest);
    if (mStencil) {
        graphics.SetActiveStencilFunction(mStencil->mCondition, mStencil->mReference,
                                          mStencil->mMask);
        graphics.SetActiveStencilOperation(mStencil->mFail, mStencil->mDepthFail, mStencil->mPass);
    }
    if (mNoMaterial) graphics.SetActiveMaterial(nullptr);
    if (mNoVertexAttributes) {
        // The casts give each null pointer an element type, which a bare nullptr would not carry.
        graphics.SetActiveColorArray(static_cast<const Color4ub*>(nullptr), 0);
        graphics.SetActiveNormalArray(static_cast<const Vector3f*>(nullptr), 0);
        graphics.SetActiveTexCoordArray(static_cast<const Vector2f*>(nullptr), 0, 0);
        graphics.SetActiveTangentArray(static_cast<const Vector3f*>(nullptr), 0);
    }
    if (mPerspective) graphics.SetActiveProjection(*mPerspective);
}

// A pixel that fails the depth test keeps its old value, so only visible coverage writes the 1.
PassState::Stencil MarkCoveredPixels() {
    return {Condition::Always, 1, 1, StencilOperation::Keep, StencilOperation::Keep,
            StencilOperation::Replace};
}

// Each outcome keeps the stored value, so the marks survive for the next pass that tests them.
PassState::Stencil OnlyCoveredPixels() {
    return {Condition::Equal, 1, 1, StencilOperation::Keep, StencilOperation::Keep,
            StencilOperation::Keep};
}

}  // namespace Qx
