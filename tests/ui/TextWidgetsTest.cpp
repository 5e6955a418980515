// Labels, editable labels (through inputs) and text areas, with a font of
// 10 pixels whose characters are 8 pixels wide.
#include <gtest/gtest.h>

#include "tests/ui/UIFixture.h"
#include "ui/Input.h"
#include "ui/Label.h"
#include "ui/Queue.h"
#include "ui/TextArea.h"
#include "ui/TextLine.h"

namespace Qx::Test {
namespace {

class TextWidgetsTest : public UITest {
protected:
    // The quads a widget adds to the queue of the font's texture on `layer`
    // (or to the untextured queue with `flat`).
    std::vector<IUI::Vertex> Fill(UI::Area& area, int layer = 0, bool flat = false) {
        UI::Queue queue;
        queue.mTexture = flat ? nullptr : mGraphics.Font("Sans").GetTexture();
        queue.mLayer = uint(layer);
        area.OnFill(queue);
        std::vector<IUI::Vertex> vertices;
        for (uint i = 0; i < queue.mVertices.GetCount(); ++i) vertices.push_back(queue.mVertices[i]);
        return vertices;
    }
};

// A 60-pixel label holds 7 of the 10 characters "ABCDEFGHIJ".
TEST_F(TextWidgetsTest, LabelsClipAndAlign) {
    struct Case {
        const char* alignment;
        const char* text;
        uint start, end;
        float x;  // of the first character
    };
    const Case cases[] = {
        {"Left", "ABCDEFGHIJ", 0, 7, 100},  {"Right", "ABCDEFGHIJ", 3, 10, 104},
        {"Center", "ABCDEFGHIJ", 0, 7, 102}, {"Center", "AB", 0, 2, 122},
        {"Right", "AB", 0, 2, 144},          {"Anything", "AB", 0, 2, 122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alignment) + " " + c.text);
        Load("Layout\n{\nFrame = Main\n{\nLabel = L\n{\n" + Rect(100, 100, 60, 20) +
             "Font = Sans\nShadow = false\nAlignment = " + c.alignment + "\nText = " + c.text + "\n}\n}\n}\n");
        auto& label = Get<UI::Label>("L");
        auto queue = Fill(label);
        EXPECT_EQ(label.GetStart(), c.start);
        EXPECT_EQ(label.GetEnd(), c.end);
        ASSERT_EQ(queue.size(), 4 * (c.end - c.start));
        EXPECT_FLOAT_EQ(queue[0].mPosition.x, c.x);
    }
}

// Text is centred vertically, an odd pixel going below; text taller than
// the area moves up by d - d/2.
TEST_F(TextWidgetsTest, TextIsCentredVerticallyWithAShadowUnderIt) {
    struct Case {
        int height;
        float top;
    };
    for (const Case& c : {Case{15, 103}, Case{14, 102}, Case{10, 100}, Case{7, 98}}) {
        SCOPED_TRACE(c.height);
        Load("Layout\n{\nFrame = Main\n{\nLabel = L\n{\n" + Rect(100, 100, 60, c.height) +
             "Font = Sans\nText = A\nColor = 1 0 0\n}\n}\n}\n");
        auto queue = Fill(Get<UI::Label>("L"));
        ASSERT_EQ(queue.size(), 8u);
        // The black shadow first, one pixel right and down.
        EXPECT_FLOAT_EQ(queue[0].mPosition.y, c.top + 1);
        EXPECT_FLOAT_EQ(queue[0].mPosition.x, 101);
        EXPECT_EQ(queue[0].mColor, Color4ub(0, 0, 0, 255));
        EXPECT_FLOAT_EQ(queue[4].mPosition.y, c.top);
        EXPECT_EQ(queue[4].mColor, Color4ub(255, 0, 0, 255));
    }
}

TEST_F(TextWidgetsTest, TextDifferingOnlyInCaseStaysAsItIs) {
    Load("Layout\n{\nFrame = Main\n{\nLabel = L\n{\nFont = Sans\nText = Frames\n}\n}\n}\n");
    auto& label = Get<UI::Label>("L");
    label.SetText("FRAMES");
    EXPECT_STREQ(label.GetText().GetBuffer(), "Frames");
    label.SetText("Frames!");
    EXPECT_STREQ(label.GetText().GetBuffer(), "Frames!");
}

// Input "Name" at (100, 100), 100 x 20, inset 3 by its face: the editable
// label inside is 94 pixels wide from x = 103.
class InputTest : public TextWidgetsTest {
protected:
    void SetUp() override {
        mUI.SetHandler("Name", mLog.Handlers());
        Load(TestSkin() + "Layout\n{\nFrame = Main\n{\nInput = Name\n{\n" + Rect(100, 100, 100, 20) +
             "Skin = Test\nFace = Input\nFont = Sans\nText = abc\n}\n}\n}\n");
        mLog.Take();
    }
    UI::EditableLabel& Edit() { return Get<UI::Input>("Name").GetEdit(); }
    std::string Text() { return Edit().GetText().GetBuffer(); }

