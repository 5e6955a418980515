/*
 * Drives a core wired to recording fakes and compares the journal they share with the expected
 * entries. Documents are read as text, events go in through the handler the core gave the window
 * or through the core itself, and scripts run on threads of their own. Constructing or destroying
 * a core without graphics also leaves a detach entry, which is why it shows up in many of the
 * expected lists. Tests with script files work in a scoped folder that has to outlive the core.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "gl/Engine.h"
#include "scene/Core.h"
#include "scene/Placeable.h"
#include "scene/Root.h"
#include "tests/scene/FakeEngineParts.h"
#include "tests/support/TestFiles.h"

namespace Qx {
namespace {

using Entries = std::vector<std::string>;

// A core wired to recording fakes; the graphics is absent unless a test
// hands one in.
struct CoreBench {
    Fixture::Journal journal;
    Fixture::FakeWindow window{journal};
    Fixture::FakeUI ui{journal};
    Fixture::FakeApplication app{journal};
    // Declared after the fakes so that it is destroyed before them: its destructor still reports
    // to the window, which writes to the journal.
    std::unique_ptr<Core> core;

    // A null graphics is passed on to the window too, so the journal then starts with "window
    // graphics detached".
    explicit CoreBench(IGraphics* graphics = nullptr)
        : core(new Core(&app, &window, graphics, &ui)) {}

    void Read(const char* text) {
        TreeNode document;
        // A failed ASSERT leaves this helper only; the calling test carries on with a core that
        // has read nothing.
        ASSERT_TRUE(document.Load(text, uint(std::strlen(text))));
        core->SerializeFrom(document);
    }
};

TEST(Core, BecomesTheWindowsHandlerAndAttachesTheGraphics) {
    OpenGL::Engine graphics;
    CoreBench bench(&graphics);
    EXPECT_EQ(bench.window.mHandler, bench.core.get());
    EXPECT_EQ(Core::GetCurrent(), bench.core.get());
    // The entries are compared after the core is gone because the detach is written by its
    // destructor.
    bench.core.reset();
    EXPECT_EQ(Core::GetCurrent(), nullptr);
    EXPECT_EQ(bench.journal.Entries(), (Entries{"window graphics attached", "window graphics detached"}));
}

TEST(Core, SectionsGoToTheirReadersInDocumentOrder) {
    struct Case {
        const char* name;
        bool windowAccepts;
    };
    // Both cases expect the same entries: a section refused by the window, or by the uninitialised
    // graphics, must not stop the ones after it.
    for (const Case& c : {Case{"window accepts", true}, Case{"window refuses", false}}) {
        SCOPED_TRACE(c.name);
        OpenGL::Engine graphics;  // not initialised: it refuses its section
        CoreBench bench(&graphics);
        bench.window.mAcceptSection = c.windowAccepts;
        // The journal below shows the routing. "window" in lower case still reaches the window,
        // while "Graphics", "Wait", "Scene" and "Scenegraph" must not fall through to the
        // application, which gets Alpha and Beta.
        bench.Read(
            "Window = first\n"
            "Graphics { Fog Range = 1 2 }\n"
            "Alpha = 1\n"
            "UI\n"
            "Wait = 2\n"
            "Wait = -1\n"  // no wait at all, not 49 days
            "Scene\n"
            "window = second\n"
            "Scenegraph\n"
            "Beta = 2\n");
        EXPECT_EQ(bench.journal.Entries(),
                  (Entries{"window graphics attached", "window section first", "app section Alpha 1",
                           "ui section", "window section second", "app section Beta 2"}));
    }
}

TEST(Core, TheUIIsOnlyAskedForItsSectionWhenThereIsGraphics) {
    CoreBench bench;
    // Without graphics the "UI" section is dropped: it reaches neither the UI nor, as an unknown
    // name would, the application.
    bench.Read("UI\nGamma = 3\n");
    EXPECT_EQ(bench.journal.Entries(), (Entries{"window graphics detached", "app section Gamma 3"}));
}

TEST(Core, EventsReachTheApplicationOnlyWhenTheUILeavesThem) {
    struct Case {
        bool uiConsumes;
        Entries expected;
    };
    const Case cases[] = {
        {false,
         {"ui char 65", "app char 65", "ui key 31 down", "app key 31 down", "ui move 5,6 1,-1",
          "app move 5,6 1,-1", "ui scroll -2", "app scroll -2", "app draw"}},
        {true, {"ui char 65", "ui key 31 down", "ui move 5,6 1,-1", "ui scroll -2", "app draw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uiConsumes);
        CoreBench bench;
        bench.ui.mConsume = c.uiConsumes;
        // Events enter through the pointer the window was given, so the registration made by the
        // constructor is exercised as well.
        IEventHandler& handler = *bench.window.mHandler;
        // 'A' is 65 in the journal. The handler answers true in both cases, whether the UI or the
        // application took the event.
        EXPECT_TRUE(handler.OnChar('A'));
        EXPECT_TRUE(handler.OnKey(Vector2i(5, 6), 31, true));
        EXPECT_TRUE(handler.OnMouseMove(Vector2i(5, 6), Vector2i(1, -1)));
        EXPECT_TRUE(handler.OnScroll(Vector2i(5, 6), -2));
        // Drawing is no input event, so "app draw" is expected even when the UI consumes
        // everything else.
        handler.OnDraw();
        Entries entries = bench.journal.Entries();
        entries.erase(entries.begin());  // the graphics detach of the constructor
        EXPECT_EQ(entries, c.expected);
    }
}

TEST(Core, KeyStatesFollowTheEventsEvenWhenTheUIConsumesThem) {
    CoreBench bench;
    bench.ui.mConsume = true;
    // Each step sends one key event and lists the state expected afterwards for both keys, so a
    // change to the wrong key is noticed. The last step releases 31 + 256 = 287 and expects key 31
    // to be up: the extra 256 must not hide the release.
    const struct {
        uint key;
        bool down;
        bool leftHeld;
        bool sHeld;
    } steps[] = {
        {240, true, true, false}, {31, true, true, true}, {240, false, false, true}, {31 + 256, false, false, false},
    };
    for (const auto& step : steps) {
        bench.core->OnKey(Vector2i(), step.key, step.down);
        EXPECT_EQ(bench.core->IsKeyDown(240), step.leftHeld);
        EXPECT_EQ(bench.core->IsKeyDown(31), step.sHeld);
    }
}

TEST(Core, AResizeAppliesAtTheNextUpdateAndOnlyTheLastOfSeveral) {
    CoreBench bench;
    bench.window.mHandler->OnResize(Vector2i(640, 480));
    bench.window.mHandler->OnResize(Vector2i(800, 600));
    // The one entry is the detach from the constructor.
    EXPECT_EQ(bench.journal.Entries().size(), 1u);  // nothing applied yet
    EXPECT_TRUE(bench.core->Update());
    // The second update must not repeat the resize; the list below holds it once, with 800,600 and
    // no trace of 640,480.
    EXPECT_TRUE(bench.core->Update());
    EXPECT_EQ(bench.journal.Entries(),
              (Entries{"window graphics detached", "ui resize 800,600", "app resize 800,600"}));
}

TEST(Core, ClosingTheWindowEndsTheNextUpdate) {
    CoreBench bench;
    // Shows that an update succeeds beforehand, so the later false can be put down to the closing.
    EXPECT_TRUE(bench.core->Update());
    bench.core->Close();
    EXPECT_FALSE(bench.core->Update());
}

TEST(Core, InitFailsOnlyWhenTheDocumentCannotBeLoaded) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("doc.txt", "Delta = 4\n");
    CoreBench bench;
    EXPECT_FALSE(bench.core->Init("missing.txt"));
    // The fake application answers false for the Delta section, yet Init succeeds: a refused
    // section is no failure to load.
    EXPECT_TRUE(bench.core->Init("doc.txt"));
    EXPECT_EQ(bench.journal.Entries(), (Entries{"window graphics detached", "app section Delta 4"}));
}

// A script thread is counted from the moment "Execute" starts it, and the
// core's destructor waits for it, so its sections are all read before the
// core goes away.
TEST(ThreadCoreScripts, ExecuteCountsTheThreadAtOnceAndTheDestructorWaitsForIt) {
    // Created before the bench and so removed after it. The core's destructor waits for scripts,
    // so none is left running when the folder goes.
    Qx::Test::ScopedWorkingFolder folder;
    // The wait keeps the thread alive while the count is checked below; without it the script
    // could be finished before the test looks.
    Qx::Test::WriteFile("slow.txt", "Wait = 300\nFromScript = 1\n");
    CoreBench bench;
    bench.Read("Execute = slow.txt\n");
    EXPECT_EQ(Core::GetRunningScripts(), 1u);
    bench.core.reset();
    EXPECT_EQ(Core::GetRunningScripts(), 0u);
    // The second detach comes from the destructor. Its place after FromScript shows that the
    // script was read to its end first.
    EXPECT_EQ(bench.journal.Entries(),
              (Entries{"window graphics detached", "app section FromScript 1", "window graphics detached"}));
}

TEST(ThreadCoreScripts, OnlyValidScriptsStartAndAreWrittenBack) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("quick.txt", "Epsilon = 5\n");
    Qx::Test::WriteFile("empty.txt", "// nothing here\n");
    CoreBench bench;
    // "Execute" takes the name of a declared script or a file name. The missing file and the one
    // holding just a comment start nothing, so Epsilon is the only section to arrive.
    bench.Read(
        "Script = Named { Source = quick.txt }\n"
        "Execute = Named\n"
        "Execute = missing.txt\n"
        "Execute = empty.txt\n");
    bench.core.reset();  // waits for the script
    EXPECT_EQ(bench.journal.Entries(),
              (Entries{"window graphics detached", "app section Epsilon 5", "window graphics detached"}));
}

// The scene's child lists are locked on every walk, so a script thread may
// add objects while the main thread keeps updating and culling the tree.
TEST(ThreadCoreScripts, AScriptAddsObjectsWhileFramesRun) {
    Qx::Test::ScopedWorkingFolder folder;
    // Each model's file makes its reading pause before its placement is
    // read, so frames run while new objects are half read.
    Qx::Test::WriteFile("pause.txt", "xQ// a model file that only waits\nWait = 2\n");
    std::string script = "Scene\n{\n";
    for (int i = 0; i < 20; ++i) {
        script += " Model = Added " + std::to_string(i) +
                  "\n {\n  Source = pause.txt\n  Position = 1 2 3\n  Scale = 2\n }\n";
    }
    Qx::Test::WriteFile("grow.txt", script + "}\n");
    CoreBench bench;
    Scene::Root* root = bench.core->GetRoot();
    Frustum everything;
    everything.Clear();
    bench.Read("Execute = grow.txt\n");
    // The count falls to zero once the script thread is done, so the loop overlaps with the adding
    // for as long as it lasts.
    while (Core::GetRunningScripts() != 0) {
        root->Update(Vector3f(), 1.0f, Quaternion(), false);
        root->Cull(everything);
    }
    // Objects placed after the loop's last update have no absolute placement yet; this one, with
    // no thread left to interfere, computes it for the checks below.
    root->Update(Vector3f(), 1.0f, Quaternion(), false);
    EXPECT_EQ(root->GetChildCount(), 20u);
    // The cast gives null both when the object is missing and when it is of another type, so one
    // assertion covers both.
    auto* last = dynamic_cast<Scene::Placeable*>(root->FindObject("Added 19"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetAbsolutePosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(last->GetAbsoluteScale(), 2.0f);
}

TEST(Core, SerializeToWritesTheSectionsInOrder) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("quick.txt", "Zeta = 6\n");
    CoreBench bench;
    bench.Read("Script = Named { Source = quick.txt }\nExecute = Named\n");
    TreeNode out;
    EXPECT_TRUE(bench.core->SerializeTo(out));
    std::vector<std::string> names;
    for (uint i = 0; i < out.mChildren.GetCount(); ++i) {
        names.push_back(std::string(out.mChildren[i].mName.GetBuffer()) + "=" +
                        out.mChildren[i].mValue.GetBuffer());
    }
    // The window and application fakes add nodes without a value. The fake UI adds none, so this
    // list cannot tell whether the UI was asked. The script run is written under the script's
    // name, not its file.
    EXPECT_EQ(names, (Entries{"Window=", "Script=Named", "Execute=Named", "Application="}));
}

}  // namespace
}  // namespace Qx
