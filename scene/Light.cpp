/*
 * Keeps light colours twice: as set, for serializing, and multiplied by brightness in the record
 * that EditParams supplies. Colour and brightness changes refresh the record at once, while
 * PlaceParams copies in the position and direction. Culling then lists a pointer to the record, so
 * the light must outlive that list's use.
 */
#include "scene/Light.h"

#include "foundation/TreeNode.h"
#include "scene/CullParams.h"

namespace Qx::Scene {
namespace {

String ColorText(const Color4f& color) {
    return String("%.3f %.3f %.3f %.3f", color.r, color.g, color.b, color.a);
}

}  // namespace

void Light::SetAmbient(const Color4f& color) {
    mAmbient = color;
    EditParams().mAmbient = Brighten(color);
}

void Light::SetDiffuse(const Color4f& color) {
    mDiffuse = color;
    EditParams().mDiffuse = Brighten(color);
}

void Light::SetSpecular(const Color4f& color) {
    mSpecular = color;
    EditParams().mSpecular = Brighten(color);
}

void Light::ApplyBrightness(float brightness) {
    // Brighten reads mBrightness, so it is stored first. Scaling starts from the stored colours,
    // so calls do not compound: red 0.5 becomes 1.0 at brightness 2 and 0.5 again at 1.
    mBrightness = brightness;
    Params& params = EditParams();
    params.mAmbient = Brighten(mAmbient);
    params.mDiffuse = Brighten(mDiffuse);
    params.mSpecular = Brighten(mSpecular);
}

// Alpha is a blending weight, not an amount of light, so brightness leaves it.
Color4f Light::Brighten(const Color4f& color) const {
    return Color4f(color.r * mBrightness, color.g * mBrightness, color.b * mBrightness, color.a);
}

void Light::PlaceParams() {
    Params& params = EditParams();
    params.mPosition = mAbsolutePosition;
    params.mDirection = mAbsoluteRotation * Vector3f(0.0f, 1.0f, 0.0f);
}

bool Light::GivesLight() const {
    const Params& params = GetParams();
    // Specular is not asked, so a light with only a specular colour does not count as giving
    // light.
    return params.mAmbient.HasRedGreenOrBlue() || params.mDiffuse.HasRedGreenOrBlue();
}

void Light::Collect(const CullParams& params) {
    IObject::LightEntry entry;
    entry.mLight = &GetParams();
    params.mLights->Add(entry);
    mVisibility = 1;
}

bool Light::ReadColorKey(const TreeNode& key) {
    void (Light::*set)(const Color4f&) = nullptr;
    if (key.mName == "Ambient")
        set = &Light::SetAmbient;
    else if (key.mName == "Diffuse")
        set = &Light::SetDiffuse;
    else if (key.mName == "Specular")
        set = &Light::SetSpecular;
    Color4f color;
    if (!set || !(key.mValue >> color)) return false;
    (this->*set)(color);
    return true;
}

void Light::WriteColorKeys(TreeNode& section) const {
    // The stored colours are written, not the record's; otherwise reading the section back would
    // apply the brightness twice.
    section.AddChild("Ambient").mValue = ColorText(mAmbient);
    section.AddChild("Diffuse").mValue = ColorText(mDiffuse);
    section.AddChild("Specular").mValue = ColorText(mSpecular);
    section.AddChild("Brightness").mValue = String("%f", mBrightness);
}

}  // namespace Qx::Scene
