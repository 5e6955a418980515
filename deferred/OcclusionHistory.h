#pragma once

#include <cstdint>

#include "deferred/FrameSignature.h"
#include "deferred/FrameTargets.h"
#include "foundation/Matrix44.h"
#include "foundation/Types.h"

namespace Qx {

// What the high-quality occlusion keeps from frame to frame. Each frame's
// search turns its slice directions and shifts its steps, and is added into
// a running mean per pixel (Deferred/SSAO - Temporal). The mean of the last
// frame is found again by reprojection: this frame's surface point is
// carried into the last frame's view, and its mean counts only where the
// distance stored there matches, so a surface the camera just uncovered
// starts over instead of taking what stood in front of it.
//
// Once the camera, the window and the scene have stayed the same for as
// many frames as a mean holds, every pixel holds its full mean and a new
// search would change nothing worth its cost: the last result is used as it
// is until something moves (FrameSignature); a reload of what the scene is
// drawn with calls Reset.
class OcclusionHistory {
public:
    // How many frames a pixel's mean holds at most: sixteen slice
    // directions per pixel and sixteen positions of the steps.
    static constexpr uint kFrames = 16;

    // The two targets that take turns, each writing its light map and one
    // of the two histories.
    struct Targets {
        FrameTarget mA;
        FrameTarget mB;
        FrameTexture mHistoryA;
        FrameTexture mHistoryB;
    };
    explicit OcclusionHistory(const Targets& targets) : mTargets(targets) {}

    // The next frame starts every mean over.
    void Reset() { mReset = true; }
    // Starts a frame's accumulation on the frame `frame`, with the matrix
    // that takes its view space to world space; returns false when the last
    // result still holds and nothing needs drawing.
    bool Begin(const FrameSignature& frame, const Matrix44& inverseView);
    // Whether this frame's search, once drawn, leaves every mean full (the
    // next frame of the same view draws nothing): the result it gives is
    // the one kept.
    bool FillsTheMeans() const { return mStillFrames + 1 >= kFrames; }
    // The frame's search was drawn: the histories swap roles.
    void End();
    // When another pass drew over the light map the mean is written beside,
    // the last result is gone (the means themselves are kept).
    void ForgetResult() { mHoldsResult = false; }
    // Whether that light map holds the result of the last frame drawn.
    bool HoldsResult() const { return mHoldsResult; }

    // The target the frame draws into and the history it reads.
    FrameTarget GetTarget() const { return mWriteA ? mTargets.mA : mTargets.mB; }
    FrameTexture GetPrevious() const { return mWriteA ? mTargets.mHistoryB : mTargets.mHistoryA; }

    // The uniforms of the accumulating search: the matrix from this frame's
    // view space to the last frame's clip space, and the frame's turn of
    // the directions (x), shift of the steps (y) and the most frames a mean
    // may count (z; 0 when the history holds nothing to use).
    const Matrix44& GetReprojection() const { return mReprojection; }
    void GetFrame(float (&values)[4]) const;

    // Frames drawn in a row with nothing changed, for tests and tools.
    uint GetStillFrames() const { return mStillFrames; }
    // Frames added into the means since they last started over, at most
    // kFrames: carried by reprojection, a moving camera's means fill too
    // (but where a surface was just uncovered).
    uint GetFramesKept() const { return mFramesKept; }

private:
    Targets mTargets;
    FrameSignature mLast;
    Matrix44 mViewProjection;
    Matrix44 mReprojection;
    uint mFrame = 0;
    uint mStillFrames = 0;
    uint mFramesKept = 0;
    bool mValid = false;
    bool mReset = true;
    bool mHoldsResult = false;
    bool mWriteA = true;
};

}  // namespace Qx
