#pragma once

#include "scene/Light.h"

namespace Qx::Scene {

// Parallel light along the object's +Y axis, like sunlight. It lights the
// whole scene, so it is collected even when its parent is culled.
class DirectionalLight : public Light {
public:
    // The record the renderer reads: placement and brightened colours.
    using Params = Light::Params;

    DirectionalLight();

    const char* GetTypeName() const override { return "Directional Light"; }
    void OnUpdate(bool changed) override;
    void Cull(const CullParams& params, bool parentVisible) override;

    // Rescales the effective colours even when the value is the same.
    void SetBrightness(float brightness);

    const Params& GetParams() const override { return mParams; }

protected:
    Params& EditParams() override { return mParams; }
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& section) const override;

private:
    Params mParams;
};

}  // namespace Qx::Scene
