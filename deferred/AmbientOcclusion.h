#pragma once

#include "deferred/FrameSignature.h"
#include "deferred/FrameTargets.h"
#include "deferred/OcclusionHistory.h"
#include "deferred/PassState.h"
#include "foundation/Types.h"

namespace Qx {

class IGraphics;
class IShader;
class ITechnique;
class ITexture;

// Screen-space ambient occlusion in two qualities. Low quality works at a
// quarter of the window's width and height from a linear depth packed into
// colour bytes and blurs without regard to depth; high quality works from
// the depth buffer and blurs along surfaces only, at full size or, when
// asked, at half the width and height followed by an upsample that keeps
// silhouettes (a quarter of the fragments for the search and the blur). Each returns its
// light map: 1 where a surface is open, darker where nearby geometry hides
// part of its sky. The targets are the frame's (FrameTargets); the two
// qualities share none, so switching keeps both.
class AmbientOcclusion {
public:
    explicit AmbientOcclusion(FrameTargets& targets) : mTargets(targets) {}

    const ITexture* DrawSSAOLow(IGraphics& graphics, const ITexture* depth, const ITexture* normal,
                                uint iterations);
    const ITexture* DrawSSAOHigh(IGraphics& graphics, const ITexture* depth, const ITexture* normal,
                                 uint iterations);
    // The high quality's passes on the height-field model it replaced (the
    // horizon search), drawn into the same targets, for comparisons.
    const ITexture* DrawSSAOHorizon(IGraphics& graphics, const ITexture* depth,
                                    const ITexture* normal, uint iterations);
    // Whether the high quality searches and blurs at half the width and
    // height (its light map stays full size either way). Off unless set.
    void SetHighAtHalfSize(bool half) { mHighAtHalfSize = half; }
    bool IsHighAtHalfSize() const { return mHighAtHalfSize; }
    // Whether results are kept from frame to frame: the high quality at
    // half size adds each frame's search into means kept over frames
    // (OcclusionHistory) instead of using it alone, and both qualities reuse
    // their last result while the frame stays the same. Off unless set.
    //
    // Once the camera has stayed still for kStillFramesBeforeFullSize frames
    // the high quality searches at full size instead, into means of its own:
    // the picture a still camera settles on loses nothing at outlines to the
    // half size, and a moving camera keeps the cheaper frames. A short pause
    // in a drag stays at half size, so the drag does not stall on a
    // full-size frame. Half-size means that were full when the camera
    // stopped are shown until the full-size ones are.
    void SetKeepingFrames(bool keep) { mKeepingFrames = keep; }
    bool IsKeepingFrames() const { return mKeepingFrames; }
    static constexpr uint kStillFramesBeforeFullSize = 3;
    // The full-size means blur this many times as often as the half-size
    // ones, so both spread alike on screen: each pass of the five-tap kernel
    // spreads by 1.5 square texels, and a half-size texel is two pixels
    // wide.
    static constexpr uint kFullSizeBlurIterationsPerHalf = 4;
    // Frames of a still camera, counted from the first, after which the
    // high quality's full-size means hold (the first frame on new targets
    // keeps nothing).
    static constexpr uint kFramesUntilHeld =
        1 + kStillFramesBeforeFullSize + OcclusionHistory::kFrames;
    const OcclusionHistory& GetFullHistory() const { return mFullMeans.mHistory; }
    // The geometry pass's draw fingerprint of this frame: with the camera
    // it tells whether the geometry buffers changed since the last frame.
    void NoteGeometry(std::uint64_t fingerprint);
    // Forgets what was kept from earlier frames (the high quality's means,
    // the low quality's last result): for reloads, which can change what
    // the buffers hold without changing what is drawn where.
    void ForgetFrames();
    // Only the low quality's last result: the next low-quality draw draws
    // (tools that time it).
    void ForgetLowResult() { mLowHolds = false; }
    // Whether the half size ends with the upsample into the full-size light
    // map (on unless set). Off, the search and blur stop at the half-size
    // map and return it, for a pass that reads it with the upsample's
    // weighting itself (the lit picture's light passes).
    void SetUpsampleHalfSize(bool upsample) { mUpsampleHalfSize = upsample; }
    // The classic baseline the others are measured against: a hemisphere
    // kernel around the normal at full size, then one 4 × 4 box blur (none
    // when `blur` is false). Returns the "Deferred - Lightmap Classic" texture.
    const ITexture* DrawSSAOClassic(IGraphics& graphics, const ITexture* depth,
                                    const ITexture* normal, bool blur);
    // The 32 × 32 tile of random unit vectors both variants sample; an image
    // file of the same name, when there is one, is used as it is.
    ITexture* GetRandomOffsetTexture(IGraphics& graphics);
    // Which of the equally random textures the tile is made from
    // (MakeRandomOffsetTexels; 0, the engine's, by default). A tile already
    // made is made again and every mean starts over, so no mean mixes two.
    // An image file in its place is kept as it is.
    void SetRandomOffsetPattern(uint pattern);

private:
    // A light map blurred back and forth through a second target, with the
    // programs of the two directions.
    struct BlurredLightMap {
        FrameTarget mLightMapTarget;
        FrameTarget mBlurTarget;
        FrameTexture mLightMap;
        FrameTexture mBlur;
        const char* mBlurHName;
        const char* mBlurVName;
        const IShader* mBlurH = nullptr;
        const IShader* mBlurV = nullptr;
    };

