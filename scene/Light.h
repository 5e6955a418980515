#pragma once

#include "foundation/Color4f.h"
#include "foundation/Vector3f.h"
#include "render/ILight.h"
#include "scene/Placeable.h"

namespace Qx::Scene {

struct CullParams;

// What directional and point lights have in common: the stored colours and
// brightness, the record the renderer reads, and the colour keys of their
// sections. Each light keeps its colours and the record's effective colours
// (stored colour times brightness) in step at every change.
class Light : public Placeable {
public:
    // The renderer's view of a light placed in the world. This is the
    // directional light's record (`DirectionalLight::Params`); point lights
    // extend it with their attenuation.
    class Params : public ILight {
    public:
        uint GetType() const override { return 0; }
        const Color4f* GetAmbient() const override { return &mAmbient; }
        const Color4f* GetDiffuse() const override { return &mDiffuse; }
        const Color4f* GetSpecular() const override { return &mSpecular; }
        const Vector3f* GetPosition() const override { return &mPosition; }
        const Vector3f* GetDirection() const override { return &mDirection; }
        const float* GetAttenuation() const override { return nullptr; }
        const float* GetSpotlight() const override { return nullptr; }

        Vector3f mPosition;
        Vector3f mDirection;
        Color4f mAmbient;
        Color4f mDiffuse;
        Color4f mSpecular;
    };

    void SetAmbient(const Color4f& color);
    void SetDiffuse(const Color4f& color);
    void SetSpecular(const Color4f& color);

    const Color4f& GetAmbient() const { return mAmbient; }
    const Color4f& GetDiffuse() const { return mDiffuse; }
    const Color4f& GetSpecular() const { return mSpecular; }
    float GetBrightness() const { return mBrightness; }
    // The record culling hands to the renderer.
    virtual const Params& GetParams() const = 0;

protected:
    Light() = default;

    virtual Params& EditParams() = 0;
    // Stores the brightness and rescales all three effective colours.
    void ApplyBrightness(float brightness);
    // Places the record where the light now stands, pointing along its +Y axis.
    void PlaceParams();
    // A light whose effective ambient and diffuse are both black adds nothing.
    bool GivesLight() const;
    // Appends the record to the light list and marks the light collected.
    void Collect(const CullParams& params);
    // "Ambient", "Diffuse" and "Specular"; false for any other key and for a
    // value that does not parse, which leaves the colour as it was.
    bool ReadColorKey(const TreeNode& key);
    // The colour keys and "Brightness", in that order.
    void WriteColorKeys(TreeNode& section) const;

    Color4f mAmbient{0.0f, 0.0f, 0.0f, 1.0f};
    Color4f mDiffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Color4f mSpecular{1.0f, 1.0f, 1.0f, 1.0f};
    float mBrightness = 1.0f;

private:
    Color4f Brighten(const Color4f& color) const;
};

}  // namespace Qx::Scene
