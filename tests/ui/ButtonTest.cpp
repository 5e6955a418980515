// Buttons and checkboxes: state bits from the mouse, sticky latching, the
// faces each state draws and their cross-fade.
#include <gtest/gtest.h>

#include "tests/ui/UIFixture.h"
#include "ui/AnimatedButton.h"
#include "ui/AnimatedCheckbox.h"
#include "ui/Face.h"
#include "ui/Queue.h"
#include "ui/Skin.h"

namespace Qx::Test {
namespace {

using UI::Button;

// "OK" at (100, 100), 100 x 20; "Box" at (100, 200), 120 x 20.
class ButtonTest : public UITest {
protected:
    // The handlers are set by name before the widgets exist. Whatever loading logs is dropped at
    // the end, so a test counts only the events it causes itself.
    void SetUp() override {
        mUI.SetHandler("OK", mLog.Handlers());
        mUI.SetHandler("Box", mLog.Handlers());
        // With an animation time of 0 a new state's face is at full strength at once, so tests
        // need not step the clock to see it.
        Load(TestSkin() + "Layout\n{\nFrame = Main\n{\nButton = OK\n{\n" + Rect(100, 100, 100, 20) +
             "Skin = Test\nFont = Sans\nText = OK\nAnimation Time = 0\n}\nCheckbox = Box\n{\n" +
             Rect(100, 200, 120, 20) + "Skin = Test\nFont = Sans\nText = Grid\nAnimation Time = 0\n}\n}\n}\n");
        mLog.Take();
    }
    UI::AnimatedButton& OK() { return Get<UI::AnimatedButton>("OK"); }
    UI::AnimatedCheckbox& Box() { return Get<UI::AnimatedCheckbox>("Box"); }
    // Counts the value events since the log was last taken. Taking empties the log, so a second
    // call starts from zero, and events of other kinds logged in between are discarded too.
    int Values() {
        int values = 0;
        for (const std::string& event : mLog.Take()) values += event.find(" value") != std::string::npos;
        return values;
    }

