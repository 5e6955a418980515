#include "deferred/AmbientOcclusion.h"

#include "deferred/RandomOffsets.h"
#include "foundation/Vector2i.h"
#include "render/IGraphics.h"
#include "gl/PassTimer.h"

namespace Qx {
namespace {

using Format = ITexture::Format;

const Color4f kOpen(1.0f, 1.0f, 1.0f, 1.0f);

void SetSize(IRenderTarget* target, const Vector2i& size) {
    if (target) target->SetSize(size);
}

// One direction of a blur: `image` on unit 0 (and the depth that keeps edges
// on unit 1, when given) drawn through `shader` into `target`.
void BlurPass(IGraphics& graphics, IRenderTarget* target, const ITexture* image,
              const ITexture* depth, const IShader* shader) {
    graphics.SetActiveRenderTarget(target);
    graphics.SetActiveTexture(image, 0);
    if (depth) graphics.SetActiveTexture(depth, 1);
    graphics.SetActiveShader(shader, false);
    graphics.Draw(Drawable::InvertedQuad);
}

void SetLinearFiltering(ITexture* texture) {
    if (texture) texture->SetFiltering(ITexture::Filter::Linear);
}

// The light map and the blur target start open (1), so an empty frame is
// unoccluded; neither carries depth or stencil, so the stencil state of the
// caller does not restrict them.
void AttachOcclusion(IRenderTarget* target, ITexture* texture) {
    if (!target) return;
    target->AttachColorTexture(0, texture, Format::RGB30A2);
    target->SetBackgroundColor(kOpen);
}

}  // namespace

void AmbientOcclusion::FetchLow(IGraphics& graphics) {
    if (mLow.mMap.mLightMapTarget) return;
    mLow.mLinearDepthTarget = graphics.CreateRenderTarget();
    mLow.mMap.mLightMapTarget = graphics.CreateRenderTarget();
    mLow.mMap.mBlurTarget = graphics.CreateRenderTarget();
    mLow.mLinearDepth = graphics.GetTexture("Deferred - SSAO Linear Depth");
    mLow.mMap.mLightMap = graphics.GetTexture("Deferred - Lightmap Low");
    mLow.mMap.mBlur = graphics.GetTexture("Deferred - SSAO Blur Low");
    mLow.mEncodeDepth = graphics.GetShader("Deferred/encodeLinearDepth");
    mLow.mOcclusion = graphics.GetShader("Deferred/SSAO - Linear");
    mLow.mMap.mBlurH = graphics.GetShader("Blur/evenH");
    mLow.mMap.mBlurV = graphics.GetShader("Blur/evenV");
}

void AmbientOcclusion::FetchHigh(IGraphics& graphics) {
    if (mHigh.mMap.mLightMapTarget) return;
    mHigh.mMap.mLightMapTarget = graphics.CreateRenderTarget();
    mHigh.mMap.mBlurTarget = graphics.CreateRenderTarget();
    mHigh.mMap.mLightMap = graphics.GetTexture("Deferred - Lightmap High");
    mHigh.mMap.mBlur = graphics.GetTexture("Deferred - SSAO Blur High");
    mHigh.mOcclusion = graphics.GetShader("Deferred/SSAO - Depth");
    mHigh.mMap.mBlurH = graphics.GetShader("Blur/depthH");
    mHigh.mMap.mBlurV = graphics.GetShader("Blur/depthV");
}

void AmbientOcclusion::FetchClassic(IGraphics& graphics) {
    if (mClassic.mLightMapTarget) return;
    mClassic.mRawTarget = graphics.CreateRenderTarget();
    mClassic.mLightMapTarget = graphics.CreateRenderTarget();
    mClassic.mRaw = graphics.GetTexture("Deferred - SSAO Classic");
    mClassic.mLightMap = graphics.GetTexture("Deferred - Lightmap Classic");
    mClassic.mOcclusion = graphics.GetShader("Deferred/SSAO - Classic");
    mClassic.mBlur = graphics.GetShader("Blur/box");
}

void AmbientOcclusion::BeginPasses(IGraphics& graphics) {
    GetRandomOffsetTexture(graphics);
    if (!mPostProcess) mPostProcess = graphics.GetTechnique("Post Process");
    graphics.SetActiveTechnique(mPostProcess, false);
    graphics.SetActiveColorArray(static_cast<const Color4ub*>(nullptr), 0);
    graphics.SetActiveNormalArray(static_cast<const Vector3f*>(nullptr), 0);
    graphics.SetActiveTexCoordArray(static_cast<const Vector2f*>(nullptr), 0, 0);
    graphics.SetActiveTangentArray(static_cast<const Vector3f*>(nullptr), 0);
    graphics.SetActiveMaterial(nullptr);
}

const ITexture* AmbientOcclusion::DrawSSAOLow(IGraphics& graphics, const ITexture* depth,
                                              const ITexture* normal, uint iterations) {
    FetchLow(graphics);
    const Vector2i& viewport = graphics.GetViewport();
    const Vector2i size(short(viewport.x / 4), short(viewport.y / 4));
    SetSize(mLow.mLinearDepthTarget, size);
    if (SetSizes(mLow.mMap, size)) {
        if (mLow.mLinearDepthTarget)
            mLow.mLinearDepthTarget->AttachColorTexture(0, mLow.mLinearDepth, Format::RGBA);
        AttachTextures(mLow.mMap);
    }
    BeginPasses(graphics);
    {
        OpenGL::PassScope pass("linear depth");
        graphics.SetActiveRenderTarget(mLow.mLinearDepthTarget);
        graphics.SetActiveProjection(false);
        graphics.SetActiveTexture(depth, 0);
        graphics.SetActiveShader(mLow.mEncodeDepth, false);
        if (mLow.mLinearDepth) {
            mLow.mLinearDepth->SetFiltering(ITexture::Filter::Linear);
            mLow.mLinearDepth->SetWrapMode(ITexture::WrapMode::ClampToOne);
        }
        graphics.Draw(Drawable::InvertedQuad);
    }
    {
        OpenGL::PassScope pass("occlusion");
        graphics.SetActiveRenderTarget(mLow.mMap.mLightMapTarget);
        graphics.SetActiveTexture(mLow.mLinearDepth, 0);
        graphics.SetActiveTexture(normal, 1);
        graphics.SetActiveTexture(mRandomOffsets, 2);
        graphics.SetActiveShader(mLow.mOcclusion, false);
        SetLinearFiltering(mLow.mMap.mLightMap);
        graphics.Draw(Drawable::InvertedQuad);
    }
    Blur(graphics, mLow.mMap, nullptr, iterations);
    return mLow.mMap.mLightMap;
}

const ITexture* AmbientOcclusion::DrawSSAOHigh(IGraphics& graphics, const ITexture* depth,
                                               const ITexture* normal, uint iterations) {
    FetchHigh(graphics);
    const Vector2i size = graphics.GetViewport();
    if (SetSizes(mHigh.mMap, size)) AttachTextures(mHigh.mMap);
    BeginPasses(graphics);
    {
        OpenGL::PassScope pass("occlusion");
        graphics.SetActiveRenderTarget(mHigh.mMap.mLightMapTarget);
        graphics.SetActiveProjection(false);
        graphics.SetActiveTexture(depth, 0);
        graphics.SetActiveTexture(normal, 1);
        graphics.SetActiveTexture(mRandomOffsets, 2);
        graphics.SetActiveShader(mHigh.mOcclusion, false);
        SetLinearFiltering(mHigh.mMap.mLightMap);
        graphics.Draw(Drawable::InvertedQuad);
    }
    Blur(graphics, mHigh.mMap, depth, iterations);
    return mHigh.mMap.mLightMap;
}

const ITexture* AmbientOcclusion::DrawSSAOClassic(IGraphics& graphics, const ITexture* depth,
                                                  const ITexture* normal, bool blur) {
    FetchClassic(graphics);
    const Vector2i size = graphics.GetViewport();
    SetSize(mClassic.mRawTarget, size);
    SetSize(mClassic.mLightMapTarget, size);
    if (mClassic.mLightMapTarget && !mClassic.mLightMapTarget->HasColor()) {
        AttachOcclusion(mClassic.mRawTarget, mClassic.mRaw);
        AttachOcclusion(mClassic.mLightMapTarget, mClassic.mLightMap);
    }
    BeginPasses(graphics);
    {
        OpenGL::PassScope pass("occlusion");
        // Without the blur the kernel's result is the light map itself.
        graphics.SetActiveRenderTarget(blur ? mClassic.mRawTarget : mClassic.mLightMapTarget);
        graphics.SetActiveProjection(false);
        graphics.SetActiveTexture(depth, 0);
        graphics.SetActiveTexture(normal, 1);
        graphics.SetActiveTexture(mRandomOffsets, 2);
        graphics.SetActiveShader(mClassic.mOcclusion, false);
        SetLinearFiltering(mClassic.mLightMap);
        graphics.Draw(Drawable::InvertedQuad);
    }
    if (blur) {
        OpenGL::PassScope pass("blur");
        SetLinearFiltering(mClassic.mRaw);
        BlurPass(graphics, mClassic.mLightMapTarget, mClassic.mRaw, nullptr, mClassic.mBlur);
    }
    return mClassic.mLightMap;
}

bool AmbientOcclusion::SetSizes(BlurredLightMap& map, const Vector2i& size) {
    SetSize(map.mLightMapTarget, size);
    SetSize(map.mBlurTarget, size);
    return map.mLightMapTarget && !map.mLightMapTarget->HasColor();
}

void AmbientOcclusion::AttachTextures(BlurredLightMap& map) {
    AttachOcclusion(map.mLightMapTarget, map.mLightMap);
    AttachOcclusion(map.mBlurTarget, map.mBlur);
}

void AmbientOcclusion::Blur(IGraphics& graphics, BlurredLightMap& map, const ITexture* depth,
                            uint iterations) {
    OpenGL::PassScope pass("blur");
    SetLinearFiltering(map.mBlur);
    for (uint i = 0; i < iterations; ++i) {
        BlurPass(graphics, map.mBlurTarget, map.mLightMap, depth, map.mBlurH);
        BlurPass(graphics, map.mLightMapTarget, map.mBlur, depth, map.mBlurV);
    }
}

ITexture* AmbientOcclusion::GetRandomOffsetTexture(IGraphics& graphics) {
    if (mRandomOffsets) return mRandomOffsets;
    mRandomOffsets = graphics.GetTexture("Deferred - Random Offset");
    if (!mRandomOffsets || mRandomOffsets->IsValid()) return mRandomOffsets;
    const RandomOffsetTexels texels = MakeRandomOffsetTexels();
    mRandomOffsets->Set(texels.data(), kRandomOffsetSide, kRandomOffsetSide, 1, Format::RGBA,
                        Format::RGBA);
    mRandomOffsets->SetFiltering(ITexture::Filter::Nearest);
    mRandomOffsets->SetWrapMode(ITexture::WrapMode::Repeat);
    return mRandomOffsets;
}

}  // namespace Qx
