#pragma once

#include "foundation/Color3f.h"
#include "foundation/Color4ub.h"
#include "foundation/String.h"
#include "ui/Area.h"

namespace Qx {

class IFont;

namespace UI {

// One line of text in a bitmap font, centred vertically in the area and
// not clipped, with an optional black shadow one pixel right and down.
class TextLine : public Area {
public:
    const char* GetTypeName() const override { return "Text Line"; }
    void SetDirty() override;
    void OnFill(Queue& queue) override;
    // "Color", "Font", "Text", "Shadow"
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;
    // A text equal to the current one, ignoring letter case, changes nothing.
    virtual void SetText(const String& text);
    virtual void SetFont(IFont* font);

    const String& GetText() const { return mText; }
    IFont* GetFont() const { return mFont; }
    const Color3f& GetColor() const { return mColor; }
    void SetColor(const Color3f& color);
    bool GetShadow() const { return mShadow; }
    void SetShadow(bool shadow);

protected:
    // The queue of the font's texture on this area's layer.
    bool IsTextQueue(const Queue& queue) const;
    // Top of the text: centred, an odd pixel going below.
    float GetTextTop() const;
    // Prints the characters [start, end) at x, shadow first.
    void PrintRange(Queue& queue, float x, uint start, uint end) const;

    Color3f mColor{1.0f, 1.0f, 1.0f};
    IFont* mFont = nullptr;
    String mText;
    bool mShadow = true;
};

// A text line that shows the characters from mStart that fit its width.
class BasicLabel : public TextLine {
public:
    uint GetStart() const { return mStart; }
    uint GetEnd() const { return mEnd; }

protected:
    // Fills the glyphs of [mStart, the last one that fits).
    void FillVisibleRange(Queue& queue);

    uint mStart = 0;
    uint mEnd = 0;
};

}  // namespace UI
}  // namespace Qx
