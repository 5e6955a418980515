#pragma once

#include "foundation/Array.h"
#include "foundation/Color3f.h"
#include "foundation/PointerArray.h"
#include "foundation/String.h"
#include "ui/Area.h"

namespace Qx {

class IFont;

namespace UI {

class TextLine;

// Paragraphs word-wrapped into lines that fill the area from the top (or
// from the bottom, like a console), scrolled by a fraction of the lines.
class TextArea : public Area {
public:
    struct Paragraph {
        Color3f mColor{1.0f, 1.0f, 1.0f};
        IFont* mFont = nullptr;
        String mText;
        bool mShadow = true;
    };

    TextArea() = default;
    ~TextArea() override = default;

    const char* GetTypeName() const override { return "Text Area"; }
    // Lays the lines out again at the next fill and marks every paragraph's
    // font queue.
    void SetDirty() override;
    void OnFill(Queue& queue) override;
    // "Paragraph" (its text, with "Font", "Color" and "Shadow" inside),
    // "Scroll" and "From Bottom"
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;

    void AddParagraph(const Paragraph& paragraph);
    void ClearParagraphs();
    uint GetParagraphCount() const { return mParagraphs.GetCount(); }
    uint GetLineCount() const { return mLines.GetCount(); }
    const TextLine* GetLine(uint index) const { return index < mLines.GetCount() ? mLines[index] : nullptr; }
    // The fraction of the lines skipped, from the top (or the bottom).
    void SetScroll(float scroll);
    float GetScroll() const { return mScroll; }
    void SetFromBottom(bool fromBottom);
    bool IsFromBottom() const { return mFromBottom == 1; }

private:
    // The caller holds the paragraph lock.
    void LayOut(uint firstParagraph);
    void AddLine(const Paragraph& paragraph, const String& text);
    void ReadParagraph(const TreeNode& key);

    mutable Array<Paragraph> mParagraphs;
    PointerArray<TextLine> mLines;
    bool mNeedsLayout = true;
    float mScroll = 0.0f;
    int mFromBottom = 0;
};

}  // namespace UI
}  // namespace Qx
