#pragma once

#include <map>
#include <tuple>

#include "foundation/Array.h"
#include "foundation/Types.h"

namespace Qx {

class IGraphics;
class ILight;
class IShader;
class IVBO;

// The lighting stage's two kinds of pass. Point lights draw a sphere around
// each light, so only the pixels within its range are shaded; directional
// lights share full-screen passes, up to eight lights in one.
class DeferredLights {
public:
    // What the passes write and which occlusion they read; each form is a
    // program of its own, made from the same light shaders by a define.
    enum class Form : uint {
        // Diffuse and specular light added into the two light textures,
        // kept at a quarter of their value; a full-size occlusion map.
        LightBuffers,
        // The lit picture itself: the first full-screen pass writes every
        // pixel (the background where no surface is), later passes and the
        // spheres add to it. A full-size occlusion map.
        Picture,
        // The picture, reading the half-size occlusion map and bringing it
        // up to each pixel as it reads it.
        PictureFromHalfOcclusion,
        Count
    };

    // The most directional lights one full-screen pass takes.
    static constexpr uint kDirectionalBatch = 8;
    // The largest whole falloff power a full-screen program is built for.
    static constexpr uint kMostFalloffPower = 8;
    // The light's volume is a once-split icosahedron with its corners on the
    // unit sphere; scaled by the light's range times this, its flat faces
    // lie at 0.9858 of the range at the least. The light shader fades the
    // light out before that (tests/app/DeferredLightsTest.cpp checks the
    // inner radius), so the volume never cuts off lit pixels.
    static constexpr float kSphereScale = 1.065f;

    uint DrawPointLights(IGraphics& graphics, const Array<const ILight*>& lights,
                         Form form = Form::LightBuffers);
    // Directional lights and the point lights that join them (see
    // JoinsFullScreenPass), in full-screen passes of up to eight. The
    // picture forms draw one pass even with no light, for the background,
    // and expect the spheres to be drawn after them.
    uint DrawDirectionalLights(IGraphics& graphics, const Array<const ILight*>& lights,
                               Form form = Form::LightBuffers);
    // Whether DrawDirectionalLights would draw these lights in one pass
    // (always so for none): the program's variant for their number takes
    // them all. Leaves the lights in their slots and the program bound.
    bool TakesInOnePass(IGraphics& graphics, const Array<const ILight*>& lights, Form form);
    // Binds, without drawing, every program DrawDirectionalLights and
    // DrawPointLights would draw these lights with in `form`, so that they
    // are built before a frame switches to that form instead of stalling it.
    void BuildPrograms(IGraphics& graphics, const Array<const ILight*>& fullScreen,
                       const Array<const ILight*>& pointLights, Form form);

    // Whether a point light's sphere would cover so much of the screen that
    // it costs less as one more light of a full-screen pass: the sphere
    // reads the surface textures and blends into the light textures again
    // over every pixel it covers, a light added to a full-screen pass only
    // adds its arithmetic. True when the screen rectangle around the sphere
    // covers at least the share set below, or the camera is inside or near it.
    bool JoinsFullScreenPass(IGraphics& graphics, const ILight& light) const;
    // The least share of the screen (a quarter unless changed) at which a
    // point light joins the full-screen passes; above 1 (and with volumes
    // off, below) none does.
    void SetFullScreenShare(float share) { mFullScreenShare = share; }

    // For measurements only: point lights as full-screen passes instead of
    // spheres, and fewer directional lights per pass.
    void SetPointLightVolumes(bool volumes) { mPointLightVolumes = volumes; }
    void SetDirectionalBatch(uint batch) { mDirectionalBatch = batch ? batch : 1; }
    // Drops the shaders and the sphere fetched from a graphics that is no
    // longer drawn with; the next draw fetches and builds them anew.
    void ForgetResources();

private:
    // What a full-screen pass's program is built for, from the lights in
    // its slots: the directional lights come first, those with a specular
    // colour before the others.
    struct PassLights {
        uint mDirectional = 0;
        // Directional slots holding a light with a specular colour.
        uint mHighlights = 0;
        // The whole falloff power, 1 to kMostFalloffPower, all the point
        // lights share; 0 for none.
        uint mFalloffPower = 0;
        // Whether any point light of the pass has an ambient colour.
        bool mPointAmbient = false;
        bool mHasPoint = false;
    };

    void BuildSphere(IGraphics& graphics);
    // The passes of the two draws; with `draw` false only their programs
    // are bound, with the lights in the slots the draws would give them.
    uint PointLightPasses(IGraphics& graphics, const Array<const ILight*>& lights, Form form,
                          bool draw);
    uint FullScreenPasses(IGraphics& graphics, const Array<const ILight*>& lights, Form form,
                          bool draw);
    uint DrawPointLight(IGraphics& graphics, const ILight& light, float nearPlane);
    // The full-screen lights in the order their passes take them: the
    // directional lights first, those with a specular colour before those
    // without, each group in the order given.
    const Array<const ILight*>& DirectionalFirst(const Array<const ILight*>& lights);
    // The full-screen program for a pass whose first slots hold `lights`'s
    // directional lights and the rest point lights: built knowing each
    // slot's kind, it does no point-light arithmetic for a directional
    // light. Built in too: a falloff power from 1 to kMostFalloffPower that
    // all the pass's point lights share (the falloff is then that many
    // multiplications instead of a power function), and the highlights and
    // point-light ambient the lights would add nothing with, left out.
    const IShader* DirectionalProgram(IGraphics& graphics, Form form, const PassLights& lights);
    int BindFullScreenPass(IGraphics& graphics, const Array<const ILight*>& ordered, uint first,
                           uint count, uint slots, Form form);

    const IShader* mPointShaders[uint(Form::Count)] = {};
    // The full-screen programs fetched, by form and what they are built for:
    // directional slots, highlights, falloff power, point-light ambient.
    std::map<std::tuple<Form, uint, uint, uint, bool>, const IShader*> mDirectionalShaders;
    Array<const ILight*> mOrdered;
    IVBO* mSpherePositions = nullptr;
    IVBO* mSphereIndices = nullptr;
    uint mSphereIndexCount = 0;
    bool mPointLightVolumes = true;
    uint mDirectionalBatch = kDirectionalBatch;
    float mFullScreenShare = 0.25f;
};

}  // namespace Qx
