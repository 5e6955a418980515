#pragma once

#include "deferred/AmbientOcclusion.h"
#include "deferred/DebugView.h"
#include "deferred/DeferredLights.h"
#include "deferred/FrameTargets.h"
#include "deferred/PassState.h"
#include "foundation/Array.h"
#include "foundation/Types.h"
#include "scene/IObject.h"

namespace Qx {

class Core;
class IGraphics;
class ILight;
class IRenderTarget;
class IShader;
class ITechnique;
class ITexture;

// Deferred shading of the two ambient-occlusion modes. One frame runs in
// stages: the geometry writes normals, material diffuse and specular and a
// shared depth-stencil texture; the ambient occlusion is computed from depth
// and normals; the lights write the picture, materials times light, a
// full-screen pass first and the point lights' spheres adding to it; the
// result is presented on the screen. The buffers' views draw the lights
// into a diffuse and a specular light texture instead, which a full-screen
// pass can combine (CombineLighting). The targets are the frame's table (FrameTargets); programs
// are fetched by name the first time they are drawn with. A pipeline serves
// one graphics at a time: given another, it fetches everything anew.
class DeferredPipeline {
public:
    DeferredPipeline();
    DeferredPipeline(const DeferredPipeline&) = delete;
    DeferredPipeline& operator=(const DeferredPipeline&) = delete;

    // Draws the core's culled scene with `technique` (the "Deferred" one);
    // returns the triangles drawn, occlusion passes not counted.
    uint DrawDeferred(Core& core, const ITechnique* technique, bool highQuality);

    // Draws `texture` over the whole active target with the "Post Process"
    // technique; returns the triangles drawn.
    static uint PresentTexture(IGraphics& graphics, const ITexture* texture);
    uint CombineLighting(IGraphics& graphics, const ITexture* materialDiffuse,
                         const ITexture* materialSpecular, const ITexture* lightDiffuse,
                         const ITexture* lightSpecular);
    // Adds every light's contribution into the active (lighting) target.
    uint DrawLights(IGraphics& graphics, const ITexture* depth, const ITexture* normal,
                    const ITexture* materialSpecular, const ITexture* occlusion,
                    const Array<Scene::IObject::LightEntry>& lights);

    // The occlusion stage alone, on the depth and normals the last frame's
    // geometry left, as a full-size map: what the frame's lights read (at
    // half size, the map the upsample pass brings up with the same
    // weighting the lights read the half-size one with). For tools that time
    // the occlusion and read its result between frames.
    const ITexture* DrawOcclusion(IGraphics& graphics, bool highQuality);

    AmbientOcclusion& GetAmbientOcclusion() { return mOcclusion; }
    DeferredLights& GetLights() { return mLights; }
    // Which buffer the frame shows; Final is the lit picture.
    void SetDebugView(DebugView view) { mView = view; }
    DebugView GetDebugView() const { return mView; }
    // Which occlusion the high-quality mode draws: the engine's own (sector
    // masks), the horizon search it replaced, or the classic baseline they
    // are measured against.
    enum class HighOcclusion { Bitmask, Horizon, Classic };
    void SetHighOcclusion(HighOcclusion method) { mHighOcclusion = method; }
    HighOcclusion GetHighOcclusion() const { return mHighOcclusion; }
    // Blur iterations of the high-quality occlusion (see Settings); the low
    // quality's quarter-size blur costs little and keeps its four.
    void SetBlurIterations(uint iterations) { mBlurIterations = iterations; }
    uint GetBlurIterations() const { return mBlurIterations; }
    // Two sets of occlusion settings. Fast (the default): the high quality
    // searches and blurs at half the width and height with one blur
    // iteration, at about a fifth of the cost on the software rasterizer,
    // and adds each frame's search into means kept over frames (turning its
    // directions frame by frame); a camera held still a few frames gets
    // full-size means of its own, which stop being searched while nothing
    // moves (AmbientOcclusion, OcclusionHistory). Original: full size and
    // four blur iterations, as the pipeline first drew it, for comparisons.
    enum class Settings { Fast, Original };
    void UseSettings(Settings settings);
    Settings GetSettings() const { return mSettings; }

    // The frame's targets and textures, for tests and tools that inspect them.
    const FrameTargets& GetTargets() const { return mTargets; }

private:
    // Forgets what was fetched from another graphics.
    void UseGraphics(IGraphics& graphics);
    uint DrawGeometry(Core& core, const ITechnique* technique);
    // The final view: lights, occlusion upsample and combine in the light
    // passes themselves, presented.
    uint DrawPicture(IGraphics& graphics, bool highQuality,
                     const Array<Scene::IObject::LightEntry>& lights);
    // The occlusion; with `fullSize` false a half-size high quality returns
    // its half-size map instead of bringing it up to full size.
    const ITexture* DrawOcclusionMap(IGraphics& graphics, bool highQuality, bool fullSize);
    // Sets the map the lights read to nearest where they read it at texel
    // centres (every map but the low quality's).
    void ReadTexelByTexel(const ITexture* occlusion);
    // The point lights that draw their spheres, and the lights of the
    // full-screen passes (directional ones and large point lights).
    void SplitLights(IGraphics& graphics, const Array<Scene::IObject::LightEntry>& lights,
                    Array<const ILight*>& pointLights,
                    Array<const ILight*>& fullScreenLights) const;
    uint Present(IGraphics& graphics, const ITexture* texture);
    uint PresentDebugView(IGraphics& graphics, const ITexture* occlusion);
    uint PresentThrough(IGraphics& graphics, const IShader* shader, const ITexture* texture);
    uint PresentStencilCoverage(IGraphics& graphics);
    ITexture* Texture(FrameTexture texture) const { return mTargets.GetTexture(texture); }

    IGraphics* mGraphics = nullptr;
    FrameTargets mTargets;
    PassState mPresentState;
    const IShader* mCombine = nullptr;
    const IShader* mLinearDepthView = nullptr;
    const IShader* mOcclusionView = nullptr;
    const IShader* mLightView = nullptr;
    AmbientOcclusion mOcclusion;
    DeferredLights mLights;
    DebugView mView = DebugView::Final;
    uint mBlurIterations = 1;
    Settings mSettings = Settings::Fast;
    static constexpr uint kLowBlurIterations = 4;
    HighOcclusion mHighOcclusion = HighOcclusion::Bitmask;
};

}  // namespace Qx
