/*
 * Camera setters only store values and mark the view or projection dirty; UpdateMatrices later
 * rebuilds what is dirty and loads it. The getters run that update first, then derive products and
 * inverses behind flags of their own. Every load passes through a SentMatrix, which drops a matrix
 * the device already holds. Outside perspective mode the device gets a pixel-sized orthographic
 * projection and an identity model-view instead.
 */
#include <cmath>
#include <cstring>

#include "gl/Controller.h"
#include "gl/GLApi.h"

// The camera and the matrices derived from it. Each matrix is rebuilt only
// when its inputs changed, and the inverses only when someone asks for them.

namespace Qx::OpenGL {

namespace {

// Camera changes below one millionth count as none, so rounding noise does not trigger a rebuild.
bool Differs(float a, float b) {
    return std::fabs(a - b) >= 1e-6f;
}

bool Differs(const Vector3f& a, const Vector3f& b) {
    return Differs(a.x, b.x) || Differs(a.y, b.y) || Differs(a.z, b.z);
}

}  // namespace

bool Controller::SentMatrix::Changes(const Matrix44& matrix) {
    // Compared by their bits: the device was given exactly these.
    if (mKnown && std::memcmp(mValue.m, matrix.m, sizeof(matrix.m)) == 0) return false;
    // Recorded ahead of the device call, so a caller that gets true must load the matrix.
    mValue = matrix;
    mKnown = true;
    return true;
}

// The device rests in the model-view matrix mode; the projection is loaded
// in passing.
void Controller::LoadProjection(const Matrix44& projection) {
    if (!mSentProjection.Changes(projection)) return;
    GL().MatrixMode(GL_PROJECTION);
    GL().LoadMatrixf(projection.m);
    GL().MatrixMode(GL_MODELVIEW);
}

// Sets no matrix mode, relying on LoadProjection to have switched back to model-view.
void Controller::LoadModelView(const Matrix44& modelView) {
    if (!mSentModelView.Changes(modelView)) return;
    GL().LoadMatrixf(modelView.m);
}

// The pointer leads into the stored copy, so its contents change with the next model-view load.
const float* Controller::GetDeviceModelView() const {
    return mSentModelView.mKnown ? mSentModelView.mValue.m : nullptr;
}

void Controller::SetCameraOrientation(const Vector3f& position, const Vector3f& direction,
                                      const Vector3f& up) {
    if (!Differs(position, mCameraPosition) && !Differs(direction, mCameraDirection) &&
        !Differs(up, mCameraUp))
        return;
    mCameraPosition = position;
    mCameraDirection = direction;
    mCameraUp = up;
    mViewDirty = true;
}

void Controller::SetCameraFOV(float degrees) {
    // The stored angle starts at 0, below this limit, so the first call always registers as a
    // change.
    if (degrees < 1.0f) degrees = 1.0f;
    if (degrees > 180.0f) degrees = 180.0f;
    if (std::fabs(degrees - mCameraFOV) <= 1e-6f) return;
    mCameraFOV = degrees;
    mProjDirty = true;
}

void Controller::SetCameraRange(const Vector2f& range) {
    // A far plane of 1 or less leaves the previous range in place.
    if (range.y <= 1.0f) return;
    // A near plane at zero would spend the whole depth precision next to the eye.
    Vector2f clipped(range.x < range.y * 0.0001f ? range.y * 0.0001f : range.x, range.y);
    // Compared after the near plane is raised: a request for (0, 5000) is stored as (0.5, 5000),
    // and repeating it finds no change.
    if (!Differs(clipped.x, mCameraRange.x) && !Differs(clipped.y, mCameraRange.y)) return;
    mCameraRange = clipped;
    mProjDirty = true;
}

void Controller::SetActiveCamera(const ICamera* camera) {
    if (!camera) return;
    SetCameraFOV(camera->GetFOV());
    SetCameraRange(camera->GetRange());
    SetCameraOrientation(camera->GetAbsolutePosition(), camera->GetAbsoluteDirection(),
                         camera->GetAbsoluteUp());
}

void Controller::SetActiveProjection(bool perspective) {
    if (perspective != mPerspective) {
        mPerspective = perspective;
        // Screen-space drawing carries no normals; a leftover array would
        // feed stale ones to the lighting.
        if (!perspective) SetActiveNormalArray(static_cast<const IVBO*>(nullptr), 0, 0);
    }
    // Forced even when the mode stays the same, since the viewport may have a new size and a model
    // matrix may have replaced the plain view on the device.
    UpdateMatrices(true);
}

void Controller::UpdateMatrices(bool force) {
    if (!mPerspective) {
        // The dirty flags stay set here, so camera changes made during screen-space drawing are
        // picked up by the next perspective update.
        if (!force) return;
        const Vector2i& size = GetActiveViewport();
        Matrix44 screen;
        screen.SetOrtho2D(size.x, size.y);
        LoadProjection(screen);
        const Matrix44 identity;
        if (mSentModelView.Changes(identity)) GL().LoadIdentity();
        return;
    }
    bool viewRebuilt = mViewDirty;
    if (viewRebuilt) {
        mView.SetLookAt(mCameraPosition, mCameraDirection, mCameraUp);
        mViewProjDirty = true;
        mInverseViewDirty = true;
    }
    bool projectionRebuilt = mProjDirty;
    if (projectionRebuilt) {
        const Vector2i& size = GetActiveViewport();
        // A viewport of zero height would divide by zero, so it gets a square aspect.
        float aspect = size.y != 0 ? float(size.x) / float(size.y) : 1.0f;
        mProjection.SetPerspective(mCameraFOV, aspect, mCameraRange.x, mCameraRange.y);
        mViewProjDirty = true;
        mInverseProjDirty = true;
    }
    if (force || projectionRebuilt) LoadProjection(mProjection);
    // The view is loaded without mModel, so a model matrix has to be set after this update, not
    // before.
    if (force || viewRebuilt) LoadModelView(mView);
    mViewDirty = false;
    mProjDirty = false;
}

const Matrix44& Controller::GetViewMatrix() {
    UpdateMatrices(false);
    return mView;
}

const Matrix44& Controller::GetProjectionMatrix() {
    UpdateMatrices(false);
    return mProjection;
}

const Matrix44& Controller::GetViewProjMatrix() {
    UpdateMatrices(false);
    if (mViewProjDirty) {
        mViewProj = mView;
        mViewProj *= mProjection;
        mViewProjDirty = false;
        // The inverse is marked stale only here, when the product is really rebuilt.
        mInverseViewProjDirty = true;
    }
    return mViewProj;
}

const Matrix44& Controller::GetInverseViewMatrix() {
    // Must come before the flag test, because this call is what marks the inverse stale after a
    // camera change.
    const Matrix44& view = GetViewMatrix();
    if (mInverseViewDirty) {
        // Invert works in place, so it is applied to a copy and mView stays intact.
        mInverseView = view;
        mInverseView.Invert();
        mInverseViewDirty = false;
    }
    return mInverseView;
}

const Matrix44& Controller::GetInverseProjMatrix() {
    const Matrix44& projection = GetProjectionMatrix();
    if (mInverseProjDirty) {
        mInverseProj = projection;
        mInverseProj.Invert();
        mInverseProjDirty = false;
    }
    return mInverseProj;
}

const Matrix44& Controller::GetInverseViewProjMatrix() {
    // Fetching the product first also settles mInverseViewProjDirty, which is tested next.
    const Matrix44& viewProj = GetViewProjMatrix();
    if (mInverseViewProjDirty) {
        mInverseViewProj = viewProj;
        mInverseViewProj.Invert();
        mInverseViewProjDirty = false;
    }
    return mInverseViewProj;
}

void Controller::SetModelMatrix(const Matrix44& model) {
    mModel = model;
    // Uses mView as stored; a pending camera change has to go through UpdateMatrices beforehand to
    // take part.
    LoadModelView(Matrix44::Product(mView, model));
}

void Controller::ResetModelMatrix() {
    mModel.SetIdentity();
    LoadModelView(mView);
}

// Reaches the device only; mModel keeps its value.
void Controller::SetModelViewMatrix(const Matrix44& modelView) { LoadModelView(modelView); }

void Controller::ResetModelViewMatrix() { LoadModelView(mView); }

}  // namespace Qx::OpenGL
