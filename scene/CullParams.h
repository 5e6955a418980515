#pragma once

#include "foundation/Array.h"
#include "foundation/Frustum.h"
#include "foundation/Vector3f.h"
#include "scene/IObject.h"

namespace Qx::Scene {

// What culling hands down the tree: the lists to fill and the view to test
// against. Built by the root once per cull.
struct CullParams {
    Array<IObject*>* mVisible = nullptr;
    Array<IObject::LightEntry>* mLights = nullptr;
    const Frustum* mFrustum = nullptr;
    const Vector3f* mCameraPosition = nullptr;
    const Vector3f* mCameraDirection = nullptr;
};

}  // namespace Qx::Scene
