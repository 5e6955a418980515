/*
 * Builds skin and layout text for the UI tests and drives the engine through simulated time and
 * input. Text is parsed into a tree, whose first "UI" section goes to the engine, and a frame then
 * settles what was loaded. Input goes straight to the engine between frames, with the last mouse
 * position kept so that the next move can work out its delta. Events that reach the bound handlers
 * come back as lines of text, which a test compares with the list it expects.
 */
#include "tests/ui/UIFixture.h"

namespace Qx::Test {

std::string TestSkin() {
    struct FaceEntry {
        const char* name;
        int x, y, width, height, border;
    };
    const FaceEntry faces[] = {
        {"Tooltip", 0, 0, 16, 16, 2},
        {"Button: Disabled", 0, 16, 16, 16, 4},
        {"Button: Enabled", 16, 16, 16, 16, 4},
        {"Button: Highlighted", 32, 16, 16, 16, 4},
        {"Button: Pressed", 48, 16, 16, 16, 4},
        {"Checkbox: Disabled", 0, 32, 16, 16, 0},
        {"Checkbox: Unchecked", 16, 32, 16, 16, 0},
        {"Checkbox: Highlighted", 32, 32, 16, 16, 0},
        {"Checkbox: Checked", 48, 32, 16, 16, 0},
        {"Slider: Full", 0, 48, 32, 8, 0},
        {"Slider: Empty", 32, 48, 32, 8, 0},
        {"Slider: Knob", 64, 48, 16, 16, 0},
        {"Window: Background", 0, 64, 16, 16, 4},
        {"Window: Titlebar", 16, 64, 16, 16, 2},
        {"List", 0, 80, 16, 16, 3},
        {"Input", 16, 80, 16, 16, 3},
        {"Down Arrow", 32, 80, 16, 16, 0},
        {"Generic Highlight", 52, 84, 8, 8, -2},
    };
    std::string text = "Skin = Test\n{\n Texture = skin\n";
    for (const FaceEntry& face : faces) {
        text += std::string(" Face = ") + face.name + "\n {\n  Position = " + std::to_string(face.x) + " " +
                std::to_string(face.y) + "\n  Size = " + std::to_string(face.width) + " " +
                std::to_string(face.height) + "\n";
        // A border of 0 leaves the key out, while the negative one is written too: "Generic
        // Highlight" gets "Border = -2".
        if (face.border) text += "  Border = " + std::to_string(face.border) + "\n";
        text += " }\n";
    }
    return text + "}\n";
}

std::string Rect(int x, int y, int width, int height) {
    // Right and bottom are edges, not sizes: Rect(100, 100, 200, 150) writes "Right = 0 300" and
    // "Bottom = 0 250".
    return "Left = 0 " + std::to_string(x) + "\nTop = 0 " + std::to_string(y) + "\nRight = 0 " +
           std::to_string(x + width) + "\nBottom = 0 " + std::to_string(y + height) + "\n";
}

UITest::UITest() { mUI.OnResize(Vector2i(640, 480)); }

void UITest::Load(const std::string& text) { LoadDocument("UI\n{\n" + text + "\n}\n"); }

void UITest::LoadDocument(const std::string& text) {
    TreeNode document;
    // A failed assertion leaves only this function, so the calling test goes on, with nothing
    // loaded and no frame run.
    ASSERT_TRUE(document.Load(text.data(), uint(text.size())));
    for (uint i = 0; i < document.mChildren.GetCount(); ++i) {
        if (document.mChildren[i].mName == "UI") {
            mUI.SerializeFrom(document.mChildren[i]);
            break;
        }
    }
    // New frames fade in over 0.15 s.
    Frame(200);
}

void UITest::FrameAt(uint milliseconds) {
    // The times are unsigned, so an earlier one would wrap round to a huge step. Load has already
    // used 200 ms, so FrameAt(250) after it advances by 50.
    ASSERT_GE(milliseconds, mNow);
    Frame(milliseconds - mNow);
}

void UITest::Frame(uint milliseconds) {
    // The clock moves first, so that the update and the drawing both see the new time.
    mClock.Advance(milliseconds);
    mNow += milliseconds;
    mUI.Update();
    mUI.Draw();
}

bool UITest::Move(int x, int y) {
    Vector2i position{short(x), short(y)};
    // The delta has to be taken before mMouse is overwritten. Press and Release set mMouse too, so
    // Press(150, 110) followed by Move(170, 140) sends a delta of (20, 30).
    Vector2i delta{short(x - mMouse.x), short(y - mMouse.y)};
    mMouse = position;
    return mUI.OnMouseMove(position, delta);
}

bool UITest::Press(int x, int y, uint key) {
    mMouse = Vector2i(short(x), short(y));
    return mUI.OnKey(mMouse, key, true);
}

bool UITest::Release(int x, int y, uint key) {
    mMouse = Vector2i(short(x), short(y));
    return mUI.OnKey(mMouse, key, false);
}

void UITest::Click(int x, int y) {
    Press(x, y);
    Frame();
    Release(x, y);
    Frame();
}

void UITest::Key(uint key) {
    mUI.OnKey(mMouse, key, true);
    mUI.OnKey(mMouse, key, false);
}

bool HandlerLog::Record(UI::Area* area, const std::string& event) {
    mEvents.push_back(std::string(area->GetName().GetBuffer()) + " " + event);
    // Every handler gives this same answer, so a test decides through mAnswer what the engine
    // hears back.
    return mAnswer;
}

bool HandlerLog::MouseOver(UI::Area* area, bool inside) { return Record(area, inside ? "enter" : "leave"); }

bool HandlerLog::MouseMove(UI::Area* area, const Vector2i& position, const Vector2i&) {
    return Record(area, "move " + std::to_string(position.x) + " " + std::to_string(position.y));
}

bool HandlerLog::Key(UI::Area* area, const Vector2i&, byte key, bool down) {
    return Record(area, "key " + std::to_string(key) + (down ? " down" : " up"));
}

bool HandlerLog::Scroll(UI::Area* area, const Vector2i&, short delta) {
    return Record(area, "scroll " + std::to_string(delta));
}

bool HandlerLog::Focus(UI::Area* area, bool gained) { return Record(area, gained ? "focus" : "blur"); }

bool HandlerLog::ValueChange(UI::Area* area) { return Record(area, "value"); }

UI::EventHandler HandlerLog::Handlers() {
    UI::EventHandler handler;
    // The delegate type comes from the member itself, so each Bind follows the signature declared
    // there. The handlers hold a pointer to this log, which must stay in place as long as they can
    // be called.
    handler.mOnMouseOver = decltype(handler.mOnMouseOver)::Bind<&HandlerLog::MouseOver>(this);
    handler.mOnMouseMove = decltype(handler.mOnMouseMove)::Bind<&HandlerLog::MouseMove>(this);
    handler.mOnKey = decltype(handler.mOnKey)::Bind<&HandlerLog::Key>(this);
    handler.mOnScroll = decltype(handler.mOnScroll)::Bind<&HandlerLog::Scroll>(this);
    handler.mOnFocus = decltype(handler.mOnFocus)::Bind<&HandlerLog::Focus>(this);
    handler.mOnValueChange = decltype(handler.mOnValueChange)::Bind<&HandlerLog::ValueChange>(this);
    return handler;
}

}  // namespace Qx::Test
