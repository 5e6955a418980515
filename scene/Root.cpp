#include "scene/Root.h"

namespace Qx::Scene {

// Scene objects are not read yet; accepting the section keeps the rest of
// the document loading.
bool Root::SerializeFrom(const TreeNode&) { return true; }

bool Root::SerializeTo(TreeNode&) const { return true; }

void Root::Update(const Vector3f&, float, const Quaternion&, bool) {}

void Root::Cull(const Frustum&) {}

uint Root::Draw(IGraphics*, const ITechnique*, bool) { return 0; }

}  // namespace Qx::Scene
