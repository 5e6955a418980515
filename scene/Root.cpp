/*
 * Maps type names to the functions that create scene objects, and turns the finished tree into
 * draw calls. Cull empties and refills the draw and light lists, and Draw only reads them, so one
 * cull can serve several draws with different techniques. The sorted list is scratch space,
 * overwritten by each draw that sorts two or more objects.
 */
#include "scene/Root.h"

#include <algorithm>

#include "foundation/ScopedLock.h"
#include "foundation/TreeNode.h"
#include "render/IGraphics.h"
#include "render/ITechnique.h"
#include "scene/Camera.h"
#include "scene/Core.h"
#include "scene/DirectionalLight.h"
#include "scene/Glow.h"
#include "scene/Model.h"
#include "scene/Placeable.h"
#include "scene/PointLight.h"

namespace Qx::Scene {
namespace {

template <typename T>
IObject* Create() {
    return new T;
}

}  // namespace

Root::Root(Core* core) {
    mCore = core;
    mRoot = this;
    RegisterObjectType("Placeable", &Create<Placeable>);
    RegisterObjectType("Camera", &Create<Camera>);
    RegisterObjectType("Directional Light", &Create<DirectionalLight>);
    RegisterObjectType("Point Light", &Create<PointLight>);
    RegisterObjectType("Model", &Create<Model>);
    RegisterObjectType("Glow", &Create<Glow>);
}

void Root::RegisterObjectType(const String& name, CreateFunction create) {
    // The lock covers both the search and the append, so two threads registering one name cannot
    // both add it. Registering "Model" again changes only its function and adds no second entry.
    Thread::ScopedLock hold(mObjectTypes);
    ObjectEntry* entry = nullptr;
    for (uint i = 0; i < mObjectTypes.GetCount() && !entry; ++i)
        if (mObjectTypes[i].mName == name) entry = &mObjectTypes[i];
    if (!entry) {
        entry = &mObjectTypes.Expand();
        entry->mName = name;
    }
    entry->mCreate = create;
}

IObject* Root::CreateObject(const String& type) {
    CreateFunction create = nullptr;
    {
        Thread::ScopedLock hold(mObjectTypes);
        for (uint i = 0; i < mObjectTypes.GetCount(); ++i) {
            if (mObjectTypes[i].mName == type) {
                create = mObjectTypes[i].mCreate;
                break;
            }
        }
    }
    // The function was copied out under the lock and runs after its release, so a constructor
    // never runs with the table locked by this call.
    if (!create) return nullptr;
    IObject* object = create();
    object->SetCore(mCore);
    object->SetRoot(this);
    return object;
}

bool Root::SerializeFrom(const TreeNode& node) {
    // The flag applies from its entry onwards: with A, "Serializable = false", B, "Serializable =
    // true", C, only B is read with false.
    bool serializable = true;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        if (child.mName == "Serializable") {
            child.mValue >> serializable;
            continue;
        }
        ReadChild(child, serializable);
    }
    return true;
}

void Root::Cull(const Frustum& frustum) {
    mDrawnCount = 0;
    mVisible.Clear();
    mLights.Clear();
    static const Vector3f kNowhere;
    IGraphics* graphics = mCore ? mCore->GetGraphics() : nullptr;
    CullParams params;
    params.mVisible = &mVisible;
    params.mLights = &mLights;
    params.mFrustum = &frustum;
    params.mCameraPosition = graphics ? &graphics->GetCameraPosition() : &kNowhere;
    params.mCameraDirection = graphics ? &graphics->GetCameraDirection() : &kNowhere;
    CullChildren(params, true);
}

uint Root::Draw(IGraphics* graphics, const ITechnique* technique, bool insideOut) {
    if (mVisible.GetCount() == 0 || !technique || !graphics) return 0;
    graphics->SetActiveTechnique(technique, insideOut);
    if (technique->GetLighting() != Lighting::None) {
        uint slot = 0;
        for (; slot < mLights.GetCount(); ++slot) graphics->SetActiveLight(mLights[slot].mLight, slot);
        // Clears what an earlier pass may have left: with three collected lights, slots 0 to 2 are
        // set and 3 to 7 emptied. An unlit technique leaves the slots as they are.
        for (; slot < kLightSlots; ++slot) graphics->SetActiveLight(nullptr, slot);
    }
    const Array<IObject*>& order = GetDrawOrder(technique->GetSorting());
    uint triangles = 0;
    for (uint i = 0; i < order.GetCount(); ++i) {
        uint drawn = order[i]->OnDraw(graphics, technique, insideOut);
        triangles += drawn;
        // Counted per draw: an object that yields triangles under two techniques adds two until
        // the next cull.
        if (drawn > 0) ++mDrawnCount;
    }
    return triangles;
}

// Opaque surfaces go nearest first: what a nearer object hides then fails
// the depth test before it is shaded. An object is placed by its farthest
// point, so that a room or a floor around the others, whose middle may lie
// in front of them, goes last. Blended surfaces go farthest first by their
// middle, each over what lies behind it. Equal depths keep the scene's order.
const Array<IObject*>& Root::GetDrawOrder(Sorting sorting) {
    if (sorting == Sorting::None || mVisible.GetCount() < 2) return mVisible;
    mSorted.Clear();
    // Sorting a copy keeps the draw list in scene order for the next technique.
    for (uint i = 0; i < mVisible.GetCount(); ++i) mSorted.Add(mVisible[i]);
    IObject** first = &mSorted[0];
    IObject** last = first + mSorted.GetCount();
    if (sorting == Sorting::FrontToBack) {
        std::stable_sort(first, last, [](const IObject* a, const IObject* b) {
            return a->GetViewDepth().mFar < b->GetViewDepth().mFar;
        });
    } else {
        std::stable_sort(first, last, [](const IObject* a, const IObject* b) {
            // The sum orders like the middle, without halving. Depths 2 to 10 (sum 12) go before 5
            // to 6 (sum 11) here, but after them front to back, where 10 is compared with 6.
            const IObject::ViewDepth da = a->GetViewDepth(), db = b->GetViewDepth();
            return da.mNear + da.mFar > db.mNear + db.mFar;
        });
    }
    return mSorted;
}

}  // namespace Qx::Scene
