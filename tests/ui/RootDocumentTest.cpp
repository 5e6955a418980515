// The "UI" section: what the root reads, what it writes back, and that no
// document, however malformed, breaks it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "tests/ui/UIFixture.h"
#include "ui/Face.h"
#include "ui/Skin.h"
#include "ui/Window.h"

namespace Qx::Test {
namespace {

std::string Written(const UI::Root& root) {
    TreeNode document;
    root.SerializeTo(document);
    std::string text;
    std::function<void(const TreeNode&, int)> write = [&](const TreeNode& node, int depth) {
        for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
            const TreeNode& child = node.mChildren[i];
            text += std::string(depth, ' ') + child.mName.GetBuffer();
            if (child.mValue.GetLength()) text += std::string(" = ") + child.mValue.GetBuffer();
            text += "\n";
            if (child.mChildren.GetCount()) {
                text += std::string(depth, ' ') + "{\n";
                write(child, depth + 1);
                text += std::string(depth, ' ') + "}\n";
            }
        }
    };
    write(document, 0);
    return text;
}

TEST_F(UITest, NestedUISectionTakesOverAndEndsTheReading) {
    Load("Tooltip Delay = 2\nUI\n{\nTooltip Delay = 3\nDefault Font = Inner\n}\nDefault Font = Outer\n");
    EXPECT_FLOAT_EQ(mUI.GetTooltipDelay(), 3.0f);
    ASSERT_NE(mUI.GetDefaultFont(), nullptr);
    EXPECT_STREQ(mUI.GetDefaultFont()->GetName().GetBuffer(), "Inner");
}

// A layout entry names a type and a layer: a layer of that name is read
// again even under another type, and unknown types make nothing.
TEST_F(UITest, LayoutEntriesReuseLayersByName) {
    Load("Layout\n{\nFrame = Main\n{\nAlpha = 0.5\n}\nWidget = Odd\n{\n}\n}\n");
    Load("Layout\n{\nLabel = main\n{\nTop = 0 7\n}\n}\n");
    ASSERT_EQ(mUI.GetLayerCount(), 1u);
    UI::Area* main = mUI.GetLayer(0);
    EXPECT_STREQ(main->GetTypeName(), "Frame");
    EXPECT_FLOAT_EQ(main->GetRegion().mAlpha, 0.5f);
    EXPECT_EQ(main->GetRegion().mPixels.mTop, 7);
}

// Lookups by name find the first area of that name in list order, also
// when areas share a name and bringing one to the front reorders them.
TEST_F(UITest, NamesFindTheFirstInOrderAmongNamesakes) {
    Load("Layout\n{\nFrame = Main\n{\nArea = Child\n{\n}\n}\n}\n");
    UI::Area* main = Find("Main");
    ASSERT_NE(main, nullptr);
    UI::Area* layers[] = {main, mUI.AddArea("Frame", "MAIN", false), mUI.AddArea("Frame", "main", false)};
    UI::Area* children[] = {Find("Child"), main->AddArea("Area", "child", false), main->AddArea("Area", "CHILD", false)};
    EXPECT_EQ(mUI.FindArea("main", false), layers[0]);
    EXPECT_EQ(main->FindArea("child", false), children[0]);
    EXPECT_EQ(mUI.AddArea("Label", "Main", true), layers[0]);
    EXPECT_EQ(main->AddArea("Label", "Child", true), children[0]);

    mUI.BringToFront(layers[0]);
    main->BringToFront(children[0]);
    EXPECT_EQ(mUI.FindArea("Main", false), layers[1]);
    EXPECT_EQ(main->FindArea("Child", false), children[1]);
    // Another namesake moving leaves the first where it is.
    mUI.BringToFront(layers[2]);
    EXPECT_EQ(mUI.FindArea("Main", false), layers[1]);
    main->RemoveAllChildren();
    EXPECT_EQ(main->FindArea("Child", false), nullptr);
    EXPECT_EQ(main->AddArea("Area", "Child", true)->GetParent(), main);
}

TEST_F(UITest, NothingSerializableWritesNoSection) {
    Load("Serializable = false\n" + TestSkin() + "Layout\n{\nFrame = Main\n{\n}\n}\n");
    EXPECT_EQ(Written(mUI), "");
    // Without any skin or layer there is nothing to write either.
    UI::Engine empty(&mGraphics);
    EXPECT_EQ(Written(empty), "");
    mUI.SetSerializable(false);
    TreeNode document;
    EXPECT_FALSE(mUI.SerializeTo(document));
}

// Writing, reading the result into a new UI and writing again gives the
// same text: every key written is read back to the same value.
TEST_F(UITest, WrittenSectionReadsBackTheSame) {
    Load("Default Skin = Test\nDefault Font = Sans\nTooltip Delay = 0.5\n" + TestSkin() + R"(
Layout
{
    Window = Tools
    {
        Left = 0 20
        Top = 0 30
        Right = 0 220
        Bottom = 0.5 0
        Skin = Test
        Titlebar Height = 18
        Text = Tools
        Font = Sans
        Button = OK
        {
            Skin = Test
            Text = OK
            Font = Sans
            Sticky = true
            State = Pressed
            Animation Time = 0.2
            Tooltip = Confirms
        }
        Checkbox = Grid
        {
            Skin = Test
            Text = Grid
            State = Checked
        }
        Slider = Volume
        {
            Skin = Test
            Value = 0.25
            Color = 1 0.5 0
        }
        List = Mode
        {
            Skin = Test
            Face = List
            Font = Sans
            Text = Fast
            Entries
            {
                Fast
                Slow
            }
        }
        Input = Name
        {
            Skin = Test
            Face = Input
            Font = Sans
            Text = Qx
            Selection Color = 0 0 1 0.5
        }
        Text Area = Notes
        {
            Paragraph = Some words to wrap.
            From Bottom = true
        }
        Picture = Logo
        {
            Texture = logo
            Ignore Alpha = true
        }
        Highlight = Band
        {
            Color = 0.2 0.4 0.6
        }
        Label = Title
        {
            Alignment = Right
            Shadow = false
        }
    }
})");
    std::string first = Written(mUI);
    TreeNode document;
    ASSERT_TRUE(document.Load(first.data(), uint(first.size())));
    UI::Engine copy(&mGraphics);
    copy.SerializeFrom(document.mChildren[0]);
    // The slider's written value is the one drawn, reached at the update.
    copy.Update();
    EXPECT_EQ(Written(copy), first);
    EXPECT_NE(first.find("Titlebar Height = 18"), std::string::npos);
    EXPECT_NE(first.find("State = Pressed"), std::string::npos);
    EXPECT_NE(first.find("Paragraph = Some words to wrap."), std::string::npos);
}

// A byte or 16-bit field keeps the nearest value it can hold.
TEST_F(UITest, NumbersBeyondTheirFieldAreClamped) {
    Load(TestSkin() + R"(
Skin = Test
{
    Face = Huge
    {
        Position = 70000 -70000
        Size = 99999999999999999999 5
        Border = -40000
    }
}
Layout
{
    Window = Tall
    {
        Titlebar Height = 300
        Layer = 99999999999
    }
    Window = Negative
    {
        Titlebar Height = -5
    }
})");
    UI::Face* face = mUI.GetSkin("Test")->FindFace("Huge");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetPosition(), Vector2i(32767, -32768));
    EXPECT_EQ(face->GetSize(), Vector2i(32767, 5));
    EXPECT_EQ(face->GetBorder(), -32768);
    EXPECT_EQ(Get<UI::Window>("Tall").GetTitlebarHeight(), 255);
    EXPECT_EQ(Get<UI::Window>("Tall").GetLayer(), INT_MAX);
    EXPECT_EQ(Get<UI::Window>("Negative").GetTitlebarHeight(), 0);
}

