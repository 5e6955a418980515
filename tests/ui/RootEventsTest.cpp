// How the root routes input: hover, focus, the pressed area's capture, and
// the tooltip's timing and placement, frame by frame on the stepped clock.
#include <gtest/gtest.h>

#include "tests/ui/UIFixture.h"
#include "ui/Highlight.h"
#include "ui/Label.h"
#include "ui/Skin.h"
#include "ui/SubPicture.h"

namespace Qx::Test {
namespace {

// A 200 x 200 frame at (100, 100) with two areas side by side: Panel at
// (110, 110)-(190, 190) and Other at (210, 110)-(290, 190).
class RootEventsTest : public UITest {
protected:
    void SetUp() override {
        mUI.SetHandler("Panel", mLog.Handlers());
        mUI.SetHandler("Other", mLog.Handlers());
        Load("Default Font = Sans\nLayout\n{\nFrame = Main\n{\n" + Rect(100, 100, 200, 200) +
             "Area = Panel\n{\n" + Rect(10, 10, 80, 80) + "Tooltip = Panel help\n}\n" + "Area = Other\n{\n" +
             Rect(110, 10, 80, 80) + "}\n}\n}\n");
        mLog.Take();
    }

    UI::Area* Panel() { return Find("Panel"); }
    UI::Area* Other() { return Find("Other"); }

    HandlerLog mLog;
};

TEST_F(RootEventsTest, HandlersWaitingForANameReachTheArea) {
    EXPECT_TRUE(Move(150, 150));
    EXPECT_EQ(mLog.Take(), (std::vector<std::string>{"Panel enter", "Panel move 150 150"}));
    mLog.mAnswer = false;
    EXPECT_FALSE(Move(250, 150));
    EXPECT_EQ(mLog.Take(), (std::vector<std::string>{"Panel leave", "Other enter", "Other move 250 150"}));
    EXPECT_FALSE(mUI.OnScroll(Vector2i(250, 150), 2));
    EXPECT_EQ(mLog.Take(), (std::vector<std::string>{"Other scroll 2"}));
}

TEST_F(RootEventsTest, ClickingEmptySpaceClearsTheFocus) {
    Click(150, 150);
    EXPECT_EQ(mUI.GetFocusArea(), Panel());
    Move(20, 20);
    mLog.Take();
    // Pressed over nothing: the focus goes, and while the button is held
    // the moves are the application's and hover stays as it was.
    EXPECT_FALSE(Press(20, 20));
    EXPECT_EQ(mUI.GetFocusArea(), nullptr);
    EXPECT_EQ(mLog.Take(), (std::vector<std::string>{"Panel blur"}));
    EXPECT_FALSE(Move(150, 150));
    EXPECT_EQ(mUI.GetHoverArea(), nullptr);
    EXPECT_TRUE(mLog.Take().empty());
    Release(150, 150);
    EXPECT_EQ(mUI.GetHoverArea(), Panel());
}

// The pressed area holds the mouse: moves go to it alone; at the release
// hover is looked at again and the release goes to the area as the focus.
TEST_F(RootEventsTest, DraggingOffAnAreaKeepsItCaptured) {
    Move(150, 150);
    Press(150, 150);
    mLog.Take();
    Move(250, 150);
    EXPECT_EQ(mUI.GetHoverArea(), Panel());
    Release(250, 150);
    EXPECT_EQ(mLog.Take(), (std::vector<std::string>{"Panel move 250 150", "Panel leave", "Other enter",
                                                     "Panel key 240 up"}));
    EXPECT_EQ(mUI.GetHoverArea(), Other());
    EXPECT_EQ(mUI.GetPressedArea(), nullptr);
    EXPECT_EQ(mUI.GetFocusArea(), Panel());
}

TEST_F(RootEventsTest, KeysGoToTheFocusOnly) {
    Move(250, 150);
    mLog.Take();
    EXPECT_FALSE(mUI.OnKey(mMouse, 30, true));
    Click(150, 150);
    mLog.Take();
    EXPECT_TRUE(mUI.OnKey(mMouse, 30, true));
    EXPECT_EQ(mLog.Take(), (std::vector<std::string>{"Panel key 30 down"}));
    EXPECT_TRUE(mUI.IsKeyDown(30));
    // Codes beyond the key table are not keys of this window.
    EXPECT_FALSE(mUI.OnKey(mMouse, 300, true));
    EXPECT_TRUE(mLog.Take().empty());
}

// Shown on the first update strictly later than the last move plus the
// delay (times on whole half seconds are exact in the float clock).
TEST_F(RootEventsTest, TooltipShowsStrictlyAfterTheDelay) {
    FrameAt(1000);
    Move(150, 150);
    FrameAt(2000);
    EXPECT_FALSE(mUI.IsTooltipShown());
    FrameAt(2001);
    ASSERT_TRUE(mUI.IsTooltipShown());
    ASSERT_EQ(mUI.GetTooltip().GetChildCount(), 1u);
    UI::Area* background = mUI.GetTooltip().GetChild(0);
    auto* label = dynamic_cast<UI::Label*>(background->GetChild(background->GetChildCount() - 1));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetText().GetBuffer(), "Panel help");
}

TEST_F(RootEventsTest, NoTooltipOverEmptySpaceOrWithoutText) {
    Move(20, 20);
    FrameAt(3000);
    EXPECT_FALSE(mUI.IsTooltipShown());
    Move(250, 150);
    FrameAt(6000);
    EXPECT_FALSE(mUI.IsTooltipShown());
}

// Any input while the tooltip shows takes it down and with it the focus,
// hover and capture, before the event is handled: the character is lost.
TEST_F(RootEventsTest, InputTakesTheTooltipDownWithFocusAndHover) {
    Click(150, 150);
    Move(151, 150);
    FrameAt(3000);
    ASSERT_TRUE(mUI.IsTooltipShown());
    FrameAt(3100);
    EXPECT_FLOAT_EQ(mUI.GetTooltip().GetRegion().mEffectiveAlpha, 1.0f);
    mLog.Take();
    EXPECT_FALSE(Type('x'));
    EXPECT_FALSE(mUI.IsTooltipShown());
    EXPECT_EQ(mUI.GetFocusArea(), nullptr);
    EXPECT_EQ(mUI.GetHoverArea(), nullptr);
    EXPECT_EQ(mLog.Take(), (std::vector<std::string>{"Panel blur", "Panel leave"}));
    // The fade takes 0.05 s.
    FrameAt(3125);
    EXPECT_NEAR(mUI.GetTooltip().GetRegion().mEffectiveAlpha, 0.5f, 0.001f);
    FrameAt(3150);
    EXPECT_FALSE(mUI.GetTooltip().IsShown());
}

TEST_F(RootEventsTest, TooltipBuilderReplacesTheDefault) {
    struct Builder {
        UI::Area* mAsked = nullptr;
        bool operator()(UI::Frame* tooltip, UI::Area* area) {
            mAsked = area;
            tooltip->GetRegion().SetRect(0, 0, 50, 20);
            return true;
        }
    } builder;
    mUI.SetTooltipBuilder(UI::TooltipBuilder::To(&builder));
    Move(150, 150);
    FrameAt(5000);
    EXPECT_TRUE(mUI.IsTooltipShown());
    EXPECT_EQ(builder.mAsked, Panel());
    EXPECT_EQ(mUI.GetTooltip().GetChildCount(), 0u);
}

// A screen-wide layer with the 4-character tooltip "Help": with the font's
// 8-pixel characters and the face's border of 2 the tooltip is 36 x 14.
class TooltipPlacementTest : public UITest {
protected:
    void SetUp() override {
        Load("Default Font = Sans\nDefault Skin = Test\n" + TestSkin() + "Layout\n{\nFrame = Screen\n{\nTooltip = Help\n}\n}\n");
    }

