#pragma once

#include <atomic>

#include "foundation/Array.h"
#include "foundation/NameIndex.h"
#include "foundation/PointerArray.h"
#include "scene/IObject.h"

namespace Qx::Scene {

// The plain scene node: a name, owned children and document reading and
// writing. Deleting an object deletes its whole subtree.
class Object : public IObject {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() override;

    const char* GetTypeName() const override { return "Scene"; }
    uint GetVisibility() const override { return mVisibility; }
    const String& GetName() const override { return mName; }
    // Only before the object joins a parent, which finds its children by name.
    void SetName(const String& name) override { mName = name; }
    void SetParent(IObject* parent) override;
    IObject* AddObject(const String& type, const String& name) override;
    IObject* FindObject(const String& name) override;
    void Update(const Vector3f& parentPosition, float parentScale, const Quaternion& parentRotation,
                bool parentChanged) override;
    void OnUpdate(bool) override {}
    void Cull(const CullParams& params, bool parentVisible) override;
    ViewDepth GetViewDepth() const override { return mViewDepth; }
    uint OnDraw(IGraphics*, const ITechnique*, bool) override { return 0; }
    void SetSerializable(bool serializable) override { mSerializable = serializable; }
    bool IsSerializable() const override { return mSerializable; }
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& parent) const override;
    void AddChild(IObject* child) override;
    void RemoveChild(IObject* child) override;
    void SetParentLink(IObject* parent) override { mParent = parent; }
    void SetCore(Core* core) override { mCore = core; }
    void SetRoot(Root* root) override { mRoot = root; }

    IObject* GetParent() const { return mParent; }
    Core* GetCore() const { return mCore; }
    uint GetChildCount() const { return mChildren.GetCount(); }
    // The children in creation order, appended under the child-list lock, for
    // tools that walk the tree (children are only removed when deleted).
    void GetChildren(Array<IObject*>& children) const;

protected:
    // True when the type consumed the key; anything else may name a child.
    virtual bool OnSerializeFrom(const TreeNode&) { return false; }
    // Adds the type's own keys to its section.
    virtual void OnSerializeTo(TreeNode&) const {}

    // A key nobody consumed names a child object: its type and its name.
    void ReadChildObject(const TreeNode& child);
    // Reads `section` into the direct child it names, created with the
    // section's type when there is none. A new child is read completely
    // before it joins the list that updates and culls walk, so a frame on
    // another thread never meets it half read; lookups by name find it
    // meanwhile (see ThreadCoreScripts in the core tests).
    IObject* ReadChild(const TreeNode& section, bool serializable);
    IObject* FindChild(const String& name) const;
    void UpdateChildren(const Vector3f& position, float scale, const Quaternion& rotation,
                        bool changed);
    void CullChildren(const CullParams& params, bool visible);
    void WriteChildren(TreeNode& section) const;

    String mName;
    bool mSerializable = true;
    IObject* mParent = nullptr;
    Core* mCore = nullptr;
    Root* mRoot = nullptr;
    uint mVisibility = 1;
    ViewDepth mViewDepth;
    // Guarded by its own lock, so a script thread may add objects while the
    // main thread walks the tree.
    mutable PointerArray<IObject> mChildren;
    // Set once a child has joined: the walks of the tree skip the lock of
    // the many objects that never have children.
    std::atomic<bool> mHasChildren{false};

private:
    // New children whose sections are still being read, under the
    // child-list lock; their reader adds them to mChildren when done.
    Array<IObject*> mChildrenBeingRead;
    // The first child of each name in mChildren, under the child-list lock:
    // a section of many thousand objects reads in linear time.
    NameIndex<IObject> mChildNames;

    // The caller holds the child-list lock.
    IObject* FindChildUnlocked(const String& name) const;
    void JoinChild(IObject* child);
};

}  // namespace Qx::Scene
