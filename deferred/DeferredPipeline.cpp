#include "deferred/DeferredPipeline.h"

#include "render/IGraphics.h"
#include "render/ILight.h"
#include "gl/PassTimer.h"
#include "scene/Core.h"
#include "scene/Root.h"

namespace Qx {
namespace {

using Format = ITexture::Format;

const Color4f kEmpty(0.0f, 0.0f, 0.0f, 0.0f);
const Color4f kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// All three targets share one depth-stencil texture: the lights and the
// combine are limited to the pixels the geometry covered.
void AttachDepthStencil(IRenderTarget* target, ITexture* depth) {
    target->AttachDepthTexture(depth);
    target->AttachStencilTexture(depth);
}

void SetSize(IRenderTarget* target, const Vector2i& size) {
    if (target) target->SetSize(size);
}

}  // namespace

void DeferredPipeline::FetchResources(IGraphics& graphics) {
    if (mGraphics == &graphics) return;
    mGraphics = &graphics;
    mAttachmentsMade = false;
    mGeometryTarget = graphics.CreateRenderTarget();
    mLightingTarget = graphics.CreateRenderTarget();
    mFinalTarget = graphics.CreateRenderTarget();
    mDepth = graphics.GetTexture("Post Process - Depth");
    mNormal = graphics.GetTexture("Post Process - Normal");
    mMaterialDiffuse = graphics.GetTexture("Deferred - Material Diffuse");
    mMaterialSpecular = graphics.GetTexture("Deferred - Material Specular");
    mLightDiffuse = graphics.GetTexture("Deferred - Light Diffuse");
    mLightSpecular = graphics.GetTexture("Deferred - Light Specular");
    mPostProcess = graphics.GetTechnique("Post Process");
    mCombine = graphics.GetShader("Deferred/combine");
}

void DeferredPipeline::MakeAttachments() {
    mAttachmentsMade = true;
    if (!mGeometryTarget || !mLightingTarget || !mFinalTarget) return;
    AttachDepthStencil(mGeometryTarget, mDepth);
    mGeometryTarget->AttachColorTexture(0, mNormal, Format::RGB30A2);
    mGeometryTarget->AttachColorTexture(1, mMaterialDiffuse, Format::RGBA);
    mGeometryTarget->AttachColorTexture(2, mMaterialSpecular, Format::RGBA);
    mGeometryTarget->SetBackgroundColor(kEmpty);
    AttachDepthStencil(mLightingTarget, mDepth);
    mLightingTarget->AttachColorTexture(0, mLightDiffuse, Format::RGB30A2);
    mLightingTarget->AttachColorTexture(1, mLightSpecular, Format::RGB30A2);
    mLightingTarget->SetBackgroundColor(kBlack);
    // Once the lights are done the normals are no longer needed: the
    // combined picture takes their place.
    AttachDepthStencil(mFinalTarget, mDepth);
    mFinalTarget->AttachColorTexture(0, mNormal, Format::RGB30A2);
    mFinalTarget->SetBackgroundColor(kBlack);
}

uint DeferredPipeline::DrawDeferred(Core& core, const ITechnique* technique, bool highQuality) {
    IGraphics& graphics = *core.GetGraphics();
    FetchResources(graphics);
    if (!mAttachmentsMade) MakeAttachments();
    const Vector2i size = graphics.GetViewport();
    SetSize(mGeometryTarget, size);
    SetSize(mLightingTarget, size);
    SetSize(mFinalTarget, size);
    uint triangles = DrawGeometry(core, technique);
    // From here on only the pixels the geometry covered are touched.
    graphics.SetStencilTest(true);
    graphics.SetActiveStencilFunction(Condition::Equal, 1, 1);
    graphics.SetActiveStencilOperation(StencilOperation::Keep, StencilOperation::Keep,
                                       StencilOperation::Keep);
    const ITexture* occlusion = DrawOcclusion(graphics, highQuality);
    graphics.SetActiveRenderTarget(mLightingTarget);
    graphics.Clear(true, false, false);
    triangles += DrawLights(graphics, mDepth, mNormal, mMaterialSpecular, occlusion,
                            core.GetRoot()->GetLights());
    if (mView != DebugView::Final) return triangles + PresentDebugView(graphics, occlusion);
    {
        OpenGL::PassScope pass("combine");
        graphics.SetActiveRenderTarget(mFinalTarget);
        triangles += CombineLighting(graphics, mMaterialDiffuse, mMaterialSpecular, mLightDiffuse,
                                     mLightSpecular);
    }
    return triangles + Present(graphics, mNormal);
}

// Every pixel the geometry covers gets stencil 1.
uint DeferredPipeline::DrawGeometry(Core& core, const ITechnique* technique) {
    OpenGL::PassScope pass("geometry");
    IGraphics& graphics = *core.GetGraphics();
    graphics.SetStencilTest(true);
    graphics.SetActiveStencilFunction(Condition::Always, 1, 1);
    graphics.SetActiveStencilOperation(StencilOperation::Keep, StencilOperation::Keep,
                                       StencilOperation::Replace);
    graphics.SetActiveRenderTarget(mGeometryTarget);
    graphics.SetActiveProjection(true);
    graphics.Clear(true, true, true);
    return core.DrawScene(technique, false);
}

// Depth read between pixel centres is interpolated for the occlusion: on a
// flat surface it then lies exactly on that surface, which the search along
// any direction relies on (a flat floor stays open). The lights read depth
// at pixel centres only, where the cheaper nearest texel is the same. Set
// every frame: a resized target makes its textures anew.
const ITexture* DeferredPipeline::DrawOcclusion(IGraphics& graphics, bool highQuality) {
    const uint iterations = mView == DebugView::RawOcclusion ? 0 : mBlurIterations;
    if (mDepth) mDepth->SetFiltering(ITexture::Filter::Linear);
    const ITexture* occlusion =
        !highQuality ? mOcclusion.DrawSSAOLow(graphics, mDepth, mNormal, iterations)
        : mHighOcclusion == HighOcclusion::Classic
            ? mOcclusion.DrawSSAOClassic(graphics, mDepth, mNormal, iterations != 0)
            : mOcclusion.DrawSSAOHigh(graphics, mDepth, mNormal, iterations);
    if (mDepth) mDepth->SetFiltering(ITexture::Filter::Nearest);
    return occlusion;
}

uint DeferredPipeline::Present(IGraphics& graphics, const ITexture* texture) {
    OpenGL::PassScope pass("present");
    graphics.SetStencilTest(false);
    graphics.SetActiveRenderTarget(nullptr);
    graphics.SetActiveProjection(false);
    return PresentTexture(graphics, texture);
}

uint DeferredPipeline::PresentTexture(IGraphics& graphics, const ITexture* texture) {
    graphics.SetActiveTechnique(graphics.GetTechnique("Post Process"), false);
    graphics.SetActiveMaterial(nullptr);
    graphics.SetActiveTexture(texture, 0);
    return graphics.Draw(Drawable::InvertedQuad);
}

uint DeferredPipeline::CombineLighting(IGraphics& graphics, const ITexture* materialDiffuse,
                                       const ITexture* materialSpecular,
                                       const ITexture* lightDiffuse,
                                       const ITexture* lightSpecular) {
    graphics.SetDepthWrite(false);
    graphics.SetDepthTest(false);
    graphics.SetStencilTest(false);
    graphics.SetBlending(Blending::None);
    graphics.SetCulling(Culling::Back);
    graphics.SetActiveProjection(false);
    graphics.SetActiveMaterial(nullptr);
    if (!mCombine) mCombine = graphics.GetShader("Deferred/combine");
    graphics.SetActiveShader(mCombine, false);
    graphics.SetActiveTexture(materialDiffuse, 0);
    graphics.SetActiveTexture(materialSpecular, 1);
    graphics.SetActiveTexture(lightDiffuse, 2);
    graphics.SetActiveTexture(lightSpecular, 3);
    return graphics.Draw(Drawable::InvertedQuad);
}

uint DeferredPipeline::DrawLights(IGraphics& graphics, const ITexture* depth,
                                  const ITexture* normal, const ITexture* materialSpecular,
                                  const ITexture* occlusion,
                                  const Array<Scene::IObject::LightEntry>& lights) {
    graphics.SetFog(false);
    graphics.SetStencilTest(true);
    graphics.SetDepthWrite(false);
    graphics.SetColorWrite(true);
    graphics.SetAlphaTest(false);
    graphics.SetWireframe(false);
    graphics.SetLighting(Lighting::None);
    graphics.SetBlending(Blending::Add);
    graphics.SetActiveMaterial(nullptr);
    graphics.SetActiveColorArray(static_cast<const Color4ub*>(nullptr), 0);
    graphics.SetActiveTangentArray(static_cast<const Vector3f*>(nullptr), 0);
    graphics.SetActiveTexCoordArray(static_cast<const Vector2f*>(nullptr), 0, 0);
    graphics.SetActiveNormalArray(static_cast<const Vector3f*>(nullptr), 0);
    graphics.SetActiveTexture(depth, 0);
    graphics.SetActiveTexture(normal, 1);
    graphics.SetActiveTexture(materialSpecular, 2);
    graphics.SetActiveTexture(occlusion, 3);
    graphics.SetActiveProjection(true);
    graphics.SetActiveStencilFunction(Condition::Equal, 1, 1);
    graphics.SetActiveStencilOperation(StencilOperation::Keep, StencilOperation::Keep,
                                       StencilOperation::Keep);
    Array<const ILight*> pointLights;
    Array<const ILight*> directionalLights;
    for (uint i = 0; i < lights.GetCount(); ++i) {
        const ILight* light = lights[i].mLight;
        if (!light) continue;
        if (light->GetType() == 1)
            pointLights.Add(light);
        else if (light->GetType() == 0)
            directionalLights.Add(light);
    }
    const uint triangles = mLights.DrawPointLights(graphics, pointLights);
    return triangles + mLights.DrawDirectionalLights(graphics, directionalLights);
}

// The buffers hold values, not colours: depth is turned into a grey ramp,
// the occlusion's red channel into grey and the light sums, kept at a
// quarter of their value, are scaled back up.
uint DeferredPipeline::PresentDebugView(IGraphics& graphics, const ITexture* occlusion) {
    switch (mView) {
        case DebugView::Normals: return Present(graphics, mNormal);
        case DebugView::MaterialDiffuse: return Present(graphics, mMaterialDiffuse);
        case DebugView::MaterialSpecular: return Present(graphics, mMaterialSpecular);
        case DebugView::RawOcclusion:
        case DebugView::Occlusion:
            if (!mOcclusionView) mOcclusionView = graphics.GetShader("Debug/occlusion");
            return PresentThrough(graphics, mOcclusionView, occlusion);
        case DebugView::Stencil: return PresentStencilCoverage(graphics);
        case DebugView::LinearDepth:
            if (!mLinearDepthView) mLinearDepthView = graphics.GetShader("Debug/linearDepth");
            return PresentThrough(graphics, mLinearDepthView, mDepth);
        case DebugView::LightDiffuse:
        case DebugView::LightSpecular:
            if (!mLightView) mLightView = graphics.GetShader("Debug/lightBuffer");
            return PresentThrough(graphics, mLightView,
                                  mView == DebugView::LightDiffuse ? mLightDiffuse : mLightSpecular);
        default: return 0;
    }
}

uint DeferredPipeline::PresentThrough(IGraphics& graphics, const IShader* shader,
                                      const ITexture* texture) {
    OpenGL::PassScope pass("present");
    graphics.SetStencilTest(false);
    graphics.SetActiveRenderTarget(nullptr);
    graphics.SetActiveProjection(false);
    graphics.SetActiveTechnique(mPostProcess, false);
    graphics.SetActiveMaterial(nullptr);
    graphics.SetActiveShader(shader, false);
    graphics.SetActiveTexture(texture, 0);
    return graphics.Draw(Drawable::InvertedQuad);
}

// White where the stencil marks a covered pixel: drawn into the final
// target, which shares the geometry's stencil, then presented.
uint DeferredPipeline::PresentStencilCoverage(IGraphics& graphics) {
    graphics.SetActiveRenderTarget(mFinalTarget);
    graphics.Clear(true, false, false);
    graphics.SetActiveProjection(false);
    graphics.SetActiveTechnique(mPostProcess, false);
    graphics.SetActiveMaterial(nullptr);
    graphics.SetStencilTest(true);
    graphics.Draw(Drawable::InvertedQuad);
    return Present(graphics, mNormal);
}

DeferredPipeline& GetDeferredPipeline() {
    static DeferredPipeline pipeline;
    return pipeline;
}

uint DrawDeferred(Core* core, const ITechnique* technique, bool highQuality) {
    return core ? GetDeferredPipeline().DrawDeferred(*core, technique, highQuality) : 0;
}

}  // namespace Qx
