#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/TreeNode.h"
#include "platform/Key.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/UIGraphics.h"
#include "ui/Engine.h"

namespace Qx::Test {

// The text of a skin "Test" on the texture "skin" (256 x 256) with every
// face the widgets look up, mostly 16 x 16; buttons and windows have a
// border of 4, lists and inputs 3, the highlight an overhang of 2.
std::string TestSkin();
// Absolute anchors for the rectangle, one key a line.
std::string Rect(int x, int y, int width, int height);

// The UI on stand-in graphics, 640 x 480, driven frame by frame with the
// stepped clock and synthesized input.
class UITest : public testing::Test {
protected:
    UITest();

    // Reads `text` as the content of a "UI" section and runs a frame of
    // 200 ms, long enough for new frames to finish fading in.
    void Load(const std::string& text);
    // Reads a whole document and hands its first "UI" section to the root.
    void LoadDocument(const std::string& text);
    // Advances the clock, then updates and draws once.
    void Frame(uint milliseconds = 16);
    // Runs one frame at this many milliseconds after the fixture started.
    void FrameAt(uint milliseconds);

    bool Move(int x, int y);
    bool Press(int x, int y, uint key = Key::MouseLeft);
    bool Release(int x, int y, uint key = Key::MouseLeft);
    // Press and release at one place, one frame apart.
    void Click(int x, int y);
    bool Type(char character) { return mUI.OnChar(byte(character)); }
    // Press and release of a keyboard key at the mouse position.
    void Key(uint key);

    UI::Area* Find(const char* name) { return mUI.FindArea(name, true); }
    template <class Widget>
    Widget& Get(const char* name) {
        auto* widget = dynamic_cast<Widget*>(Find(name));
        if (!widget) {
            ADD_FAILURE() << "no " << name << " of the expected type";
            throw std::runtime_error("missing widget");
        }
        return *widget;
    }

    Qx::Test::SteppedClock mClock;
    uint mNow = 0;
    UIGraphics mGraphics;
    UI::Engine mUI{&mGraphics};
    Vector2i mMouse;
};

// A handler of every delegate that writes down what reached it, one line
// per call ("OK enter", "OK key 240 down", "OK value").
struct HandlerLog {
    std::vector<std::string> mEvents;
    bool mAnswer = true;

    bool MouseOver(UI::Area* area, bool inside);
    bool MouseMove(UI::Area* area, const Vector2i& position, const Vector2i& delta);
    bool Key(UI::Area* area, const Vector2i& position, byte key, bool down);
    bool Scroll(UI::Area* area, const Vector2i& position, short delta);
    bool Focus(UI::Area* area, bool gained);
    bool ValueChange(UI::Area* area);
    // All six, bound to this log.
    UI::EventHandler Handlers();
    std::vector<std::string> Take() { return std::move(mEvents); }

private:
    bool Record(UI::Area* area, const std::string& event);
};

}  // namespace Qx::Test
