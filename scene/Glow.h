#pragma once

#include "foundation/Color4f.h"
#include "foundation/Matrix44.h"
#include "scene/Placeable.h"

namespace Qx {
class ITexture;
}

namespace Qx::Scene {

// A camera-facing sprite for a light source: a soft glow drawn in the "Glow"
// technique and a glare drawn in the "Glare" technique, whose brightness
// fades in and out with an occlusion query of the glow's point. A
// directional glow (a sun) stands at the far clip distance along its +Y
// axis. Under a light it takes the light's colour.
class Glow : public Placeable {
public:
    const char* GetTypeName() const override { return "Glow"; }
    // Advances the glare fade.
    void OnUpdate(bool changed) override;
    void Cull(const CullParams& params, bool parentVisible) override;
    uint OnDraw(IGraphics* graphics, const ITechnique* technique, bool insideOut) override;

    // Starts a fade from the current intensity towards `intensity`, unless
    // that is already the target.
    void SetTargetIntensity(float intensity);

    void SetDirectional(bool directional) { mIsDirectional = directional ? 1 : 0; }
    void SetColor(const Color4f& color) { mColor = color; }
    void SetMagnification(float magnification) { mMagnification = magnification; }
    void SetBackground(ITexture* texture) { mBackground = texture; }
    void SetForeground(ITexture* texture) { mForeground = texture; }

    bool IsDirectional() const { return mIsDirectional != 0; }
    const Color4f& GetColor() const { return mColor; }
    float GetMagnification() const { return mMagnification; }
    ITexture* GetBackground() const { return mBackground; }
    ITexture* GetForeground() const { return mForeground; }
    float GetIntensity() const { return mIntensity; }
    float GetFadeTarget() const { return mFadeTarget; }

    // A fade from one intensity to another takes 1 / kFadeRate seconds.
    static constexpr float kFadeRate = 8.0f;

protected:
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& section) const override;

private:
    // The colour to draw with: the parent light's diffuse colour at full
    // strength when the glow belongs to a light, else its own.
    Color4f GetDrawColor() const;
    // Builds the billboard matrix and returns the sprite's half size.
    float PrepareGlow(IGraphics* graphics, const Vector3f& eye, const Vector3f& forward, float far);
    // Queries the occlusion of the glow's point and returns the half size.
    float PrepareGlare(IGraphics* graphics, const Vector3f& eye, const Vector3f& forward, float far);
    uint DrawQuad(IGraphics* graphics, const ITexture* texture, float halfSize);
    // Reads a texture name through the core's graphics.
    void ReadTexture(const TreeNode& key, ITexture*& texture);

    uint mIsDirectional = 0;
    Color4f mColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mMagnification = 4.0f;
    ITexture* mBackground = nullptr;
    ITexture* mForeground = nullptr;
    float mFadeFrom = 0.0f;
    float mIntensity = 0.0f;
    float mFadeTarget = 0.0f;
    float mFadeStart = 0.0f;
    Matrix44 mMatrix;
};

}  // namespace Qx::Scene
