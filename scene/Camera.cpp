#include "scene/Camera.h"

#include <cmath>

#include "foundation/Time.h"
#include "foundation/TreeNode.h"

namespace Qx::Scene {
namespace {

// Changes smaller than this are taken as no change at all, which is what
// lets a camera come to rest while friction leaves tiny velocities behind.
constexpr float kNegligible = 1e-6f;

// The axes of a rotation: +X right, +Y forward, +Z up, turned by q.
Vector3f RightAxis(const Quaternion& q) {
    return {1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.w * q.z + q.x * q.y),
            2.0f * (q.x * q.z - q.w * q.y)};
}

Vector3f ForwardAxis(const Quaternion& q) {
    return {2.0f * (q.x * q.y - q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z),
            2.0f * (q.y * q.z + q.w * q.x)};
}

Vector3f UpAxis(const Quaternion& q) {
    return {2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
            1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
}

// The direction of `axis` as seen from above.
Vector3f Flattened(Vector3f axis) {
    axis.z = 0.0f;
    return axis.Normalize();
}

// `limits` holds minimum, current and maximum.
float Clamped(float value, const Vector3f& limits) {
    if (value < limits.x) return limits.x;
    if (value > limits.z) return limits.z;
    return value;
}

// A value that does not parse leaves the field as it was, rather than half
// overwritten by the numbers that did parse.
template <typename T>
void ReadValue(const String& text, T& field) {
    T value = field;
    if (text >> value) field = value;
}

}  // namespace

Camera::Camera() : mLastTime(Time::GetMilliseconds()) {
    SetRelativeRotation(Quaternion().SetFromDirection(Vector3f(0.0f, 0.0f, -1.0f)));
}

Vector3f Camera::GetAbsoluteDirection() const { return ForwardAxis(mAbsoluteRotation); }

Vector3f Camera::GetAbsoluteUp() const { return UpAxis(mAbsoluteRotation); }

void Camera::Rotate(const Vector2f& velocity) {
    mRotationVelocity += velocity;
    mIsMoving = true;
}

void Camera::Dolly(float velocity) {
    mDollyVelocity += velocity;
    mIsMoving = true;
}

void Camera::MoveRelative(const Vector3f& velocity) {
    mMoveVelocity += mRelativeRotation * velocity;
    mIsMoving = true;
}

// Vertical movement goes along +Z, the world's up axis, like the rest of the
// horizontal frame; the camera's pitch plays no part.
void Camera::MoveHorizontal(const Vector3f& velocity) {
    Vector3f right = Flattened(RightAxis(mRelativeRotation));
    Vector3f forward = Flattened(ForwardAxis(mRelativeRotation));
    mMoveVelocity += right * velocity.x + forward * velocity.y + Vector3f(0.0f, 0.0f, velocity.z);
    mIsMoving = true;
}

// The core samples the clock once per frame, so every camera of the frame
// sees the same time. A flag set by a transform setter is kept: only the
// controller's own motion decides whether it adds a recompute.
void Camera::OnPreUpdate(bool) {
    uint now = Time::GetMilliseconds();
    if (now == mLastTime) return;
    uint elapsed = now - mLastTime;
    mLastTime = now;
    if (!mIsMoving) return;
    mIsMoving = false;
    Deltas deltas = Integrate(elapsed);
    ApplyMove(deltas.mMove);
    ApplyRotation(deltas.mRotation);
    ApplyDolly(deltas.mDolly);
    ApplyFOV(deltas.mFOV);
    mIsDirty = mIsDirty || mIsMoving;
}

Camera::Deltas Camera::Integrate(uint milliseconds) {
    Deltas deltas;
    for (uint i = 0; i < milliseconds; ++i) {
        deltas.mMove += mMoveVelocity;
        mMoveVelocity *= mFriction[0];
        deltas.mRotation += mRotationVelocity;
        mRotationVelocity *= mFriction[1];
        deltas.mDolly += mDollyVelocity;
        mDollyVelocity *= mFriction[2];
        deltas.mFOV += mFOVVelocity;
        mFOVVelocity *= mFriction[3];
    }
    return deltas;
}

void Camera::ApplyMove(const Vector3f& delta) {
    if (!delta.IsNonZero()) return;
    mIsMoving = true;
    mRelativePosition += delta;
}

void Camera::Turn(const Vector2f& angles) {
    ApplyRotation(angles);
    mIsDirty = mIsDirty || mIsMoving;
}

// Yaw turns about the parent's up axis, pitch about the camera's own right
// axis as it stands after the yaw.
void Camera::ApplyRotation(const Vector2f& delta) {
    if (std::fabs(delta.x) > kNegligible) {
        mIsMoving = true;
        Orbit(Quaternion().SetFromAxisAngle(Vector3f(0.0f, 0.0f, 1.0f), delta.x));
    }
    if (std::fabs(delta.y) > kNegligible) {
        mIsMoving = true;
        Orbit(Quaternion().SetFromAxisAngle(RightAxis(mRelativeRotation), delta.y));
    }
}

void Camera::Orbit(const Quaternion& turn) {
    float distance = mDolly.y;
    if (std::fabs(distance) > kNegligible) {
        Vector3f toPivot = ForwardAxis(mRelativeRotation) * distance;
        Vector3f pivot = mRelativePosition + toPivot;
        mRelativePosition = pivot - turn * toPivot;
    }
    mRelativeRotation = turn * mRelativeRotation;
    mRelativeRotation.Normalize();
}

void Camera::ApplyDolly(float delta) {
    if (std::fabs(delta) <= kNegligible) return;
    mIsMoving = true;
    float distance = Clamped(mDolly.y + delta, mDolly);
    if (std::fabs(distance - mDolly.y) <= kNegligible) return;
    Vector3f forward = ForwardAxis(mRelativeRotation);
    Vector3f pivot = mRelativePosition + forward * mDolly.y;
    mDolly.y = distance;
    mRelativePosition = pivot - forward * distance;
}

void Camera::ApplyFOV(float delta) {
    if (std::fabs(delta) <= kNegligible) return;
    mIsMoving = true;
    float fov = Clamped(mFOV.y + delta, mFOV);
    if (std::fabs(fov - mFOV.y) > kNegligible) mFOV.y = fov;
}

bool Camera::OnSerializeFrom(const TreeNode& child) {
    if (child.mName == "FOV") {
        ReadValue(child.mValue, mFOV);
    } else if (child.mName == "Dolly") {
        ReadValue(child.mValue, mDolly);
    } else if (child.mName == "Range") {
        ReadValue(child.mValue, mRange);
    } else if (child.mName == "Friction") {
        // Four plain numbers share the rotation's text form.
        Quaternion friction(mFriction[0], mFriction[1], mFriction[2], mFriction[3]);
        ReadValue(child.mValue, friction);
        mFriction[0] = friction.x;
        mFriction[1] = friction.y;
        mFriction[2] = friction.z;
        mFriction[3] = friction.w;
    } else {
        return false;
    }
    return true;
}

void Camera::OnSerializeTo(TreeNode& section) const {
    section.AddChild("FOV").mValue = String("%f %f %f", mFOV.x, mFOV.y, mFOV.z);
    section.AddChild("Dolly").mValue = String("%f %f %f", mDolly.x, mDolly.y, mDolly.z);
    section.AddChild("Range").mValue = String("%f %f", mRange.x, mRange.y);
    const float* f = mFriction;
    section.AddChild("Friction").mValue = String("%f %f %f %f", f[0], f[1], f[2], f[3]);
}

}  // namespace Qx::Scene
