/*
 * Edits one line of text that scrolls sideways, with a caret and a selection. The selection runs
 * between mCaret and mAnchor in either order, and the two are equal when nothing is selected;
 * mStart and mEnd bound the visible characters. Keys and clicks go through MoveCaret, typed
 * characters through OnChar, and both scroll when the caret leaves the visible range. Text and
 * selection live in different queues, so a caret move within view marks the selection's queue
 * alone, while an edit or a scroll marks both.
 */
#include "ui/EditableLabel.h"

#include <algorithm>
#include <string>

#include "platform/Key.h"
#include "render/IFont.h"
#include "ui/Queue.h"
#include "ui/Root.h"
#include "ui/Values.h"

namespace Qx::UI {
namespace {

// Fonts this small leave no room for a caret.
constexpr uint kSmallestEditableFont = 5;

}  // namespace

void EditableLabel::SetDirty() {
    TextLine::SetDirty();
    if (mFocused) MarkSelection();
}

// Matches the same pair, no texture and the layer above the text, that MarkSelection marks; the
// two must stay in step.
bool EditableLabel::IsSelectionQueue(const Queue& queue) const { return queue.Holds(nullptr, LayerAbove(mLayer)); }

void EditableLabel::ResetCaret() {
    mStart = 0;
    mCaret = 0;
    mAnchor = 0;
}

void EditableLabel::SetText(const String& text) {
    if (text == mText) return;
    mText = text;
    ResetCaret();
    SetDirty();
}

void EditableLabel::SetFont(IFont* font) {
    if (font == mFont) return;
    ResetCaret();
    TextLine::SetFont(font);
}

void EditableLabel::SetSelectionColor(const Color4f& color) {
    if (color.r == mSelectionColor.r && color.g == mSelectionColor.g && color.b == mSelectionColor.b &&
        color.a == mSelectionColor.a)
        return;
    mSelectionColor = color;
    if (mFocused) MarkSelection();
}

void EditableLabel::OnFill(Queue& queue) {
    if (!mFont || mFont->GetSize() <= kSmallestEditableFont) return;
    if (IsSelectionQueue(queue)) {
        if (mFocused) FillSelection(queue);
        return;
    }
    FillVisibleRange(queue);
}

// The selected characters that are visible, or a caret a quarter of the
// height wide where nothing is selected.
void EditableLabel::FillSelection(Queue& queue) {
    Color4f selection = mSelectionColor;
    selection.a *= mRegion.mEffectiveAlpha;
    Color4ub color = ToColor(selection);
    uint low = std::min(mCaret, mAnchor);
    uint high = std::max(mCaret, mAnchor);
    uint start = mStart;
    float x = mRegion.mPixels.mLeft;
    // With mStart at 3 and a selection from 5 to 9, x first skips the width of characters 3 and 4,
    // then the quad covers 5 to 8. A selection that begins left of the view starts at the region's
    // edge instead.
    if (start < low) {
        x += float(mFont->GetLength(mText, start, low));
        start = low;
    }
    uint width = uint(mRegion.GetPixelWidth());
    // MoveCaret and OnChar compare against this end to decide whether to scroll, so it is measured
    // again at each fill of the selection.
    mEnd = mStart + mFont->CountChars(mText, width, mStart, String::kEnd, false, false);
    high = std::min(high, mEnd);
    float right = start >= high ? x + float(mRegion.GetPixelHeight() / 4)
                                : x + float(mFont->GetLength(mText, start, high));
    float top = mRegion.mPixels.mTop, bottom = mRegion.mPixels.mBottom, z = mRegion.mDepth;
    queue.AddQuad(IUI::Vertex(Vector3f(x, top, z), Vector2f(0, 0), color),
                  IUI::Vertex(Vector3f(x, bottom, z), Vector2f(0, 1), color),
                  IUI::Vertex(Vector3f(right, bottom, z), Vector2f(1, 1), color),
                  IUI::Vertex(Vector3f(right, top, z), Vector2f(1, 0), color));
}

uint EditableLabel::CaretAt(const Vector2i& position) {
    if (!mFont || !mText.GetLength() || position.x <= mRegion.mPixels.mLeft) return mStart;
    uint width = uint(position.x - mRegion.mPixels.mLeft);
    return mStart + mFont->CountChars(mText, width, mStart, String::kEnd, false, true);
}

uint EditableLabel::StartShowing(uint position) {
    if (!mFont) return 0;
    uint width = uint(mRegion.GetPixelWidth());
    // Counts how many characters fit when going back from the position: with the caret at 30 and
    // room for 12, the text shows from 18.
    return position - mFont->CountChars(mText, width, 0, position, true, false);
}

void EditableLabel::MoveCaret(uint position) {
    if (!mFont) return;
    position = std::min(position, mText.GetLength());
    bool shifted = IsKeyDown(Key::LeftShift) || IsKeyDown(Key::RightShift);
    bool anchorMoved = false;
    if (!shifted) {
        // Remembered because a plain move can collapse the selection without moving the caret:
        // with the anchor at 3 and the caret at 7, a click at 7 still has to redraw.
        anchorMoved = mAnchor != position;
        mAnchor = position;
    }
    if (position < mStart) {
        // With 10 to 25 in view, moving to 4 makes 4 the first visible character, moving to 40
        // scrolls just far enough to show the caret at the right end, and moving to 12 leaves the
        // text where it is.
        mStart = mCaret = position;
        SetDirty();
    } else if (position > mEnd) {
        mStart = StartShowing(position);
        mCaret = position;
        SetDirty();
    } else if (position != mCaret || anchorMoved) {
        mCaret = position;
        MarkSelection();
    }
}

bool EditableLabel::OnKey(const Vector2i& position, byte key, bool down) {
    if (down) {
        bool system = IsKeyDown(Key::LeftSystem) || IsKeyDown(Key::RightSystem);
        switch (key) {
            case Key::MouseLeft: MoveCaret(CaretAt(position)); break;
            case Key::Home: MoveCaret(0); break;
            case Key::End: MoveCaret(String::kEnd); break;
            // The caret is unsigned, so stepping left from 0 would wrap around; the test keeps it
            // at 0. Stepping right needs no test, as MoveCaret clamps to the length.
            case Key::Left: MoveCaret(mCaret > 0 && !system ? mCaret - 1 : 0); break;
            case Key::Right: MoveCaret(system ? String::kEnd : mCaret + 1); break;
            case Key::Backspace: OnChar(Key::Backspace); break;
            case Key::Delete: OnChar(Key::Delete); break;
            case Key::Enter:
                // The handler sees the label already unfocused.
                if (mUI) mUI->SetFocusArea(nullptr);
                RaiseValueChange();
                break;
            default: break;
        }
    } else if (key == Key::Escape && mUI) {
        mUI->SetFocusArea(nullptr);
    }
    mOnKey(this, position, key, down);
    return true;
}

bool EditableLabel::OnChar(byte character) {
    uint length = mText.GetLength();
    uint low = std::min(std::min(mCaret, mAnchor), length);
    uint high = std::min(std::max(mCaret, mAnchor), length);
    // Typing replaces the selection: in "hello" with 1 to 4 selected, "x" gives "hxo" and puts the
    // caret at 2. With nothing selected, Backspace and Delete first widen the empty range by one
    // character to the left or right, and do nothing at either end of the text.
    std::string text(mText.GetBuffer(), length);
    if (character == Key::Backspace || character == Key::Delete) {
        if (low == high) {
            if (character == Key::Backspace && low > 0) --low;
            if (character == Key::Delete && high < length) ++high;
        }
        text.erase(low, high - low);
    } else {
        text.replace(low, high - low, 1, char(character));
        ++low;
    }
    // Assigned directly, because SetText would send the caret and the scrolling back to the start.
    mText.Assign(text.data(), uint(text.size()));
    if (low < mStart || low > mEnd) mStart = StartShowing(low);
    mCaret = mAnchor = low;
    SetDirty();
    return true;
}

bool EditableLabel::OnMouseMove(const Vector2i& position, const Vector2i& delta) {
    if (IsKeyDown(Key::MouseLeft)) {
        uint caret = CaretAt(position);
        if (caret != mCaret) {
            // MoveCaret is bypassed because it would pull the anchor along without shift; leaving
            // the anchor where the press put it is what stretches the selection.
            mCaret = caret;
            MarkSelection();
        }
    }
    mOnMouseMove(this, position, delta);
    return true;
}

bool EditableLabel::OnFocus(bool gained) {
    mFocused = gained;
    // Marked on loss of focus as well, so that the next fill, which then adds nothing, takes the
    // caret off the screen.
    MarkSelection();
    mOnFocus(this, gained);
    return true;
}

bool EditableLabel::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Selection Color") {
        Color4f color = mSelectionColor;
        // An unreadable colour keeps the present one, but the key still counts as handled.
        if (key.mValue >> color) SetSelectionColor(color);
        return true;
    }
    return TextLine::OnSerializeFrom(key);
}

void EditableLabel::OnSerializeTo(TreeNode& node) const {
    TextLine::OnSerializeTo(node);
    node.AddChild("Selection Color")
        .mValue.Set("%.3f %.3f %.3f %.3f", mSelectionColor.r, mSelectionColor.g, mSelectionColor.b,
                    mSelectionColor.a);
}

}  // namespace Qx::UI
