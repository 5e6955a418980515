/*
 * Keeps two transforms per object, one relative to the parent and one absolute, and derives either
 * from the other. Setting a relative value only marks the object dirty; the next Update computes
 * the absolute transform from what the parent passes down. Setting an absolute value works the
 * relative one back from the parent's current absolute transform, so the parent should be up to
 * date by then. Documents hold only the relative transform.
 */
#include "scene/Placeable.h"

#include "foundation/TreeNode.h"

namespace Qx::Scene {
namespace {

// conj(base) * rotation, kept with w >= 0: the same rotation, one sign.
Quaternion RotationRelativeTo(const Quaternion& base, const Quaternion& rotation) {
    // The conjugate stands in for the inverse, which holds for unit quaternions only.
    Quaternion relative = base.Conjugate() * rotation;
    return relative.w < 0.0f ? -relative : relative;
}

}  // namespace

void Placeable::Update(const Vector3f& parentPosition, float parentScale,
                       const Quaternion& parentRotation, bool parentChanged) {
    // Comes before the dirty test, so a transform set in this hook takes effect in the same
    // update.
    OnPreUpdate(parentChanged);
    bool changed = parentChanged;
    if (parentChanged || mIsDirty) {
        mIsDirty = false;
        // With the parent at (10, 0, 0), scale 2 and no rotation, a relative position of (3, 0, 0)
        // gives (16, 0, 0).
        mAbsolutePosition = parentPosition + parentRotation * (mRelativePosition * parentScale);
        mAbsoluteScale = mRelativeScale * parentScale;
        mAbsoluteRotation = mRelativeRotation * parentRotation;
        // Passed on as the children's parentChanged, so moving one object recomputes the objects
        // below it even when they are not dirty themselves.
        changed = true;
    }
    OnUpdate(changed);
    UpdateChildren(mAbsolutePosition, mAbsoluteScale, mAbsoluteRotation, changed);
}

void Placeable::SetRelativePosition(const Vector3f& position) {
    mRelativePosition = position;
    mIsDirty = true;
}

void Placeable::SetRelativeScale(float scale) {
    mRelativeScale = scale;
    mIsDirty = true;
}

void Placeable::SetRelativeRotation(const Quaternion& rotation) {
    mRelativeRotation = rotation;
    mIsDirty = true;
}

const Placeable* Placeable::GetPlacedParent() const { return dynamic_cast<const Placeable*>(mParent); }

// Only the parent's position and scale are taken out of the position, not
// its rotation: absolute placement is meant for objects under unrotated
// parents.
void Placeable::SetAbsolutePosition(const Vector3f& position) {
    mAbsolutePosition = position;
    const Placeable* parent = GetPlacedParent();
    // The reverse of Update for an unrotated parent: at (10, 0, 0) with scale 2, a position of
    // (16, 0, 0) gives (3, 0, 0). The parent's scale must not be zero.
    mRelativePosition = parent ? (position - parent->mAbsolutePosition) * (1.0f / parent->mAbsoluteScale)
                               : position;
    mIsDirty = true;
}

void Placeable::SetAbsoluteScale(float scale) {
    mAbsoluteScale = scale;
    const Placeable* parent = GetPlacedParent();
    mRelativeScale = parent ? scale / parent->mAbsoluteScale : scale;
    mIsDirty = true;
}

void Placeable::SetAbsoluteRotation(const Quaternion& rotation) {
    mAbsoluteRotation = rotation;
    const Placeable* parent = GetPlacedParent();
    mRelativeRotation = parent ? RotationRelativeTo(parent->mAbsoluteRotation, rotation) : rotation;
    mIsDirty = true;
}

void Placeable::RelateTo(const Placeable& base) {
    mRelativePosition = (mAbsolutePosition - base.mAbsolutePosition) * (1.0f / base.mAbsoluteScale);
    mRelativeScale = mAbsoluteScale / base.mAbsoluteScale;
    mRelativeRotation = RotationRelativeTo(base.mAbsoluteRotation, mAbsoluteRotation);
}

void Placeable::AdoptChild(IObject* child) {
    if (!child) return;
    if (auto* placed = dynamic_cast<Placeable*>(child)) {
        // The child is taken to have stood free until now, so its relative transform is its place
        // in the world, which is how ReleaseChild leaves it.
        placed->mAbsolutePosition = placed->mRelativePosition;
        placed->mAbsoluteScale = placed->mRelativeScale;
        placed->mAbsoluteRotation = placed->mRelativeRotation;
        placed->RelateTo(*this);
    }
    AddChild(child);
}

void Placeable::ReleaseChild(IObject* child) {
    if (!child) return;
    RemoveChild(child);
    if (auto* placed = dynamic_cast<Placeable*>(child)) {
        // Replaces any relative value set since the last update.
        placed->mRelativePosition = placed->mAbsolutePosition;
        placed->mRelativeScale = placed->mAbsoluteScale;
        placed->mRelativeRotation = placed->mAbsoluteRotation;
    }
}

bool Placeable::SerializeFrom(const TreeNode& node) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        // A value that does not parse still marks the transform for a
        // recompute; the field keeps what it had.
        if (child.mName == "Position") {
            child.mValue >> mRelativePosition;
            mIsDirty = true;
        } else if (child.mName == "Scale") {
            child.mValue >> mRelativeScale;
            mIsDirty = true;
        } else if (child.mName == "Rotation") {
            child.mValue >> mRelativeRotation;
            mIsDirty = true;
        } else {
            // Other keys are offered to the type first, and name a child object if it refuses
            // them.
            ReadChildObject(child);
        }
    }
    return true;
}

bool Placeable::SerializeTo(TreeNode& parent) const {
    if (!mSerializable) return false;
    // Unlike a plain object, one without children is still written, since its transform must be
    // kept.
    TreeNode& section = parent.AddChild(GetTypeName());
    section.mValue = mName;
    const Vector3f& p = mRelativePosition;
    const Quaternion& r = mRelativeRotation;
    section.AddChild("Position").mValue = String("%f %f %f", p.x, p.y, p.z);
    section.AddChild("Scale").mValue = String("%f", mRelativeScale);
    section.AddChild("Rotation").mValue = String("%f %f %f %f", r.x, r.y, r.z, r.w);
    OnSerializeTo(section);
    WriteChildren(section);
    return true;
}

}  // namespace Qx::Scene

