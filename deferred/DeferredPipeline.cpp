#include "deferred/DeferredPipeline.h"

#include "deferred/FullScreenPass.h"
#include "gl/PassTimer.h"
#include "render/IGraphics.h"
#include "render/ILight.h"
#include "scene/Core.h"
#include "scene/Root.h"

namespace Qx {
namespace {

bool ShowsLighting(DebugView view) {
    switch (view) {
        case DebugView::Normals:
        case DebugView::LinearDepth:
        case DebugView::MaterialDiffuse:
        case DebugView::MaterialSpecular:
        case DebugView::Stencil: return false;
        default: return true;
    }
}

// Every pixel the geometry covers gets stencil 1.
const PassState kMarkCovered = [] {
    PassState state;
    state.mStencilTest = true;
    state.mStencil = MarkCoveredPixels();
    return state;
}();

// From the occlusion on, only the pixels the geometry covered are touched.
const PassState kOnlyCovered = [] {
    PassState state;
    state.mStencilTest = true;
    state.mStencil = OnlyCoveredPixels();
    return state;
}();

// Light adds up in the light textures or the picture, on covered pixels
// only (the picture's first full-screen pass sets its own states); the
// light kinds set the depth test and culling their shapes need.
const PassState kLights = [] {
    PassState state;
    state.mFog = false;
    state.mStencilTest = true;
    state.mDepthWrite = false;
    state.mColorWrite = true;
    state.mAlphaTest = false;
    state.mWireframe = false;
    state.mLighting = Lighting::None;
    state.mBlending = Blending::Add;
    state.mNoMaterial = true;
    state.mNoVertexAttributes = true;
    state.mPerspective = true;
    state.mStencil = OnlyCoveredPixels();
    return state;
}();

const PassState kCombine = [] {
    PassState state;
    state.mDepthWrite = false;
    state.mDepthTest = false;
    state.mStencilTest = false;
    state.mBlending = Blending::None;
    state.mCulling = Culling::Back;
    state.mPerspective = false;
    state.mNoMaterial = true;
    return state;
}();

// A texture drawn as it is through the "Post Process" technique.
PassState PostProcessState(IGraphics& graphics) {
    PassState state;
    state.mTechnique = graphics.GetTechnique("Post Process");
    state.mNoMaterial = true;
    return state;
}

}  // namespace

DeferredPipeline::DeferredPipeline() : mOcclusion(mTargets) { UseSettings(Settings::Fast); }

void DeferredPipeline::UseSettings(Settings settings) {
    mSettings = settings;
    const bool fast = settings == Settings::Fast;
    mBlurIterations = fast ? 1 : 4;
    mOcclusion.SetHighAtHalfSize(fast);
    mOcclusion.SetKeepingFrames(fast);
}

void DeferredPipeline::UseGraphics(IGraphics& graphics) {
    if (mGraphics == &graphics) return;
    mGraphics = &graphics;
    mCombine = mLinearDepthView = mOcclusionView = mLightView = nullptr;
    mLights.ForgetResources();
    mPresentState = PostProcessState(graphics);
    mPresentState.mStencilTest = false;
    mPresentState.mPerspective = false;
}

uint DeferredPipeline::DrawDeferred(Core& core, const ITechnique* technique, bool highQuality) {
    IGraphics& graphics = *core.GetGraphics();
    UseGraphics(graphics);
    mTargets.Prepare(graphics);
    uint triangles = DrawGeometry(core, technique);
    // The views of the geometry buffers need neither occlusion nor light.
    if (!ShowsLighting(mView)) return triangles + PresentDebugView(graphics, nullptr);
    kOnlyCovered.Apply(graphics);
    const Array<Scene::IObject::LightEntry>& lights = core.GetRoot()->GetLights();
    if (mView == DebugView::Final) return triangles + DrawPicture(graphics, highQuality, lights);
    const ITexture* occlusion = DrawOcclusion(graphics, highQuality);
    graphics.SetActiveRenderTarget(mTargets.Get(FrameTarget::Lighting));
    graphics.Clear(true, false, false);
    triangles += DrawLights(graphics, Texture(FrameTexture::Depth), Texture(FrameTexture::Normal),
                            Texture(FrameTexture::MaterialSpecular), occlusion, lights);
    return triangles + PresentDebugView(graphics, occlusion);
}

// The lights write the picture itself, materials times light, so neither
// the light textures nor a pass combining them are drawn. A half-size
// occlusion is brought up to each pixel by the lights as they read it, with
// no full-size map drawn in between; the means of a moving camera come so,
// those of a camera held still as a full-size map, so that a still frame's
// lights read one texel a pixel. The full-screen pass goes first: it writes
// every pixel, and the spheres add to it. When that one pass is all there
// is (no sphere, every light taken by one program), it needs neither the
// geometry's depth nor its stencil: it writes the window itself, and no
// present pass copies the picture there.
uint DeferredPipeline::DrawPicture(IGraphics& graphics, bool highQuality,
                                   const Array<Scene::IObject::LightEntry>& lights) {
    const ITexture* occlusion = DrawOcclusionMap(graphics, highQuality, false);
    const bool halfSize = occlusion && occlusion == Texture(FrameTexture::HalfLightMap);
    const DeferredLights::Form form = halfSize ? DeferredLights::Form::PictureFromHalfOcclusion
                                               : DeferredLights::Form::Picture;
    Array<const ILight*> pointLights;
    Array<const ILight*> fullScreenLights;
    SplitLights(graphics, lights, pointLights, fullScreenLights);
    const bool onePass =
        pointLights.GetCount() == 0 && mLights.TakesInOnePass(graphics, fullScreenLights, form);
    graphics.SetActiveRenderTarget(onePass ? nullptr : mTargets.Get(FrameTarget::Picture));
    kLights.Apply(graphics);
    FullScreenPass::Bind(graphics, {{"depth", Texture(FrameTexture::Depth)},
                                    {"normal", Texture(FrameTexture::Normal)},
                                    {"material specular", Texture(FrameTexture::MaterialSpecular)},
                                    {"occlusion", occlusion},
                                    {"material diffuse", Texture(FrameTexture::MaterialDiffuse)}});
    uint triangles = mLights.DrawDirectionalLights(graphics, fullScreenLights, form);
    if (!onePass) {
        triangles += mLights.DrawPointLights(graphics, pointLights, form);
        triangles += Present(graphics, Texture(FrameTexture::LightDiffuse));
    }
    // Once the camera stays still the means come as the full-size map. The
    // programs for that are built now, on a frame that searches anyway, so
    // the first still frame does not stall on them.
    if (halfSize && mOcclusion.IsKeepingFrames() && mHighOcclusion == HighOcclusion::Bitmask)
        mLights.BuildPrograms(graphics, fullScreenLights, pointLights, DeferredLights::Form::Picture);
    return triangles;
}

uint DeferredPipeline::DrawGeometry(Core& core, const ITechnique* technique) {
    OpenGL::PassScope pass("geometry");
    IGraphics& graphics = *core.GetGraphics();
    kMarkCovered.Apply(graphics);
    graphics.SetActiveRenderTarget(mTargets.Get(FrameTarget::Geometry));
    graphics.SetActiveProjection(true);
    graphics.Clear(true, true, true);
    graphics.ResetDrawFingerprint();
    const uint triangles = core.DrawScene(technique, false);
    mOcclusion.NoteGeometry(graphics.GetDrawFingerprint());
    return triangles;
}

const ITexture* DeferredPipeline::DrawOcclusion(IGraphics& graphics, bool highQuality) {
    return DrawOcclusionMap(graphics, highQuality, true);
}

// Depth read between pixel centres is interpolated for the occlusion: on a
// flat surface it then lies exactly on that surface, which the search along
// any direction relies on (a flat floor stays open). The lights read depth
// at pixel centres only, where the cheaper nearest texel is the same. Set
// every frame: a resized target makes its textures anew.
const ITexture* DeferredPipeline::DrawOcclusionMap(IGraphics& graphics, bool highQuality,
                                                   bool fullSize) {
    UseGraphics(graphics);
    mTargets.Prepare(graphics);
    ITexture* depth = Texture(FrameTexture::Depth);
    const ITexture* normal = Texture(FrameTexture::Normal);
    const bool raw = mView == DebugView::RawOcclusion;
    const uint iterations = raw ? 0 : highQuality ? mBlurIterations : kLowBlurIterations;
    if (depth) depth->SetFiltering(ITexture::Filter::Linear);
    mOcclusion.SetUpsampleHalfSize(fullSize);
    const ITexture* occlusion =
        !highQuality ? mOcclusion.DrawSSAOLow(graphics, depth, normal, iterations)
        : mHighOcclusion == HighOcclusion::Classic
            ? mOcclusion.DrawSSAOClassic(graphics, depth, normal, iterations != 0)
        : mHighOcclusion == HighOcclusion::Horizon
            ? mOcclusion.DrawSSAOHorizon(graphics, depth, normal, iterations)
            : mOcclusion.DrawSSAOHigh(graphics, depth, normal, iterations);
    mOcclusion.SetUpsampleHalfSize(true);
    if (depth) depth->SetFiltering(ITexture::Filter::Nearest);
    ReadTexelByTexel(occlusion);
    return occlusion;
}

// The lights and the views read the map at their own pixel centres: a map of
// the window's size, or the half-size one the lights weigh tap by tap at its
// texel centres, gives there what filtering would, for a quarter of the
// reads. Only the low quality's quarter-size map is read between its texels.
// A pass that reads a map anywhere else sets the filtering it needs itself.
void DeferredPipeline::ReadTexelByTexel(const ITexture* occlusion) {
    for (FrameTexture map :
         {FrameTexture::HighLightMap, FrameTexture::HalfLightMap, FrameTexture::ClassicLightMap}) {
        ITexture* texture = Texture(map);
        if (texture && texture == occlusion) texture->SetFiltering(ITexture::Filter::Nearest);
    }
}

uint DeferredPipeline::Present(IGraphics& graphics, const ITexture* texture) {
    OpenGL::PassScope pass("present");
    return FullScreenPass(nullptr, nullptr, {{"image", texture}})
        .With(mPresentState)
        .Draw(graphics);
}

uint DeferredPipeline::PresentTexture(IGraphics& graphics, const ITexture* texture) {
    const PassState state = PostProcessState(graphics);
    return FullScreenPass::IntoActiveTarget(nullptr, {{"image", texture}})
        .With(state)
        .Draw(graphics);
}

uint DeferredPipeline::CombineLighting(IGraphics& graphics, const ITexture* materialDiffuse,
                                       const ITexture* materialSpecular,
                                       const ITexture* lightDiffuse,
                                       const ITexture* lightSpecular) {
    UseGraphics(graphics);
    return FullScreenPass::IntoActiveTarget(FetchProgram(graphics, mCombine, "Deferred/combine"),
                                            {{"material diffuse", materialDiffuse},
                                             {"material specular", materialSpecular},
                                             {"light diffuse", lightDiffuse},
                                             {"light specular", lightSpecular}})
        .With(kCombine)
        .Draw(graphics);
}

uint DeferredPipeline::DrawLights(IGraphics& graphics, const ITexture* depth,
                                  const ITexture* normal, const ITexture* materialSpecular,
                                  const ITexture* occlusion,
                                  const Array<Scene::IObject::LightEntry>& lights) {
    UseGraphics(graphics);
    kLights.Apply(graphics);
    // Both light programs read the same units.
    FullScreenPass::Bind(graphics, {{"depth", depth},
                                    {"normal", normal},
                                    {"material specular", materialSpecular},
                                    {"occlusion", occlusion}});
    Array<const ILight*> pointLights;
    Array<const ILight*> fullScreenLights;
    SplitLights(graphics, lights, pointLights, fullScreenLights);
    const uint triangles = mLights.DrawPointLights(graphics, pointLights);
    return triangles + mLights.DrawDirectionalLights(graphics, fullScreenLights);
}

// Point lights whose spheres would cover much of the screen are added in
// the directional lights' full-screen passes instead.
void DeferredPipeline::SplitLights(IGraphics& graphics,
                                  const Array<Scene::IObject::LightEntry>& lights,
                                  Array<const ILight*>& pointLights,
                                  Array<const ILight*>& fullScreenLights) const {
    for (uint i = 0; i < lights.GetCount(); ++i) {
        const ILight* light = lights[i].mLight;
        if (!light) continue;
        if (light->GetType() == 1 && !mLights.JoinsFullScreenPass(graphics, *light))
            pointLights.Add(light);
        else if (light->GetType() == 0 || light->GetType() == 1)
            fullScreenLights.Add(light);
    }
}

// The buffers hold values, not colours: depth is turned into a grey ramp,
// the occlusion's red channel into grey and the light sums, kept at a
// quarter of their value, are scaled back up.
uint DeferredPipeline::PresentDebugView(IGraphics& graphics, const ITexture* occlusion) {
    switch (mView) {
        case DebugView::Normals: return Present(graphics, Texture(FrameTexture::Normal));
        case DebugView::MaterialDiffuse:
            return Present(graphics, Texture(FrameTexture::MaterialDiffuse));
        case DebugView::MaterialSpecular:
            return Present(graphics, Texture(FrameTexture::MaterialSpecular));
        case DebugView::RawOcclusion:
        case DebugView::Occlusion:
            return PresentThrough(graphics,
                                  FetchProgram(graphics, mOcclusionView, "Debug/occlusion"),
                                  occlusion);
        case DebugView::Stencil: return PresentStencilCoverage(graphics);
        case DebugView::LinearDepth:
            return PresentThrough(graphics,
                                  FetchProgram(graphics, mLinearDepthView, "Debug/linearDepth"),
                                  Texture(FrameTexture::Depth));
        case DebugView::LightDiffuse:
        case DebugView::LightSpecular:
            return PresentThrough(graphics, FetchProgram(graphics, mLightView, "Debug/lightBuffer"),
                                  Texture(mView == DebugView::LightDiffuse
                                              ? FrameTexture::LightDiffuse
                                              : FrameTexture::LightSpecular));
        default: return 0;
    }
}

uint DeferredPipeline::PresentThrough(IGraphics& graphics, const IShader* shader,
                                      const ITexture* texture) {
    OpenGL::PassScope pass("present");
    return FullScreenPass(nullptr, shader, {{"image", texture}})
        .With(mPresentState)
        .Draw(graphics);
}

// White where the stencil marks a covered pixel: drawn into the final
// target, which shares the geometry's stencil, then presented.
uint DeferredPipeline::PresentStencilCoverage(IGraphics& graphics) {
    PassState coverage = PostProcessState(graphics);
    coverage.mPerspective = false;
    coverage.mStencilTest = true;
    FullScreenPass(mTargets.Get(FrameTarget::Final), nullptr)
        .ClearingColor()
        .With(coverage)
        .Draw(graphics);
    return Present(graphics, Texture(FrameTexture::Normal));
}

}  // namespace Qx
