#pragma once

#include "foundation/Vector2f.h"
#include "render/ICamera.h"
#include "scene/Placeable.h"

namespace Qx::Scene {

// The viewpoint the renderer takes its view from, with its own orbit
// controller: input adds velocities, and each scene update integrates them
// one millisecond at a time with per-millisecond friction, so the motion does
// not depend on the frame rate. Yaw and pitch orbit around the pivot that
// lies the dolly distance in front of the camera.
class Camera : public Placeable, public ICamera {
public:
    // A new camera looks straight down.
    Camera();

    const char* GetTypeName() const override { return "Camera"; }

    // The camera's view as the renderer reads it. For the camera this
    // position replaces Placeable's reference-returning one.
    Vector3f GetAbsolutePosition() const override { return mAbsolutePosition; }
    Vector3f GetAbsoluteDirection() const override;
    Vector3f GetAbsoluteUp() const override;
    float GetFOV() const override { return mFOV.y; }
    Vector2f GetRange() const override { return mRange; }

    // Input: each call adds to a velocity, in units per millisecond.
    // Yaw (x) and pitch (y) in radians.
    void Rotate(const Vector2f& velocity);
    // Turns the camera about its pivot at once, yaw (x) and pitch (y) in
    // radians, as a drag between two frames does: for tools that move the
    // camera by fixed steps.
    void Turn(const Vector2f& angles);
    // Changes the distance to the pivot; positive backs away from it.
    void Dolly(float velocity);
    // Along the camera's own right, forward and up axes.
    void MoveRelative(const Vector3f& velocity);
    // Right and forward as seen from above, whatever the camera's pitch, and
    // straight up.
    void MoveHorizontal(const Vector3f& velocity);

    // The controller: integrates the velocities over the milliseconds that
    // passed since the last update.
    void OnPreUpdate(bool) override;

    // Minimum, current and maximum distance to the pivot.
    const Vector3f& GetDolly() const { return mDolly; }
    // False once an update found every change negligible.
    bool IsMoving() const { return mIsMoving; }

protected:
    bool OnSerializeFrom(const TreeNode& child) override;
    void OnSerializeTo(TreeNode& section) const override;

private:
    // What the velocities add up to over the integrated milliseconds.
    struct Deltas {
        Vector3f mMove;
        Vector2f mRotation;
        float mDolly = 0.0f;
        float mFOV = 0.0f;
    };

    Deltas Integrate(uint milliseconds);
    void ApplyMove(const Vector3f& delta);
    void ApplyRotation(const Vector2f& delta);
    void ApplyDolly(float delta);
    void ApplyFOV(float delta);
    // Turns the camera by `turn` (given in the parent's frame) around the
    // pivot, which stays where it is.
    void Orbit(const Quaternion& turn);

    // Per-millisecond decay of the movement, rotation, dolly and field of
    // view velocities.
    float mFriction[4] = {0.97f, 0.97f, 0.99f, 0.99f};
    Vector3f mDolly{0.0f, 0.0f, 50.0f};
    // Minimum, current and maximum vertical field of view, in degrees.
    Vector3f mFOV{10.0f, 90.0f, 180.0f};
    Vector2f mRange{1.0f, 100.0f};
    // The clock reading of the last update, in milliseconds.
    uint mLastTime;
    bool mIsMoving = false;
    // In the parent's frame.
    Vector3f mMoveVelocity;
    Vector2f mRotationVelocity;
    float mDollyVelocity = 0.0f;
    float mFOVVelocity = 0.0f;
};

}  // namespace Qx::Scene
