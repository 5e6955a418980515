#pragma once

#include "foundation/Array.h"
#include "foundation/Frustum.h"
#include "render/Enums.h"
#include "scene/CullParams.h"
#include "scene/Object.h"

namespace Qx::Scene {

// The top of the scene tree, owned by the core. It knows how to create every
// object type by name, and each frame culling fills its draw list and light
// list, which Draw then walks once per technique.
class Root : public Object {
public:
    using CreateFunction = IObject* (*)();
    struct ObjectEntry {
        String mName;
        CreateFunction mCreate = nullptr;
    };

    // Registers the built-in object types.
    explicit Root(Core* core);

    // Reads a "Scene" section. A "Serializable = false" entry marks the
    // objects that follow it as not to be written back.
    bool SerializeFrom(const TreeNode& node) override;

    // Replaces the function of a known type name, else adds the type.
    void RegisterObjectType(const String& name, CreateFunction create);
    // A new object of the named type, or null for an unknown type.
    IObject* CreateObject(const String& type);

    // Rebuilds the draw list and the light list for this frustum.
    void Cull(const Frustum& frustum);
    using Object::Cull;
    // Draws the draw list with one technique, lighting it with the collected
    // lights when the technique is lit; returns the triangles drawn.
    uint Draw(IGraphics* graphics, const ITechnique* technique, bool insideOut);

    const Array<IObject*>& GetVisibleObjects() const { return mVisible; }
    const Array<LightEntry>& GetLights() const { return mLights; }
    // Objects that drew at least one triangle in the draws since the last cull.
    uint GetDrawnCount() const { return mDrawnCount; }

    // Light slots the controller is cleared up to after the collected lights.
    static constexpr uint kLightSlots = 8;

private:
    // The draw list in the order a technique's sorting asks for; the list
    // itself when it asks for none.
    const Array<IObject*>& GetDrawOrder(Sorting sorting);

    Array<ObjectEntry> mObjectTypes;
    Array<IObject*> mVisible;
    Array<IObject*> mSorted;
    Array<LightEntry> mLights;
    uint mDrawnCount = 0;
};

}  // namespace Qx::Scene
