/*
 * Checks the changes a program makes to its own open window: style, size, position, caption,
 * cursor, closing and reopening. The fixture opens a 400 by 300 window at 60,50 and attaches a
 * handler; a test then calls a setter, usually pumps the events, and compares the getters with
 * SDL's flags, the geometry on the X server and the resize lines. The window has to keep its
 * windowed values while in full screen and to report each change of size once. One test works from
 * a second thread, which may neither change the window nor take its events.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Window.h"
#include "tests/platform/WindowTestSupport.h"

namespace Qx::Testing {
namespace {

using Lines = std::vector<std::string>;

// A window that moves or grows under the resting pointer gets crossing
// motion from the system, so these tests look at the resize reports only.
class WindowStyleTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(Open(mWindow, IWindow::Normal, Vector2i(60, 50), Vector2i(400, 300)));
        // No update runs before this, so events of the opening can still reach the handler. Tests
        // therefore pick lines by kind with Only() instead of comparing everything.
        mWindow.SetEventHandler(&mHandler);
    }

    // Delivers what the system reported about the engine's own changes.
    void Pump() {
        // The X server reports changes asynchronously, so a single update could run before the
        // report is queued.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(mWindow.Update());
    }

    System::Window mWindow;
    RecordingHandler mHandler;
};

TEST_F(WindowStyleTest, LeavingFullScreenRestoresPositionAndSize) {
    ASSERT_TRUE(mWindow.SetStyle(IWindow::FullScreen));
    Pump();
    EXPECT_EQ(mWindow.GetStyle(), IWindow::FullScreen);
    EXPECT_EQ(mWindow.GetSize(), Vector2i(1280, 1024));
    EXPECT_EQ(mWindow.GetPosition(), Vector2i(0, 0));
    EXPECT_EQ(SettledClientSizeOf(mWindow, Vector2i(1280, 1024)), Vector2i(1280, 1024));

    ASSERT_TRUE(mWindow.SetStyle(IWindow::Normal));
    Pump();
    EXPECT_EQ(mWindow.GetStyle(), IWindow::Normal);
    EXPECT_EQ(mWindow.GetSize(), Vector2i(400, 300));
    EXPECT_EQ(mWindow.GetPosition(), Vector2i(60, 50));
    // Waiting for the size may run further updates and so bring in late reports, which is why the
    // getters are read again below.
    EXPECT_EQ(SettledClientSizeOf(mWindow, Vector2i(400, 300)), Vector2i(400, 300));
    EXPECT_EQ(ClientPositionOf(mWindow), Vector2i(60, 50));
    // Late reports of the engine's own changes are not taken for the user's.
    EXPECT_EQ(mWindow.GetSize(), Vector2i(400, 300));
    EXPECT_EQ(mWindow.GetPosition(), Vector2i(60, 50));
    // One line for each change: the system's own report of the same size must not add a second
    // one.
    EXPECT_EQ(mHandler.Only("resize"), (Lines{"resize 1280,1024", "resize 400,300"}));
}

TEST_F(WindowStyleTest, SetSizeInFullScreenIsOnlyStoredForLater) {
    ASSERT_TRUE(mWindow.SetStyle(IWindow::FullScreen));
    // Drops the 1280 by 1024 line of the style change, so that any resize line found below would
    // come from SetSize.
    mHandler.Clear();
    // Storing the size counts as success although nothing changes on the screen. On leaving full
    // screen 900 by 600 is used instead of the original 400 by 300.
    ASSERT_TRUE(mWindow.SetSize(Vector2i(900, 600)));
    Pump();
    EXPECT_EQ(mWindow.GetSize(), Vector2i(1280, 1024));
    EXPECT_EQ(SettledClientSizeOf(mWindow, Vector2i(1280, 1024)), Vector2i(1280, 1024));
    EXPECT_TRUE(mHandler.Only("resize").empty());

    ASSERT_TRUE(mWindow.SetStyle(IWindow::Normal));
    Pump();
    EXPECT_EQ(mWindow.GetSize(), Vector2i(900, 600));
    EXPECT_EQ(SettledClientSizeOf(mWindow, Vector2i(900, 600)), Vector2i(900, 600));
    EXPECT_EQ(mWindow.GetSize(), Vector2i(900, 600));
    EXPECT_EQ(mHandler.Only("resize"), (Lines{"resize 900,600"}));
}

TEST_F(WindowStyleTest, SetSizeResizesTheClientAreaAndReportsIt) {
    ASSERT_TRUE(mWindow.SetSize(Vector2i(500, 250)));
    Pump();
    EXPECT_EQ(mWindow.GetSize(), Vector2i(500, 250));
    EXPECT_EQ(SettledClientSizeOf(mWindow, Vector2i(500, 250)), Vector2i(500, 250));
    // Resizing keeps the corner of the client area where it was.
    EXPECT_EQ(mWindow.GetPosition(), Vector2i(60, 50));
    EXPECT_EQ(mHandler.Only("resize"), (Lines{"resize 500,250"}));
}

TEST_F(WindowStyleTest, SetPositionMovesWithoutResizeEvent) {
    ASSERT_TRUE(mWindow.SetPosition(Vector2i(200, 150)));
    Pump();
    EXPECT_EQ(mWindow.GetPosition(), Vector2i(200, 150));
    EXPECT_EQ(ClientPositionOf(mWindow), Vector2i(200, 150));
    EXPECT_EQ(mWindow.GetSize(), Vector2i(400, 300));
    EXPECT_TRUE(mHandler.Only("resize").empty());
}

// Fixed removes only the resizable flag; the window keeps its border, unlike a borderless one.
// Going back to Normal must set the flag again.
TEST_F(WindowStyleTest, FixedStyleDropsTheSizingFrame) {
    ASSERT_TRUE(mWindow.SetStyle(IWindow::Fixed));
    EXPECT_EQ(mWindow.GetStyle(), IWindow::Fixed);
    EXPECT_FALSE(SDL_GetWindowFlags(mWindow.GetHandle()) & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(SDL_GetWindowFlags(mWindow.GetHandle()) & SDL_WINDOW_BORDERLESS);
    ASSERT_TRUE(mWindow.SetStyle(IWindow::Normal));
    EXPECT_TRUE(SDL_GetWindowFlags(mWindow.GetHandle()) & SDL_WINDOW_RESIZABLE);
}

// Asking for what is already there is a success, not a refusal, and sends no resize.
TEST_F(WindowStyleTest, SameStyleOrValueChangesNothing) {
    EXPECT_TRUE(mWindow.SetStyle(IWindow::Normal));
    EXPECT_TRUE(mWindow.SetSize(Vector2i(400, 300)));
    EXPECT_TRUE(mWindow.SetPosition(Vector2i(60, 50)));
    EXPECT_TRUE(mHandler.Only("resize").empty());
}

// A refused style must leave the window open and in its old style.
TEST_F(WindowStyleTest, UndefinedStyleIsRefusedForAnOpenWindow) {
    EXPECT_FALSE(mWindow.SetStyle(IWindow::Undefined));
    EXPECT_EQ(mWindow.GetStyle(), IWindow::Normal);
    EXPECT_TRUE(mWindow.Update());
}

// The suite's name marks it as starting threads (label threads).
class ThreadWindowStyleTest : public WindowStyleTest {};

TEST_F(ThreadWindowStyleTest, OtherThreadsCannotChangeOrPumpTheWindow) {
    PushKey(IdOf(mWindow), SDL_SCANCODE_A, true);
    // Each variable starts with the opposite of the expected result, so the checks can only pass
    // if the calls in the thread really set it.
    bool style = true, size = true, position = true, pumped = false;
    std::thread other([&] {
        style = mWindow.SetStyle(IWindow::Fixed);
        size = mWindow.SetSize(Vector2i(100, 100));
        position = mWindow.SetPosition(Vector2i(1, 1));
        pumped = mWindow.Update();
    });
    // The thread writes the captured variables by reference, so they may be read only after the
    // join.
    other.join();
    EXPECT_FALSE(style);
    EXPECT_FALSE(size);
    EXPECT_FALSE(position);
    EXPECT_TRUE(pumped);  // still reports the window as open
    EXPECT_EQ(mWindow.GetStyle(), IWindow::Normal);
    EXPECT_EQ(mWindow.GetSize(), Vector2i(400, 300));
    EXPECT_EQ(mWindow.GetPosition(), Vector2i(60, 50));
    EXPECT_TRUE(mHandler.Only("key").empty());
    ASSERT_TRUE(mWindow.Update());  // the owner still gets the waiting key
    // Fatal on purpose, since the next line reads the first element.
    ASSERT_EQ(mHandler.Only("key").size(), 1u);
    // rfind with position 0 tests for a prefix. The mouse position is left out because this test
    // never places the mouse.
    EXPECT_EQ(mHandler.Only("key")[0].rfind("key 30 down", 0), 0u);
}

// After Close() the setters refuse, but the object keeps its last style and can be opened again
// with a different one.
TEST_F(WindowStyleTest, ClosedWindowReportsItsLastStyleAndCanBeOpenedAgain) {
    mWindow.Close();
    EXPECT_FALSE(mWindow.Update());
    EXPECT_EQ(mWindow.GetHandle(), nullptr);
    EXPECT_EQ(mWindow.GetStyle(), IWindow::Normal);
    EXPECT_FALSE(mWindow.SetStyle(IWindow::Fixed));
    EXPECT_FALSE(mWindow.SetSize(Vector2i(10, 10)));
    ASSERT_TRUE(Open(mWindow, IWindow::Fixed, Vector2i(0, 0), Vector2i(200, 100)));
    EXPECT_EQ(mWindow.GetStyle(), IWindow::Fixed);
    EXPECT_TRUE(mWindow.Update());
}

// Hiding twice and showing once must leave the cursor visible, so calls are not counted against
// each other. SDL_QUERY reads the state without changing it.
TEST_F(WindowStyleTest, ShowCursorReachesTheWantedStateInOneCall) {
    mWindow.ShowCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    mWindow.ShowCursor(false);
    mWindow.ShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// The new text goes to the system's caption, while GetTitle() keeps returning the title given when
// the window was created.
TEST_F(WindowStyleTest, SetTitleChangesTheCaptionOnly) {
    mWindow.SetTitle(String("Caption"));
    EXPECT_STREQ(SDL_GetWindowTitle(mWindow.GetHandle()), "Caption");
    EXPECT_STREQ(mWindow.GetTitle().GetBuffer(), "Test Window");
}

}  // namespace
}  // namespace Qx::Testing
