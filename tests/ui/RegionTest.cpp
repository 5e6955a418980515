/*
 * Checks how a region turns its four anchors and its parent's rectangle into float sides, whole
 * pixels, visibility and an effective alpha. The placement tests go through one helper that lays a
 * region out in a fixed parent and hands back the result. The alpha and change tests call Update
 * themselves, because they depend on its answer and on whether it is forced. No engine or graphics
 * device is involved.
 */
#include "ui/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Qx::Test {
namespace {

using UI::Anchor;
using UI::Region;

// A parent laid out at (100, 50)-(300, 150), fully opaque.
Region Parent() { return Region::ForScreen(Vector2i(640, 480), 1.0f); }

// Overwrites the screen region's float area and pixels with the same 200 x 100 rectangle, without
// updating the parent. The two must agree, since the expected values below assume one parent
// rectangle.
Region LaidOut(Anchor left, Anchor top, Anchor right, Anchor bottom) {
    Region parent = Parent();
    parent.mArea = {100.0f, 50.0f, 300.0f, 150.0f};
    parent.mPixels = {100, 50, 300, 150};
    Region region;
    region.mLeft = left;
    region.mTop = top;
    region.mRight = right;
    region.mBottom = bottom;
    region.Update(parent, true);
    return region;
}

TEST(UIRegion, AnchorsPlaceTheSidesInTheParent) {
    struct Case {
        const char* what;
        // Each anchor is a fraction of the parent's size plus an offset in pixels, counted from
        // the parent's left or top. {0.5, 10} as a left side gives 100 + 0.5 x 200 + 10 = 210.
        Anchor left, top, right, bottom;
        short pixels[4];  // left, top, right, bottom
        bool visible;
    };
    // A side that would cross its opposite is moved onto it: left 150 and right 120 become 150 and
    // 150, and the empty region is not visible. Ties go both ways: 100.5 becomes 100, but 51.5
    // becomes 52.
    const Case cases[] = {
        {"default anchors fill the parent", {0, 0}, {0, 0}, {1, 0}, {1, 0}, {100, 50, 300, 150}, true},
        {"relative and absolute add up", {0.5f, 10}, {0, 5}, {1, -10}, {0.5f, 0}, {210, 55, 290, 100}, true},
        {"right left of left collapses", {0, 50}, {0, 0}, {0, 20}, {1, 0}, {150, 50, 150, 150}, false},
        {"bottom above top collapses", {0, 0}, {0, 30}, {1, 0}, {0, 10}, {100, 80, 300, 80}, false},
        {"touching the right edge is visible", {1, 0}, {0, 0}, {1, 20}, {1, 0}, {300, 50, 320, 150}, true},
        {"beyond the right edge is not", {1, 1}, {0, 0}, {1, 20}, {1, 0}, {301, 50, 320, 150}, false},
        {"above the parent is not", {0, 0}, {0, -30}, {1, 0}, {0, -1}, {100, 20, 300, 49}, false},
        // Halves go to the even neighbour.
        {"ties round to even", {0, 0.5f}, {0, 1.5f}, {0, 2.5f}, {0, 3.5f}, {100, 52, 102, 54}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Region region = LaidOut(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(region.mPixels.mLeft, c.pixels[0]);
        EXPECT_EQ(region.mPixels.mTop, c.pixels[1]);
        EXPECT_EQ(region.mPixels.mRight, c.pixels[2]);
        EXPECT_EQ(region.mPixels.mBottom, c.pixels[3]);
        EXPECT_EQ(region.mVisible, c.visible);
    }
}

// A document may hold any number: sides beyond the 16-bit range are clamped
// and an undefined side (infinity minus infinity) lands at 0, never wrapping.
TEST(UIRegion, HugeAnchorsAreClampedToSixteenBits) {
    const float huge = 1e30f;
    Region far = LaidOut({0, -huge}, {0, 0}, {0, huge}, {1, 0});
    EXPECT_EQ(far.mPixels.mLeft, -32768);
    EXPECT_EQ(far.mPixels.mRight, 32767);
    // The true width, 32767 + 32768 = 65535, is itself beyond 16 bits, so the width is clamped as
    // well.
    EXPECT_EQ(far.GetPixelWidth(), 32767);
    const float infinity = std::numeric_limits<float>::infinity();
    Region undefined = LaidOut({infinity, -infinity}, {0, 0}, {1, 0}, {1, 0});
    // The float side keeps the undefined value; only the pixel side is replaced by 0.
    EXPECT_TRUE(std::isnan(undefined.mArea.mLeft));
    EXPECT_EQ(undefined.mPixels.mLeft, 0);
}

TEST(UIRegion, AlphaMultipliesDownAndHidesAtOneThousandth) {
    Region parent = Parent();
    parent.mEffectiveAlpha = 0.5f;
    Region child;
    child.mAlpha = 0.5f;
    child.Update(parent, true);
    EXPECT_FLOAT_EQ(child.mEffectiveAlpha, 0.25f);
    EXPECT_TRUE(child.IsShown());
    child.mAlpha = 0.002f;
    // The alpha was written straight into the field, so the change is flagged by hand for the
    // unforced update that follows.
    child.mAlphaChanged = true;
    // 0.5 x 0.002 = 0.001: not above the threshold.
    EXPECT_TRUE(child.Update(parent, false));
    EXPECT_FALSE(child.IsShown());
}

TEST(UIRegion, UpdateAnswersOnlyForAChange) {
    Region parent = Parent();
    Region region;
    EXPECT_TRUE(region.Update(parent, true));
    EXPECT_FALSE(region.Update(parent, false));
    // Forced but unchanged: the same pixels and alpha are no change.
    EXPECT_FALSE(region.Update(parent, true));
    // The arguments are left, top, width and height: 10 + 30 = 40 and 20 + 40 = 60. The next
    // update is not forced, so it must notice the new rectangle by itself.
    region.SetRect(10, 20, 30, 40);
    EXPECT_TRUE(region.Update(parent, false));
    EXPECT_EQ(region.mPixels.mRight, 40);
    EXPECT_EQ(region.mPixels.mBottom, 60);
    EXPECT_FLOAT_EQ(region.mDepth, 0.999f);
}

TEST(UIRegion, ContainsIncludesTheEdges) {
    // Covers pixels 100 to 110 by 50 to 60 with both ends included, so a region 10 wide answers
    // for 11 columns.
    Region region = LaidOut({0, 0}, {0, 0}, {0, 10}, {0, 10});
    EXPECT_TRUE(region.Contains(Vector2i(100, 50)));
    EXPECT_TRUE(region.Contains(Vector2i(110, 60)));
    EXPECT_FALSE(region.Contains(Vector2i(111, 60)));
    EXPECT_FALSE(region.Contains(Vector2i(99, 55)));
}

}  // namespace
}  // namespace Qx::Test
