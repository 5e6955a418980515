/*
 * Checks how a window turns queued SDL events into handler calls. Each test pushes made-up events,
 * tagged with a window id, into the one SDL queue, runs Update() to deliver them and compares the
 * lines the RecordingHandler collected with the expected ones, so order and number of calls count
 * as well as content. Key, button and wheel events are pushed without coordinates; the position in
 * their lines comes from the last motion, which is why such tests call PlaceMouse first.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Key.h"
#include "platform/Window.h"
#include "tests/platform/WindowTestSupport.h"

namespace Qx::Testing {
namespace {

using Lines = std::vector<std::string>;

// A small window away from the pointer's resting place (the screen centre),
// so the system sends no crossing or motion events of its own. The events the
// system sends while opening are delivered before the handler is attached.
class WindowEventTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // GTEST_SKIP in the base only leaves the base SetUp; without this check a run with no
        // display would go on to open a window.
        if (IsSkipped()) return;
        ASSERT_TRUE(Open(mWindow, IWindow::Normal, Vector2i(0, 0), Vector2i(300, 200)));
        ASSERT_TRUE(mWindow.Update());
        mWindow.SetEventHandler(&mHandler);
        // Read after Open, because the id belongs to the SDL window just made; a test that reopens
        // the window would have to read it again.
        mId = IdOf(mWindow);
    }

    // Puts the shared mouse at a known place and forgets that event.
    void PlaceMouse(int x, int y) {
        // Call this before pushing the events under test: Clear() drops every line recorded so
        // far, not just the motion.
        PushMotion(mId, x, y);
        ASSERT_TRUE(mWindow.Update());
        mHandler.Clear();
    }

    System::Window mWindow;
    RecordingHandler mHandler;
    Uint32 mId = 0;
};

// The expected numbers are PC scan codes, with 128 added for extended keys: Return is 28, so
// keypad Enter is 28 + 128 = 156.
TEST_F(WindowEventTest, KeysCarryTheirScanCodeAndTheMousePosition) {
    PlaceMouse(40, 30);
    PushKey(mId, SDL_SCANCODE_RETURN, true);
    PushKey(mId, SDL_SCANCODE_RETURN, true);  // auto-repeat: a further press
    PushKey(mId, SDL_SCANCODE_RETURN, false);
    PushKey(mId, SDL_SCANCODE_KP_ENTER, true);
    // A release with no press before it is still passed on; the window does not pair the two.
    PushKey(mId, SDL_SCANCODE_LEFT, false);
    PushKey(mId, SDL_SCANCODE_UNKNOWN, true);  // no scan code: nothing
    ASSERT_TRUE(mWindow.Update());
    EXPECT_EQ(mHandler.Input(), (Lines{"key 28 down at 40,30", "key 28 down at 40,30",
                                       "key 28 up at 40,30", "key 156 down at 40,30",
                                       "key 203 up at 40,30"}));
}

// One text event can give several OnChar calls, one for each ASCII character: "a~" yields 97 and
// 126. Both bytes of the accented letter are dropped, and the text after it still arrives.
TEST_F(WindowEventTest, OnlyAsciiTextBecomesCharacters) {
    PushText(mId, "a~");
    PushText(mId, "\xC3\xA9");  // an accented letter: two bytes above 127
    PushText(mId, "Z ");
    ASSERT_TRUE(mWindow.Update());
    EXPECT_EQ(mHandler.Input(), (Lines{"char 97", "char 126", "char 90", "char 32"}));
}

// PushMotion leaves SDL's own relative fields at zero, so the movement has to come from the
// remembered position: from 10,20 to 15,12 is 5,-8. Repeating a position is still reported, with
// 0,0.
TEST_F(WindowEventTest, MotionReportsTheMovementSinceThePreviousPosition) {
    PlaceMouse(10, 20);
    PushMotion(mId, 15, 12);
    PushMotion(mId, 15, 12);
    PushMotion(mId, 0, 100);
    ASSERT_TRUE(mWindow.Update());
    EXPECT_EQ(mHandler.Input(),
              (Lines{"move 15,12 by 5,-8", "move 15,12 by 0,0", "move 0,100 by -15,88"}));
}

// The order differs from SDL's, where middle comes before right: here left is 240, right 241 and
// middle 242, while both extra buttons share 243.
TEST_F(WindowEventTest, ButtonsAreKeysFrom240AtTheLastMotion) {
    PlaceMouse(7, 9);
    PushButton(mId, SDL_BUTTON_LEFT, true);
    PushButton(mId, SDL_BUTTON_LEFT, false);
    PushButton(mId, SDL_BUTTON_RIGHT, true);
    PushButton(mId, SDL_BUTTON_MIDDLE, true);
    PushButton(mId, SDL_BUTTON_X1, true);
    PushButton(mId, SDL_BUTTON_X2, false);
    ASSERT_TRUE(mWindow.Update());
    EXPECT_EQ(mHandler.Input(),
              (Lines{"key 240 down at 7,9", "key 240 up at 7,9", "key 241 down at 7,9",
                     "key 242 down at 7,9", "key 243 down at 7,9", "key 243 up at 7,9"}));
}

// Each event gives one call, even 0.5, which becomes 0. Rounding down would turn -1.5 into -2,
// whereas truncation gives -1.
TEST_F(WindowEventTest, WheelNotchesAreTruncatedTowardZero) {
    PlaceMouse(3, 4);
    PushWheel(mId, 1.0f);
    PushWheel(mId, -2.0f);
    PushWheel(mId, 0.5f);
    PushWheel(mId, -1.5f);
    PushWheel(mId, 2.75f);
    PushWheel(mId, 1.0f, true);  // a "natural scrolling" device reports the other way
    ASSERT_TRUE(mWindow.Update());
    EXPECT_EQ(mHandler.Input(), (Lines{"scroll 1 at 3,4", "scroll -2 at 3,4", "scroll 0 at 3,4",
                                       "scroll -1 at 3,4", "scroll 2 at 3,4",
                                       "scroll -1 at 3,4"}));
}

// The pushed events carry the numbers only; the real window is not resized or moved. The move adds
// no line to the handler and shows up in GetPosition() alone.
TEST_F(WindowEventTest, UserResizeAndMoveAreRecordedAndReported) {
    PushWindowEvent(mId, SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    PushWindowEvent(mId, SDL_WINDOWEVENT_MOVED, 25, 35);
    ASSERT_TRUE(mWindow.Update());
    EXPECT_EQ(mHandler.Input(), (Lines{"resize 640,480"}));
    EXPECT_EQ(mWindow.GetSize(), Vector2i(640, 480));
    EXPECT_EQ(mWindow.GetPosition(), Vector2i(25, 35));
}

TEST_F(WindowEventTest, MinimisingIsTrackedUntilRestored) {
    PushWindowEvent(mId, SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(mWindow.Update());
    EXPECT_TRUE(mWindow.IsMinimized());
    PushWindowEvent(mId, SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(mWindow.Update());
    EXPECT_FALSE(mWindow.IsMinimized());
}

TEST_F(WindowEventTest, ExposureAsksForARepaint) {
    PushWindowEvent(mId, SDL_WINDOWEVENT_EXPOSED);
    ASSERT_TRUE(mWindow.Update());
    // All() is needed because Input() leaves out "draw" lines. The check for an empty list must
    // stay fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(mHandler.All().empty());
    EXPECT_EQ(mHandler.All().back(), "draw");
}

// Events are handled in queue order: A comes before the close and is delivered, B comes after it
// and is not. The handle is gone afterwards, but the last style remains readable and further
// updates keep returning false.
TEST_F(WindowEventTest, CloseRequestEndsTheLoopAndSilencesTheHandler) {
    PlaceMouse(1, 2);
    PushKey(mId, SDL_SCANCODE_A, true);
    PushWindowEvent(mId, SDL_WINDOWEVENT_CLOSE);
    PushKey(mId, SDL_SCANCODE_B, true);
    EXPECT_FALSE(mWindow.Update());
    EXPECT_EQ(mHandler.Input(), (Lines{"key 30 down at 1,2"}));
    EXPECT_EQ(mWindow.GetHandle(), nullptr);
    EXPECT_EQ(mWindow.GetStyle(), IWindow::Normal);
    EXPECT_FALSE(mWindow.Update());
}

// Ctrl+C, SIGTERM and logging out reach the program as one quit request of
// no window; each open window closes at its own next update, after the
// events that came before the request.
TEST_F(WindowEventTest, QuitRequestClosesEveryOpenWindow) {
    System::Window other;
    ASSERT_TRUE(Open(other, IWindow::Normal, Vector2i(320, 0), Vector2i(200, 100), "Other"));
    // Takes in the events of opening before the handler is attached, as SetUp does for the first
    // window.
    ASSERT_TRUE(other.Update());
    RecordingHandler otherHandler;
    other.SetEventHandler(&otherHandler);

    PlaceMouse(1, 2);
    PushKey(mId, SDL_SCANCODE_A, true);
    PushKey(IdOf(other), SDL_SCANCODE_S, true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    PushKey(mId, SDL_SCANCODE_B, true);

    EXPECT_FALSE(mWindow.Update());
    EXPECT_EQ(mHandler.Input(), (Lines{"key 30 down at 1,2"}));
    EXPECT_EQ(mWindow.GetHandle(), nullptr);
    // The first window has already acted on the quit request, yet it must still reach this one,
    // after the S key pushed before it.
    EXPECT_FALSE(other.Update());
    EXPECT_EQ(otherHandler.Input(), (Lines{"key 31 down at 1,2"}));
    EXPECT_EQ(other.GetHandle(), nullptr);
}

TEST_F(WindowEventTest, EventsOfAnotherWindowWaitForItsOwnUpdate) {
    System::Window other;
    ASSERT_TRUE(Open(other, IWindow::Normal, Vector2i(320, 0), Vector2i(200, 100), "Other"));
    ASSERT_TRUE(other.Update());
    RecordingHandler otherHandler;
    other.SetEventHandler(&otherHandler);

    // The position set through the first window also appears in the other window's lines, because
    // the mouse is shared.
    PlaceMouse(5, 6);
    PushKey(IdOf(other), SDL_SCANCODE_S, true);
    PushKey(mId, SDL_SCANCODE_ESCAPE, true);
    PushKey(IdOf(other), SDL_SCANCODE_S, false);
    ASSERT_TRUE(mWindow.Update());
    EXPECT_EQ(mHandler.Input(), (Lines{"key 1 down at 5,6"}));
    // The first update has to step over the S events and leave them queued in their order, down
    // before up.
    EXPECT_TRUE(otherHandler.Input().empty());

    ASSERT_TRUE(other.Update());
    EXPECT_EQ(otherHandler.Input(), (Lines{"key 31 down at 5,6", "key 31 up at 5,6"}));
}

TEST_F(WindowEventTest, DetachedHandlerReceivesNothing) {
    mWindow.SetEventHandler(nullptr);
    PushKey(mId, SDL_SCANCODE_A, true);
    ASSERT_TRUE(mWindow.Update());
    EXPECT_TRUE(mHandler.Input().empty());
}

}  // namespace
}  // namespace Qx::Testing
