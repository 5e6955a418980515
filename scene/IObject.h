#pragma once

#include "foundation/String.h"
#include "foundation/Thread.h"
#include "foundation/Types.h"

namespace Qx {

class Core;
class IGraphics;
class ILight;
class ITechnique;
class TreeNode;
struct Quaternion;
struct Vector3f;

namespace Scene {

class Root;
struct CullParams;

// A node of the scene tree. The object's own lock guards re-parenting (and,
// in models, the limbs); every walk of a child list takes that list's lock.
class IObject : public Thread::Lockable {
public:
    // How far along the camera's view direction the part of the object this
    // frame draws lies, from its nearest to its farthest point; culling sets
    // it, and techniques that sort their draws order by it.
    struct ViewDepth {
        float mNear = 0.0f;
        float mFar = 0.0f;
    };

    // A light collected by culling, as the renderer reads it.
    struct LightEntry {
        const ILight* mLight = nullptr;
        uint mReserved = 0;
    };

    virtual ~IObject() = default;

    // The name documents use for this type ("Scene" for plain objects).
    virtual const char* GetTypeName() const = 0;
    // 0 culled, 1 visible or light collected, 2 in the draw list.
    virtual uint GetVisibility() const = 0;
    virtual const String& GetName() const = 0;
    virtual void SetName(const String& name) = 0;
    // Moves the object from its current parent's child list to `parent`'s.
    virtual void SetParent(IObject* parent) = 0;
    // The direct child called `name`, created with `type` when there is none.
    virtual IObject* AddObject(const String& type, const String& name) = 0;
    // Direct children first, then depth first.
    virtual IObject* FindObject(const String& name) = 0;
    virtual void Update(const Vector3f& parentPosition, float parentScale,
                        const Quaternion& parentRotation, bool parentChanged) = 0;
    virtual void OnUpdate(bool changed) = 0;
    virtual void Cull(const CullParams& params, bool parentVisible) = 0;
    virtual ViewDepth GetViewDepth() const = 0;
    // Returns the triangles drawn.
    virtual uint OnDraw(IGraphics* graphics, const ITechnique* technique, bool insideOut) = 0;
    virtual void SetSerializable(bool serializable) = 0;
    virtual bool IsSerializable() const = 0;
    virtual bool SerializeFrom(const TreeNode& node) = 0;
    // Adds this object's section below `parent`.
    virtual bool SerializeTo(TreeNode& parent) const = 0;
    virtual void AddChild(IObject* child) = 0;
    virtual void RemoveChild(IObject* child) = 0;
    // Stores the parent without touching any child list.
    virtual void SetParentLink(IObject* parent) = 0;
    virtual void SetCore(Core* core) = 0;
    virtual void SetRoot(Root* root) = 0;
};

}  // namespace Scene
}  // namespace Qx
