/*
 * Turns anchors and alpha into screen geometry, passed from parent to child. ForScreen starts the
 * chain with the drawing surface, and Update reads the parent's computed values, so a parent must
 * be updated before its children. SetRect only records anchors, which the next Update applies.
 * Children are laid out from the unrounded sides, while hit tests, pixel sizes and visibility use
 * the rounded ones.
 */
#include "ui/Region.h"

#include <cmath>

#include "ui/Values.h"

namespace Qx::UI {

Region Region::ForScreen(const Vector2i& size, float depth) {
    Region screen;
    screen.mArea = {0.0f, 0.0f, float(size.x), float(size.y)};
    screen.mPixels = {0, 0, size.x, size.y};
    screen.mDepth = depth;
    screen.mEffectiveAlpha = 1.0f;
    screen.mVisible = true;
    return screen;
}

// Without force, a parent that moved or faded goes unnoticed here, so the caller must force the
// update in that case.
bool Region::Update(const Region& parent, bool force) {
    mParentAlpha = parent.mEffectiveAlpha;
    // Read before anything is recomputed, so that the comparison at the end can tell whether the
    // region appeared or vanished.
    bool wasShown = IsShown();
    if (force || mAlphaChanged) {
        float alpha = parent.mEffectiveAlpha * mAlpha;
        mAlphaChanged = std::fabs(alpha - mEffectiveAlpha) > 0.000001f;
        mEffectiveAlpha = alpha;
    }
    if (force || mRectChanged) {
        float width = parent.GetWidth();
        float height = parent.GetHeight();
        mArea.mLeft = parent.mArea.mLeft + mLeft.mAbsolute + width * mLeft.mRelative;
        // The right side also counts from the parent's left edge: with that edge at 100 and a
        // width of 200, relative 0.5 and absolute -10 give 190.
        mArea.mRight = parent.mArea.mLeft + mRight.mAbsolute + width * mRight.mRelative;
        mArea.mTop = parent.mArea.mTop + mTop.mAbsolute + height * mTop.mRelative;
        mArea.mBottom = parent.mArea.mTop + mBottom.mAbsolute + height * mBottom.mRelative;
        mRectChanged = UpdatePixels(parent);
    }
    bool changed = mAlphaChanged || mRectChanged || wasShown != IsShown();
    mAlphaChanged = false;
    mRectChanged = false;
    return changed;
}

bool Region::UpdatePixels(const Region& parent) {
    Sides<short> pixels{ToPixel(mArea.mLeft), ToPixel(mArea.mTop), ToPixel(mArea.mRight),
                        ToPixel(mArea.mBottom)};
    // Crossed sides collapse to an empty, invisible region: left 50 and right 40 become 50 and 50.
    if (pixels.mRight < pixels.mLeft) pixels.mRight = pixels.mLeft;
    if (pixels.mBottom < pixels.mTop) pixels.mBottom = pixels.mTop;
    bool moved = pixels.mLeft != mPixels.mLeft || pixels.mTop != mPixels.mTop ||
                 pixels.mRight != mPixels.mRight || pixels.mBottom != mPixels.mBottom;
    if (moved) {
        mPixels = pixels;
        mDepth = parent.mDepth - mDepthStep;
    }
    const Sides<short>& outer = parent.mPixels;
    // Tested even when no side moved, since the parent may have moved away. Sharing an edge counts
    // as touching.
    bool touchesParent = !(mPixels.mLeft > outer.mRight || mPixels.mRight < outer.mLeft ||
                           mPixels.mTop > outer.mBottom || mPixels.mBottom < outer.mTop);
    mVisible = touchesParent && mPixels.mRight > mPixels.mLeft && mPixels.mBottom > mPixels.mTop;
    return moved;
}

void Region::SetRect(float x, float y, float width, float height) {
    mLeft = Anchor(0.0f, x);
    mTop = Anchor(0.0f, y);
    mRight = Anchor(0.0f, x + width);
    mBottom = Anchor(0.0f, y + height);
    mRectChanged = true;
}

bool Region::Contains(const Vector2i& position) const {
    return mPixels.mLeft <= position.x && position.x <= mPixels.mRight && mPixels.mTop <= position.y &&
           position.y <= mPixels.mBottom;
}

// Subtracted as int because the result can exceed a short: sides at -20000 and 20000 are 40000
// apart.
short Region::GetPixelWidth() const { return ClampToShort(int(mPixels.mRight) - mPixels.mLeft); }

short Region::GetPixelHeight() const { return ClampToShort(int(mPixels.mBottom) - mPixels.mTop); }

}  // namespace Qx::UI
