// Sliders and drop-down lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "tests/ui/UIFixture.h"
#include "ui/AnimatedSlider.h"
#include "ui/Face.h"
#include "ui/List.h"
#include "ui/Queue.h"
#include "ui/Skin.h"

namespace Qx::Test {
namespace {

// Runs `work` and fails the whole program when it has not finished within
// a few seconds: a deadlock must fail the test, not hang the run.
template <typename Work>
void FinishesInTime(Work work) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        std::fprintf(stderr, "deadlocked: the work did not finish within 5 s\n");
        std::abort();
    }
    runner.join();
}

class SliderTest : public UITest {
protected:
    void SetUp() override {
        mUI.SetHandler("Across", mLog.Handlers());
        Load(TestSkin() + "Layout\n{\nFrame = Main\n{\nSlider = Across\n{\n" + Rect(100, 100, 200, 20) +
             "Skin = Test\nValue = 0.5\n}\nSlider = Up\n{\n" + Rect(400, 100, 20, 200) + "Skin = Test\n}\n}\n}\n");
        mLog.Take();
    }

    struct Quad {
        float left, top, right, bottom, u0, u1, v0, v1;
    };
    std::vector<Quad> Quads(UI::Slider& slider) {
        UI::Queue queue;
        queue.mTexture = mGraphics.GetTexture("skin");
        slider.OnFill(queue);
        std::vector<Quad> quads;
        for (uint i = 0; i + 3 < queue.mVertices.GetCount(); i += 4) {
            const IUI::Vertex& a = queue.mVertices[i];
            const IUI::Vertex& c = queue.mVertices[i + 2];
            quads.push_back({a.mPosition.x, a.mPosition.y, c.mPosition.x, c.mPosition.y, a.mTexCoord.x,
                             c.mTexCoord.x, a.mTexCoord.y, c.mTexCoord.y});
        }
        return quads;
    }
    UI::FaceCoords Coords(const char* face) {
        return mUI.GetSkin("Test")->FindFace(face)->GetTexCoords(Vector2i(256, 256));
    }

    HandlerLog mLog;
};

// 200 pixels at 0.5 split at 100: the full face shows its left half, the
// empty face its right half, and the 20-pixel knob spans 90...110.
TEST_F(SliderTest, HorizontalBarSplitsAtTheValue) {
    std::vector<Quad> quads = Quads(Get<UI::AnimatedSlider>("Across"));
    ASSERT_EQ(quads.size(), 3u);
    UI::FaceCoords full = Coords("Slider: Full"), empty = Coords("Slider: Empty");
    EXPECT_FLOAT_EQ(quads[0].left, 100);
    EXPECT_FLOAT_EQ(quads[0].right, 200);
    EXPECT_FLOAT_EQ(quads[0].u1, (full.mLeft + full.mRight) / 2);
    EXPECT_FLOAT_EQ(quads[1].left, 200);
    EXPECT_FLOAT_EQ(quads[1].right, 300);
    EXPECT_FLOAT_EQ(quads[1].u0, (empty.mLeft + empty.mRight) / 2);
    EXPECT_FLOAT_EQ(quads[2].left, 190);
    EXPECT_FLOAT_EQ(quads[2].right, 210);
    EXPECT_FLOAT_EQ(quads[2].top, 100);
    EXPECT_FLOAT_EQ(quads[2].bottom, 120);
}

// At 0 only the empty face shows, and half the knob lies outside.
TEST_F(SliderTest, AtZeroOnlyTheEmptyFaceShows) {
    auto& slider = Get<UI::AnimatedSlider>("Across");
    slider.SetValue(0.0f);
    Frame();
    std::vector<Quad> quads = Quads(slider);
    EXPECT_FLOAT_EQ(quads[0].right - quads[0].left, 0);
    EXPECT_FLOAT_EQ(quads[1].left, 100);
    EXPECT_FLOAT_EQ(quads[2].left, 90);
}

// Taller than wide it fills from the bottom; a click at the top sets 1.
TEST_F(SliderTest, VerticalBarFillsUpwards) {
    auto& slider = Get<UI::AnimatedSlider>("Up");
    Click(410, 100);
    EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);
    Click(410, 250);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.25f);
    std::vector<Quad> quads = Quads(slider);
    UI::FaceCoords full = Coords("Slider: Full");
    // The full face from the split (250) down, showing its bottom quarter.
    EXPECT_FLOAT_EQ(quads[0].top, 250);
    EXPECT_FLOAT_EQ(quads[0].bottom, 300);
    EXPECT_FLOAT_EQ(quads[0].v1, full.mBottom);
    EXPECT_FLOAT_EQ(quads[0].v0, full.mBottom - (full.mBottom - full.mTop) * 0.25f);
    EXPECT_FLOAT_EQ(quads[2].top, 240);
    EXPECT_FLOAT_EQ(quads[2].bottom, 260);
}