    HandlerLog mLog;
};

TEST_F(InputTest, TypingReachesTheLabelOnlyWhileFocused) {
    EXPECT_FALSE(Type('x'));
    EXPECT_EQ(Text(), "abc");
    Click(150, 110);
    ASSERT_TRUE(Edit().IsFocused());
    EXPECT_TRUE(Type('x'));
    EXPECT_EQ(Text(), "abcx");
    Click(10, 10);
    EXPECT_FALSE(Edit().IsFocused());
    EXPECT_FALSE(Type('y'));
    EXPECT_EQ(Text(), "abcx");
}

TEST_F(InputTest, ClickingPlacesTheCaretAtTheNearestGap) {
    // 103 + 8 = 111 ends the first character; 115 rounds up to the second gap.
    Click(114, 110);
    EXPECT_EQ(Edit().GetCaret(), 1u);
    Click(115, 110);
    EXPECT_EQ(Edit().GetCaret(), 2u);
    Click(199, 110);
    EXPECT_EQ(Edit().GetCaret(), 3u);
}

TEST_F(InputTest, ShiftExtendsTheSelectionAndTypingReplacesIt) {
    Click(199, 110);
    mUI.OnKey(mMouse, Key::LeftShift, true);
    Key(Key::Left);
    Key(Key::Left);
    EXPECT_EQ(Edit().GetCaret(), 1u);
    EXPECT_EQ(Edit().GetAnchor(), 3u);
    mUI.OnKey(mMouse, Key::LeftShift, false);
    Type('Z');
    EXPECT_EQ(Text(), "aZ");
    EXPECT_EQ(Edit().GetCaret(), 2u);
    // Without shift a move collapses the selection.
    mUI.OnKey(mMouse, Key::RightShift, true);
    Key(Key::Home);
    mUI.OnKey(mMouse, Key::RightShift, false);
    EXPECT_EQ(Edit().GetAnchor(), 2u);
    Key(Key::Right);
    EXPECT_EQ(Edit().GetCaret(), 1u);
    EXPECT_EQ(Edit().GetAnchor(), 1u);
}

TEST_F(InputTest, BackspaceAndDeleteRemoveAroundTheCaret) {
    struct Case {
        const char* what;
        uint caret;
        uint key;
        const char* text;
        uint after;
    };
    const Case cases[] = {
        {"backspace in the middle", 2, Key::Backspace, "ac", 1},
        {"backspace at the start changes nothing", 0, Key::Backspace, "abc", 0},
        {"delete in the middle", 1, Key::Delete, "ac", 1},
        {"delete at the end changes nothing", 3, Key::Delete, "abc", 3},
    };
    Click(150, 110);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit().SetText("abc");
        Edit().MoveCaret(c.caret);
        Key(c.key);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Edit().GetCaret(), c.after);
        EXPECT_EQ(Edit().GetAnchor(), c.after);
    }
}

