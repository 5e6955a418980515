#pragma once

#include "foundation/Color3f.h"
#include "ui/Area.h"

namespace Qx::UI {

// Fills its rectangle with a flat colour at the area's alpha.
class Highlight : public Area {
public:
    const char* GetTypeName() const override { return "Highlight"; }
    void SetDirty() override { MarkQueue(nullptr, mLayer); }
    void OnFill(Queue& queue) override;
    // "Color"
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;

    const Color3f& GetColor() const { return mColor; }
    // Marks the flat-colour queue even when the colour is the same.
    void SetColor(const Color3f& color);

private:
    Color3f mColor{1.0f, 1.0f, 1.0f};
};

}  // namespace Qx::UI
