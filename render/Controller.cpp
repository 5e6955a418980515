/*
 * Translates the engine's render settings into OpenGL calls while keeping its own copy of the
 * device state. Many setters return early when the wanted value equals the copy, so GL state
 * changed behind the controller's back would leave the copies stale. Setters that alter what a
 * technique may rely on also clear mActiveTechnique, so it no longer names one as being in force.
 * Fog, depth write and colour write are first reduced to an effective value, which depends on the
 * fog range or the active render target at the time of the call.
 */
#include "render/Controller.h"

#include <cmath>

#include "render/DeviceInfo.h"
#include "render/GLApi.h"
#include "render/TextureAnisotropy.h"

namespace Qx::OpenGL {

namespace {

// Indexed by Condition.
constexpr GLenum kComparisons[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Always has to stay the last condition: a value inserted before it without a table entry stops
// the build here.
static_assert(sizeof(kComparisons) / sizeof(kComparisons[0]) == uint(Condition::Always) + 1,
              "one device comparison per condition");

// Indexed by StencilOperation.
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
static_assert(sizeof(kStencilOperations) / sizeof(kStencilOperations[0]) ==
                  uint(StencilOperation::Invert) + 1,
              "one device operation per stencil operation");

// The run-time bounds for the setters below, which index the tables with values cast from enums.
constexpr uint kComparisonCount = sizeof(kComparisons) / sizeof(kComparisons[0]);
constexpr uint kStencilOperationCount = sizeof(kStencilOperations) / sizeof(kStencilOperations[0]);

}  // namespace

Controller::Controller() = default;
Controller::~Controller() = default;

// The address of a private byte, different from null and from any real vertex data; the value
// stored there has no meaning.
const void* Controller::NoArray() {
    static const byte sNoArray = 0;
    return &sNoArray;
}

const IMaterial* Controller::InvalidMaterial() {
    // Only ever compared, never followed: no real material lives here.
    static const byte sInvalid = 0;
    return reinterpret_cast<const IMaterial*>(&sInvalid);
}

// Keeps no copy and compares nothing; callers do that before they get here.
void Controller::SetCapability(uint capability, bool enabled) {
    if (enabled)
        GL().Enable(capability);
    else
        GL().Disable(capability);
}

void Controller::SetFog(bool value) {
    // An empty range would fog everything at once, so fog stays off.
    bool effective = value && mFogRange.x != mFogRange.y;
    if (effective == mFog) return;
    mFog = effective;
    mActiveTechnique = nullptr;
    if (effective) {
        GL().Enable(GL_FOG);
        // Turning fog off overwrites the device's distances, so they are sent again from mFogRange
        // each time it comes on.
        GL().Fogf(GL_FOG_START, mFogRange.x);
        GL().Fogf(GL_FOG_END, mFogRange.y);
    } else {
        GL().Fogf(GL_FOG_START, mCameraRange.y);
        GL().Fogf(GL_FOG_END, mCameraRange.y);
        GL().Disable(GL_FOG);
    }
}

void Controller::SetDepthWrite(bool value) {
    // Writing depth into a target without a depth texture is meaningless.
    bool effective = value && !(mActiveTarget && !mActiveTarget->HasDepth());
    if (effective == mDepthWrite) return;
    mDepthWrite = effective;
    mActiveTechnique = nullptr;
    GL().DepthMask(effective ? GL_TRUE : GL_FALSE);
}

void Controller::SetDepthTest(bool value) {
    if (value == mDepthTest) return;
    mDepthTest = value;
    mActiveTechnique = nullptr;
    SetCapability(GL_DEPTH_TEST, value);
}

void Controller::SetColorWrite(bool value) {
    // As with depth: asking for colour writes on a target without colour stores false and masks
    // all four channels.
    bool effective = value && !(mActiveTarget && !mActiveTarget->HasColor());
    if (effective == mColorWrite) return;
    mColorWrite = effective;
    mActiveTechnique = nullptr;
    GLboolean mask = effective ? GL_TRUE : GL_FALSE;
    GL().ColorMask(mask, mask, mask, mask);
}

void Controller::SetAlphaTest(bool value) {
    if (value == mAlphaTest) return;
    mAlphaTest = value;
    mActiveTechnique = nullptr;
    SetCapability(GL_ALPHA_TEST, value);
}

void Controller::SetStencilTest(bool value) {
    if (value == mStencilTest) return;
    mStencilTest = value;
    SetCapability(GL_STENCIL_TEST, value);
}

void Controller::SetWireframe(bool value) {
    if (value == mWireframe) return;
    mWireframe = value;
    mActiveTechnique = nullptr;
    GL().PolygonMode(GL_FRONT_AND_BACK, value ? GL_LINE : GL_FILL);
}

void Controller::SetLighting(Lighting value) {
    if (value == mLighting) return;
    Lighting previous = mLighting;
    mLighting = value;
    mActiveTechnique = nullptr;
    if (value == Lighting::None) {
        GL().Disable(GL_LIGHTING);
        return;
    }
    bool twoSided = value == Lighting::TwoSided;
    // Sent on each change to a lit mode, because switching lighting off leaves the two-sided
    // settings as they were.
    GL().LightModeli(GL_LIGHT_MODEL_TWO_SIDE, twoSided ? 1 : 0);
    SetCapability(GL_VERTEX_PROGRAM_TWO_SIDE, twoSided);
    if (previous == Lighting::None) GL().Enable(GL_LIGHTING);
}

void Controller::SetBlending(Blending value) {
    if (value == mBlending) return;
    mBlending = value;
    mActiveTechnique = nullptr;
    // None returns before the final Enable. With source alpha 0.25, Normal gives a quarter source
    // and three quarters destination; Add sums both; Modulate multiplies them, so 0.5 over 0.5
    // gives 0.25.
    switch (value) {
        case Blending::None:
            GL().Disable(GL_BLEND);
            return;
        case Blending::Normal:
            GL().BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blending::Add:
            GL().BlendFunc(GL_ONE, GL_ONE);
            break;
        case Blending::Modulate:
            GL().BlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        default:
            // Not a mode: blending goes on with whatever function was set last.
            break;
    }
    GL().Enable(GL_BLEND);
}

void Controller::SetCulling(Culling value) {
    if (value == mCulling) return;
    mCulling = value;
    mActiveTechnique = nullptr;
    if (value == Culling::None) {
        GL().Disable(GL_CULL_FACE);
        return;
    }
    // Any value other than None and Front culls back faces.
    GL().CullFace(value == Culling::Front ? GL_FRONT : GL_BACK);
    GL().Enable(GL_CULL_FACE);
}

void Controller::SetAlphaCutoff(float value) {
    // The cutoff is dropped, not remembered, while the alpha test is off, so SetAlphaTest(true)
    // has to come first.
    if (!mAlphaTest) return;
    if (std::fabs(value - mAlphaCutoff) <= 1e-6f) return;
    mAlphaCutoff = value;
    // Materials set the cutoff from their own threshold: another one no longer
    // matches what the active material applied.
    InvalidateMaterial();
    GL().AlphaFunc(GL_GREATER, value);
}

void Controller::SetNormalize(bool value) {
    if (value == mNormalize) return;
    mNormalize = value;
    SetCapability(GL_RESCALE_NORMAL, value);
}

void Controller::SetDepthOffset(bool value) {
    if (value == mDepthOffset) return;
    mDepthOffset = value;
    if (value) {
        GL().Enable(GL_POLYGON_OFFSET_FILL);
        // Factor 0 ignores the polygon's slope; -1 unit moves its depth one smallest resolvable
        // step towards the viewer, enough to separate it from a coplanar surface.
        GL().PolygonOffset(0.0f, -1.0f);
    } else {
        GL().Disable(GL_POLYGON_OFFSET_FILL);
    }
}

void Controller::SetDeviceViewport(const Vector2i& size) {
    GL().Viewport(0, 0, size.x, size.y);
}

void Controller::SetViewport(const Vector2i& size) {
    if (size == mViewport) return;
    mViewport = size;
    SetDeviceViewport(size);
    mProjDirty = true;
}

// Does not switch fog itself. SetFog judges the range when it is called, so a new range should be
// set before it.
void Controller::SetFogRange(const Vector2f& range) {
    mFogRange = range;
    GL().Fogf(GL_FOG_START, range.x);
    GL().Fogf(GL_FOG_END, range.y);
}

void Controller::SetBackgroundColor(const Color4f& color) {
    mBackground = color;
    // Fog takes the background colour, so distant geometry fades into what lies behind it.
    const GLfloat fogColor[4] = {color.r, color.g, color.b, color.a};
    GL().Fogfv(GL_FOG_COLOR, fogColor);
}

void Controller::SetDefaultAF(uint level) {
    mDefaultAF = level;
    // mDefaultAF keeps the level asked for and only the clamped one is passed on: 16 with a device
    // limit of 8 passes 8, and a limit of zero or less passes 0.
    uint limit = DeviceInfo::mMaxAnisotropy > 0 ? uint(DeviceInfo::mMaxAnisotropy) : 0;
    SetDefaultAnisotropy(level < limit ? level : limit);
}

const Vector2i& Controller::GetActiveViewport() const {
    return mActiveTarget ? mActiveTarget->GetSize() : mViewport;
}

void Controller::SetActiveRenderTarget(IRenderTarget* target) {
    if (target == mActiveTarget) return;
    if (target) {
        // Read before mActiveTarget changes, since GetActiveViewport depends on it. Going from a
        // 1024x768 screen to a 512x512 target resets the viewport and marks the projection dirty;
        // going on to another 512x512 target does neither.
        Vector2i previous = GetActiveViewport();
        target->Activate();
        if (target->GetSize() != previous) {
            SetDeviceViewport(target->GetSize());
            mProjDirty = true;
        }
    } else if (mActiveTarget) {
        // Deactivate is called only on the way back to no target; a switch between two targets
        // just activates the new one.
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
    if (uint(condition) >= kComparisonCount) return;
    GL().DepthFunc(kComparisons[uint(condition)]);
}

void Controller::SetActiveStencilFunction(Condition condition, uint reference, uint mask) {
    if (uint(condition) >= kComparisonCount) return;
    // The mask is applied to both the reference and the stored value before they are compared:
    // reference 5 with mask 1 compares as 1.
    GL().StencilFunc(kComparisons[uint(condition)], GLint(reference), mask);
}

void Controller::SetActiveStencilOperation(StencilOperation fail, StencilOperation depthFail,
                                           StencilOperation pass) {
    // One operation beyond the table rejects the whole call, so the device keeps its previous
    // three together.
    if (uint(fail) >= kStencilOperationCount || uint(depthFail) >= kStencilOperationCount ||
        uint(pass) >= kStencilOperationCount)
        return;
    GL().StencilOp(kStencilOperations[uint(fail)], kStencilOperations[uint(depthFail)],
                   kStencilOperations[uint(pass)]);
}

// Goes through the ordinary setters so that the device and the kept copies change together, then
// clears the remembered technique, material and skybox.
void Controller::ReleaseBindings() {
    SetActiveRenderTarget(nullptr);
    SetActiveShader(nullptr, false);
    // Counts down with i - 1 as the index, so the unsigned counter cannot wrap: two units visit 1,
    // then 0, and no units skip the loop.
    for (uint i = mTextureUnits.GetCount(); i > 0; --i) {
        SetActiveTexture(nullptr, i - 1);
        if (mTextureUnits[i - 1].mTexCoordEnabled)
            SetActiveTexCoordArray(static_cast<const IVBO*>(nullptr), 0, 0, 0, i - 1);
    }
    SetActiveVertexArray(static_cast<const IVBO*>(nullptr), 0, 0, 0);
    SetActiveNormalArray(static_cast<const IVBO*>(nullptr), 0, 0);
    SetActiveColorArray(static_cast<const IVBO*>(nullptr), 0, 0);
    SetActiveTangentArray(static_cast<const IVBO*>(nullptr), 0, 0);
    mActiveTechnique = nullptr;
    InvalidateMaterial();
    mActiveSkybox = nullptr;
}

// Makes no GL call and only clears remembered pointers. A later buffer may be created at the same
// address, and a leftover pointer would make it look already set.
void Controller::ForgetBuffer(const IVBO* buffer) {
    // Only a null buffer is guaranteed to differ from whatever comes next.
    ArrayState* arrays[] = {&mVertexArray, &mNormalArray, &mColorArray, &mTangentArray};
    for (ArrayState* array : arrays)
        if (array->mBuffer == buffer) array->mBuffer = nullptr;
    for (uint i = 0; i < mTextureUnits.GetCount(); ++i)
        if (mTextureUnits[i].mBuffer == buffer) mTextureUnits[i].mBuffer = nullptr;
}

}  // namespace Qx::OpenGL
