#include "ui/Engine.h"

namespace Qx::UI {

// Without any area there is nothing to hover, press or focus: every event
// passes on to the application.
bool Engine::OnChar(byte) { return false; }
bool Engine::OnKey(const Vector2i&, uint, bool) { return false; }
bool Engine::OnMouseMove(const Vector2i&, const Vector2i&) { return false; }
bool Engine::OnScroll(const Vector2i&, short) { return false; }

bool Engine::Update() { return false; }
uint Engine::Draw() { return 0; }

// The "UI" section's skins and layout are not read yet; the section is
// accepted so that the rest of the document still loads.
bool Engine::SerializeFrom(const TreeNode&) { return true; }
bool Engine::SerializeTo(TreeNode&) const { return true; }

}  // namespace Qx::UI
