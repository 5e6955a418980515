#include <string>
#include <utility>
#include <vector>

#include "foundation/File.h"
#include "foundation/Log.h"
#include "foundation/Memory.h"
#include "foundation/TreeNode.h"
#include "scene/Core.h"
#include "scene/Mesh.h"
#include "scene/Model.h"
#include "scene/ModelLoaders.h"
#include "scene/Root.h"

// Live editing: the core's document and model files applied again while the
// program runs.

namespace Qx {
namespace {

// The person editing has moved the camera since the document was read; an
// edit elsewhere in the document must not take the view away from them.
void ForgetCameraPoses(TreeNode& node) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        TreeNode& child = node.mChildren[i];
        if (child.mName == "Camera") {
            for (uint j = child.mChildren.GetCount(); j > 0; --j) {
                const String& key = child.mChildren[j - 1].mName;
                if (key == "Position" || key == "Rotation" || key == "Dolly" || key == "Scale")
                    child.mChildren.RemoveAt(j - 1);
            }
        }
        ForgetCameraPoses(child);
    }
}

// The new file fills the same meshes by name; what it no longer has must
// not be drawn from the old one.
void ClearLimbGeometry(const Scene::Model& model) {
    Array<const Scene::Model::Limb*> limbs;
    model.GetLimbs(limbs);
    for (uint i = 0; i < limbs.GetCount(); ++i)
        if (limbs[i]->mMesh) limbs[i]->mMesh->ClearGeometry();
}

void CollectModels(Scene::Object& object, std::vector<std::pair<std::string, Scene::Model*>>& models) {
    Array<Scene::IObject*> children;
    object.GetChildren(children);
    for (uint i = 0; i < children.GetCount(); ++i) {
        auto* child = dynamic_cast<Scene::Object*>(children[i]);
        if (!child) continue;
        auto* model = dynamic_cast<Scene::Model*>(child);
        if (model && model->GetSource().IsValid()) {
            const String& source = model->GetSource();
            models.emplace_back(std::string(source.GetBuffer(), source.GetLength()), model);
        }
        CollectModels(*child, models);
    }
}

}  // namespace

void Core::Reload(TreeNode& document) {
    ForgetCameraPoses(document);
    mReloading = true;
    for (uint i = 0; i < document.mChildren.GetCount(); ++i) {
        const TreeNode& section = document.mChildren[i];
        const String& name = section.mName;
        // The window is the user's now; scripts ran once and may have added
        // objects the document does not know.
        if (name == "Window" || name == "Script" || name == "Execute" || name == "Wait") continue;
        if (name == "Mesh") GetMesh(section.mValue)->ClearGeometry();
        SerializeFrom(section);
    }
    mReloading = false;
}

std::vector<std::pair<std::string, Scene::Model*>> Core::GetModelFiles() const {
    std::vector<std::pair<std::string, Scene::Model*>> models;
    CollectModels(*mRoot, models);
    return models;
}

bool Core::ReloadModel(Scene::Model& model, std::string& error) {
    const String path = model.GetSource();
    // Read and offered whole first where the engine can tell: a document
    // that does not parse keeps the model as it was.
    Memory file;
    if (!file.Load(path.GetBuffer())) {
        error = std::string("cannot read '") + path.GetBuffer() + "'";
        return false;
    }
    TreeNode probe;
    const bool document = GetExtension(path) == "txt";
    if (document && !probe.Load(reinterpret_cast<const char*>(file.GetBuffer()), file.GetSize())) {
        error = std::string("'") + path.GetBuffer() + "' is not a complete document (a brace is not closed)";
        return false;
    }
    ClearLimbGeometry(model);
    mReloading = true;
    bool loaded = model.Reload();
    mReloading = false;
    if (!loaded) {
        error = std::string("'") + path.GetBuffer() + "' could not be read as a model (see log.txt)";
        return false;
    }
    Log("[MODEL]   Reloaded '%s'", path.GetBuffer());
    return true;
}

bool Core::ApplyPreparedModel(Scene::Model& model, const Scene::PreparedModelFile& prepared, std::string& error) {
    ClearLimbGeometry(model);
    mReloading = true;
    bool built = prepared.BuildInto(model, error);
    mReloading = false;
    if (!built) return false;
    Log("[MODEL]   Reloaded '%s'", model.GetSource().GetBuffer());
    return true;
}

}  // namespace Qx