    HandlerLog mLog;
};

TEST_F(ButtonTest, HoveringHighlightsAndReportsEachChange) {
    // (150, 110) lies inside OK, which spans 100 to 200 by 100 to 120; (10, 10) lies outside both
    // widgets.
    Move(150, 110);
    EXPECT_TRUE(OK().HasState(Button::Highlighted));
    EXPECT_EQ(Values(), 1);
    Move(10, 10);
    EXPECT_FALSE(OK().HasState(Button::Highlighted));
    EXPECT_EQ(Values(), 1);
}

TEST_F(ButtonTest, ClicksPressAndReleaseTheButton) {
    struct Case {
        const char* what;
        bool sticky;
        // The number of points is the number of clicks: a case with two is judged by the state
        // after the second.
        std::vector<std::pair<int, int>> releases;  // where each click is released
        int state;
    };
    const Case cases[] = {
        {"released inside", false, {{150, 110}}, Button::Enabled | Button::Highlighted},
        {"released outside", false, {{10, 10}}, Button::Enabled},
        {"sticky: the first click latches", true, {{150, 110}}, Button::Enabled | Button::Highlighted | Button::Pressed},
        {"sticky: the second click lets go", true, {{150, 110}, {150, 110}}, Button::Enabled | Button::Highlighted},
        {"sticky: released outside lets go", true, {{150, 110}, {10, 10}}, Button::Enabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one button, so a press latched by the case before must be cleared here.
        // Enabled is left alone, which is why it appears in each expected state.
        OK().SetState(Button::Highlighted | Button::Pressed, false);
        OK().SetSticky(c.sticky);
        for (const auto& [x, y] : c.releases) {
            Move(150, 110);
            Press(150, 110);
            // Pressed is expected while the mouse is held, even on the second sticky click that
            // ends up letting go.
            EXPECT_TRUE(OK().HasState(Button::Pressed));
            // The pointer moves to the release point first, so the highlight follows it. In the
            // last case the second click ends at (10, 10), which drops both Pressed and
            // Highlighted and leaves Enabled alone.
            Move(x, y);
            Release(x, y);
            Frame();
        }
        EXPECT_EQ(OK().GetState(), c.state);
    }
}

TEST_F(ButtonTest, CheckboxesToggleAndWriteTheirState) {
    Click(105, 210);
    EXPECT_TRUE(Box().HasState(UI::Checkbox::Checked));
    Click(105, 210);
    EXPECT_FALSE(Box().HasState(UI::Checkbox::Checked));
    // A third click leaves the box checked again, so the state written below is the checked one.
    Click(105, 210);
    TreeNode written;
    Box().SerializeTo(written);
    std::string state;
    // The checkbox writes itself as the first child of the node, with its keys one level further
    // down. If no State key is found the string stays empty and the comparison fails.
    for (uint i = 0; i < written.mChildren[0].mChildren.GetCount(); ++i) {
        if (written.mChildren[0].mChildren[i].mName == "State") state = written.mChildren[0].mChildren[i].mValue.GetBuffer();
    }
    EXPECT_EQ(state, "Checked");
}

// The box is the square at the left end; right-aligned, at the right end.
TEST_F(ButtonTest, CheckboxBoxIsASquareAtOneEnd) {
    // Held by reference, so the same variable shows the new pixels after the alignment changes.
    // The box is as wide as the widget is high: 100 + 20 = 120 on the left, 220 - 20 = 200 on the
    // right.
    const UI::Region& box = Box().GetBackground().GetRegion();
    EXPECT_EQ(box.mPixels.mLeft, 100);
    EXPECT_EQ(box.mPixels.mRight, 120);
    EXPECT_EQ(Box().GetLabel().GetRegion().mPixels.mLeft, 120);
    Box().GetLabel().SetAlignment(UI::Label::Right);
    Frame();
    EXPECT_EQ(box.mPixels.mLeft, 200);
    EXPECT_EQ(box.mPixels.mRight, 220);
    EXPECT_EQ(Box().GetLabel().GetRegion().mPixels.mRight, 200);
}

TEST_F(ButtonTest, DisabledButtonsIgnoreTheMouse) {
    OK().SetState(Button::Enabled, false);
    // Drops what the state change itself logged, leaving only the mouse's events for the last
    // check.
    mLog.Take();
    Move(150, 110);
    EXPECT_FALSE(Press(150, 110));
    Release(150, 110);
    EXPECT_EQ(OK().GetState(), 0);
    // Only the focus, which every area takes, reaches the handlers.
    EXPECT_EQ(mLog.Take(), (std::vector<std::string>{"OK focus"}));
}

// Without a skin the state cannot change, so a "State" read before "Skin"
// does nothing.
TEST_F(ButtonTest, StateNeedsASkin) {
    // The order of the keys is the point here: moving State below Skin would test something else.
    Load("Layout\n{\nFrame = Main\n{\nButton = Early\n{\nState = Disabled\nSkin = Test\n}\n}\n}\n");
    EXPECT_TRUE(Get<UI::AnimatedButton>("Early").HasState(Button::Enabled));
    Button plain;
    EXPECT_FALSE(plain.SetState(Button::Pressed, true));
}

// Each state face fades in over the animation time: halfway, at half the
// button's alpha; with time 0 at once.
TEST_F(ButtonTest, StateFacesFadeOverTheAnimationTime) {
    struct Case {
        const char* time;
        // Milliseconds, while the time above is text in seconds: 75 of 150 ms is half, and 255 x
        // 0.5 = 127.5 is expected as 128.
        uint elapsed;
        byte alpha;
    };
    for (const Case& c : {Case{"0.15", 75, 128}, Case{"0.15", 150, 255}, Case{"0", 0, 255}}) {
        SCOPED_TRACE(std::string(c.time) + " after " + std::to_string(c.elapsed));
        Load("Layout\n{\nFrame = Main\n{\nButton = OK\n{\nAnimation Time = " + std::string(c.time) + "\n}\n}\n}\n");
        // Moving away and running a frame takes the highlight off, so each case starts its fade
        // from the plain enabled button.
        Move(10, 10);
        Frame();
        Move(150, 110);
        // With no time elapsed no frame is run at all: the face must be opaque right after the
        // move.
        if (c.elapsed) Frame(c.elapsed);
        UI::Queue queue;
        queue.mTexture = mGraphics.GetTexture("skin");
        OK().OnFill(queue);
        // The enabled face (9 pieces) and the highlighted one over it.
        ASSERT_EQ(queue.mVertices.GetCount(), 72u);
        // Nine pieces of four vertices make 36 per face, so vertex 0 opens the enabled face and
        // vertex 36 the highlighted one.
        EXPECT_EQ(queue.mVertices[0].mColor.a, 255);
        EXPECT_EQ(queue.mVertices[36].mColor.a, c.alpha);
        UI::FaceCoords highlighted = mUI.GetSkin("Test")->FindFace("Button: Highlighted")->GetTexCoords(Vector2i(256, 256));
        EXPECT_FLOAT_EQ(queue.mVertices[36].mTexCoord.y, highlighted.mTop);
    }
}

TEST_F(ButtonTest, DisabledButtonsShowOnlyTheDisabledFace) {
    // The 36 vertices expected below are one face of nine pieces: the enabled face is not drawn
    // underneath, unlike with the highlight.
    OK().SetState(Button::Enabled, false);
    UI::Queue queue;
    queue.mTexture = mGraphics.GetTexture("skin");
    OK().OnFill(queue);
    ASSERT_EQ(queue.mVertices.GetCount(), 36u);
    UI::FaceCoords disabled = mUI.GetSkin("Test")->FindFace("Button: Disabled")->GetTexCoords(Vector2i(256, 256));
    EXPECT_FLOAT_EQ(queue.mVertices[0].mTexCoord.x, disabled.mLeft);
    EXPECT_FLOAT_EQ(queue.mVertices[0].mTexCoord.y, disabled.mTop);
}

}  // namespace
}  // namespace Qx::Test
