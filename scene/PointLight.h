#pragma once

#include "scene/Light.h"

namespace Qx::Scene {

// Light from the object's position that reaches as far as its range, scaled
// with the object. Culled with its parent and by the view.
class PointLight : public Light {
public:
    // The directional record plus the attenuation (range, power, 0), which is
    // what makes the renderer treat the light as positional.
    class Params : public Light::Params {
    public:
        uint GetType() const override { return 1; }
        const float* GetAttenuation() const override { return mAttenuation; }

        float GetRange() const { return mAttenuation[0]; }
        float GetPower() const { return mAttenuation[1]; }

        float mAttenuation[3] = {0.0f, 0.0f, 0.0f};
    };

    PointLight();

    const char* GetTypeName() const override { return "Point Light"; }
    void OnUpdate(bool changed) override;
    void Cull(const CullParams& params, bool parentVisible) override;

    // Each setter does nothing when the value is already the stored one.
    void SetBrightness(float brightness);
    void SetRange(float range);
    // Powers below 1 are raised to 1.
    void SetPower(float power);

    float GetRange() const { return mRange; }
    float GetPower() const { return mPower; }
    const Params& GetParams() const override { return mParams; }

    // Below this effective range a light cannot reach anything.
    static constexpr float kMinimumRange = 0.0001f;

protected:
    Light::Params& EditParams() override { return mParams; }
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& section) const override;

private:
    // Effective range follows the object's absolute scale.
    void ApplyAttenuation();

    float mRange = 10.0f;
    float mPower = 2.0f;
    Params mParams;
};

}  // namespace Qx::Scene
