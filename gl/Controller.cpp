/*
 * Tracks the device's render state and sends only what changes. A typical setter returns early
 * when nothing would change, copies mState, edits the copy and passes it to ApplyState. Setters
 * that clear mActiveTechnique do so because the state no longer matches what that technique set
 * up. The viewport and render target are tracked outside the packed state, and a change of size
 * marks the projection dirty. ReleaseBindings unbinds everything through the setters, while
 * ForgetBuffer only erases remembered pointers.
 */
#include "gl/Controller.h"

#include <cmath>

#include "gl/DeviceInfo.h"
#include "gl/GLApi.h"
#include "gl/TextureAnisotropy.h"

namespace Qx::OpenGL {


Controller::Controller() = default;
Controller::~Controller() = default;

// Returns the address of a byte private to this function, so it differs from null and from the
// address of any caller's array.
const void* Controller::NoArray() {
    static const byte sNoArray = 0;
    return &sNoArray;
}

const IMaterial* Controller::InvalidMaterial() {
    // Only ever compared, never followed: no real material lives here.
    static const byte sInvalid = 0;
    return reinterpret_cast<const IMaterial*>(&sInvalid);
}

// The differences are worked out against the old mState, so it must be replaced only after
// sending. A device change made around this method is not noticed, and a later request for the
// recorded value sends nothing.
void Controller::ApplyState(const PackedState& wanted) {
    if (wanted == mState) return;
    PackedState::SendDifferences(mState, wanted);
    mState = wanted;
}

// Leaves mActiveTechnique alone; a setter whose switch belongs to a technique clears it before
// calling.
void Controller::SetSwitch(PackedState::Switch which, bool on) {
    PackedState next = mState;
    next.Set(which, on);
    ApplyState(next);
}

void Controller::SetClearColor(const Color4f& color) {
    PackedState next = mState;
    next.SetClearColor(color.r, color.g, color.b, color.a);
    ApplyState(next);
}

void Controller::SetFog(bool value) {
    // An empty range would fog everything at once, so fog stays off.
    bool effective = value && mFogRange.x != mFogRange.y;
    // Compares the effective value, not the requested one: with a range of (50, 50), asking for
    // fog while it is off changes nothing and keeps the active technique.
    if (effective == GetFog()) return;
    mActiveTechnique = nullptr;
    PackedState next = mState;
    next.Set(PackedState::Switch::Fog, effective);
    // Off, the distances go to the far plane.
    if (effective)
        next.SetFogDistances(mFogRange.x, mFogRange.y);
    else
        next.SetFogDistances(mCameraRange.y, mCameraRange.y);
    ApplyState(next);
}

// The target is consulted at the moment of the call and a refused request is not remembered, so
// the caller has to ask again after switching to a target with depth.
void Controller::SetDepthWrite(bool value) {
    // Writing depth into a target without a depth texture is meaningless.
    bool effective = value && !(mActiveTarget && !mActiveTarget->HasDepth());
    if (effective == GetDepthWrite()) return;
    mActiveTechnique = nullptr;
    PackedState next = mState;
    next.SetDepthMask(effective);
    ApplyState(next);
}

void Controller::SetDepthTest(bool value) {
    if (value == GetDepthTest()) return;
    mActiveTechnique = nullptr;
    SetSwitch(PackedState::Switch::DepthTest, value);
}

// Follows the same rule as SetDepthWrite, with the target's colour in place of its depth.
void Controller::SetColorWrite(bool value) {
    bool effective = value && !(mActiveTarget && !mActiveTarget->HasColor());
    if (effective == GetColorWrite()) return;
    mActiveTechnique = nullptr;
    PackedState next = mState;
    next.SetColorMask(effective);
    ApplyState(next);
}

void Controller::SetAlphaTest(bool value) {
    if (value == GetAlphaTest()) return;
    mActiveTechnique = nullptr;
    SetSwitch(PackedState::Switch::AlphaTest, value);
}

// Unlike the depth and alpha tests, this keeps the active technique.
void Controller::SetStencilTest(bool value) {
    if (value == GetStencilTest()) return;
    SetSwitch(PackedState::Switch::StencilTest, value);
}

void Controller::SetWireframe(bool value) {
    if (value == GetWireframe()) return;
    mActiveTechnique = nullptr;
    PackedState next = mState;
    next.SetPolygonLines(value);
    ApplyState(next);
}

void Controller::SetLighting(Lighting value) {
    if (value == GetLighting()) return;
    mActiveTechnique = nullptr;
    PackedState next = mState;
    // SetModes takes all three modes together, so the two that do not change are passed through as
    // they are.
    next.SetModes(value, GetBlending(), GetCulling());
    if (value == Lighting::None) {
        next.Set(PackedState::Switch::Lighting, false);
    } else {
        // Two-sided lighting needs both the light model and the vertex program switch. Turning
        // lighting off leaves both as they were, so going from TwoSided to None and back does not
        // send them again.
        bool twoSided = value == Lighting::TwoSided;
        next.SetTwoSidedLightModel(twoSided);
        next.Set(PackedState::Switch::VertexProgramTwoSide, twoSided);
        next.Set(PackedState::Switch::Lighting, true);
    }
    ApplyState(next);
}

void Controller::SetBlending(Blending value) {
    if (value == GetBlending()) return;
    mActiveTechnique = nullptr;
    PackedState next = mState;
    next.SetModes(GetLighting(), value, GetCulling());
    next.Set(PackedState::Switch::Blend, value != Blending::None);
    switch (value) {
        case Blending::Normal:
            next.SetBlendFunction(PackedState::BlendFunction::Normal);
            break;
        case Blending::Add:
            next.SetBlendFunction(PackedState::BlendFunction::Add);
            break;
        case Blending::Modulate:
            next.SetBlendFunction(PackedState::BlendFunction::Modulate);
            break;
        default:
            // None, or not a mode: the function stays as it was.
            break;
    }
    ApplyState(next);
}

void Controller::SetCulling(Culling value) {
    if (value == GetCulling()) return;
    mActiveTechnique = nullptr;
    PackedState next = mState;
    next.SetModes(GetLighting(), GetBlending(), value);
    next.Set(PackedState::Switch::CullFace, value != Culling::None);
    // Any other non-zero value culls back faces.
    if (value != Culling::None) next.SetCullFront(value == Culling::Front);
    ApplyState(next);
}

// Has no effect while the alpha test is off, so the test must be switched on first. Differences up
// to 1e-6 are ignored: with a cutoff of 0.5, asking for 0.5000001 keeps the active material.
void Controller::SetAlphaCutoff(float value) {
    if (!GetAlphaTest()) return;
    if (std::fabs(value - GetAlphaCutoff()) <= 1e-6f) return;
    // Materials set the cutoff from their own threshold: another one no longer
    // matches what the active material applied.
    InvalidateMaterial();
    PackedState next = mState;
    next.SetAlphaFunction(Condition::Greater, value);
    ApplyState(next);
}

void Controller::SetNormalize(bool value) {
    if (value == GetNormalize()) return;
    SetSwitch(PackedState::Switch::RescaleNormal, value);
}

void Controller::SetDepthOffset(bool value) {
    if (value == GetDepthOffset()) return;
    PackedState next = mState;
    next.Set(PackedState::Switch::PolygonOffsetFill, value);
    // The offset stays set when the switch goes off.
    if (value) next.SetPolygonOffset(true);
    ApplyState(next);
}

// Goes straight to the device without touching mViewport, so a render target's size can be in
// force while the window's own size stays recorded for the way back.
void Controller::SetDeviceViewport(const Vector2i& size) {
    GL().Viewport(0, 0, size.x, size.y);
}

void Controller::SetViewport(const Vector2i& size) {
    if (size == mViewport) return;
    mViewport = size;
    SetDeviceViewport(size);
    mProjDirty = true;
}

void Controller::SetFogRange(const Vector2f& range) {
    mFogRange = range;
    PackedState next = mState;
    next.SetFogDistances(range.x, range.y);
    ApplyState(next);
}

// Fog takes the background's colour, so fully fogged surfaces blend into it. The clear colour is
// separate and changes only through SetClearColor.
void Controller::SetBackgroundColor(const Color4f& color) {
    mBackground = color;
    PackedState next = mState;
    next.SetFogColor(color.r, color.g, color.b, color.a);
    ApplyState(next);
}

// Level 1 is no anisotropy, as 0 is: textures then leave the device's
// setting alone.
void Controller::SetDefaultAF(uint level) {
    mDefaultAF = level;
    // mDefaultAF keeps the requested level; only the value handed to the textures is limited. With
    // a device limit of 8, level 16 becomes 8, 4 stays 4 and 1 becomes 0. With no anisotropy
    // support the limit is 0, and so is the result.
    uint limit = DeviceInfo::mMaxAnisotropy > 0 ? uint(DeviceInfo::mMaxAnisotropy) : 0;
    SetDefaultAnisotropy(level <= 1 ? 0 : level < limit ? level : limit);
}

// Level 1 means no anisotropy in SetDefaultAF, which also applies the device's limit to the 4.
uint Controller::GetDeviceDefaultAF() {
    return DeviceInfo::mSoftwareRasterizer ? 1 : 4;
}

const Vector2i& Controller::GetActiveViewport() const {
    return mActiveTarget ? mActiveTarget->GetSize() : mViewport;
}

// Changes the device viewport only when the size differs. From a 1280x720 window, a 512x512 target
// sets 512x512, a second target of that size sets nothing, and null restores 1280x720 from
// mViewport. Going directly from one target to another calls only the new one's Activate;
// Deactivate runs on the return to the window.
void Controller::SetActiveRenderTarget(IRenderTarget* target) {
    if (target == mActiveTarget) return;
    if (target) {
        // Copied before mActiveTarget changes, as GetActiveViewport depends on it.
        Vector2i previous = GetActiveViewport();
        target->Activate();
        if (target->GetSize() != previous) {
            SetDeviceViewport(target->GetSize());
            mProjDirty = true;
        }
    } else if (mActiveTarget) {
        mActiveTarget->Deactivate();
        if (mActiveTarget->GetSize() != mViewport) {
            SetDeviceViewport(mViewport);
            mProjDirty = true;
        }
    }
    mActiveTarget = target;
}

void Controller::SetActiveDepthFunction(Condition condition) {
    // Conditions beyond the table have no device meaning: ignored, like the
    // stencil operations beyond theirs.
    if (condition > Condition::Always) return;
    PackedState next = mState;
    next.SetDepthFunction(condition);
    ApplyState(next);
}

void Controller::SetActiveStencilFunction(Condition condition, uint reference, uint mask) {
    if (condition > Condition::Always) return;
    PackedState next = mState;
    next.SetStencilFunction(condition, reference, mask);
    ApplyState(next);
}

// One operation out of range rejects all three, so the device never gets a partly updated set.
void Controller::SetActiveStencilOperation(StencilOperation fail, StencilOperation depthFail,
                                           StencilOperation pass) {
    if (fail > StencilOperation::Invert || depthFail > StencilOperation::Invert ||
        pass > StencilOperation::Invert)
        return;
    PackedState next = mState;
    next.SetStencilOperation(fail, depthFail, pass);
    ApplyState(next);
}

// Uses the setters, not direct assignments, so that the device lets go of the objects as well as
// the record.
void Controller::ReleaseBindings() {
    SetActiveRenderTarget(nullptr);
    SetActiveShader(nullptr, false);
    // Counts down with i one above the unit's index, because an unsigned index never drops below 0
    // to end the loop.
    for (uint i = mTextureUnits.GetCount(); i > 0; --i) {
        SetActiveTexture(nullptr, i - 1);
        if (mTextureUnits[i - 1].mTexCoordEnabled)
            SetActiveTexCoordArray(static_cast<const IVBO*>(nullptr), 0, 0, 0, i - 1);
    }
    // The cast selects the overload that takes a buffer object.
    SetActiveVertexArray(static_cast<const IVBO*>(nullptr), 0, 0, 0);
    SetActiveNormalArray(static_cast<const IVBO*>(nullptr), 0, 0);
    SetActiveColorArray(static_cast<const IVBO*>(nullptr), 0, 0);
    SetActiveTangentArray(static_cast<const IVBO*>(nullptr), 0, 0);
    mActiveTechnique = nullptr;
    InvalidateMaterial();
    mActiveSkybox = nullptr;
}

// Clears both the chosen buffer and the remembered source, in the four arrays and every texture
// unit. A later buffer may be created at the same address, and a leftover pointer would make it
// look already set. Nothing is sent to the device here.
void Controller::ForgetBuffer(const IVBO* buffer) {
    // Only a null buffer is guaranteed to differ from whatever comes next.
    ArrayState* arrays[] = {&mVertexArray, &mNormalArray, &mColorArray, &mTangentArray};
    for (ArrayState* array : arrays) {
        if (array->mBuffer == buffer) array->mBuffer = nullptr;
        if (array->mSpecified.mBuffer == buffer) array->mSpecified = ArraySource();
    }
    for (uint i = 0; i < mTextureUnits.GetCount(); ++i) {
        TextureUnit& unit = mTextureUnits[i];
        if (unit.mBuffer == buffer) unit.mBuffer = nullptr;
        if (unit.mSpecified.mBuffer == buffer) unit.mSpecified = ArraySource();
    }
}

}  // namespace Qx::OpenGL
