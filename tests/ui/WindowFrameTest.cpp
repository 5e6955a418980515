// Frames that fade, windows that move and resize, and the redraw flag set
// from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/ui/UIFixture.h"
#include "ui/AnimatedFrame.h"
#include "ui/Window.h"

namespace Qx::Test {
namespace {

TEST_F(UITest, FramesFadeToEachNewTarget) {
    Load("Layout\n{\nFrame = Panel\n{\n" + Rect(0, 0, 100, 100) + "}\n}\n");
    auto& panel = Get<UI::AnimatedFrame>("Panel");
    ASSERT_FLOAT_EQ(panel.GetRegion().mEffectiveAlpha, 1.0f);
    panel.SetAlpha(0.0f, 0.05f);
    // 25 ms is half of the 0.05 s fade, so alpha stands halfway between 1 and 0.
    Frame(25);
    EXPECT_NEAR(panel.GetRegion().mEffectiveAlpha, 0.5f, 0.001f);
    // The same target again does not start the fade over.
    panel.SetAlpha(0.0f, 0.05f);
    // The other 25 ms complete the first fade. Had the second call started a new one from 0.5,
    // alpha would be 0.25 here.
    Frame(25);
    EXPECT_FLOAT_EQ(panel.GetRegion().mEffectiveAlpha, 0.0f);
    // Faded out, it is neither drawn nor hit.
    EXPECT_EQ(panel.Draw(), 0u);
    EXPECT_EQ(mUI.FindAreaAt(Vector2i(50, 50)), nullptr);
    // A time of 0 jumps at the next update.
    panel.SetAlpha(0.5f, 0.0f);
    // GetAlpha gives the new target at once, while the effective alpha needs the frame below to
    // follow.
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 0.5f);
    Frame(1);
    EXPECT_FLOAT_EQ(panel.GetRegion().mEffectiveAlpha, 0.5f);
    EXPECT_EQ(mUI.FindAreaAt(Vector2i(50, 50)), &panel);
}

// Window "Tools" at (100, 100), 200 x 150, background border 4, title bar 20.
class WindowTest : public UITest {
protected:
    void LoadWindow(int titlebar, int border = 4) {
        std::string skin = TestSkin();
        // TestSkin already gives the background a border of 4. For another width, a second section
        // of the same skin name follows and restates just that face's border.
        if (border != 4) {
            skin += "Skin = Test\n{\nFace = Window: Background\n{\nBorder = " + std::to_string(border) + "\n}\n}\n";
        }
        // Content takes no events, so a press over it is left to the window, as the case that
        // drags without a title bar needs.
        Load(skin + "Layout\n{\nWindow = Tools\n{\n" + Rect(100, 100, 200, 150) +
             "Skin = Test\nTitlebar Height = " + std::to_string(titlebar) +
             "\nFont = Sans\nText = Tools\nArea = Content\n{\nReceives Events = false\n}\n}\n}\n");
    }
    UI::Window& Tools() { return Get<UI::Window>("Tools"); }
    const UI::Sides<short>& Pixels() { return Tools().GetRegion().mPixels; }
    void Drag(int fromX, int fromY, int toX, int toY) {
        // The pointer is brought to the start before the press, so the move after it carries the
        // whole drag as one delta. The closing frame runs before the tests read the pixels.
        Move(fromX, fromY);
        Press(fromX, fromY);
        Move(toX, toY);
        Release(toX, toY);
        Frame();
    }
};

TEST_F(WindowTest, ContentSitsInsideTheBorderBelowTheTitleBar) {
    LoadWindow(20);
    const UI::Region& content = Find("Content")->GetRegion();
    // The sides lose the border of 4: 100 + 4, 300 - 4 and 250 - 4. At the top the title bar's 20
    // takes the place of the border instead of adding to it, which gives 120 and not 124.
    EXPECT_EQ(content.mPixels.mLeft, 104);
    EXPECT_EQ(content.mPixels.mTop, 120);
    EXPECT_EQ(content.mPixels.mRight, 296);
    EXPECT_EQ(content.mPixels.mBottom, 246);
}

TEST_F(WindowTest, DraggingMovesOrResizes) {
    struct Case {
        const char* what;
        int titlebar, border;
        int fromX, fromY, toX, toY;
        short left, top, right, bottom;
    };
    // The window starts with its right edge at 300 and its bottom at 250. The margin of 8
    // therefore begins at x = 292, and 291 is outside; a border of 12 moves that start to 288.
    // Dragging the right edge from 298 to 148 would leave a width of 50, so the minimum of 100
    // holds it at 200. The lowest bottom is 100 + 20 = 120.
    const Case cases[] = {
        {"the title bar moves it", 20, 4, 150, 110, 170, 140, 120, 130, 320, 280},
        {"below the title bar nothing moves", 20, 4, 150, 150, 170, 180, 100, 100, 300, 250},
        {"without a title bar it moves from anywhere", 0, 4, 150, 150, 170, 180, 120, 130, 320, 280},
        {"the right edge resizes", 20, 4, 295, 150, 315, 170, 100, 100, 320, 250},
        {"the corner resizes both ways", 20, 4, 299, 249, 309, 259, 100, 100, 310, 260},
        {"outside the 8-pixel margin nothing happens", 20, 4, 291, 150, 301, 150, 100, 100, 300, 250},
        {"inside the margin it resizes", 20, 4, 292, 150, 302, 150, 100, 100, 310, 250},
        {"a wider border widens the margin", 20, 12, 288, 150, 298, 150, 100, 100, 310, 250},
        {"never narrower than 100", 20, 4, 298, 150, 148, 150, 100, 100, 200, 250},
        {"never lower than the title bar", 20, 4, 150, 248, 150, 0, 100, 100, 300, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadWindow(c.titlebar, c.border);
        // All cases share one engine and earlier ones have moved or resized the window, so its
        // rectangle is set again, with a frame to apply it before the drag.
        Tools().GetRegion().SetRect(100, 100, 200, 150);
        Frame();
        Drag(c.fromX, c.fromY, c.toX, c.toY);
        EXPECT_EQ(Pixels().mLeft, c.left);
        EXPECT_EQ(Pixels().mTop, c.top);
        EXPECT_EQ(Pixels().mRight, c.right);
        EXPECT_EQ(Pixels().mBottom, c.bottom);
        EXPECT_FALSE(Tools().IsDragging());
    }
}

// While dragging the window answers every event itself.
TEST_F(WindowTest, DraggingKeepsTheHandlersOut) {
    HandlerLog log;
    LoadWindow(20);
    Tools().TakeHandlers(log.Handlers());
    Move(150, 110);
    // Drops whatever the move onto the title bar logged, so that the next list holds only what the
    // press and the drag let through.
    log.Take();
    EXPECT_TRUE(Press(150, 110));
    EXPECT_TRUE(Move(160, 120));
    // The press brings the focus but no "key 240 down", and the move is missing as well, although
    // both calls returned true.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Tools focus"}));
    log.mAnswer = false;
    // The release does reach the handler, and its answer is passed on: with mAnswer now false, the
    // call returns false.
    EXPECT_FALSE(Release(160, 120));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Tools key 240 up"}));
}

// Marking queues from another thread while frames run: the redraw flag is
// set safely and the next update asks for a redraw.
TEST(ThreadUIRedraw, QueuesMarkedFromAnotherThreadAskForARedraw) {
    Qx::Test::SteppedClock clock;
    UIGraphics graphics;
    UI::Engine ui(&graphics);
    ui.OnResize(Vector2i(64, 64));
    UI::Area* frame = ui.AddArea("Frame", "Main", false);
    ASSERT_NE(frame, nullptr);
    std::atomic<bool> stop{false};
    // Marks without pause while the loop below updates and draws, so that the two threads meet on
    // the redraw flag as often as possible.
    std::thread marker([&] {
        while (!stop.load()) frame->OnDirty(nullptr, 0, false);
    });
    for (int i = 0; i < 2000; ++i) {
        ui.Update();
        ui.Draw();
    }
    stop.store(true);
    // The thread must have ended before the checks, since a late mark would make the last update
    // ask for a redraw again.
    marker.join();
    // Once the new frame has faded in, only a mark asks for a redraw.
    clock.Advance(200);
    // This update and draw use up the end of the fade and the marks left by the thread, so the
    // next mark stands alone.
    ui.Update();
    ui.Draw();
    frame->OnDirty(nullptr, 0, false);
    EXPECT_TRUE(ui.Update());
    ui.Draw();
    // One mark is good for one redraw: after the update and draw above, nothing is left to ask for
    // another.
    EXPECT_FALSE(ui.Update());
}

}  // namespace
}  // namespace Qx::Test
