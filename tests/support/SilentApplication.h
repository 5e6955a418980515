#pragma once

#include "platform/IApplication.h"

namespace Qx::Test {

// An application that takes no event and no section: for fixtures and
// benchmarks that need a core but drive it themselves.
class SilentApplication : public IApplication {
public:
    bool OnChar(byte) override { return false; }
    bool OnKey(const Vector2i&, uint, bool) override { return false; }
    bool OnMouseMove(const Vector2i&, const Vector2i&) override { return false; }
    bool OnScroll(const Vector2i&, short) override { return false; }
    void OnResize(const Vector2i&) override {}
    void OnDraw() override {}
    bool SerializeFrom(const TreeNode&) override { return false; }
    bool SerializeTo(TreeNode&) const override { return false; }
};

}  // namespace Qx::Test
