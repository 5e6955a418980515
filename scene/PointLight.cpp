/*
 * Keeps a point light's parameters in step with its settings and transform, and collects the light
 * for the frame when its sphere of reach is in view. Range and power pass through ApplyAttenuation
 * both when set and at every update, because the reach grows with the absolute scale.
 */
#include "scene/PointLight.h"

#include "foundation/TreeNode.h"
#include "scene/CullParams.h"

namespace Qx::Scene {

PointLight::PointLight() {
    ApplyBrightness(mBrightness);
    ApplyAttenuation();
}

void PointLight::OnUpdate(bool) {
    PlaceParams();
    ApplyAttenuation();
}

void PointLight::ApplyAttenuation() {
    // A range of 10 at absolute scale 2 reaches 20.
    mParams.mAttenuation[0] = mRange * mAbsoluteScale;
    mParams.mAttenuation[1] = mPower;
}

void PointLight::Cull(const CullParams& params, bool parentVisible) {
    mVisibility = 0;
    float range = mParams.GetRange();
    if (parentVisible && GivesLight() && range > kMinimumRange &&
        params.mFrustum->IsVisible(mAbsolutePosition, range))
        Collect(params);
    // The children count as visible only if mVisibility has been raised from the 0 set above.
    CullChildren(params, mVisibility != 0);
}

void PointLight::SetBrightness(float brightness) {
    if (brightness != mBrightness) ApplyBrightness(brightness);
}

void PointLight::SetRange(float range) {
    if (range == mRange) return;
    mRange = range;
    ApplyAttenuation();
}

void PointLight::SetPower(float power) {
    // Raised before the comparison, so 0.5 is stored as 1 and changes nothing on a light already
    // at 1.
    if (power < 1.0f) power = 1.0f;
    if (power == mPower) return;
    mPower = power;
    ApplyAttenuation();
}

bool PointLight::OnSerializeFrom(const TreeNode& key) {
    void (PointLight::*set)(float) = nullptr;
    if (key.mName == "Brightness")
        set = &PointLight::SetBrightness;
    else if (key.mName == "Range")
        set = &PointLight::SetRange;
    else if (key.mName == "Power")
        set = &PointLight::SetPower;
    else
        return ReadColorKey(key);
    float value = 0.0f;
    if (!(key.mValue >> value)) return false;
    (this->*set)(value);
    return true;
}

void PointLight::OnSerializeTo(TreeNode& section) const {
    WriteColorKeys(section);
    // Written without the scale, which ApplyAttenuation multiplies in again after reading.
    section.AddChild("Range").mValue = String("%f", mRange);
    section.AddChild("Power").mValue = String("%f", mPower);
}

}  // namespace Qx::Scene
