#pragma once

#include "ui/TextLine.h"

namespace Qx::UI {

// Text clipped to the area's width: left-aligned and centred labels show the
// leading characters that fit, right-aligned ones the trailing ones.
class Label : public BasicLabel {
public:
    enum Alignment : signed char { Left = -1, Center = 0, Right = 1 };

    const char* GetTypeName() const override { return "Label"; }
    void OnFill(Queue& queue) override;
    // The text keys and "Alignment"
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;

    Alignment GetAlignment() const { return mAlignment; }
    void SetAlignment(Alignment alignment);

    // "Left", "Right"; anything else is centred.
    static Alignment ReadAlignment(const String& text);
    static const char* GetAlignmentName(Alignment alignment);

private:
    Alignment mAlignment = Left;
};

}  // namespace Qx::UI
