#include "scene/Glow.h"

#include <algorithm>
#include <cmath>

#include "foundation/Time.h"
#include "foundation/TreeNode.h"
#include "render/IGraphics.h"
#include "scene/Core.h"
#include "scene/CullParams.h"
#include "scene/Light.h"

namespace Qx::Scene {
namespace {

// The two techniques a glow draws in, looked up once per process. A lookup
// that found nothing is tried again on the next draw.
const ITechnique* gGlowTechnique = nullptr;
const ITechnique* gGlareTechnique = nullptr;

void FetchTechniques(IGraphics* graphics) {
    if (!gGlowTechnique) gGlowTechnique = graphics->GetTechnique("Glow");
    if (!gGlareTechnique) gGlareTechnique = graphics->GetTechnique("Glare");
}

float NowInSeconds() { return float(Time::GetMilliseconds()) * 0.001f; }

Vector3f UpAxis(const Quaternion& rotation) { return rotation * Vector3f(0.0f, 1.0f, 0.0f); }

// Pixels this faint are left out, so the sprite's transparent border costs
// no blending.
constexpr float kAlphaCutoff = 1.0f / 255.0f;
// A fade this close to its target is over.
constexpr float kFadeDone = 1e-6f;
// Below this the light's colour counts as black.
constexpr float kBlack = 1e-6f;
// The occlusion point of a sun sits just inside the far clip plane.
constexpr float kSunDepth = 0.99f;

const Vector2f kQuadTexCoords[4] = {
    Vector2f(0.0f, 0.0f), Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f)};

}  // namespace

void Glow::SetTargetIntensity(float intensity) {
    if (intensity == mFadeTarget) return;
    mFadeFrom = mIntensity;
    mFadeTarget = intensity;
    mFadeStart = NowInSeconds();
}

void Glow::OnUpdate(bool) {
    if (std::fabs(mFadeTarget - mIntensity) <= kFadeDone) return;
    float t = std::clamp((NowInSeconds() - mFadeStart) * kFadeRate, 0.0f, 1.0f);
    mIntensity = (1.0f - t) * mFadeFrom + t * mFadeTarget;
    // Rounding in the float seconds can end the last step a hair short of
    // the target; left there, a faded-out glare would never reach 0.
    if (std::fabs(mFadeTarget - mIntensity) <= kFadeDone) mIntensity = mFadeTarget;
}

// A glow out of view, or with nothing to draw, lets its glare fade out; one
// under a culled parent keeps fading towards whatever it was heading to.
void Glow::Cull(const CullParams& params, bool parentVisible) {
    mVisibility = 0;
    if (parentVisible) {
        float size = mAbsoluteScale;
        float glareSize = mMagnification * size;
        bool inView = mIsDirectional
                          ? Dot(UpAxis(mAbsoluteRotation), *params.mCameraDirection) < 0.0f
                          : params.mFrustum->IsVisible(mAbsolutePosition, std::max(size, glareSize));
        bool drawable = (mBackground && size > 0.0f) || (mForeground && glareSize > 0.0f);
        if (inView && drawable) {
            params.mVisible->Add(this);
            mVisibility = 2;
        } else {
            SetTargetIntensity(0.0f);
        }
    }
    CullChildren(params, mVisibility != 0);
}

uint Glow::OnDraw(IGraphics* graphics, const ITechnique* technique, bool) {
    FetchTechniques(graphics);
    bool glow = technique == gGlowTechnique && mBackground;
    bool glare = !glow && technique == gGlareTechnique && mForeground;
    if (!glow && !glare) return 0;
    float far = graphics->GetCameraRange().y;
    Vector3f eye = graphics->GetCameraPosition();
    Vector3f forward = UpAxis(mAbsoluteRotation);
    graphics->SetActiveShader(nullptr, false);
    graphics->SetAlphaCutoff(kAlphaCutoff);
    Color4f color = GetDrawColor();
    float halfSize = 0.0f;
    if (glow) {
        halfSize = PrepareGlow(graphics, eye, forward, far);
    } else {
        halfSize = PrepareGlare(graphics, eye, forward, far);
        color.a *= mIntensity;
    }
    if (halfSize <= 0.0f) return 0;
    graphics->SetActiveColor(Color(color));
    return DrawQuad(graphics, glow ? mBackground : mForeground, halfSize);
}

