/*
 * Picks the range of characters that fits the area's width and the x where it starts, then has the
 * range printed. The range is worked out anew at each fill, so a change of alignment only has to
 * mark the label dirty.
 */
#include "ui/Label.h"

#include "render/IFont.h"
#include "ui/Queue.h"

namespace Qx::UI {

void Label::SetAlignment(Alignment alignment) {
    if (alignment == mAlignment) return;
    mAlignment = alignment;
    SetDirty();
}

void Label::OnFill(Queue& queue) {
    if (!IsTextQueue(queue)) return;
    uint width = uint(mRegion.GetPixelWidth());
    float x = mRegion.mPixels.mLeft;
    if (mAlignment == Right) {
        mEnd = mText.GetLength();
        // Counts back from the end: with 10 characters of which 6 fit, the range is 4 to 10.
        uint fitting = mFont->CountChars(mText, width, 0, String::kEnd, true, false);
        mStart = mEnd - fitting;
        x += float(width) - float(mFont->GetLength(mText, mStart, mEnd));
    } else {
        mStart = 0;
        mEnd = mFont->CountChars(mText, width, 0, String::kEnd, false, false);
        if (mAlignment == Center) {
            uint length = mFont->GetLength(mText, 0, mEnd);
            // Both numbers are unsigned, so the test keeps the subtraction from wrapping. A width
            // of 100 and a length of 61 shift the text by 19 pixels.
            if (length < width) x += float((width - length) / 2);
        }
    }
    PrintRange(queue, x, mStart, mEnd);
}

Label::Alignment Label::ReadAlignment(const String& text) {
    if (text == "Left") return Left;
    if (text == "Right") return Right;
    return Center;
}

const char* Label::GetAlignmentName(Alignment alignment) {
    switch (alignment) {
        case Left: return "Left";
        case Right: return "Right";
        default: return "Center";
    }
}

bool Label::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Alignment") {
        SetAlignment(ReadAlignment(key.mValue));
        return true;
    }
    return TextLine::OnSerializeFrom(key);
}

void Label::OnSerializeTo(TreeNode& node) const {
    TextLine::OnSerializeTo(node);
    node.AddChild("Alignment").mValue = GetAlignmentName(mAlignment);
}

}  // namespace Qx::UI
