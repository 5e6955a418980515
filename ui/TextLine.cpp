/*
 * Prints one string with a bitmap font into the queue of the font's texture. Setters compare,
 * store and mark that queue, and OnFill writes the glyphs when the queue is filled. BasicLabel
 * adds a window into the text and prints only the characters that fit.
 */
#include "ui/TextLine.h"

#include "render/IFont.h"
#include "ui/Queue.h"
#include "ui/Root.h"
#include "ui/Values.h"

namespace Qx::UI {

void TextLine::SetDirty() {
    if (mFont && mFont->GetTexture()) MarkQueue(mFont->GetTexture(), mLayer);
}

void TextLine::SetText(const String& text) {
    if (text == mText) return;
    mText = text;
    SetDirty();
}

void TextLine::SetFont(IFont* font) {
    if (font == mFont) return;
    // The old font's queue must drop the glyphs and the new one's must take them, so both are
    // marked.
    SetDirty();
    mFont = font;
    SetDirty();
}

void TextLine::SetColor(const Color3f& color) {
    if (color.r == mColor.r && color.g == mColor.g && color.b == mColor.b) return;
    mColor = color;
    SetDirty();
}

void TextLine::SetShadow(bool shadow) {
    if (shadow == mShadow) return;
    mShadow = shadow;
    SetDirty();
}

bool TextLine::IsTextQueue(const Queue& queue) const {
    return mFont && mFont->GetTexture() && queue.Holds(mFont->GetTexture(), mLayer);
}

float TextLine::GetTextTop() const {
    // Needs a font, which OnFill and FillVisibleRange check through IsTextQueue before printing.
    // Height 21 with size 16 gives a difference of 5, so the text starts 3 pixels down; size 26
    // gives -5 and it starts 3 pixels above the area.
    short difference = ClampToShort(long(mRegion.GetPixelHeight()) - long(mFont->GetSize()));
    return float(mRegion.mPixels.mTop + (difference - difference / 2));
}

void TextLine::PrintRange(Queue& queue, float x, uint start, uint end) const {
    float y = GetTextTop();
    float z = mRegion.mDepth;
    Color4ub color = ToColor(mColor, mRegion.mEffectiveAlpha);
    // Printed first so the text covers it, and with the text's alpha so both fade together.
    if (mShadow) {
        Color4ub shadow(0, 0, 0, color.a);
        mFont->Print(queue.mVertices, Vector3f(x + 1.0f, y + 1.0f, z), shadow, mText, start, end);
    }
    mFont->Print(queue.mVertices, Vector3f(x, y, z), color, mText, start, end);
}

void TextLine::OnFill(Queue& queue) {
    if (!IsTextQueue(queue)) return;
    PrintRange(queue, mRegion.mPixels.mLeft, 0, String::kEnd);
}

bool TextLine::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Color") {
        Color3f color = mColor;
        if (key.mValue >> color) SetColor(color);
    } else if (key.mName == "Font") {
        SetFont(key.mValue.GetLength() && mUI ? mUI->GetFont(key.mValue) : nullptr);
    } else if (key.mName == "Text") {
        SetText(key.mValue);
    } else if (key.mName == "Shadow") {
        SetShadow(ReadTrueWord(key.mValue));
    } else {
        return false;
    }
    return true;
}

void TextLine::OnSerializeTo(TreeNode& node) const {
    node.AddChild("Color").mValue.Set("%.3f %.3f %.3f", mColor.r, mColor.g, mColor.b);
    node.AddChild("Font").mValue = mFont ? mFont->GetName() : String();
    node.AddChild("Text").mValue = mText;
    node.AddChild("Shadow").mValue = mShadow ? "true" : "false";
}

void BasicLabel::FillVisibleRange(Queue& queue) {
    if (!IsTextQueue(queue)) return;
    uint width = uint(mRegion.GetPixelWidth());
    // CountChars returns a count from mStart, not an index: start 3 with 10 fitting gives an end
    // of 13.
    mEnd = mStart + mFont->CountChars(mText, width, mStart, String::kEnd, false, false);
    PrintRange(queue, mRegion.mPixels.mLeft, mStart, mEnd);
}

}  // namespace Qx::UI