// With the default animation time of 0 a click moves the value in one
// update and reports it once.
TEST_F(SliderTest, ClickSetsTheValueAndReportsItOnce) {
    auto& slider = Get<UI::AnimatedSlider>("Across");
    Press(250, 110);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(slider.GetShownValue(), 0.5f);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(slider.GetShownValue(), 0.75f);
    // A slider takes the focus without telling its handler.
    EXPECT_EQ(mLog.Take(), (std::vector<std::string>{"Across key 240 down", "Across value"}));
    // Dragging with the button held keeps setting it.
    Move(150, 110);
    Frame();
    EXPECT_FLOAT_EQ(slider.GetShownValue(), 0.25f);
}

TEST_F(SliderTest, ValuesAreClampedAndGlideOverTheAnimationTime) {
    auto& slider = Get<UI::AnimatedSlider>("Across");
    slider.SetAnimationTime(0.1f);
    slider.SetValue(1.5f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);
    Frame(50);
    EXPECT_NEAR(slider.GetShownValue(), 0.75f, 0.001f);
    Frame(50);
    EXPECT_FLOAT_EQ(slider.GetShownValue(), 1.0f);
    EXPECT_EQ(mLog.Take().size(), 2u);
    slider.SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.0f);
}

// Found by the UI document fuzz target: a document written before the
// glide ended lost the value it had been given.
TEST_F(SliderTest, WrittenMidGlideTheTargetValueIsKept) {
    auto& slider = Get<UI::AnimatedSlider>("Across");
    slider.SetAnimationTime(0.1f);
    slider.SetValue(0.9f);
    Frame(50);
    TreeNode written;
    slider.SerializeTo(written);
    float value = 0.0f;
    for (uint i = 0; i < written.mChildren[0].mChildren.GetCount(); ++i)
        if (written.mChildren[0].mChildren[i].mName == "Value") written.mChildren[0].mChildren[i].mValue >> value;
    EXPECT_FLOAT_EQ(value, 0.9f);
}

// A value handler runs after the root let go of its layers, in the order
// the changes happened, so it may use any operation of the root.
TEST_F(SliderTest, ValueHandlersMayCallTheRoot) {
    struct Handler {
        UI::Root* mRoot;
        std::vector<std::string> mSeen;
        bool operator()(UI::Area* area) {
            UI::Area* found = mRoot->FindArea(area->GetName(), true);
            mRoot->SetFocusArea(found);
            mRoot->BringToFront(mRoot->GetLayer(0));
            mSeen.push_back(found ? found->GetName().GetBuffer() : "?");
            return true;
        }
    } handler{&mUI, {}};
    for (const char* name : {"Up", "Across"})
        Get<UI::AnimatedSlider>(name).mOnValueChange = UI::Delegate<bool(UI::Area*)>::To(&handler);
    Get<UI::AnimatedSlider>("Up").SetValue(0.1f);
    Get<UI::AnimatedSlider>("Across").SetValue(0.9f);
    FinishesInTime([this] { Frame(); });
    EXPECT_EQ(handler.mSeen, (std::vector<std::string>{"Across", "Up"}));
    EXPECT_EQ(mUI.GetFocusArea(), Find("Up"));
}

// A change held back for an area that is removed before its delivery is
// dropped with the area.
TEST_F(SliderTest, RemovedSlidersReportNothing) {
    int reports = 0;
    auto count = [&reports](UI::Area*) { return ++reports > 0; };
    auto& up = Get<UI::AnimatedSlider>("Up");
    up.mOnValueChange = UI::Delegate<bool(UI::Area*)>::To(&count);
    struct Remover {
        UI::Area* mMain;
        bool operator()(UI::Area*) {
            mMain->RemoveAllChildren();
            return true;
        }
    } remover{Find("Main")};
    // "Across" comes first in the frame: its handler removes both sliders.
    Get<UI::AnimatedSlider>("Across").mOnValueChange = UI::Delegate<bool(UI::Area*)>::To(&remover);
    Get<UI::AnimatedSlider>("Across").SetValue(0.1f);
    up.SetValue(0.5f);
    Frame();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(Find("Main")->GetChildCount(), 0u);
}

// List "Mode" (100 x 20, face border 3, highlight overhang 2, font 10):
// its pop-up is 12 pixels per entry plus 8.
class ListTest : public UITest {
protected:
    void LoadList(int y, const std::string& entries) {
        mUI.SetHandler("Mode", mLog.Handlers());
        Load(TestSkin() + "Layout\n{\nFrame = Main\n{\n" + Rect(0, 0, 640, 480) + "List = Mode\n{\n" +
             Rect(100, y, 100, 20) + "Skin = Test\nFace = List\nFont = Sans\nText = One\nEntries\n{\n" + entries +
             "}\n}\n}\n}\n");
        mLog.Take();
    }
    UI::List& Mode() { return Get<UI::List>("Mode"); }
    UI::Area* Popup() { return mUI.FindArea(UI::List::kPopupName, false); }

    HandlerLog mLog;
};

