/*
 * Draws screen-space ambient occlusion into a light map texture and hands that texture to the
 * caller. There are three routes: a small one over linearised depth, a full-size one whose blur
 * also reads depth, and a classic kernel with an optional single blur. Each draw call gets its
 * resources once, fits its targets to the viewport, attaches textures on first use, and then runs
 * BeginPasses before any quad is drawn. BeginPasses has to come first because it fills
 * mRandomOffsets, which every occlusion pass binds on unit 2. The routes keep separate targets and
 * share the offset texture and the technique.
 */
#include "app/AmbientOcclusion.h"

#include "app/RandomOffsets.h"
#include "foundation/Vector2i.h"
#include "render/IGraphics.h"
#include "render/PassTimer.h"

namespace Qx {
namespace {

using Format = ITexture::Format;

const Color4f kOpen(1.0f, 1.0f, 1.0f, 1.0f);

// Tolerates a null target because the draw methods resize before they test whether their targets
// exist.
void SetSize(IRenderTarget* target, const Vector2i& size) {
    if (target) target->SetSize(size);
}

// One direction of a blur: `image` on unit 0 (and the depth that keeps edges
// on unit 1, when given) drawn through `shader` into `target`.
void BlurPass(IGraphics& graphics, IRenderTarget* target, const ITexture* image,
              const ITexture* depth, const IShader* shader) {
    graphics.SetActiveRenderTarget(target);
    graphics.SetActiveTexture(image, 0);
    // Without a depth texture, unit 1 is left as the pass before set it.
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

// The light map target doubles as the mark that this set has been fetched, so later calls return
// at once. While it is null, each call tries again.
void AmbientOcclusion::FetchLow(IGraphics& graphics) {
    if (mLow.mLightMapTarget) return;
    mLow.mLinearDepthTarget = graphics.CreateRenderTarget();
    mLow.mLightMapTarget = graphics.CreateRenderTarget();
    mLow.mBlurTarget = graphics.CreateRenderTarget();
    mLow.mLinearDepth = graphics.GetTexture("Deferred - SSAO Linear Depth");
    mLow.mLightMap = graphics.GetTexture("Deferred - Lightmap Low");
    mLow.mBlur = graphics.GetTexture("Deferred - SSAO Blur Low");
    mLow.mEncodeDepth = graphics.GetShader("Deferred/encodeLinearDepth");
    mLow.mOcclusion = graphics.GetShader("Deferred/SSAO - Linear");
    mLow.mBlurH = graphics.GetShader("Blur/evenH");
    mLow.mBlurV = graphics.GetShader("Blur/evenV");
}

// There is no linear depth stage in this set: the occlusion shader is given the caller's depth
// texture directly, and so are both blur shaders.
void AmbientOcclusion::FetchHigh(IGraphics& graphics) {
    if (mHigh.mLightMapTarget) return;
    mHigh.mLightMapTarget = graphics.CreateRenderTarget();
    mHigh.mBlurTarget = graphics.CreateRenderTarget();
    mHigh.mLightMap = graphics.GetTexture("Deferred - Lightmap High");
    mHigh.mBlur = graphics.GetTexture("Deferred - SSAO Blur High");
    mHigh.mOcclusion = graphics.GetShader("Deferred/SSAO - Depth");
    mHigh.mBlurH = graphics.GetShader("Blur/depthH");
    mHigh.mBlurV = graphics.GetShader("Blur/depthV");
}

// Needs one blur shader instead of a horizontal and vertical pair, so the second target holds the
// unblurred result rather than a half-finished blur.
void AmbientOcclusion::FetchClassic(IGraphics& graphics) {
    if (mClassic.mLightMapTarget) return;
    mClassic.mRawTarget = graphics.CreateRenderTarget();
    mClassic.mLightMapTarget = graphics.CreateRenderTarget();
    mClassic.mRaw = graphics.GetTexture("Deferred - SSAO Classic");
    mClassic.mLightMap = graphics.GetTexture("Deferred - Lightmap Classic");
    mClassic.mOcclusion = graphics.GetShader("Deferred/SSAO - Classic");
    mClassic.mBlur = graphics.GetShader("Blur/box");
}

// Puts the graphics into a known state for full-screen quads: the vertex arrays and the material
// that earlier drawing left active are cleared, so they do not carry over into these passes.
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
    // A quarter of the viewport on each side, so a sixteenth of the pixels: 1280 x 720 becomes 320
    // x 180. The division rounds down, so 1366 gives 341.
    const Vector2i size(short(viewport.x / 4), short(viewport.y / 4));
    // Done on every call, not just the first, so the targets follow a viewport that changes size.
    SetSize(mLow.mLinearDepthTarget, size);
    SetSize(mLow.mLightMapTarget, size);
    SetSize(mLow.mBlurTarget, size);
    // Attaching happens once: after it the light map target reports a colour texture and the block
    // is skipped. The other targets are attached along with it and have no test of their own.
    if (mLow.mLightMapTarget && !mLow.mLightMapTarget->HasColor()) {
        if (mLow.mLinearDepthTarget)
            mLow.mLinearDepthTarget->AttachColorTexture(0, mLow.mLinearDepth, Format::RGBA);
        AttachOcclusion(mLow.mLightMapTarget, mLow.mLightMap);
        AttachOcclusion(mLow.mBlurTarget, mLow.mBlur);
    }
    BeginPasses(graphics);
    {
        OpenGL::PassScope pass("linear depth");
        graphics.SetActiveRenderTarget(mLow.mLinearDepthTarget);
        // Set in the first pass only; the occlusion and blur passes below do not set the
        // projection again.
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
        graphics.SetActiveRenderTarget(mLow.mLightMapTarget);
        // Reads what the pass above has just written, so the two passes cannot change places.
        graphics.SetActiveTexture(mLow.mLinearDepth, 0);
        graphics.SetActiveTexture(normal, 1);
        graphics.SetActiveTexture(mRandomOffsets, 2);
        graphics.SetActiveShader(mLow.mOcclusion, false);
        // The light map is read by the horizontal blur and then by the caller, at a quarter of the
        // viewport's size, where linear filtering blends between its texels.
        SetLinearFiltering(mLow.mLightMap);
        graphics.Draw(Drawable::InvertedQuad);
    }
    // Not in a block of its own, so this scope lasts until the return and covers every iteration.
    OpenGL::PassScope pass("blur");
    SetLinearFiltering(mLow.mBlur);
    // Each iteration goes from the light map to the blur texture and back, so no pass reads the
    // texture it draws into and the result always ends in the light map. Two iterations make four
    // draws, the second pair blurring the first pair's output; zero iterations return the
    // occlusion unblurred.
    for (uint i = 0; i < iterations; ++i) {
        BlurPass(graphics, mLow.mBlurTarget, mLow.mLightMap, nullptr, mLow.mBlurH);
        BlurPass(graphics, mLow.mLightMapTarget, mLow.mBlur, nullptr, mLow.mBlurV);
    }
    return mLow.mLightMap;
}

const ITexture* AmbientOcclusion::DrawSSAOHigh(IGraphics& graphics, const ITexture* depth,
                                               const ITexture* normal, uint iterations) {
    FetchHigh(graphics);
    // Full viewport size, unlike the low route, so the light map matches the viewport pixel for
    // pixel.
    const Vector2i size = graphics.GetViewport();
    SetSize(mHigh.mLightMapTarget, size);
    SetSize(mHigh.mBlurTarget, size);
    if (mHigh.mLightMapTarget && !mHigh.mLightMapTarget->HasColor()) {
        AttachOcclusion(mHigh.mLightMapTarget, mHigh.mLightMap);
        AttachOcclusion(mHigh.mBlurTarget, mHigh.mBlur);
    }
    BeginPasses(graphics);
    {
        OpenGL::PassScope pass("occlusion");
        graphics.SetActiveRenderTarget(mHigh.mLightMapTarget);
        graphics.SetActiveProjection(false);
        graphics.SetActiveTexture(depth, 0);
        graphics.SetActiveTexture(normal, 1);
        graphics.SetActiveTexture(mRandomOffsets, 2);
        graphics.SetActiveShader(mHigh.mOcclusion, false);
        SetLinearFiltering(mHigh.mLightMap);
        graphics.Draw(Drawable::InvertedQuad);
    }
    OpenGL::PassScope pass("blur");
    SetLinearFiltering(mHigh.mBlur);
    for (uint i = 0; i < iterations; ++i) {
        // The depth goes to unit 1 in both directions, replacing the normals that the occlusion
        // pass bound there.
        BlurPass(graphics, mHigh.mBlurTarget, mHigh.mLightMap, depth, mHigh.mBlurH);
        BlurPass(graphics, mHigh.mLightMapTarget, mHigh.mBlur, depth, mHigh.mBlurV);
    }
    return mHigh.mLightMap;
}

const ITexture* AmbientOcclusion::DrawSSAOClassic(IGraphics& graphics, const ITexture* depth,
                                                  const ITexture* normal, bool blur) {
    FetchClassic(graphics);
    const Vector2i size = graphics.GetViewport();
    SetSize(mClassic.mRawTarget, size);
    SetSize(mClassic.mLightMapTarget, size);
    if (mClassic.mLightMapTarget && !mClassic.mLightMapTarget->HasColor()) {
        // Both targets are attached even when this call does not blur: the block runs only once,
        // and a later call may ask for the blur.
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
        // Set whether or not the blur runs, since the light map is what the caller gets either
        // way.
        SetLinearFiltering(mClassic.mLightMap);
        graphics.Draw(Drawable::InvertedQuad);
    }
    if (blur) {
        OpenGL::PassScope pass("blur");
        SetLinearFiltering(mClassic.mRaw);
        // A single pass from the raw texture into the light map, so nothing has to be copied back.
        BlurPass(graphics, mClassic.mLightMapTarget, mClassic.mRaw, nullptr, mClassic.mBlur);
    }
    return mClassic.mLightMap;
}

// Creates the offset texture on first use and returns the kept pointer afterwards. If the lookup
// gives null, the next call asks again.
ITexture* AmbientOcclusion::GetRandomOffsetTexture(IGraphics& graphics) {
    if (mRandomOffsets) return mRandomOffsets;
    mRandomOffsets = graphics.GetTexture("Deferred - Random Offset");
    // A texture that is already valid is used as it is; only one without contents is filled and
    // given its filter and wrap mode below.
    if (!mRandomOffsets || mRandomOffsets->IsValid()) return mRandomOffsets;
    const RandomOffsetTexels texels = MakeRandomOffsetTexels();
    mRandomOffsets->Set(texels.data(), kRandomOffsetSide, kRandomOffsetSide, 1, Format::RGBA,
                        Format::RGBA);
    // Nearest returns the stored offsets without blending neighbours, and Repeat lets the small
    // square tile over a larger area.
    mRandomOffsets->SetFiltering(ITexture::Filter::Nearest);
    mRandomOffsets->SetWrapMode(ITexture::WrapMode::Repeat);
    return mRandomOffsets;
}

}  // namespace Qx