Color4f Glow::GetDrawColor() const {
    const auto* light = dynamic_cast<const Light*>(mParent);
    if (!light) return mColor;
    Color4f color = light->GetDiffuse();
    float largest = std::max({color.r, color.g, color.b});
    if (largest < kBlack) {
        color.r = color.g = color.b = 1.0f;
    } else {
        color.r /= largest;
        color.g /= largest;
        color.b /= largest;
    }
    color.a = std::clamp(color.a, 0.0f, 1.0f);
    return color;
}

// A billboard at the glow's place facing the camera. A sun stands at the far
// distance and is scaled with it, so its size on screen does not depend on
// where the far plane is.
float Glow::PrepareGlow(IGraphics* graphics, const Vector3f& eye, const Vector3f& forward,
                        float far) {
    float size = mAbsoluteScale;
    if (size <= 0.0f) return 0.0f;
    Vector3f position = mIsDirectional ? eye - forward * far : mAbsolutePosition;
    mMatrix = graphics->GetViewMatrix();
    mMatrix.Translate(position);
    mMatrix.ResetRotation();
    if (mIsDirectional) {
        Matrix44 scale;
        scale.m[0] = scale.m[5] = scale.m[10] = far / 10.0f;
        mMatrix = Matrix44::Product(mMatrix, scale);
    }
    return size;
}

// The point query runs with the model-view the glow pass left for a point
// glow; a sun is queried in world space just inside the far plane. The glare
// reuses the glow pass's matrix.
float Glow::PrepareGlare(IGraphics* graphics, const Vector3f& eye, const Vector3f& forward,
                         float far) {
    bool visible = false;
    if (mIsDirectional) {
        graphics->ResetModelViewMatrix();
        visible = graphics->IsPointVisible(eye - forward * (far * kSunDepth));
    } else {
        visible = graphics->IsPointVisible(mAbsolutePosition);
    }
    SetTargetIntensity(visible ? 1.0f : 0.0f);
    return mIntensity > 0.0f ? mMagnification * mAbsoluteScale * mIntensity : 0.0f;
}

uint Glow::DrawQuad(IGraphics* graphics, const ITexture* texture, float halfSize) {
    graphics->SetSingleTexture(texture);
    graphics->SetModelViewMatrix(mMatrix);
    float s = halfSize;
    const Vector2f corners[4] = {Vector2f(-s, s), Vector2f(-s, -s), Vector2f(s, -s), Vector2f(s, s)};
    graphics->SetActiveColorArray(static_cast<const Color4ub*>(nullptr), 0);
    graphics->SetActiveNormalArray(static_cast<const Vector3f*>(nullptr), 0);
    graphics->SetActiveVertexArray(corners, 0);
    graphics->SetActiveTexCoordArray(kQuadTexCoords, 0, 0);
    return graphics->DrawVertices(Primitive::Quads, 4);
}

bool Glow::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Type") {
        mIsDirectional = key.mValue == "Directional" ? 1 : 0;
    } else if (key.mName == "Color") {
        Color4f color;
        if (!(key.mValue >> color)) return false;
        mColor = color;
    } else if (key.mName == "Magnification") {
        float magnification = 0.0f;
        if (!(key.mValue >> magnification)) return false;
        mMagnification = magnification;
    } else if (key.mName == "Background") {
        ReadTexture(key, mBackground);
    } else if (key.mName == "Foreground") {
        ReadTexture(key, mForeground);
    } else {
        return false;
    }
    return true;
}

void Glow::ReadTexture(const TreeNode& key, ITexture*& texture) {
    IGraphics* graphics = mCore ? mCore->GetGraphics() : nullptr;
    if (graphics) texture = graphics->GetTexture(key.mValue);
}

void Glow::OnSerializeTo(TreeNode& section) const {
    section.AddChild("Type").mValue = mIsDirectional ? "Directional" : "Point";
    const Color4f& c = mColor;
    section.AddChild("Color").mValue = String("%.3f %.3f %.3f %.3f", c.r, c.g, c.b, c.a);
    section.AddChild("Magnification").mValue = String("%f", mMagnification);
    if (mBackground) section.AddChild("Background").mValue = mBackground->GetName();
    if (mForeground) section.AddChild("Foreground").mValue = mForeground->GetName();
}

}  // namespace Qx::Scene