TEST_F(ListTest, PopupOpensBelowOrAboveWhereThereIsRoom) {
    struct Case {
        const char* what;
        int listTop;
        int entries;
        short top, height;
    };
    const Case cases[] = {
        {"room below", 100, 3, 120, 44},
        {"no room below: above", 440, 3, 396, 44},
        {"no room either way: below", 200, 40, 220, 488},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string entries;
        for (int i = 0; i < c.entries; ++i) entries += "E" + std::to_string(i) + "\n";
        LoadList(c.listTop, entries);
        Click(150, c.listTop + 10);
        ASSERT_NE(Popup(), nullptr);
        Frame(200);
        const UI::Region& region = Popup()->GetRegion();
        EXPECT_EQ(region.mPixels.mTop, c.top);
        EXPECT_EQ(region.mPixels.mLeft, 100);
        EXPECT_EQ(region.GetPixelWidth(), 100);
        EXPECT_EQ(region.mArea.mBottom - region.mArea.mTop, float(c.height));
        Click(5, 5);
        Frame(200);
    }
}

// The pop-up opens over everything (it is the last layer) and holds the
// focus; a click on an entry chooses it, closes the pop-up and leaves the
// focus with nobody.
TEST_F(ListTest, ChoosingAnEntry) {
    LoadList(100, "One\nTwo\nThree\n");
    Click(150, 110);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(mUI.GetLayer(mUI.GetLayerCount() - 1), Popup());
    EXPECT_EQ(mUI.GetFocusArea(), Popup());
    Frame(200);
    // Entries: 10 pixels from y = 120 + 3 + 3 + 12 i.
    Move(150, 143);
    Frame();
    mLog.Take();
    Click(150, 143);
    EXPECT_STREQ(Mode().GetLabel().GetText().GetBuffer(), "Two");
    std::vector<std::string> events = mLog.Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "Mode value"), events.end());
    EXPECT_EQ(mUI.GetFocusArea(), nullptr);
    Frame(200);
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_FALSE(Popup()->GetReceivesEvents());
    // Opening again rebuilds it from the entries as they are now.
    Mode().AddEntry("Four");
    Mode().AddEntry("four");
    Click(150, 110);
    UI::Area* background = Popup()->FindArea("_Background_", false);
    ASSERT_NE(background, nullptr);
    EXPECT_NE(background->FindArea("Four", false), nullptr);
    EXPECT_EQ(Mode().GetEntryCount(), 4u);
}

TEST_F(ListTest, NoPopupWithoutEntriesFontOrFace) {
    const char* documents[] = {
        "List = L\n{\nSkin = Test\nFace = List\nFont = Sans\n}\n",
        "List = L\n{\nSkin = Test\nFace = List\nEntries\n{\nA\n}\n}\n",
        "List = L\n{\nSkin = Test\nFont = Sans\nEntries\n{\nA\n}\n}\n",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        UI::Engine ui(&mGraphics);
        ui.OnResize(Vector2i(640, 480));
        std::string text = "UI\n{\n" + TestSkin() + "Layout\n{\nFrame = Main\n{\n" + document + "}\n}\n}\n";
        TreeNode tree;
        tree.Load(text.data(), uint(text.size()));
        ui.SerializeFrom(tree.mChildren[0]);
        // Long enough for the new frame to fade in.
        mClock.Advance(200);
        ui.Update();
        ui.OnKey(Vector2i(10, 10), Key::MouseLeft, true);
        EXPECT_EQ(ui.FindArea(UI::List::kPopupName, false), nullptr);
        EXPECT_EQ(ui.GetFocusArea(), ui.FindArea("L", true));
    }
}

// The list's handlers may change its entries while it opens its pop-up:
// no lock of the list is held while they run.
TEST_F(ListTest, FocusHandlersMayChangeTheEntries) {
    LoadList(100, "One\nTwo\n");
    struct Adder {
        bool operator()(UI::Area* area, bool) {
            static_cast<UI::List*>(area)->AddEntry("Added");
            return true;
        }
    } adder;
    Mode().mOnFocus = UI::Delegate<bool(UI::Area*, bool)>::To(&adder);
    FinishesInTime([this] { Click(150, 110); });
    EXPECT_EQ(Mode().GetEntryCount(), 3u);
}

// A list removed while its pop-up is open is forgotten by the root: a click
// on an entry then only closes the pop-up.
TEST_F(ListTest, EntriesOfARemovedListChooseNothing) {
    LoadList(100, "One\nTwo\n");
    Click(150, 110);
    Frame(200);
    Find("Main")->RemoveAllChildren();
    EXPECT_EQ(mUI.GetPopupOwner(), nullptr);
    Move(150, 131);
    Click(150, 131);
    Frame(200);
    EXPECT_FALSE(Popup()->IsShown());
}

// The highlight slides under the entry the mouse is on.
TEST_F(ListTest, HighlightFollowsTheMouse) {
    LoadList(100, "One\nTwo\nThree\n");
    Click(150, 110);
    Frame(200);
    Move(150, 155);
    Frame();
    UI::Area* highlight = Popup()->FindArea("_Highlight_", true);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->GetRegion().mPixels.mTop, 150);
    EXPECT_FALSE(highlight->GetReceivesEvents());
}

}  // namespace
}  // namespace Qx::Test
