// Areas in a tree: hit testing, lookup by name, reordering, layers, and the
// keys every area reads and writes.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/ui/UIFixture.h"
#include "ui/Button.h"
#include "ui/Frame.h"
#include "ui/Highlight.h"
#include "ui/Input.h"
#include "ui/List.h"

namespace Qx::Test {
namespace {

// Main (100, 100)-(300, 300) holds Panel (110, 110)-(190, 190) with a child
// Inner (120, 120)-(140, 140), Cover over Panel's right half, and Outside
// beyond Main's right edge.
class AreaTest : public UITest {
protected:
    void SetUp() override {
        Load("Layout\n{\nFrame = Main\n{\n" + Rect(100, 100, 200, 200) + "Highlight = Panel\n{\n" +
             Rect(10, 10, 80, 80) + "Area = Inner\n{\n" + Rect(10, 10, 20, 20) + "}\n}\nArea = Cover\n{\n" +
             Rect(50, 10, 40, 80) + "}\nArea = Outside\n{\n" + Rect(210, 10, 20, 20) + "}\n}\n}\n");
    }
    UI::Area* At(int x, int y) { return mUI.FindAreaAt(Vector2i(short(x), short(y))); }
};

TEST_F(AreaTest, HitTestingFindsTheDeepestLatestShownArea) {
    struct Case {
        int x, y;
        const char* expected;  // null: nothing
    };
    const Case cases[] = {
        {130, 130, "Inner"}, {110, 110, "Panel"}, {170, 150, "Cover"}, {105, 105, "Main"},
        {300, 300, "Main"},  {301, 300, nullptr}, {320, 120, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        UI::Area* found = At(c.x, c.y);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->GetName().GetBuffer(), c.expected);
        }
    }
    EXPECT_FALSE(Find("Outside")->IsShown());
}

// An area that takes no events hides its whole subtree from the mouse.
TEST_F(AreaTest, IgnoringEventsLetsClicksFallThrough) {
    Find("Panel")->SetReceivesEvents(false);
    EXPECT_EQ(At(130, 130), Find("Main"));
    EXPECT_EQ(At(170, 150), Find("Cover"));
}

TEST_F(AreaTest, FadedAreasAreNeitherHitNorDrawn) {
    Find("Panel")->SetAlpha(0.001f, 0.0f);
    Frame();
    EXPECT_FALSE(Find("Panel")->IsShown());
    EXPECT_EQ(At(130, 130), Find("Main"));
    int drawn = mGraphics.mDrawCalls;
    Find("Panel")->SetDirty();
    Frame();
    EXPECT_EQ(mGraphics.mDrawCalls, drawn);
}

TEST_F(AreaTest, FindAreaLooksAtChildrenBeforeGrandchildren) {
    UI::Area* main = Find("Main");
    EXPECT_EQ(main->FindArea("inner", false), nullptr);
    EXPECT_EQ(main->FindArea("INNER", true), Find("Inner"));
    // A child named like a grandchild is found first.
    UI::Area* twin = main->AddArea("Area", "Inner", false);
    EXPECT_EQ(main->FindArea("Inner", true), twin);
    EXPECT_EQ(mUI.FindArea("Inner", false), nullptr);
    EXPECT_EQ(main->AddArea("No Such Type", "X", false), nullptr);
    // Reusing a name returns that child whatever its type.
    EXPECT_EQ(main->AddArea("Label", "Panel", true), Find("Panel"));
}

TEST_F(AreaTest, BringToFrontReordersUpToTheLayer) {
    mUI.AddArea("Frame", "Later", false);
    UI::Area* main = Find("Main");
    Find("Inner")->BringToFront();
    EXPECT_EQ(main->GetChild(main->GetChildCount() - 1), Find("Panel"));
    EXPECT_EQ(mUI.GetLayer(mUI.GetLayerCount() - 1), main);
    // Focusing an area brings it forward too.
    mUI.SetFocusArea(Find("Cover"));
    EXPECT_EQ(main->GetChild(main->GetChildCount() - 1), Find("Cover"));
}

// Only "Layer" changed: the old queue and the new one are both rebuilt.
TEST_F(AreaTest, ChangingTheLayerMarksOldAndNewQueues) {
    auto& main = Get<UI::Frame>("Main");
    ASSERT_EQ(main.GetQueueCount(), 1u);
    ASSERT_FALSE(main.GetQueue(0)->mDirty);
    Find("Panel")->SerializeFrom(*[] {
        static TreeNode node;
        node.AddChild("Layer").mValue = "3";
        return &node;
    }());
    ASSERT_EQ(main.GetQueueCount(), 2u);
    EXPECT_TRUE(main.GetQueue(0)->mDirty);
    EXPECT_EQ(main.GetQueue(1)->mLayer, 3u);
    EXPECT_TRUE(main.GetQueue(1)->mDirty);
    EXPECT_EQ(Find("Panel")->GetLayer(), 3);
}

// Widgets drawing on several layers stack them upward in the queues'
// (unsigned) order from any layer a document gives: the caption, the edit
// and its selection stay above the background, also at the extremes, where
// counting upward would overflow or wrap to the bottom.
TEST_F(AreaTest, WidgetPartsStayAboveTheirBackgroundAtEveryLayer) {
    struct Case {
        const char* layer;
        int background;  // where the background lands
    };
    const Case cases[] = {
        {"0", 0},          {"7", 7},       {"-2147483648", INT_MIN}, {"2147483647", INT_MAX},
        {"-3", -3},        {"-2", -2},     {"-1", -2},
    };
    auto order = [](int layer) { return uint(layer); };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.layer);
        std::string layer = std::string("Layer = ") + test.layer + "\n";
        Load("Layout\n{\nFrame = Stack\n{\nButton = B\n{\n" + layer + "}\nCheckbox = C\n{\n" + layer +
             "}\nList = L\n{\n" + layer + "}\nInput = I\n{\n" + layer + "}\n}\n}\n");
        for (const char* name : {"B", "C"}) {
            auto& button = Get<UI::Button>(name);
            EXPECT_EQ(button.GetLayer(), std::stoi(test.layer));
            EXPECT_EQ(button.GetBackground().GetLayer(), test.background);
            EXPECT_EQ(order(button.GetLabel().GetLayer()), order(test.background) + 1) << name;
        }
        auto& list = Get<UI::List>("L");
        EXPECT_EQ(list.GetBackground().GetLayer(), test.background);
        EXPECT_EQ(order(list.GetLabel().GetLayer()), order(test.background) + 1);
        // Three layers: near the top the input's stack starts one lower.
        auto& input = Get<UI::Input>("I");
        uint base = order(input.GetBackground().GetLayer());
        EXPECT_LE(base, order(std::stoi(test.layer)));
        EXPECT_EQ(order(input.GetEdit().GetLayer()), base + 1);
        EXPECT_LT(order(input.GetEdit().GetLayer()), order(UI::Area::LayerAbove(input.GetEdit().GetLayer())));
    }
}

