/*
 * Breaks paragraphs into text lines and draws those that fit the area. Changes to the paragraphs
 * or settings only mark the font queues and ask for a layout; the next OnFill throws the old lines
 * away and builds new ones. Lines of all fonts are laid out together, and each fill picks out
 * those whose texture the queue holds. The paragraph lock covers both layout and drawing.
 */
#include "ui/TextArea.h"

#include "foundation/ScopedLock.h"
#include "render/IFont.h"
#include "ui/Queue.h"
#include "ui/Root.h"
#include "ui/TextLine.h"
#include "ui/Values.h"

namespace Qx::UI {

void TextArea::SetDirty() {
    mNeedsLayout = true;
    Thread::ScopedLock lock(mParagraphs);
    for (uint i = 0; i < mParagraphs.GetCount(); ++i) {
        IFont* font = mParagraphs[i].mFont;
        if (font && font->GetTexture()) MarkQueue(font->GetTexture(), mLayer);
    }
}

void TextArea::AddParagraph(const Paragraph& paragraph) {
    {
        // Released before SetDirty, which takes the same lock itself.
        Thread::ScopedLock lock(mParagraphs);
        mParagraphs.Add(paragraph);
    }
    SetDirty();
}

void TextArea::ClearParagraphs() {
    // The old paragraphs' queues must drop their lines too.
    SetDirty();
    Thread::ScopedLock lock(mParagraphs);
    mParagraphs.Release();
}

void TextArea::SetScroll(float scroll) {
    // Written as a negated test so that NaN also becomes 0.
    if (!(scroll >= 0.0f)) scroll = 0.0f;
    if (scroll > 1.0f) scroll = 1.0f;
    if (scroll == mScroll) return;
    mScroll = scroll;
    SetDirty();
}

void TextArea::SetFromBottom(bool fromBottom) {
    if (int(fromBottom) == mFromBottom) return;
    mFromBottom = fromBottom ? 1 : 0;
    SetDirty();
}

// The lines are not children: they belong to no frame and mark nothing, so
// making them while a frame fills its queue never reaches that frame again.
void TextArea::AddLine(const Paragraph& paragraph, const String& text) {
    // Kept in mLines; OnFill deletes it with the others before the next layout.
    TextLine* line = new TextLine;
    line->SetUI(mUI);
    line->SetText(text);
    line->SetFont(paragraph.mFont);
    line->SetColor(paragraph.mColor);
    line->SetShadow(paragraph.mShadow);
    line->SetLayer(mLayer, false);
    mLines.Add(line);
}

// Each line takes the characters that fit, broken after the last blank when
// there is one and the paragraph goes on.
void TextArea::LayOut(uint firstParagraph) {
    mNeedsLayout = false;
    uint width = uint(mRegion.GetPixelWidth());
    for (uint p = firstParagraph; p < mParagraphs.GetCount(); ++p) {
        const Paragraph& paragraph = mParagraphs[p];
        IFont* font = paragraph.mFont;
        // Such a paragraph gets no lines, so every line in mLines has a font and OnFill need not
        // check for one.
        if (!font || !font->IsValid()) continue;
        const String& text = paragraph.mText;
        uint start = 0;
        uint fitting = font->CountChars(text, width, 0, String::kEnd, false, false);
        while (fitting > 0) {
            uint end = start + fitting;
            uint next = end;
            if (end < text.GetLength()) {
                // Searches back from the first character that did not fit, so a blank right there
                // still ends a full line. If 8 characters of "hello big world" fit, the blank at 5
                // is found: the line is "hello" and the next starts at 6. The search stops above
                // the line's first character, so each line takes at least one character and the
                // loop ends; without a blank the word is cut.
                for (uint i = end + 1; i-- > start + 1;) {
                    if (byte(text[i]) > 32) continue;
                    end = i;
                    next = i + 1;
                    break;
                }
            }
            String line;
            text.GetSubstring(line, start, end);
            AddLine(paragraph, line);
            start = next;
            fitting = font->CountChars(text, width, start, String::kEnd, false, false);
        }
    }
}

void TextArea::OnFill(Queue& queue) {
    Thread::ScopedLock lock(mParagraphs);
    if (mNeedsLayout) {
        mLines.DeleteAll();
        LayOut(0);
    }
    uint count = mLines.GetCount();
    // Scroll 0.5 of 9 lines skips 4; scroll 1 skips all of them and leaves the area empty.
    uint first = uint(mScroll * float(count));
    if (first > count) first = count;
    float height = mRegion.GetPixelHeight();
    float offset = 0.0f;
    for (uint n = first; n < count; ++n) {
        // Counted from the bottom, n = 0 is the last line, so unscrolled the end of the text sits
        // at the lower edge.
        TextLine& line = *mLines[mFromBottom == 1 ? count - 1 - n : n];
        IFont* font = line.GetFont();
        // Line height is 1.15 times the font size cut to whole pixels, so size 16 gives 18. Lines
        // of other textures are measured too, which keeps their space free for the fill of their
        // own queue.
        float grown = offset + float(uint(float(font->GetSize()) * 1.15f));
        if (font->GetTexture() == queue.mTexture) {
            if (grown < height) {
                Region& region = line.GetRegion();
                if (mFromBottom == 1) {
                    region.mTop = Anchor(1.0f, -grown);
                    region.mBottom = Anchor(1.0f, -offset);
                } else {
                    region.mTop = Anchor(0.0f, offset);
                    region.mBottom = Anchor(0.0f, grown);
                }
                region.Update(mRegion, true);
                region.mEffectiveAlpha = mRegion.mEffectiveAlpha;
                line.OnFill(queue);
            } else {
                break;
            }
        }
        offset = grown;
    }
}

bool TextArea::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Paragraph") {
        // Adds to the paragraphs already there; reading does not clear them.
        ReadParagraph(key);
    } else if (key.mName == "Scroll") {
        float scroll = mScroll;
        if (ReadFloat(key.mValue, scroll)) SetScroll(scroll);
    } else if (key.mName == "From Bottom") {
        bool fromBottom = false;
        key.mValue >> fromBottom;
        SetFromBottom(fromBottom);
    } else {
        return false;
    }
    return true;
}