// Enter takes the focus away first, so the value handler sees the input
// already unfocused; Escape (on release) only takes the focus away.
TEST_F(InputTest, EnterFinishesTheEdit) {
    struct Observer {
        UI::Root* mRoot;
        bool mFocusedWhenChanged = true;
        bool operator()(UI::Area* area) {
            mFocusedWhenChanged = mRoot->GetFocusArea() == area;
            return true;
        }
    } observer{&mUI};
    Get<UI::Input>("Name").mOnValueChange = UI::Delegate<bool(UI::Area*)>::To(&observer);
    Click(150, 110);
    Key(Key::Enter);
    EXPECT_FALSE(observer.mFocusedWhenChanged);
    EXPECT_EQ(mUI.GetFocusArea(), nullptr);
    EXPECT_FALSE(Edit().IsFocused());
    Click(150, 110);
    mUI.OnKey(mMouse, Key::Escape, true);
    EXPECT_TRUE(Edit().IsFocused());
    mUI.OnKey(mMouse, Key::Escape, false);
    EXPECT_FALSE(Edit().IsFocused());
}

// The caret is a bar a quarter of the height wide on the layer above the
// text (the text is on the input's layer + 1, so this is + 2); a selection
// covers the selected characters.
TEST_F(InputTest, SelectionAndCaretAreDrawnAboveTheText) {
    Click(150, 110);
    Edit().MoveCaret(1);
    auto caret = Fill(Edit(), 2, true);
    ASSERT_EQ(caret.size(), 4u);
    EXPECT_FLOAT_EQ(caret[0].mPosition.x, 111);
    EXPECT_FLOAT_EQ(caret[2].mPosition.x, 111 + 14 / 4);
    mUI.OnKey(mMouse, Key::LeftShift, true);
    Edit().MoveCaret(3);
    auto selection = Fill(Edit(), 2, true);
    EXPECT_FLOAT_EQ(selection[2].mPosition.x, 127);
    EXPECT_EQ(selection[0].mColor.a, 128);
    Click(10, 10);
    EXPECT_TRUE(Fill(Edit(), 2, true).empty());
}

TEST_F(TextWidgetsTest, TinyFontsShowNoEditableText) {
    Load("Layout\n{\nFrame = Main\n{\nInput = Name\n{\nFont = Sans 5\nText = abc\n}\n}\n}\n");
    auto& edit = Get<UI::Input>("Name").GetEdit();
    UI::Queue queue;
    queue.mTexture = mGraphics.Font("Sans 5").GetTexture();
    edit.OnFill(queue);
    EXPECT_EQ(queue.mVertices.GetCount(), 0u);
}

// 80 pixels hold 10 characters; lines break after their last blank.
TEST_F(TextWidgetsTest, TextAreasWrapParagraphsAtBlanks) {
    Load("Default Font = Sans\nLayout\n{\nFrame = Main\n{\nText Area = Notes\n{\n" + Rect(0, 0, 80, 40) +
         "Paragraph = one two three four five\nParagraph = abcdefghijklm\n}\n}\n}\n");
    auto& notes = Get<UI::TextArea>("Notes");
    auto queue = Fill(notes);
    const char* expected[] = {"one two", "three four", "five", "abcdefghij", "klm"};
    ASSERT_EQ(notes.GetLineCount(), 5u);
    for (uint i = 0; i < 5; ++i) EXPECT_STREQ(notes.GetLine(i)->GetText().GetBuffer(), expected[i]);
    // Lines are 11 pixels apart (10 x 1.15): three fit into 40 pixels.
    EXPECT_EQ(notes.GetLine(2)->GetRegion().mPixels.mTop, 22);
    EXPECT_EQ(queue.size(), 2u * 4u * (7 + 10 + 4));
    notes.SetFromBottom(true);
    notes.SetScroll(0.4f);
    Fill(notes);
    // Two lines skipped from the end: "five" is the lowest line.
    EXPECT_EQ(notes.GetLine(2)->GetRegion().mPixels.mBottom, 40);
    EXPECT_EQ(notes.GetLine(1)->GetRegion().mPixels.mBottom, 29);
}

}  // namespace
}  // namespace Qx::Test
