/*
 * Turns a technique, a material, a shader or a plain colour into device state while sending as
 * little as possible. Material values pass two filters: they are compared with the colours the
 * controller holds, then SendMaterial checks them against the record of what was sent. A technique
 * has to be active before its material, because the material picks its parameters by technique,
 * and applying a different technique makes the material be applied again. Setters called along the
 * way clear the markers, so each marker is written as the last step.
 */
#include <cmath>

#include "foundation/ScopedLock.h"
#include "gl/Controller.h"
#include "gl/GLApi.h"

// Techniques, materials, shaders and the vertex colour. Two markers remember
// the technique and the material applied last, so re-applying either costs
// one comparison; any direct change of what they set clears the marker.

namespace Qx::OpenGL {

namespace {

// Modes other than Front and Back come back unchanged, so for them drawing inside out makes no
// difference.
Culling Swapped(Culling culling) {
    if (culling == Culling::Front) return Culling::Back;
    if (culling == Culling::Back) return Culling::Front;
    return culling;
}

// The exponent is taken from the specular alpha and kept within 1 to 127: alpha 0.5 gives 64,
// alpha 0 gives 1, and alpha 1.0 gives 128, which is cut to 127.
int Shininess(const Color& specular) {
    int value = int(specular.mFloats.a * 128.0f);
    return value < 1 ? 1 : (value > 127 ? 127 : value);
}

// The material colours by their order in the controller's record.
uint MaterialPiece(GLenum name) {
    switch (name) {
        case GL_AMBIENT_AND_DIFFUSE:
            return 0;
        case GL_SPECULAR:
            return 1;
        case GL_EMISSION:
            return 2;
        default:
            return 3;
    }
}

}  // namespace

void Controller::SetActiveTechnique(const ITechnique* technique, bool insideOut) {
    // Null only drops the marker. The device keeps its state, and the next technique is applied in
    // full.
    if (!technique) {
        mActiveTechnique = nullptr;
        return;
    }
    Culling culling = insideOut ? Swapped(technique->GetCulling()) : technique->GetCulling();
    if (technique == mActiveTechnique) {
        // Only the side being drawn may differ; SetCulling would forget the
        // technique, so it is put back.
        if (culling != GetCulling()) {
            SetCulling(culling);
            mActiveTechnique = technique;
        }
        return;
    }
    SetFog(technique->GetFog());
    SetDepthWrite(technique->GetDepthWrite());
    SetDepthTest(technique->GetDepthTest());
    SetColorWrite(technique->GetColorWrite());
    SetAlphaTest(technique->GetAlphaTest());
    SetWireframe(technique->GetWireframe());
    SetLighting(technique->GetLighting());
    SetBlending(technique->GetBlending());
    SetCulling(culling);
    // Which parameters a material shows depends on the technique, so even the same material has to
    // be applied anew.
    InvalidateMaterial();
    mActiveTechnique = technique;
}

void Controller::SetColorMaterial(bool value) {
    // While on, the ambient and diffuse colours follow the vertex colour.
    if (value) mSentMaterial.Forget(MaterialPiece(GL_AMBIENT_AND_DIFFUSE));
    SetSwitch(PackedState::Switch::ColorMaterial, value);
}

void Controller::SendMaterial(uint name, const float* values, uint count) {
    if (!mSentMaterial.Changes(MaterialPiece(name), values, count)) return;
    if (count == 1)
        GL().Materialf(GL_FRONT_AND_BACK, name, values[0]);
    else
        GL().Materialfv(GL_FRONT_AND_BACK, name, values);
}

void Controller::SendMaterialColor(uint name, const Color4f& color) {
    const GLfloat values[4] = {color.r, color.g, color.b, color.a};
    SendMaterial(name, values, 4);
}

void Controller::SendEmission(const Color& diffuse, float glow) {
    // Emission is the diffuse colour scaled by the glow, with the glow itself as alpha: diffuse
    // (1, 0.5, 0) at glow 0.5 sends (0.5, 0.25, 0, 0.5).
    const Color4f& d = diffuse.mFloats;
    SendMaterialColor(GL_EMISSION, Color4f(d.r * glow, d.g * glow, d.b * glow, glow));
}

void Controller::SendShininess(const Color& specular) {
    const GLfloat shininess = float(Shininess(specular));
    SendMaterial(GL_SHININESS, &shininess, 1);
}

void Controller::SetActiveColor(const Color& color) {
    SetColorMaterial(true);
    if (color == mDiffuse) return;
    InvalidateMaterial();
    mDiffuse = color;
    const Color4f& c = color.mFloats;
    const GLfloat values[4] = {c.r, c.g, c.b, c.a};
    GL().Color4fv(values);
}

// Returns what the shader's Activate answers; a negative number marks the shader as failed, though
// it stays recorded as the active one. Null returns 0 and clears the failure mark, and it touches
// the device only if a shader was active.
int Controller::SetActiveShader(const IShader* shader, bool forceUpdate) {
    if (shader) {
        InvalidateMaterial();
        mActiveShader = shader;
        int lights = shader->Activate(mEnabledLights, forceUpdate);
        mShaderFailed = lights < 0;
        return lights;
    }
    mShaderFailed = false;
    if (mActiveShader) {
        mActiveShader->Deactivate();
        mActiveShader = nullptr;
        InvalidateMaterial();
    }
    return 0;
}

void Controller::SetActiveMaterial(const IMaterial* material) {
    if (material == mActiveMaterial) return;
    uint unitCount = GetTextureUnitCount();
    // Null parameters, whether for want of a material, a technique or a match between them, lead
    // to the plain white, untextured, shaderless state below.
    ITechniqueParams* params =
        material && mActiveTechnique ? material->GetVisibleParams(mActiveTechnique) : nullptr;
    if (params) {
        ApplyMaterialColors(*material);
        // The cutoff follows the material's opacity: a threshold of 0.5 on a material with diffuse
        // alpha 0.5 becomes 0.25, so fading it out does not make it fail the alpha test as a
        // whole.
        SetAlphaCutoff(material->GetADT() * material->GetDiffuse().mFloats.a);
        BindMaterialTextures(*params, unitCount);
        SetActiveShader(params->GetShader(), false);
    } else {
        ClearTextureUnits(unitCount);
        SetAlphaCutoff(0.003921569f);
        SetActiveShader(nullptr, false);
        SetActiveColor(Color(255, 255, 255, 255));
    }
    // Written last because the texture, shader and colour calls above clear this marker.
    mActiveMaterial = material;
}

void Controller::ApplyMaterialColors(const IMaterial& material) {
    const Color& diffuse = material.GetDiffuse();
    const Color& specular = material.GetSpecular();
    float glow = material.GetGlow();
    if (mState.IsOn(PackedState::Switch::ColorMaterial)) {
        // Vertex colours were driving the material: every value is stale.
        SetColorMaterial(false);
        mDiffuse = diffuse;
        mSpecular = specular;
        mGlow = glow;
        SendMaterialColor(GL_AMBIENT_AND_DIFFUSE, diffuse.mFloats);
        SendMaterialColor(GL_SPECULAR, specular.mFloats);
        SendEmission(diffuse, glow);
        SendShininess(specular);
        return;
    }
    if (diffuse != mDiffuse) {
        mDiffuse = diffuse;
        mGlow = glow;
        SendMaterialColor(GL_AMBIENT_AND_DIFFUSE, diffuse.mFloats);
        // Emission is derived from the diffuse colour, so it is sent again even when the glow is
        // the same.
        SendEmission(diffuse, glow);
    } else if (std::fabs(glow - mGlow) > 1e-6f) {
        mGlow = glow;
        SendEmission(mDiffuse, glow);
    }
    if (specular != mSpecular) {
        mSpecular = specular;
        SendMaterialColor(GL_SPECULAR, specular.mFloats);
        // The shininess comes from the specular alpha, so it changes only together with this
        // colour.
        SendShininess(specular);
    }
}

void Controller::BindMaterialTextures(ITechniqueParams& params, uint unitCount) {
    Array<const ITexture*>& textures = params.GetAllTextures();
    // Another thread may be editing the material's textures.
    Thread::ScopedLock hold(textures);
    // Units beyond the texture list are emptied. With 16 units and 3 textures, units 15 to 3 are
    // cleared and then 2, 1 and 0 are set. Counting i down to 1 and using i - 1 keeps the unsigned
    // index from wrapping.
    for (uint i = unitCount; i > 0; --i) {
        uint unit = i - 1;
        SetActiveTexture(unit < textures.GetCount() ? textures[unit] : nullptr, unit);
    }
}

void Controller::ClearTextureUnits(uint unitCount) {
    for (uint i = unitCount; i > 0; --i)
        SetActiveTexture(nullptr, i - 1);
}

}  // namespace Qx::OpenGL