    // Resources fetched from another graphics are not this one's: a new
    // graphics starts the fetching over.
    void UseGraphics(IGraphics& graphics);
    // Fills mRandomOffsets with the texels of the chosen pattern.
    void MakeRandomOffsets();
    // The occlusion pass at full size with `program` (fetched by name on
    // first use), then the blur that keeps edges.
    const ITexture* DrawSearchAndBlur(IGraphics& graphics, const IShader*& program,
                                 const char* programName, const ITexture* depth,
                                 const ITexture* normal, uint iterations);
    // Makes the targets ready and sets the states every occlusion pass shares.
    void BeginPasses(IGraphics& graphics);
    // `iterations` times horizontally into the blur target and vertically
    // back into the light map. Given the `normal` texture, the blur keeps
    // edges (by the distances the map carries and by the normals); without
    // it, it is the low quality's even blur.
    void Blur(IGraphics& graphics, BlurredLightMap& map, const ITexture* normal, uint iterations);
    // Means kept over frames in one light map's size.
    struct Means {
        OcclusionHistory mHistory;
        BlurredLightMap& mMap;
        // Blur iterations of the result kept once the means are full.
        uint mIterations = 0;
    };
    // What the accumulating search did on a frame: nothing (the last
    // result holds), added a frame into means not yet full, or filled them.
    enum class Accumulated { Held, Filling, Filled };
    // The accumulating search into `means`, then the blur: `iterations`
    // times for the result that is kept once the means are full,
    // `fillingIterations` times on the frames before; nothing when the
    // last frame's result still holds.
    Accumulated DrawAccumulated(IGraphics& graphics, Means& means, const FrameSignature& frame,
                                const ITexture* depth, const ITexture* normal, uint iterations,
                                uint fillingIterations);
    // The full-size means' targets get their storage on a frame that
    // searches at half size anyway, so the first still frame does not stall
    // on it.
    void MakeFullSizeAhead(IGraphics& graphics);
    // The half-size light map brought up to the full-size one.
    void Upsample(IGraphics& graphics, const ITexture* depth, const ITexture* normal);
    // The half-size result as the frame reads it: the half-size map itself
    // for lights that weigh it tap by tap, else brought up to full size.
    const ITexture* HalfSizeResult(IGraphics& graphics, const ITexture* depth,
                                   const ITexture* normal);

    FrameTargets& mTargets;
    BlurredLightMap mLow{FrameTarget::LowLightMap, FrameTarget::LowBlur, FrameTexture::LowLightMap,
                         FrameTexture::LowBlur, "Blur/evenH", "Blur/evenV"};
    BlurredLightMap mHigh{FrameTarget::HighLightMap, FrameTarget::HighBlur,
                          FrameTexture::HighLightMap, FrameTexture::HighBlur, "Blur/depthH",
                          "Blur/depthV"};
    BlurredLightMap mHalf{FrameTarget::HalfLightMap, FrameTarget::HalfBlur,
                          FrameTexture::HalfLightMap, FrameTexture::HalfBlur, "Blur/depthH",
                          "Blur/depthV"};
    const IShader* mUpsample = nullptr;
    bool mHighAtHalfSize = false;
    bool mKeepingFrames = false;
    Means mHalfMeans{OcclusionHistory({FrameTarget::TemporalA, FrameTarget::TemporalB,
                                       FrameTexture::HistoryA, FrameTexture::HistoryB}),
                     mHalf};
    Means mFullMeans{OcclusionHistory({FrameTarget::FullTemporalA, FrameTarget::FullTemporalB,
                                       FrameTexture::FullHistoryA, FrameTexture::FullHistoryB}),
                     mHigh};
    std::uint64_t mGeometry = 0;
    // The first frame on new or resized targets reads the depth buffer
    // differently from every later one (the geometry it draws is the same),
    // so nothing is kept from it: frames on the targets of generation
    // mTargetsSeen, counted up to 2.
    uint mFramesOnTargets = 0;
    uint mTargetsSeen = 0;
    // The low quality's result depends on the geometry buffers alone: a
    // frame with the same signature and blur keeps the last one.
    FrameSignature mLowFrame;
    uint mLowIterations = 0;
    bool mLowHolds = false;
    // The last frame the high quality drew its means for, and how many
    // frames before it had the same signature.
    FrameSignature mHighFrame;
    uint mHighStillFrames = 0;
    const IShader* mAccumulatingOcclusion = nullptr;
    bool mUpsampleHalfSize = true;
    // The generation of targets the full-size means' targets were made for
    // ahead of their first draw.
    uint mFullSizeMadeFor = 0;
    const IShader* mEncodeDepth = nullptr;
    const IShader* mLowOcclusion = nullptr;
    const IShader* mHighOcclusion = nullptr;
    const IShader* mHorizonOcclusion = nullptr;
    const IShader* mClassicOcclusion = nullptr;
    const IShader* mClassicBlur = nullptr;
    ITexture* mRandomOffsets = nullptr;
    uint mRandomOffsetPattern = 0;
    // Whether mRandomOffsets holds texels made here rather than an image's.
    bool mRandomOffsetsMade = false;
    PassState mCommon;
    IGraphics* mGraphics = nullptr;
};

}  // namespace Qx
