#pragma once

#include "foundation/Types.h"
#include "foundation/Vector2i.h"

namespace Qx::UI {

// Where one side of a region lies: the parent's side-origin (its left or top
// edge) + relative x the parent's extent + absolute pixels.
struct Anchor {
    float mRelative = 0.0f;
    float mAbsolute = 0.0f;

    Anchor() = default;
    Anchor(float relative, float absolute) : mRelative(relative), mAbsolute(absolute) {}
};

// Four sides of a rectangle.
template <typename T>
struct Sides {
    T mLeft = 0;
    T mTop = 0;
    T mRight = 0;
    T mBottom = 0;
};

// The layout of an area: four anchors against its parent's region, an own
// alpha multiplied down the tree, and the rectangle, depth and effective
// alpha computed from them at each update. A new region fills its parent.
class Region {
public:
    // An area is drawn and hit only above this effective alpha.
    static constexpr float kShownAlpha = 0.001f;

    Anchor mLeft{0.0f, 0.0f};
    Anchor mTop{0.0f, 0.0f};
    Anchor mRight{1.0f, 0.0f};
    Anchor mBottom{1.0f, 0.0f};
    float mDepthStep = 0.001f;
    float mAlpha = 1.0f;
    // Anchors, or the alpha, changed since the last update.
    bool mRectChanged = false;
    bool mAlphaChanged = false;

    // Computed at each update that needs it.
    Sides<float> mArea;   // the sides in pixels as laid out
    Sides<short> mPixels;  // rounded; right >= left and bottom >= top
    float mDepth = 0.0f;
    float mEffectiveAlpha = 1.0f;
    float mParentAlpha = 1.0f;
    bool mVisible = false;

    // The whole drawing surface, as the region layers are laid out in.
    static Region ForScreen(const Vector2i& size, float depth);

    // Lays the region out in `parent`: recomputes the alpha when forced or
    // changed, and the rectangle likewise. True when the rectangle, the
    // effective alpha or whether the region is shown changed.
    bool Update(const Region& parent, bool force);

    // Absolute anchors for the rectangle (x, y, width, height) in pixels.
    void SetRect(float x, float y, float width, float height);
    // Edges included.
    bool Contains(const Vector2i& position) const;
    // Visible and above the shown alpha.
    bool IsShown() const { return mVisible && mEffectiveAlpha > kShownAlpha; }

    float GetWidth() const { return mArea.mRight - mArea.mLeft; }
    float GetHeight() const { return mArea.mBottom - mArea.mTop; }
    short GetPixelWidth() const;
    short GetPixelHeight() const;

private:
    // Rounds the laid-out sides; true when a pixel side moved.
    bool UpdatePixels(const Region& parent);
};

}  // namespace Qx::UI
