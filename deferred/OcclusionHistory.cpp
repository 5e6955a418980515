#include "deferred/OcclusionHistory.h"

#include <cmath>

namespace Qx {

bool OcclusionHistory::Begin(const FrameSignature& frame, const Matrix44& inverseView) {
    // A new size leaves the histories' texels undefined; a changed scene
    // leaves means that reprojection cannot tell from right ones (the floor
    // where an object stood has the same distance as before).
    if (frame.mSize != mLast.mSize || frame.mGeometry != mLast.mGeometry) mReset = true;
    const bool still = !mReset && mValid && frame.SameCamera(mLast);
    mStillFrames = still ? mStillFrames + 1 : 0;
    if (still && mHoldsResult && mStillFrames >= kFrames) return false;

    // This frame's view space to world, then into the last frame's clip space.
    mReprojection = Matrix44::Product(mViewProjection, inverseView);
    if (mReset) {
        mValid = false;
        mFramesKept = 0;
    }
    mReset = false;
    mViewProjection = Matrix44::Product(frame.mProjection, frame.mView);
    mLast = frame;
    return true;
}

void OcclusionHistory::End() {
    mValid = true;
    if (mFramesKept < kFrames) ++mFramesKept;
    mHoldsResult = true;
    mWriteA = !mWriteA;
    ++mFrame;
}

// Successive frames step through the additive recurrence of the plastic
// number in two dimensions: the turns and shifts of any run of frames spread
// evenly over their ranges, with no pair of frames alike.
void OcclusionHistory::GetFrame(float (&values)[4]) const {
    const double turn = std::fmod(0.5 + double(mFrame) * 0.7548776662466927, 1.0);
    const double shift = std::fmod(0.5 + double(mFrame) * 0.5698402909980532, 1.0);
    values[0] = float(turn);
    values[1] = float(shift);
    values[2] = mValid ? float(kFrames) : 0.0f;
    values[3] = 0.0f;
}

}  // namespace Qx
