/*
 * Checks how a window is opened from a settings tree, re-read from it and written back, and which
 * Create calls are refused. Tests build a small "Window" node with Section, hand it to
 * SerializeFrom and compare the window's getters with what SDL and the X server report. The first
 * read opens the window, while a read on an open one works from "Size" and "Full Screen". For the
 * way back, ValueOf looks up values in the tree that SerializeTo filled. The full-screen tests
 * expect a display of 1280 by 1024.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/TreeNode.h"
#include "platform/Window.h"
#include "tests/platform/WindowTestSupport.h"

namespace Qx::Testing {
namespace {

using Keys = std::vector<std::pair<const char*, const char*>>;

// A "Window" section with the given keys, usable wherever a node is read.
class Section {
public:
    // Lets a test write the keys in place as a braced list; they are copied into a Keys vector and
    // passed to the constructor below.
    Section(std::initializer_list<Keys::value_type> keys) : Section(Keys(keys)) {}
    explicit Section(const Keys& keys) {
        mNode.mName = "Window";
        // Adds the pairs in list order without looking for repeats, so a test can give the same
        // key twice and check which one counts.
        for (const auto& [key, value] : keys) mNode.AddChild(key).mValue = value;
    }
    Section(const Section&) = delete;
    // The reference points into this object. A temporary Section lives until the end of the full
    // expression, which is enough for a SerializeFrom call, but a reference kept longer would
    // dangle.
    operator const TreeNode&() const { return mNode; }

private:
    TreeNode mNode;
};

// Searches the direct children from the front and returns the first match. The "(missing)" text
// makes an absent key show up in a failed comparison as something other than an empty value.
std::string ValueOf(const TreeNode& section, const char* key) {
    for (uint i = 0; i < section.mChildren.GetCount(); ++i)
        if (section.mChildren[i].mName == key) return section.mChildren[i].mValue.GetBuffer();
    return "(missing)";
}

using WindowSectionTest = DisplayTest;

TEST_F(WindowSectionTest, TitleAloneOpensANormalWindowOf1024By768AtTheOrigin) {
    System::Window window;
    ASSERT_TRUE(window.SerializeFrom(Section({{"Title", "Demo Window"}})));
    EXPECT_EQ(window.GetStyle(), IWindow::Normal);
    EXPECT_EQ(window.GetSize(), Vector2i(1024, 768));
    EXPECT_EQ(window.GetPosition(), Vector2i(0, 0));
    // GetSize() is the window's own record; this asks the X server, which may apply the size a
    // little later, so it waits for up to about a second.
    EXPECT_EQ(SettledClientSizeOf(window, Vector2i(1024, 768)), Vector2i(1024, 768));
    EXPECT_STREQ(window.GetTitle().GetBuffer(), "Demo Window");
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetHandle()), "Demo Window");
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_SHOWN);
}

// "name" serves as the title here, and the unknown "Colour" key does no harm. "SIZE" and "Size"
// count as one key, so 500 350 replaces 400 300, and "no" leaves the window in the normal style.
TEST_F(WindowSectionTest, KeysAreReadIgnoringCaseAndTheLastRepeatWins) {
    System::Window window;
    ASSERT_TRUE(window.SerializeFrom(Section({{"name", "First"},
                                              {"SIZE", "400 300"},
                                              {"Position", "30 40"},
                                              {"Size", "500 350"},
                                              {"Colour", "red"},
                                              {"full screen", "no"}})));
    EXPECT_STREQ(window.GetTitle().GetBuffer(), "First");
    EXPECT_EQ(window.GetStyle(), IWindow::Normal);
    EXPECT_EQ(window.GetSize(), Vector2i(500, 350));
    EXPECT_EQ(window.GetPosition(), Vector2i(30, 40));
    EXPECT_EQ(SettledClientSizeOf(window, Vector2i(500, 350)), Vector2i(500, 350));
    // The position read from the section is that of the client area on the screen, not of the
    // frame around it.
    EXPECT_EQ(ClientPositionOf(window), Vector2i(30, 40));
}

// The size in the section does not limit a full-screen window: GetSize() gives the display's 1280
// by 1024 rather than 640 by 480.
TEST_F(WindowSectionTest, FullScreenCoversTheDisplay) {
    System::Window window;
    ASSERT_TRUE(window.SerializeFrom(
        Section({{"Title", "Full"}, {"Size", "640 480"}, {"Full Screen", "TRUE"}})));
    EXPECT_EQ(window.GetStyle(), IWindow::FullScreen);
    EXPECT_EQ(window.GetSize(), Vector2i(1280, 1024));
    EXPECT_EQ(window.GetPosition(), Vector2i(0, 0));
    EXPECT_EQ(SettledClientSizeOf(window, Vector2i(1280, 1024)), Vector2i(1280, 1024));
}

// A size without area cannot be given to the system: the window keeps the
// size the system made instead of reporting one it does not have.
TEST_F(WindowSectionTest, SizeWithoutAreaBecomesTheSizeTheSystemMade) {
    System::Window window;
    ASSERT_TRUE(window.SerializeFrom(Section({{"Title", "Tiny"}, {"Size", "0 -5"}})));
    // SDL makes a window at least one pixel wide and high, so 0 and -5 both end up as 1, and the
    // getter must agree with the server.
    EXPECT_EQ(window.GetSize(), Vector2i(1, 1));
    EXPECT_EQ(SettledClientSizeOf(window, Vector2i(1, 1)), Vector2i(1, 1));
}

TEST_F(WindowSectionTest, SectionWithoutATitleCreatesNothing) {
    for (const Keys& keys : {Keys{}, Keys{{"Size", "640 480"}, {"Full Screen", "false"}},
                             Keys{{"Title", ""}}}) {
        // A new object for each section, so that one refusal cannot influence the next. After a
        // refusal it looks like a window never opened: no handle, undefined style and Update()
        // returning false.
        System::Window window;
        EXPECT_FALSE(window.SerializeFrom(Section(keys)));
        EXPECT_EQ(window.GetHandle(), nullptr);
        EXPECT_EQ(window.GetStyle(), IWindow::Undefined);
        EXPECT_FALSE(window.Update());
    }
}

// One object goes through all the refusals and must still open normally afterwards, so a refused
// Create may leave nothing behind.
TEST_F(WindowSectionTest, CreateRefusesAnOpenWindowAnEmptyTitleAndAChildWithoutLiveParent) {
    System::Window window;
    EXPECT_FALSE(window.Create(String(), 0, 0, 100, 100, IWindow::Normal, 0, 0, nullptr));
    EXPECT_FALSE(window.Create(String("Child"), 0, 0, 100, 100, IWindow::Child, 0, 0, nullptr));

    System::Window closedParent;
    ASSERT_TRUE(Open(closedParent, IWindow::Normal, Vector2i(0, 0), Vector2i(100, 100)));
    closedParent.Close();
    // The parent object still exists here but its window is closed, which is refused just like a
    // null parent.
    EXPECT_FALSE(window.Create(String("Child"), 0, 0, 50, 50, IWindow::Child, 0, 0, &closedParent));
    EXPECT_EQ(window.GetHandle(), nullptr);

    ASSERT_TRUE(Open(window, IWindow::Fixed, Vector2i(10, 10), Vector2i(120, 90)));
    // The refused second opening must not touch the open window: title and fixed style stay as
    // they were.
    EXPECT_FALSE(Open(window, IWindow::Normal, Vector2i(0, 0), Vector2i(100, 100), "Again"));
    EXPECT_STREQ(window.GetTitle().GetBuffer(), "Test Window");
    EXPECT_FALSE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_RESIZABLE);
}

TEST_F(WindowSectionTest, ChildCoversItsParentsClientAreaWithoutFrame) {
    System::Window parent;
    ASSERT_TRUE(Open(parent, IWindow::Normal, Vector2i(100, 80), Vector2i(400, 300)));
    System::Window child;
    // The child's 0,0 is relative to the parent's client area, so both share the same corner on
    // the screen. The size stays the requested 200 by 100 and does not grow to the parent's 400 by
    // 300.
    ASSERT_TRUE(child.Create(String("Child"), 0, 0, 200, 100, IWindow::Child, 0, 0, &parent));
    EXPECT_EQ(ClientPositionOf(child), ClientPositionOf(parent));
    EXPECT_EQ(SettledClientSizeOf(child, Vector2i(200, 100)), Vector2i(200, 100));
    EXPECT_TRUE(SDL_GetWindowFlags(child.GetHandle()) & SDL_WINDOW_BORDERLESS);
}

TEST_F(WindowSectionTest, SettingsAreWrittenWithTheWindowedValues) {
    System::Window window;
    ASSERT_TRUE(Open(window, IWindow::Normal, Vector2i(12, 34), Vector2i(320, 240), "Written"));
    // Going full screen first shows that the written position and size are the windowed ones, 12
    // 34 and 320 240, and not 0 0 and 1280 1024. Reading them back can then restore the window.
    ASSERT_TRUE(window.SetStyle(IWindow::FullScreen));
    TreeNode root;
    ASSERT_TRUE(window.SerializeTo(root));
    ASSERT_EQ(root.mChildren.GetCount(), 1u);
    const TreeNode& section = root.mChildren[0];
    EXPECT_STREQ(section.mName.GetBuffer(), "Window");
    // The number and order of the keys are part of the written form, so a new key means changing
    // the checks below.
    ASSERT_EQ(section.mChildren.GetCount(), 4u);
    EXPECT_STREQ(section.mChildren[0].mName.GetBuffer(), "Title");
    EXPECT_STREQ(section.mChildren[1].mName.GetBuffer(), "Position");
    EXPECT_STREQ(section.mChildren[2].mName.GetBuffer(), "Size");
    EXPECT_STREQ(section.mChildren[3].mName.GetBuffer(), "Full Screen");
    EXPECT_EQ(ValueOf(section, "Title"), "Written");
    EXPECT_EQ(ValueOf(section, "Position"), "12 34");
    EXPECT_EQ(ValueOf(section, "Size"), "320 240");
    EXPECT_EQ(ValueOf(section, "Full Screen"), "true");

    window.Close();  // a closed window still writes what it last had
    TreeNode after;
    ASSERT_TRUE(window.SerializeTo(after));
    EXPECT_EQ(ValueOf(after.mChildren[0], "Full Screen"), "true");
}

TEST_F(WindowSectionTest, AWindowNeverOpenedWritesNothing) {
    System::Window window;
    TreeNode root;
    EXPECT_FALSE(window.SerializeTo(root));
    EXPECT_EQ(root.mChildren.GetCount(), 0u);
}

// Re-reading a section with one of "Size" and "Full Screen" keeps the
// window's current value for the other one.
TEST_F(WindowSectionTest, RereadingWithOneKeyKeepsTheOther) {
    System::Window window;
    RecordingHandler handler;
    ASSERT_TRUE(Open(window, IWindow::Normal, Vector2i(20, 30), Vector2i(400, 300)));
    // Attached after opening, so the list at the end holds only what the re-reads cause.
    window.SetEventHandler(&handler);

    ASSERT_TRUE(window.SerializeFrom(Section({{"Size", "500 400"}})));
    EXPECT_EQ(window.GetStyle(), IWindow::Normal);
    EXPECT_EQ(window.GetSize(), Vector2i(500, 400));
    EXPECT_EQ(SettledClientSizeOf(window, Vector2i(500, 400)), Vector2i(500, 400));

    ASSERT_TRUE(window.SerializeFrom(Section({{"Full Screen", "true"}})));
    EXPECT_EQ(window.GetStyle(), IWindow::FullScreen);
    EXPECT_EQ(window.GetSize(), Vector2i(1280, 1024));

    // In full screen the new size is only kept for later: the style stays and no resize is
    // reported until the next section leaves full screen.
    ASSERT_TRUE(window.SerializeFrom(Section({{"Size", "640 480"}})));
    EXPECT_EQ(window.GetStyle(), IWindow::FullScreen);

    ASSERT_TRUE(window.SerializeFrom(Section({{"Full Screen", "false"}})));
    EXPECT_EQ(window.GetStyle(), IWindow::Normal);
    EXPECT_EQ(window.GetSize(), Vector2i(640, 480));
    EXPECT_EQ(window.GetPosition(), Vector2i(20, 30));
    EXPECT_EQ(SettledClientSizeOf(window, Vector2i(640, 480)), Vector2i(640, 480));
    // Four re-reads give three lines, because the size read in full screen is reported once, on
    // the return to the normal style.
    EXPECT_EQ(handler.Only("resize"), (std::vector<std::string>{"resize 500,400", "resize 1280,1024",
                                                          "resize 640,480"}));
}

TEST_F(WindowSectionTest, RereadingWithNeitherKeyChangesNothing) {
    System::Window window;
    ASSERT_TRUE(Open(window, IWindow::Fixed, Vector2i(0, 0), Vector2i(300, 200)));
    // Title and position are not applied to a window that is already open; with neither of the
    // other two keys the read reports failure.
    EXPECT_FALSE(window.SerializeFrom(Section({{"Title", "Other"}, {"Position", "5 5"}})));
    EXPECT_EQ(window.GetStyle(), IWindow::Fixed);
    EXPECT_EQ(window.GetSize(), Vector2i(300, 200));
    EXPECT_EQ(window.GetPosition(), Vector2i(0, 0));
    EXPECT_STREQ(window.GetTitle().GetBuffer(), "Test Window");
}

}  // namespace
}  // namespace Qx::Testing
