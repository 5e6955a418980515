#pragma once

#include "foundation/Quaternion.h"
#include "foundation/Vector3f.h"
#include "scene/Object.h"

namespace Qx::Scene {

// An object with a place in the world: a position, a uniform scale and a
// rotation relative to its parent, and the absolute ones derived from them at
// each update. Nothing is recomputed while nothing moved.
class Placeable : public Object {
public:
    const char* GetTypeName() const override { return "Placeable"; }
    void Update(const Vector3f& parentPosition, float parentScale, const Quaternion& parentRotation,
                bool parentChanged) override;
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& parent) const override;

    // Runs before the transform is brought up to date (a camera moves here).
    virtual void OnPreUpdate(bool) {}
    void SetRelativePosition(const Vector3f& position);
    void SetRelativeScale(float scale);
    void SetRelativeRotation(const Quaternion& rotation);
    // The relative value is derived from the parent's current absolute one.
    void SetAbsolutePosition(const Vector3f& position);
    void SetAbsoluteScale(float scale);
    void SetAbsoluteRotation(const Quaternion& rotation);
    // Takes `child` into this object's list keeping where it stands: its
    // relative transform becomes relative to this object.
    void AdoptChild(IObject* child);
    // Drops `child` from the list; its absolute transform becomes its relative one.
    void ReleaseChild(IObject* child);

    const Vector3f& GetRelativePosition() const { return mRelativePosition; }
    float GetRelativeScale() const { return mRelativeScale; }
    const Quaternion& GetRelativeRotation() const { return mRelativeRotation; }
    const Vector3f& GetAbsolutePosition() const { return mAbsolutePosition; }
    float GetAbsoluteScale() const { return mAbsoluteScale; }
    const Quaternion& GetAbsoluteRotation() const { return mAbsoluteRotation; }

protected:
    // The parent when it has a place of its own, else null.
    const Placeable* GetPlacedParent() const;
    // Recomputes the relative transform from the absolute one against `base`.
    void RelateTo(const Placeable& base);

    Vector3f mRelativePosition;
    float mRelativeScale = 1.0f;
    Quaternion mRelativeRotation;
    Vector3f mAbsolutePosition;
    float mAbsoluteScale = 1.0f;
    Quaternion mAbsoluteRotation;
    // A new object starts out of date, so its first update places it under
    // its parent even when nothing sets its transform.
    bool mIsDirty = true;
};

}  // namespace Qx::Scene
