#pragma once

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
    // The most directional lights one full-screen pass takes.
    static constexpr uint kDirectionalBatch = 8;
    // The light's volume is a once-split icosahedron with its corners on the
    // unit sphere; scaled by the light's range times this, its flat faces
    // lie at 0.9858 of the range at the least. The light shader fades the
    // light out before that (tests/app/DeferredLightsTest.cpp checks the
    // inner radius), so the volume never cuts off lit pixels.
    static constexpr float kSphereScale = 1.065f;

    uint DrawPointLights(IGraphics& graphics, const Array<const ILight*>& lights);
    uint DrawDirectionalLights(IGraphics& graphics, const Array<const ILight*>& lights);

    // For measurements only: point lights as full-screen passes instead of
    // spheres, and fewer directional lights per pass.
    void SetPointLightVolumes(bool volumes) { mPointLightVolumes = volumes; }
    void SetDirectionalBatch(uint batch) { mDirectionalBatch = batch ? batch : 1; }
    // Drops the shaders and the sphere fetched from a graphics that is no
    // longer drawn with; the next draw fetches and builds them anew.
    void ForgetResources();

private:
    void BuildSphere(IGraphics& graphics);
    uint DrawPointLight(IGraphics& graphics, const ILight& light, float nearPlane);

    const IShader* mPointShader = nullptr;
    const IShader* mDirectionalShader = nullptr;
    IVBO* mSpherePositions = nullptr;
    IVBO* mSphereIndices = nullptr;
    uint mSphereIndexCount = 0;
    bool mPointLightVolumes = true;
    uint mDirectionalBatch = kDirectionalBatch;
};

}  // namespace Qx
