/*
 * Collects a scene's triangles in two steps, both walking the object tree and the limbs of each
 * model found. The first stores each mesh's corners in the mesh's own space, keyed by its pointer;
 * the second looks them up and places them by the model's matrix of that moment. Meshes loaded
 * after the first step are therefore absent from the second.
 */
#include "tools/occlusion/SceneTriangles.h"

#include <functional>

#include "foundation/Array.h"
#include "foundation/Matrix44.h"
#include "scene/Mesh.h"
#include "scene/Model.h"
#include "scene/Root.h"

namespace Qx::Occlusion {
namespace {

// Calls `visit` on every model below `object`, depth first.
void ForEachModel(Scene::IObject& object, const std::function<void(Scene::Model&)>& visit) {
    auto* node = dynamic_cast<Scene::Object*>(&object);
    // Anything that is not a Scene::Object ends its branch here, children included.
    if (!node) return;
    if (auto* model = dynamic_cast<Scene::Model*>(node)) visit(*model);
    Array<Scene::IObject*> children;
    node->GetChildren(children);
    for (uint i = 0; i < children.GetCount(); ++i) ForEachModel(*children[i], visit);
}

// The matrix is stored by columns, with the translation in elements 12 to 14; the bottom row is
// taken as 0, 0, 0, 1.
Vector3f Transform(const Matrix44& matrix, const Vector3f& point) {
    const float* m = matrix.m;
    return Vector3f(m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12],
                    m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13],
                    m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14]);
}

}  // namespace

void SceneTriangles::CopyMeshes(Scene::Root& root) {
    ForEachModel(root, [this](Scene::Model& model) {
        Array<const Scene::Model::Limb*> limbs;
        model.GetLimbs(limbs);
        for (uint i = 0; i < limbs.GetCount(); ++i) {
            Mesh* mesh = limbs[i]->mMesh;
            // A mesh shared by several limbs is copied once.
            if (!mesh || mMeshes.count(mesh)) continue;
            Array<Vector3f> corners;
            if (!mesh->CopyTriangles(corners)) {
                ++mMissedMeshes;
                continue;
            }
            std::vector<Vector3f>& copy = mMeshes[mesh];
            for (uint k = 0; k < corners.GetCount(); ++k) copy.push_back(corners[k]);
        }
    });
}

std::vector<Vector3f> SceneTriangles::GetWorldTriangles(Scene::Root& root) const {
    std::vector<Vector3f> world;
    ForEachModel(root, [this, &world](Scene::Model& model) {
        Array<const Scene::Model::Limb*> limbs;
        model.GetLimbs(limbs);
        for (uint i = 0; i < limbs.GetCount(); ++i) {
            auto found = mMeshes.find(limbs[i]->mMesh);
            // Skips limbs without a mesh and meshes that could not be copied, as neither has an
            // entry.
            if (found == mMeshes.end()) continue;
            for (const Vector3f& corner : found->second)
                world.push_back(Transform(model.GetMatrix(), corner));
        }
    });
    return world;
}

}  // namespace Qx::Occlusion
