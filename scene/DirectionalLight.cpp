#include "scene/DirectionalLight.h"

#include "foundation/TreeNode.h"

namespace Qx::Scene {

DirectionalLight::DirectionalLight() { ApplyBrightness(mBrightness); }

void DirectionalLight::OnUpdate(bool) { PlaceParams(); }

// Sunlight reaches the view from wherever its object stands, so the parent's
// visibility is not asked.
void DirectionalLight::Cull(const CullParams& params, bool) {
    mVisibility = 0;
    if (GivesLight()) Collect(params);
    CullChildren(params, mVisibility != 0);
}

void DirectionalLight::SetBrightness(float brightness) { ApplyBrightness(brightness); }

bool DirectionalLight::OnSerializeFrom(const TreeNode& key) {
    if (key.mName != "Brightness") return ReadColorKey(key);
    float brightness = 0.0f;
    if (!(key.mValue >> brightness)) return false;
    SetBrightness(brightness);
    return true;
}

void DirectionalLight::OnSerializeTo(TreeNode& section) const { WriteColorKeys(section); }

}  // namespace Qx::Scene