// A paragraph without its own font uses the root's default font.
void TextArea::ReadParagraph(const TreeNode& key) {
    Paragraph paragraph;
    paragraph.mText = key.mValue;
    paragraph.mFont = mUI ? mUI->GetDefaultFont() : nullptr;
    for (uint i = 0; i < key.mChildren.GetCount(); ++i) {
        const TreeNode& setting = key.mChildren[i];
        if (setting.mName == "Font") {
            paragraph.mFont = setting.mValue.GetLength() && mUI ? mUI->GetFont(setting.mValue) : nullptr;
        } else if (setting.mName == "Color") {
            setting.mValue >> paragraph.mColor;
        } else if (setting.mName == "Shadow") {
            paragraph.mShadow = ReadTrueWord(setting.mValue);
        }
    }
    AddParagraph(paragraph);
}

void TextArea::OnSerializeTo(TreeNode& node) const {
    Thread::ScopedLock lock(mParagraphs);
    for (uint i = 0; i < mParagraphs.GetCount(); ++i) {
        const Paragraph& paragraph = mParagraphs[i];
        TreeNode& entry = node.AddChild("Paragraph");
        entry.mValue = paragraph.mText;
        entry.AddChild("Font").mValue = paragraph.mFont ? paragraph.mFont->GetName() : String();
        const Color3f& color = paragraph.mColor;
        entry.AddChild("Color").mValue.Set("%.3f %.3f %.3f", color.r, color.g, color.b);
        entry.AddChild("Shadow").mValue = paragraph.mShadow ? "true" : "false";
    }
    // Scroll and direction are written only when they differ from those of a new area.
    if (mScroll != 0.0f) node.AddChild("Scroll").mValue.Set("%.3f", mScroll);
    if (mFromBottom == 1) node.AddChild("From Bottom").mValue = "true";
}

}  // namespace Qx::UI
