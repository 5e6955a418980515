#include "deferred/AmbientOcclusion.h"

#include "deferred/FullScreenPass.h"
#include "deferred/RandomOffsets.h"
#include "gl/PassTimer.h"
#include "render/IGraphics.h"
#include "render/IShader.h"

namespace Qx {
namespace {

using Format = ITexture::Format;

// The first pass of each quality turns to the screen-pixel projection,
// which depends on the size of the target it draws into.
const PassState kScreenProjection = [] {
    PassState state;
    state.mPerspective = false;
    return state;
}();

// Targets may not exist yet (no device, a failed target): nothing to set then.
void SetFiltering(ITexture* texture, ITexture::Filter filter) {
    if (texture) texture->SetFiltering(filter);
}

// The accumulating search's uniforms, filled right before its pass draws.
// The program keeps the callbacks for as long as the graphics lives, which
// may be longer than any one pipeline: they read this storage, never a
// pipeline.
Uniform gReprojection;
Uniform gFrame;

void ReadUniform(void* object, const UniformEntry&, Uniform& uniform) {
    uniform = *static_cast<const Uniform*>(object);
}

const IShader* FetchAccumulatingProgram(IGraphics& graphics, const IShader*& cached) {
    if (cached) return cached;
    IShader* program = graphics.GetShader("Deferred/SSAO - Temporal");
    if (program) {
        program->RegisterUniform(String("temporalReprojection"),
                                 UniformCallback{&gReprojection, &ReadUniform});
        program->RegisterUniform(String("temporalFrame"), UniformCallback{&gFrame, &ReadUniform});
    }
    return cached = program;
}

}  // namespace

void AmbientOcclusion::UseGraphics(IGraphics& graphics) {
    if (mGraphics == &graphics) return;
    mGraphics = &graphics;
    for (BlurredLightMap* map : {&mLow, &mHigh, &mHalf}) map->mBlurH = map->mBlurV = nullptr;
    mUpsample = mAccumulatingOcclusion = nullptr;
    ForgetFrames();
    mEncodeDepth = mLowOcclusion = mHighOcclusion = mHorizonOcclusion = nullptr;
    mClassicOcclusion = mClassicBlur = nullptr;
    mRandomOffsets = nullptr;
    mRandomOffsetsMade = false;
    mCommon = PassState();
    mCommon.mTechnique = graphics.GetTechnique("Post Process");
    mCommon.mNoVertexAttributes = true;
    mCommon.mNoMaterial = true;
}

void AmbientOcclusion::BeginPasses(IGraphics& graphics) {
    UseGraphics(graphics);
    mTargets.Prepare(graphics);
    GetRandomOffsetTexture(graphics);
    mCommon.Apply(graphics);
}

void AmbientOcclusion::NoteGeometry(std::uint64_t fingerprint) {
    mGeometry = fingerprint;
    if (mTargets.GetGeneration() != mTargetsSeen) {
        mTargetsSeen = mTargets.GetGeneration();
        mFramesOnTargets = 1;
    } else if (mFramesOnTargets < 2) {
        ++mFramesOnTargets;
    }
}

void AmbientOcclusion::ForgetFrames() {
    mHalfMeans.mHistory.Reset();
    mFullMeans.mHistory.Reset();
    mLowHolds = false;
}

const ITexture* AmbientOcclusion::DrawSSAOLow(IGraphics& graphics, const ITexture* depth,
                                              const ITexture* normal, uint iterations) {
    BeginPasses(graphics);
    const FrameSignature frame = FrameSignature::Of(graphics, mGeometry);
    if (mKeepingFrames && mLowHolds && frame == mLowFrame && iterations == mLowIterations)
        return mTargets.GetTexture(mLow.mLightMap);
    mLowFrame = frame;
    mLowIterations = iterations;
    mLowHolds = mFramesOnTargets >= 2;
    ITexture* linearDepth = mTargets.GetTexture(FrameTexture::LinearDepth);
    {
        OpenGL::PassScope pass("linear depth");
        if (linearDepth) {
            linearDepth->SetFiltering(ITexture::Filter::Linear);
            linearDepth->SetWrapMode(ITexture::WrapMode::ClampToOne);
        }
        FullScreenPass(mTargets.Get(FrameTarget::LinearDepth),
                       FetchProgram(graphics, mEncodeDepth, "Deferred/encodeLinearDepth"),
                       {{"depth", depth}})
            .With(kScreenProjection)
            .Draw(graphics);
    }
    {
        OpenGL::PassScope pass("occlusion");
        SetFiltering(mTargets.GetTexture(mLow.mLightMap), ITexture::Filter::Linear);
        FullScreenPass(mTargets.Get(mLow.mLightMapTarget),
                       FetchProgram(graphics, mLowOcclusion, "Deferred/SSAO - Linear"),
                       {{"linear depth", linearDepth},
                        {"normal", normal},
                        {"random offsets", mRandomOffsets}})
            .Draw(graphics);
    }
    Blur(graphics, mLow, nullptr, iterations);
    return mTargets.GetTexture(mLow.mLightMap);
}

const ITexture* AmbientOcclusion::DrawSSAOHigh(IGraphics& graphics, const ITexture* depth,
                                               const ITexture* normal, uint iterations) {
    if (!mHighAtHalfSize || !mKeepingFrames)
        return DrawSearchAndBlur(graphics, mHighOcclusion, "Deferred/SSAO - Depth", depth, normal,
                                 iterations);
    BeginPasses(graphics);
    const FrameSignature frame = FrameSignature::Of(graphics, mGeometry);
    mHighStillFrames = frame == mHighFrame ? mHighStillFrames + 1 : 0;
    mHighFrame = frame;
    if (mHighStillFrames >= kStillFramesBeforeFullSize) {
        // While the full-size means fill, half-size means that were full
        // when the camera stopped stand in for them: they are of this very
        // view, and smoother than a full-size mean of a few frames. The
        // lights read them as they are, a view that shows a full-size map
        // through the upsample. Nothing shows the filling frames then, and
        // they are not blurred. The means are kept unblurred, so the frames
        // that fill them and show blur only as much as the half size does,
        // and the frame that fills them blurs fully, for the result kept.
        const OcclusionHistory& half = mHalfMeans.mHistory;
        const bool halfStandsIn =
            half.HoldsResult() && half.GetFramesKept() >= OcclusionHistory::kFrames;
        const Accumulated state =
            DrawAccumulated(graphics, mFullMeans, frame, depth, normal,
                            kFullSizeBlurIterationsPerHalf * iterations, halfStandsIn ? 0 : iterations);
        if (state != Accumulated::Filling || !halfStandsIn) return mTargets.GetTexture(mHigh.mLightMap);
        return HalfSizeResult(graphics, depth, normal);
    }
    // Lights that read the half-size map themselves take it as it is: an
    // upsample pass would cost more than their reading it tap by tap.
    DrawAccumulated(graphics, mHalfMeans, frame, depth, normal, iterations, iterations);
    if (!mUpsampleHalfSize) MakeFullSizeAhead(graphics);
    return HalfSizeResult(graphics, depth, normal);
}

const ITexture* AmbientOcclusion::HalfSizeResult(IGraphics& graphics, const ITexture* depth,
                                                 const ITexture* normal) {
    if (!mUpsampleHalfSize) return mTargets.GetTexture(mHalf.mLightMap);
    Upsample(graphics, depth, normal);
    return mTargets.GetTexture(mHigh.mLightMap);
}

void AmbientOcclusion::MakeFullSizeAhead(IGraphics& graphics) {
    if (mFullSizeMadeFor == mTargets.GetGeneration()) return;
    mFullSizeMadeFor = mTargets.GetGeneration();
    for (FrameTarget target : {FrameTarget::FullTemporalA, FrameTarget::FullTemporalB,
                               mHigh.mBlurTarget, mHigh.mLightMapTarget})
        graphics.SetActiveRenderTarget(mTargets.Get(target));
}

AmbientOcclusion::Accumulated AmbientOcclusion::DrawAccumulated(
    IGraphics& graphics, Means& means, const FrameSignature& frame, const ITexture* depth,
    const ITexture* normal, uint iterations, uint fillingIterations) {
    OcclusionHistory& history = means.mHistory;
    if (iterations != means.mIterations) history.ForgetResult();
    if (!history.Begin(frame, graphics.GetInverseViewMatrix())) return Accumulated::Held;
    {
        OpenGL::PassScope pass("occlusion");
        SetFiltering(mTargets.GetTexture(means.mMap.mLightMap), ITexture::Filter::Linear);
        // The history is read texel by texel: a mean mixed with its
        // neighbour's would mix surfaces across an edge.
        ITexture* previous = mTargets.GetTexture(history.GetPrevious());
        SetFiltering(previous, ITexture::Filter::Nearest);
        gReprojection.Set(history.GetReprojection().m, 16);
        float values[4];
        history.GetFrame(values);
        gFrame.Set(values, 4);
        FullScreenPass(mTargets.Get(history.GetTarget()),
                       FetchAccumulatingProgram(graphics, mAccumulatingOcclusion),
                       {{"depth", depth},
                        {"normal", normal},
                        {"random offsets", mRandomOffsets},
                        {"history", previous}})
            .With(kScreenProjection)
            .Draw(graphics);
    }
    const bool fills = history.FillsTheMeans();
    history.End();
    if (mFramesOnTargets < 2) history.Reset();
    Blur(graphics, means.mMap, normal, fills ? iterations : fillingIterations);
    means.mIterations = iterations;
    return fills ? Accumulated::Filled : Accumulated::Filling;
}

const ITexture* AmbientOcclusion::DrawSSAOHorizon(IGraphics& graphics, const ITexture* depth,
                                                  const ITexture* normal, uint iterations) {
    return DrawSearchAndBlur(graphics, mHorizonOcclusion, "Deferred/SSAO - Horizon", depth, normal,
                        iterations);
}

const ITexture* AmbientOcclusion::DrawSearchAndBlur(IGraphics& graphics, const IShader*& program,
                                               const char* programName, const ITexture* depth,
                                               const ITexture* normal, uint iterations) {
    BeginPasses(graphics);
    // The program works from the size of the target it draws into, so the
    // same one serves both sizes.
    BlurredLightMap& map = mHighAtHalfSize ? mHalf : mHigh;
    // Neither light map holds the accumulated result any longer.
    if (mHighAtHalfSize) mHalfMeans.mHistory.ForgetResult();
    mFullMeans.mHistory.ForgetResult();
    {
        OpenGL::PassScope pass("occlusion");
        SetFiltering(mTargets.GetTexture(map.mLightMap), ITexture::Filter::Linear);
        FullScreenPass(mTargets.Get(map.mLightMapTarget),
                       FetchProgram(graphics, program, programName),
                       {{"depth", depth}, {"normal", normal}, {"random offsets", mRandomOffsets}})
            .With(kScreenProjection)
            .Draw(graphics);
    }
    Blur(graphics, map, normal, iterations);
    if (mHighAtHalfSize) return HalfSizeResult(graphics, depth, normal);
    return mTargets.GetTexture(mHigh.mLightMap);
}

// The screen projection is made again for the full-size target. The pass
// reads the half-size map at its texel centres, where the nearest texel is
// the value filtering would give for a quarter of the reads; the next
// search sets the filtering the blur needs again.
void AmbientOcclusion::Upsample(IGraphics& graphics, const ITexture* depth,
                                const ITexture* normal) {
    OpenGL::PassScope pass("upsample");
    mFullMeans.mHistory.ForgetResult();
    SetFiltering(mTargets.GetTexture(mHalf.mLightMap), ITexture::Filter::Nearest);
    SetFiltering(mTargets.GetTexture(mHigh.mLightMap), ITexture::Filter::Linear);
    FullScreenPass(mTargets.Get(mHigh.mLightMapTarget),
                   FetchProgram(graphics, mUpsample, "Blur/upsample"),
                   {{"image", mTargets.GetTexture(mHalf.mLightMap)},
                    {"depth", depth},
                    {"normal", normal}})
        .With(kScreenProjection)
        .Draw(graphics);
}

const ITexture* AmbientOcclusion::DrawSSAOClassic(IGraphics& graphics, const ITexture* depth,
                                                  const ITexture* normal, bool blur) {
    BeginPasses(graphics);
    ITexture* raw = mTargets.GetTexture(FrameTexture::ClassicRaw);
    ITexture* lightMap = mTargets.GetTexture(FrameTexture::ClassicLightMap);
    IRenderTarget* lightMapTarget = mTargets.Get(FrameTarget::ClassicLightMap);
    {
        OpenGL::PassScope pass("occlusion");
        SetFiltering(lightMap, ITexture::Filter::Linear);
        // Without the blur the kernel's result is the light map itself.
        FullScreenPass(blur ? mTargets.Get(FrameTarget::ClassicRaw) : lightMapTarget,
                       FetchProgram(graphics, mClassicOcclusion, "Deferred/SSAO - Classic"),
                       {{"depth", depth}, {"normal", normal}, {"random offsets", mRandomOffsets}})
            .With(kScreenProjection)
            .Draw(graphics);
    }
    if (blur) {
        OpenGL::PassScope pass("blur");
        SetFiltering(raw, ITexture::Filter::Linear);
        FullScreenPass(lightMapTarget, FetchProgram(graphics, mClassicBlur, "Blur/box"),
                       {{"image", raw}})
            .Draw(graphics);
    }
    return lightMap;
}

void AmbientOcclusion::Blur(IGraphics& graphics, BlurredLightMap& map, const ITexture* normal,
                            uint iterations) {
    OpenGL::PassScope pass("blur");
    ITexture* lightMap = mTargets.GetTexture(map.mLightMap);
    ITexture* blurred = mTargets.GetTexture(map.mBlur);
    SetFiltering(blurred, ITexture::Filter::Linear);
    const IShader* horizontal = FetchProgram(graphics, map.mBlurH, map.mBlurHName);
    const IShader* vertical = FetchProgram(graphics, map.mBlurV, map.mBlurVName);
    for (uint i = 0; i < iterations; ++i) {
        // The blur that keeps edges reads the normals on unit 1; the other
        // leaves that unit as it is.
        if (normal) {
            FullScreenPass(mTargets.Get(map.mBlurTarget), horizontal,
                           {{"image", lightMap}, {"normal", normal}})
                .Draw(graphics);
            FullScreenPass(mTargets.Get(map.mLightMapTarget), vertical,
                           {{"image", blurred}, {"normal", normal}})
                .Draw(graphics);
        } else {
            FullScreenPass(mTargets.Get(map.mBlurTarget), horizontal, {{"image", lightMap}})
                .Draw(graphics);
            FullScreenPass(mTargets.Get(map.mLightMapTarget), vertical, {{"image", blurred}})
                .Draw(graphics);
        }
    }
}

ITexture* AmbientOcclusion::GetRandomOffsetTexture(IGraphics& graphics) {
    UseGraphics(graphics);
    if (mRandomOffsets) return mRandomOffsets;
    mRandomOffsets = graphics.GetTexture("Deferred - Random Offset");
    mRandomOffsetsMade = mRandomOffsets && !mRandomOffsets->IsValid();
    if (mRandomOffsetsMade) MakeRandomOffsets();
    return mRandomOffsets;
}

void AmbientOcclusion::SetRandomOffsetPattern(uint pattern) {
    if (pattern == mRandomOffsetPattern) return;
    mRandomOffsetPattern = pattern;
    if (!mRandomOffsetsMade) return;
    MakeRandomOffsets();
    ForgetFrames();
}

void AmbientOcclusion::MakeRandomOffsets() {
    const RandomOffsetTexels texels = MakeRandomOffsetTexels(mRandomOffsetPattern);
    mRandomOffsets->Set(texels.data(), kRandomOffsetSide, kRandomOffsetSide, 1, Format::RGBA,
                        Format::RGBA);
    mRandomOffsets->SetFiltering(ITexture::Filter::Nearest);
    mRandomOffsets->SetWrapMode(ITexture::WrapMode::Repeat);
}

}  // namespace Qx
