/*
 * Keeps a record for each texture unit and light slot, and calls the device only where a request
 * differs from it. Texture requests select the unit first, because the bind and enable calls that
 * follow act on whichever unit is selected. Light requests pass through PlaceLight and
 * SendLightColor into SendLight, which drops values already sent. The light slots are sized from
 * DeviceInfo, so the limits have to be read before a light can be set, while the texture unit
 * counts are asked of the device directly.
 */
#include <cmath>

#include "gl/Controller.h"
#include "gl/DeviceInfo.h"
#include "gl/GLApi.h"

// Texture units and fixed-function lights: both are per-slot records sized
// from the device limits the first time they are needed.

namespace Qx::OpenGL {

namespace {

// Indexed by ITexture::Type; 0 means the type binds nothing.
constexpr GLenum kTextureTargets[] = {0, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D,
                                      GL_TEXTURE_CUBE_MAP};
// Adding a texture type at the end of the enumeration without a table entry stops the build here.
static_assert(sizeof(kTextureTargets) / sizeof(kTextureTargets[0]) ==
                  uint(ITexture::Type::EnvironmentCubeMap) + 1,
              "one device target per texture type");

// Null and types outside the table both give 0, which SetActiveTexture treats as an empty unit.
GLenum GetTextureTarget(const ITexture* texture) {
    if (!texture) return 0;
    uint type = uint(texture->GetType());
    return type < sizeof(kTextureTargets) / sizeof(kTextureTargets[0]) ? kTextureTargets[type] : 0;
}

float Clamp(float value, float low, float high) {
    return value < low ? low : (value > high ? high : value);
}

// GL_AMBIENT to GL_QUADRATIC_ATTENUATION: each light slot's parameters.
constexpr uint kLightParameters = GL_QUADRATIC_ATTENUATION - GL_AMBIENT + 1;

}  // namespace

uint Controller::GetTextureUnitCount() {
    // A device answering 0 leaves the list empty, so it is asked again on the next call and every
    // unit index is refused meanwhile.
    if (mTextureUnits.GetCount() == 0) {
        int count = GetInteger(GL_MAX_TEXTURE_IMAGE_UNITS);
        for (int i = 0; i < count; ++i)
            mTextureUnits.Add(TextureUnit());
    }
    return mTextureUnits.GetCount();
}

uint Controller::GetFixedTextureUnitCount() {
    // A separate flag marks the count as read, because 0 is a valid answer here and could not
    // serve as the unread value.
    if (!mFixedTextureUnitsRead) {
        int count = GetInteger(GL_MAX_TEXTURE_UNITS);
        mFixedTextureUnits = count > 0 ? uint(count) : 0;
        mFixedTextureUnitsRead = true;
    }
    return mFixedTextureUnits;
}

// Returns false only for an index past the last unit; a unit that is already selected costs no
// device call.
bool Controller::ActivateTextureUnit(uint index) {
    if (index >= GetTextureUnitCount()) return false;
    uint unit = GL_TEXTURE0 + index;
    if (mActiveTextureUnit == unit) return true;
    mActiveTextureUnit = unit;
    GL().ActiveTexture(unit);
    // Units past the fixed-function ones exist only for shaders and have no
    // client texture-coordinate state to select; the client unit selected
    // before stays selected.
    if (index < GetFixedTextureUnitCount() && mClientTextureUnit != unit) {
        mClientTextureUnit = unit;
        GL().ClientActiveTexture(unit);
    }
    return true;
}

void Controller::SetActiveTexture(const ITexture* texture, uint unitIndex) {
    if (unitIndex >= GetTextureUnitCount()) return;
    InvalidateMaterial();
    // A texture that is not valid counts as none, so the unit is emptied instead of being bound to
    // an unusable object.
    GLenum target = texture && texture->IsValid() ? GetTextureTarget(texture) : 0;
    TextureUnit& unit = mTextureUnits[unitIndex];
    if (target != unit.mTarget) {
        if (!ActivateTextureUnit(unitIndex)) return;
        // The old target is unbound and disabled before the new one is enabled. Going from a 2D
        // texture to a cube map would otherwise leave both targets enabled on the unit.
        if (unit.mTarget) {
            GL().BindTexture(unit.mTarget, 0);
            GL().Disable(unit.mTarget);
            unit.mTarget = 0;
            unit.mTexture = nullptr;
        }
        if (target) {
            unit.mTexture = texture;
            unit.mTarget = target;
            GL().Enable(target);
            GL().BindTexture(target, texture->GetTextureID());
        } else if (unit.mTexCoordEnabled) {
            // An empty unit needs no coordinates; leaving them on would make
            // the next user of the unit inherit a stale array.
            GL().DisableClientState(GL_TEXTURE_COORD_ARRAY);
            unit.mBuffer = nullptr;
            unit.mPointer = nullptr;
            unit.mTexCoordEnabled = false;
        }
    } else if (target && texture != unit.mTexture) {
        if (!ActivateTextureUnit(unitIndex)) return;
        GL().BindTexture(target, texture->GetTextureID());
        unit.mTexture = texture;
    }
}

void Controller::SetSingleTexture(const ITexture* texture) {
    // Stops at unit 1, so unit 0 is never emptied first and a texture already bound there stays
    // bound.
    for (uint i = GetTextureUnitCount(); i > 1; --i)
        SetActiveTexture(nullptr, i - 1);
    SetActiveTexture(texture, 0);
    InvalidateMaterial();
}

// A null light switches the slot off. A light given again for a lit slot is still passed on in
// full, so edits to it are picked up, and SendLight filters out what has not changed.
void Controller::SetActiveLight(const ILight* light, uint index) {
    if (mLights.GetCount() == 0) {
        for (int i = 0; i < DeviceInfo::mMaxLights; ++i)
            mLights.Add(false);
    }
    if (index >= mLights.GetCount()) return;
    GLenum deviceLight = GL_LIGHT0 + index;
    if (!light) {
        // The count moves only when the flag flips, so repeated calls cannot skew it.
        // SetActiveShader hands this count to the shader.
        if (mLights[index]) {
            mLights[index] = false;
            --mEnabledLights;
            GL().Disable(deviceLight);
        }
        return;
    }
    if (!mLights[index]) {
        mLights[index] = true;
        ++mEnabledLights;
        GL().Enable(deviceLight);
    }
    PlaceLight(*light, index);
    SendLightColor(index, GL_AMBIENT, light->GetAmbient());
    SendLightColor(index, GL_DIFFUSE, light->GetDiffuse());
    SendLightColor(index, GL_SPECULAR, light->GetSpecular());
}

void Controller::SendLightColor(uint slot, uint name, const Color4f* color) {
    // Without a colour nothing is sent, and the slot keeps the value it had.
    if (!color) return;
    const GLfloat values[4] = {color->r, color->g, color->b, color->a};
    SendLight(slot, name, values, 4);
}

void Controller::SendLight(uint slot, uint name, const float* values, uint count) {
    // The device stores positions and directions as the model-view matrix
    // leaves them, so the same values under another matrix are new ones.
    bool placed = name == GL_POSITION || name == GL_SPOT_DIRECTION;
    const float* modelView = placed ? GetDeviceModelView() : nullptr;
    // Each slot owns ten consecutive pieces, one for each parameter name from GL_AMBIENT on: slot
    // 2 with GL_POSITION, the fourth name, gives 2 * 10 + 3 = 23.
    uint piece = slot * kLightParameters + (name - GL_AMBIENT);
    // With no known matrix there is nothing to compare against, so the record is dropped and the
    // values are sent regardless.
    if (placed && !modelView)
        mSentLights.Forget(piece);
    else if (!mSentLights.Changes(piece, values, count, modelView, modelView ? 16 : 0))
        return;
    GLenum light = GL_LIGHT0 + slot;
    if (count == 1)
        GL().Lightf(light, name, values[0]);
    else
        GL().Lightfv(light, name, values);
}

void Controller::PlaceLight(const ILight& light, uint slot) {
    const float* attenuation = light.GetAttenuation();
    const Vector3f* direction = light.GetDirection();
    const float* m = mView.m;
    // A light without attenuation is directional: it has no place, cone or falloff, so only its
    // direction is sent.
    if (!attenuation) {
        // The device's model-view matrix is the identity in screen projection,
        // so the view rotation is applied here instead.
        Vector3f d = direction ? *direction : Vector3f();
        if (!mPerspective)
            d = Vector3f(m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                         m[2] * d.x + m[6] * d.y + m[10] * d.z);
        // With a fourth component of 0 the device reads the position as the direction towards the
        // light, hence the sign change: light shining along (0, -1, 0) is sent as (0, 1, 0, 0).
        const GLfloat position[4] = {-d.x, -d.y, -d.z, 0.0f};
        SendLight(slot, GL_POSITION, position, 4);
        return;
    }
    const Vector3f* source = light.GetPosition();
    Vector3f p = source ? *source : Vector3f();
    if (!mPerspective) {
        // A point also takes the translation and the division by w, which a direction does not.
        // When w is nearly 0 the division is skipped to avoid huge or infinite coordinates.
        float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        Vector3f moved(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                       m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                       m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
        p = std::fabs(w) > 1e-6f ? moved * (1.0f / w) : moved;
    }
    const GLfloat position[4] = {p.x, p.y, p.z, 1.0f};
    SendLight(slot, GL_POSITION, position, 4);
    const float* spot = light.GetSpotlight();
    if (spot) {
        Vector3f d = direction ? *direction : Vector3f();
        const GLfloat spotDirection[3] = {d.x, d.y, d.z};
        SendLight(slot, GL_SPOT_DIRECTION, spotDirection, 3);
        // The device rejects an exponent outside 0 to 128 and a cone angle outside 0 to 90 (apart
        // from 180), keeping the old value. Clamping turns an angle of 120 into 90 instead.
        const GLfloat exponent = Clamp(spot[0], 0.0f, 128.0f);
        const GLfloat cutoff = Clamp(spot[1], 0.0f, 90.0f);
        SendLight(slot, GL_SPOT_EXPONENT, &exponent, 1);
        SendLight(slot, GL_SPOT_CUTOFF, &cutoff, 1);
    } else {
        // A cutoff of 180 is the device's setting for light in all directions. It must be sent, or
        // a slot that last held a spotlight would keep its cone; the old exponent then has no
        // effect.
        const GLfloat noCone = 180.0f;
        SendLight(slot, GL_SPOT_CUTOFF, &noCone, 1);
    }
    SendLight(slot, GL_CONSTANT_ATTENUATION, &attenuation[0], 1);
    SendLight(slot, GL_LINEAR_ATTENUATION, &attenuation[1], 1);
    SendLight(slot, GL_QUADRATIC_ATTENUATION, &attenuation[2], 1);
}

}  // namespace Qx::OpenGL