// Removed areas leave no reference behind in the root.
TEST_F(AreaTest, RemovingChildrenForgetsHoverFocusAndCapture) {
    Move(130, 130);
    Press(130, 130);
    ASSERT_EQ(mUI.GetPressedArea(), Find("Inner"));
    Find("Main")->RemoveAllChildren();
    EXPECT_EQ(mUI.GetHoverArea(), nullptr);
    EXPECT_EQ(mUI.GetFocusArea(), nullptr);
    EXPECT_EQ(mUI.GetPressedArea(), nullptr);
    EXPECT_FALSE(Move(140, 140));
    Release(140, 140);
    EXPECT_EQ(mUI.GetHoverArea(), Find("Main"));
}

TEST_F(UITest, AreaKeysAreReadInOrderAndWrittenBack) {
    Load(R"(Layout
{
    Area = Box
    {
        Left = 0.25 10.4
        Right = 0.75 -10.6
        Top = 0 5
        Left = 0.5
        Alpha = 0.5
        Receives Events = false
        Tooltip = Some help
        Layer = 4
        Unknown Key = 1
    }
})");
    UI::Area* box = Find("Box");
    const UI::Region& region = box->GetRegion();
    // "Left" with one number is not an anchor: it becomes a child of the
    // unregistered type "Left", which makes nothing.
    EXPECT_FLOAT_EQ(region.mLeft.mRelative, 0.25f);
    EXPECT_FLOAT_EQ(region.mLeft.mAbsolute, 10.4f);
    EXPECT_EQ(box->GetChildCount(), 0u);
    EXPECT_FALSE(box->GetReceivesEvents());
    EXPECT_EQ(box->GetLayer(), 4);
    TreeNode written;
    ASSERT_TRUE(box->SerializeTo(written));
    const TreeNode& node = written.mChildren[0];
    std::vector<std::string> lines;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i)
        lines.push_back(std::string(node.mChildren[i].mName.GetBuffer()) + " = " + node.mChildren[i].mValue.GetBuffer());
    EXPECT_STREQ(node.mName.GetBuffer(), "Area");
    EXPECT_STREQ(node.mValue.GetBuffer(), "Box");
    EXPECT_EQ(lines, (std::vector<std::string>{"Left = 0.250 10", "Right = 0.750 -11", "Top = 0.000 5",
                                               "Bottom = 1.000 0", "Alpha = 0.500", "Receives Events = false",
                                               "Tooltip = Some help", "Layer = 4"}));
    box->SetSerializable(false);
    EXPECT_FALSE(box->SerializeTo(written));
    EXPECT_EQ(written.mChildren.GetCount(), 1u);
}

}  // namespace
}  // namespace Qx::Test