    const UI::Sides<short>& ShowAt(int x, int y) {
        Move(x, y);
        Frame(1100);
        EXPECT_TRUE(mUI.IsTooltipShown());
        return mUI.GetTooltip().GetRegion().mPixels;
    }
};

TEST_F(TooltipPlacementTest, CentredBelowTheMouseAndKeptOnScreen) {
    struct Case {
        const char* what;
        int x, y;
        short left, top;
    };
    const Case cases[] = {
        {"centred 25 pixels below", 320, 100, 302, 125},
        {"pushed right at the left edge", 5, 100, 0, 125},
        {"right edge on the screen's edge", 630, 100, 604, 125},
        {"5 pixels above near the bottom", 320, 470, 302, 451},
        {"no room for all of it below", 320, 441, 302, 422},
        {"just enough room below", 320, 440, 302, 465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UI::Sides<short>& rect = ShowAt(c.x, c.y);
        EXPECT_EQ(rect.mLeft, c.left);
        EXPECT_EQ(rect.mTop, c.top);
        EXPECT_EQ(rect.mRight - rect.mLeft, 36);
        EXPECT_EQ(rect.mBottom - rect.mTop, 14);
    }
}

// The skin's "Tooltip" face frames the text, inset by its border.
TEST_F(TooltipPlacementTest, TheSkinFaceFramesTheText) {
    ShowAt(320, 100);
    auto* background = dynamic_cast<UI::SubPicture*>(mUI.GetTooltip().GetChild(0));
    ASSERT_NE(background, nullptr);
    EXPECT_STREQ(background->GetFace()->GetName().GetBuffer(), "Tooltip");
    auto* label = dynamic_cast<UI::Label*>(background->GetChild(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetRegion().mPixels.mLeft, 304);
    EXPECT_EQ(label->GetRegion().mPixels.mTop, 127);
}

// A default skin without a "Tooltip" face gets an empty one at the first
// tooltip, which then stands on a black backdrop at 75 % overhanging by 3.
TEST_F(UITest, TooltipWithoutAFaceUsesATranslucentBackdrop) {
    Load("Default Font = Sans\nDefault Skin = Plain\nSkin = Plain\n{\nTexture = skin\n}\nLayout\n{\nFrame = Screen\n{\nTooltip = Help\n}\n}\n");
    ASSERT_EQ(mUI.GetSkin("Plain")->FindFace("Tooltip"), nullptr);
    Move(320, 100);
    Frame(1100);
    ASSERT_TRUE(mUI.IsTooltipShown());
    ASSERT_NE(mUI.GetSkin("Plain")->FindFace("Tooltip"), nullptr);
    UI::Area* background = mUI.GetTooltip().GetChild(0);
    auto* backdrop = dynamic_cast<UI::Highlight*>(background->GetChild(0));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FLOAT_EQ(backdrop->GetRegion().mAlpha, 0.75f);
    EXPECT_EQ(backdrop->GetRegion().mPixels.mLeft, background->GetRegion().mPixels.mLeft - 3);
    EXPECT_EQ(backdrop->GetRegion().mPixels.mBottom, background->GetRegion().mPixels.mBottom + 3);
    EXPECT_EQ(mUI.GetTooltip().GetRegion().GetPixelWidth(), 32);
}

}  // namespace
}  // namespace Qx::Test
