#pragma once

#include "ui/Button.h"

namespace Qx::UI {

// A sticky button drawn as a square box at one end beside a caption that
// fills the rest: each click toggles its checked (pressed) bit.
class Checkbox : public Button {
public:
    enum : int { Checked = Pressed };

    Checkbox();

    const char* GetTypeName() const override { return "Checkbox"; }
    // The box is the square at the left end, or at the right end when the
    // caption is right-aligned.
    bool OnLayout(bool changed) override;

protected:
    // "State" only
    bool ReadStateKey(const TreeNode& key) override;
    void WriteStateKeys(TreeNode& node) const override;
};

}  // namespace Qx::UI
