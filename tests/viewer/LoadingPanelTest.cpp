#include <gtest/gtest.h>

#include "foundation/TreeNode.h"
#include "platform/Key.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/UIGraphics.h"
#include "ui/Engine.h"
#include "viewer/LoadingPanel.h"

namespace Qx {
namespace {

// The panel on the UI's stand-in graphics (640 x 480), with a skin holding
// the faces it draws, driven frame by frame as the viewer drives it.
class LoadingPanelTest : public testing::Test {
protected:
    LoadingPanelTest() {
        mUI.OnResize(Vector2i(640, 480));
        const std::string skin =
            "UI\n{\nSkin = Stage\n{\nTexture = skin\n"
            "Face = Panel\n{\nPosition = 0 0\nSize = 32 32\nBorder = 8\n}\n"
            "Face = Slider: Full\n{\nPosition = 0 48\nSize = 32 8\n}\n"
            "Face = Slider: Empty\n{\nPosition = 32 48\nSize = 32 8\n}\n}\n}\n";
        TreeNode document;
        EXPECT_TRUE(document.Load(skin.data(), uint(skin.size())));
        mUI.SerializeFrom(document);
        EXPECT_TRUE(mPanel.Attach(mUI, "Stage", "Label"));
    }

    // One frame; the triangles the UI drew.
    uint Frame() {
        mClock.Advance(16);
        mUI.Update();
        return mUI.Draw();
    }

    Qx::Test::SteppedClock mClock;
    Qx::Test::UIGraphics mGraphics;
    UI::Engine mUI{&mGraphics};
    Viewer::LoadingPanel mPanel;
};

// A load as the viewer follows it: hidden before, the file's name with the
// percentage over a bar that follows the progress, hidden once shown.
TEST_F(LoadingPanelTest, FollowsTheProgressFrameByFrameAndHidesAfterwards) {
    EXPECT_EQ(Frame(), 0u);
    EXPECT_FALSE(mPanel.IsShown());
    const struct {
        float progress;
        const char* text;
    } steps[] = {{0.0f, "Loading engine.glb 0 %"}, {0.25f, "Loading engine.glb 25 %"},
                 {0.5f, "Loading engine.glb 50 %"}, {1.0f, "Loading engine.glb 100 %"}};
    uint drawn = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        mPanel.ShowProgress("engine.glb", step.progress);
        drawn = Frame();
        EXPECT_TRUE(mPanel.IsShown());
        EXPECT_EQ(mPanel.GetText(), step.text);
        EXPECT_FLOAT_EQ(mPanel.GetBar(), step.progress);
        EXPECT_GT(drawn, 0u);
    }
    mPanel.Hide();
    EXPECT_EQ(Frame(), 0u);
    EXPECT_FALSE(mPanel.IsShown());
}

// A refusal keeps the panel up with the reason and without the bar, until
// the next file starts; progress out of range is clamped.
TEST_F(LoadingPanelTest, ShowsTheRefusalUntilTheNextFile) {
    mPanel.ShowProgress("bad.off", 0.4f);
    const uint withBar = Frame();
    mPanel.ShowRefusal("bad.off", "it needs more than the 512 MB of memory an import may take");
    const uint refusal = Frame();
    EXPECT_TRUE(mPanel.IsShown());
    EXPECT_EQ(mPanel.GetText(), "bad.off refused: it needs more than the 512 MB of memory an import may take");
    EXPECT_LT(mPanel.GetBar(), 0.0f);
    EXPECT_GT(refusal, 0u);
    EXPECT_NE(refusal, withBar);
    for (int frame = 0; frame < 10; ++frame) Frame();
    EXPECT_TRUE(mPanel.IsShown());

    mPanel.ShowProgress("next.glb", 7.0f);
    Frame();
    EXPECT_EQ(mPanel.GetText(), "Loading next.glb 100 %");
    EXPECT_FLOAT_EQ(mPanel.GetBar(), 1.0f);
}

// The camera keeps the mouse: a click or a drag over the panel is not taken
// by it.
TEST_F(LoadingPanelTest, LetsTheMouseThroughToTheCamera) {
    mPanel.ShowProgress("engine.glb", 0.5f);
    Frame();
    const Vector2i overTheBar(200, 444);
    EXPECT_FALSE(mUI.OnMouseMove(overTheBar, Vector2i(3, 0)));
    EXPECT_FALSE(mUI.OnKey(overTheBar, Key::MouseLeft, true));
    EXPECT_FALSE(mUI.OnKey(overTheBar, Key::MouseLeft, false));
    Frame();
    EXPECT_FLOAT_EQ(mPanel.GetBar(), 0.5f);
}

}  // namespace
}  // namespace Qx