// Documents the reader must survive: deep nesting, numbers of every kind,
// keys without values, sections without keys. Run under the sanitizers too.
TEST_F(UITest, MalformedSectionsAreReadWithoutHarm) {
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "Frame = F" + std::to_string(i) + "\n{\nRight = 0.9 1e30\n";
    for (int i = 0; i < 200; ++i) deep += "}\n";
    const std::string documents[] = {
        "Layout\n{\n" + deep + "}\n",
        std::string(250, 'U') + "\n" + [] {
            std::string nested;
            for (int i = 0; i < 250; ++i) nested += "UI\n{\n";
            return nested + std::string(250 * 2, '}');
        }(),
        "Layout\n{\nSlider = S\n{\nValue = nan\nValue = 1e39\nAnimation Time = -inf\nSkin = Test\n}\n}\n",
        "Layout\n{\nList = L\n{\nSkin\nFace\nEntries\nFont\nText\n}\nButton\nWindow = W\n{\nSkin =\n}\n}\n",
        "Layout\n{\nFrame = F\n{\nLeft = 1e38 1e38\nTop = -1e38 -1e38\nAlpha = 1e38\nLayer = -99999999999\n"
        "Text Area = T\n{\nParagraph = " + std::string(3000, 'w') + "\nScroll = 1e9\n}\n}\n}\n",
        "Tooltip Delay = nan\nDefault Skin\nDefault Font\nSkin\nLayout = x\nSkin = S\n{\nFace = F\n{\nBorder\n"
        "Position = 1\nSize = a b\n}\nTexture\n}\n",
    };
    for (const std::string& text : documents) {
        UI::Engine ui(&mGraphics);
        ui.OnResize(Vector2i(640, 480));
        TreeNode document;
        document.Load(text.data(), uint(text.size()));
        for (uint i = 0; i < document.mChildren.GetCount(); ++i) ui.SerializeFrom(document.mChildren[i]);
        ui.Update();
        ui.Draw();
        ui.OnMouseMove(Vector2i(5, 5), Vector2i(5, 5));
        ui.OnKey(Vector2i(5, 5), Key::MouseLeft, true);
        ui.OnKey(Vector2i(5, 5), Key::MouseLeft, false);
        Written(ui);
    }
    EXPECT_FLOAT_EQ(mUI.GetTooltipDelay(), 1.0f);
}

}  // namespace
}  // namespace Qx::Test
