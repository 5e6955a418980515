#include "scene/Object.h"

#include "foundation/Quaternion.h"
#include "foundation/TreeNode.h"
#include "scene/Root.h"

namespace Qx::Scene {

Object::~Object() {
    if (mParent) mParent->RemoveChild(this);
    mChildren.Lock();
    for (uint i = 0; i < mChildren.GetCount(); ++i) {
        // Cleared first so the child does not reach back into this list.
        mChildren[i]->SetParentLink(nullptr);
        delete mChildren[i];
        mChildren[i] = nullptr;
    }
    mChildren.Clear();
    mChildren.Unlock();
}

void Object::SetParent(IObject* parent) {
    if (parent == mParent) return;
    Lock();
    if (mParent) mParent->RemoveChild(this);
    mParent = parent;
    if (parent) parent->AddChild(this);
    Unlock();
}

IObject* Object::AddObject(const String& type, const String& name) {
    mChildren.Lock();
    IObject* object = nullptr;
    for (uint i = 0; i < mChildren.GetCount() && !object; ++i)
        if (mChildren[i]->GetName() == name) object = mChildren[i];
    if (!object && mRoot) {
        object = mRoot->CreateObject(type);
        if (object) {
            object->SetName(name);
            object->SetParentLink(this);
            mChildren.Add(object);
        }
    }
    mChildren.Unlock();
    return object;
}

IObject* Object::FindObject(const String& name) {
    mChildren.Lock();
    IObject* found = nullptr;
    for (uint i = 0; i < mChildren.GetCount() && !found; ++i)
        if (mChildren[i]->GetName() == name) found = mChildren[i];
    for (uint i = 0; i < mChildren.GetCount() && !found; ++i) found = mChildren[i]->FindObject(name);
    mChildren.Unlock();
    return found;
}

void Object::Update(const Vector3f& parentPosition, float parentScale,
                    const Quaternion& parentRotation, bool parentChanged) {
    OnUpdate(parentChanged);
    UpdateChildren(parentPosition, parentScale, parentRotation, parentChanged);
}

void Object::UpdateChildren(const Vector3f& position, float scale, const Quaternion& rotation,
                            bool changed) {
    mChildren.Lock();
    for (uint i = 0; i < mChildren.GetCount(); ++i)
        mChildren[i]->Update(position, scale, rotation, changed);
    mChildren.Unlock();
}

void Object::Cull(const CullParams& params, bool parentVisible) {
    CullChildren(params, parentVisible);
}

void Object::CullChildren(const CullParams& params, bool visible) {
    mChildren.Lock();
    for (uint i = 0; i < mChildren.GetCount(); ++i) mChildren[i]->Cull(params, visible);
    mChildren.Unlock();
}

void Object::ReadChildObject(const TreeNode& child) {
    if (OnSerializeFrom(child)) return;
    if (IObject* object = AddObject(child.mName, child.mValue)) object->SerializeFrom(child);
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
    if (mChildren.GetCount() == 0) return true;
    TreeNode& section = parent.AddChild(GetTypeName());
    section.mValue = mName;
    OnSerializeTo(section);
    WriteChildren(section);
    return true;
}

void Object::WriteChildren(TreeNode& section) const {
    mChildren.Lock();
    for (uint i = 0; i < mChildren.GetCount(); ++i) mChildren[i]->SerializeTo(section);
    mChildren.Unlock();
}

void Object::AddChild(IObject* child) {
    if (!child) return;
    mChildren.Lock();
    mChildren.Add(child);
    mChildren.Unlock();
}

void Object::RemoveChild(IObject* child) {
    if (!child) return;
    mChildren.Lock();
    mChildren.Remove(child);
    mChildren.Unlock();
}

}  // namespace Qx::Scene
