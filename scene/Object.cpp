/*
 * Keeps the scene tree: a node owns its children, finds them by name, walks them to update and
 * cull, and reads and writes them as document sections. JoinChild fills the list, the name index
 * and the has-children flag together, so a child needs its name before it joins. Reading creates a
 * child under the list's lock, releases the lock while the child's section is read, then takes it
 * again to join.
 */
#include "scene/Object.h"

#include "foundation/Quaternion.h"
#include "foundation/ScopedLock.h"
#include "foundation/TreeNode.h"
#include "scene/Root.h"

namespace Qx::Scene {

Object::~Object() {
    // A child deleted by its parent's destructor has a null link by now and skips this; an object
    // deleted on its own leaves the parent's list here, so the parent does not delete it again.
    if (mParent) mParent->RemoveChild(this);
    Thread::ScopedLock hold(mChildren);
    for (uint i = 0; i < mChildren.GetCount(); ++i) {
        // Cleared first so the child does not reach back into this list.
        mChildren[i]->SetParentLink(nullptr);
        delete mChildren[i];
        mChildren[i] = nullptr;
    }
    mChildren.Clear();
    mChildNames.Clear();
}

void Object::SetParent(IObject* parent) {
    if (parent == mParent) return;
    Thread::ScopedLock hold(*this);
    if (mParent) mParent->RemoveChild(this);
    mParent = parent;
    if (parent) parent->AddChild(this);
}

// An existing child of that name is returned whatever its type. Null means there is no root to
// create one, or the root made none.
IObject* Object::AddObject(const String& type, const String& name) {
    Thread::ScopedLock hold(mChildren);
    IObject* object = FindChildUnlocked(name);
    if (!object && mRoot) {
        object = mRoot->CreateObject(type);
        if (object) {
            object->SetName(name);
            object->SetParentLink(this);
            JoinChild(object);
        }
    }
    return object;
}

void Object::GetChildren(Array<IObject*>& children) const {
    Thread::ScopedLock<PointerArray<IObject>> lock(mChildren);
    for (uint i = 0; i < mChildren.GetCount(); ++i) children.Add(mChildren[i]);
}

IObject* Object::FindChild(const String& name) const {
    Thread::ScopedLock hold(mChildren);
    IObject* child = FindChildUnlocked(name);
    return child;
}

// Children still being read count as found, so a second request for such a name gets the same
// object and not a duplicate.
IObject* Object::FindChildUnlocked(const String& name) const {
    if (IObject* child = mChildNames.Find(name)) return child;
    for (uint i = 0; i < mChildrenBeingRead.GetCount(); ++i)
        if (mChildrenBeingRead[i]->GetName() == name) return mChildrenBeingRead[i];
    return nullptr;
}

// Direct children win over deeper ones; after them the children's subtrees are searched in list
// order until one has a match.
IObject* Object::FindObject(const String& name) {
    Thread::ScopedLock hold(mChildren);
    IObject* found = FindChildUnlocked(name);
    for (uint i = 0; i < mChildren.GetCount() && !found; ++i) found = mChildren[i]->FindObject(name);
    return found;
}

void Object::Update(const Vector3f& parentPosition, float parentScale,
                    const Quaternion& parentRotation, bool parentChanged) {
    OnUpdate(parentChanged);
    UpdateChildren(parentPosition, parentScale, parentRotation, parentChanged);
}

void Object::UpdateChildren(const Vector3f& position, float scale, const Quaternion& rotation,
                            bool changed) {
    if (!mHasChildren.load(std::memory_order_acquire)) return;
    Thread::ScopedLock hold(mChildren);
    for (uint i = 0; i < mChildren.GetCount(); ++i)
        mChildren[i]->Update(position, scale, rotation, changed);
}

void Object::Cull(const CullParams& params, bool parentVisible) {
    CullChildren(params, parentVisible);
}

void Object::CullChildren(const CullParams& params, bool visible) {
    if (!mHasChildren.load(std::memory_order_acquire)) return;
    Thread::ScopedLock hold(mChildren);
    for (uint i = 0; i < mChildren.GetCount(); ++i) mChildren[i]->Cull(params, visible);
}

void Object::ReadChildObject(const TreeNode& child) {
    if (!OnSerializeFrom(child)) ReadChild(child, true);
}

IObject* Object::ReadChild(const TreeNode& section, bool serializable) {
    IObject* child = nullptr;
    bool isNew = false;
    {
        Thread::ScopedLock hold(mChildren);
        // A section naming an existing child is read into that child, even if the section's type
        // differs.
        child = FindChildUnlocked(section.mValue);
        isNew = !child && mRoot;
        if (isNew) child = mRoot->CreateObject(section.mName);
        if (isNew && child) {
            child->SetName(section.mValue);
            child->SetParentLink(this);
            mChildrenBeingRead.Add(child);
        }
    }
    if (!child) return nullptr;
    // Runs without the lock, so other threads can look up or add children while a long section is
    // read.
    child->SerializeFrom(section);
    if (!serializable) child->SetSerializable(false);
    if (isNew) {
        Thread::ScopedLock hold(mChildren);
        // Both steps share one lock, so a lookup by name never falls between the two lists and
        // misses the child.
        mChildrenBeingRead.Remove(child);
        JoinChild(child);
    }
    return child;
}

bool Object::SerializeFrom(const TreeNode& node) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        if (child.mName == "Serializable")
            child.mValue >> mSerializable;
        else
            ReadChildObject(child);
    }
    return true;
}

bool Object::SerializeTo(TreeNode& parent) const {
    if (!mSerializable) return false;
    // A plain object without children adds no section, yet returns true.
    if (mChildren.GetCount() == 0) return true;
    TreeNode& section = parent.AddChild(GetTypeName());
    section.mValue = mName;
    OnSerializeTo(section);
    WriteChildren(section);
    return true;
}

void Object::WriteChildren(TreeNode& section) const {
    Thread::ScopedLock hold(mChildren);
    for (uint i = 0; i < mChildren.GetCount(); ++i) mChildren[i]->SerializeTo(section);
}

void Object::AddChild(IObject* child) {
    if (!child) return;
    Thread::ScopedLock hold(mChildren);
    JoinChild(child);
}

void Object::JoinChild(IObject* child) {
    mChildren.Add(child);
    mChildNames.Append(child->GetName(), child);
    mHasChildren.store(true, std::memory_order_release);
}

// Only takes the child off the list; deleting it is left to the caller.
void Object::RemoveChild(IObject* child) {
    if (!child) return;
    Thread::ScopedLock hold(mChildren);
    // With two children named A, the index holds the first: removing the second ends here with the
    // index still right, while removing the first goes on to put the second in its place.
    if (!mChildren.Remove(child) || mChildNames.Find(child->GetName()) != child) return;
    // The next child of that name, if any, is found in its place.
    IObject* next = nullptr;
    for (uint i = 0; i < mChildren.GetCount() && !next; ++i) {
        if (mChildren[i]->GetName() == child->GetName()) next = mChildren[i];
    }
    mChildNames.Replace(child->GetName(), next);
}

}  // namespace Qx::Scene
