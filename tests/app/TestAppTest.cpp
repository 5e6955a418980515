#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/TestApp.h"
#include "foundation/Log.h"
#include "foundation/Time.h"
#include "gl/Engine.h"
#include "platform/Key.h"
#include "scene/Core.h"
#include "tests/support/TestFiles.h"
#include "ui/Engine.h"
#include "ui/Label.h"

namespace Qx {
namespace {

// The program object is built without opening its window: key handling
// needs none. Each program object has its own mode: a second one in the same
// process starts in High whatever the first did.
TEST(TestApp, SCyclesTheModesOnReleaseStartingFromHighQuality) {
    TestApp app;
    EXPECT_EQ(app.GetMode(), TestApp::High);
    const struct {
        bool down;
        TestApp::Mode mode;
        const char* text;
    } steps[] = {
        {true, TestApp::High, "SSAO: High Quality (S)"},  // a press alone does nothing
        {false, TestApp::None, "No SSAO (S)"},
        {false, TestApp::Low, "SSAO: Low Quality (S)"},
        {false, TestApp::High, "SSAO: High Quality (S)"},
        {false, TestApp::None, "No SSAO (S)"},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(app.OnKey(Vector2i(), Key::S, step.down));
        EXPECT_EQ(app.GetMode(), step.mode);
        EXPECT_STREQ(TestApp::GetModeText(app.GetMode()), step.text);
    }
    TestApp second;
    EXPECT_EQ(second.GetMode(), TestApp::High);
    EXPECT_EQ(app.GetMode(), TestApp::None);
}

TEST(TestApp, OtherKeysAndMouseEventsAreTakenWithoutChangingTheMode) {
    TestApp app;
    const TestApp::Mode before = app.GetMode();
    for (uint key : {Key::Enter, Key::Left, Key::MouseLeft, Key::F6}) {
        EXPECT_TRUE(app.OnKey(Vector2i(), key, true));
        EXPECT_TRUE(app.OnKey(Vector2i(), key, false));
    }
    EXPECT_TRUE(app.OnMouseMove(Vector2i(3, 4), Vector2i(1, 1)));
    EXPECT_TRUE(app.OnScroll(Vector2i(3, 4), 1));
    EXPECT_FALSE(app.OnChar('a'));
    EXPECT_EQ(app.GetMode(), before);
}

// Two program objects in one process: the mode and the occlusion the
// document chooses belong to each alone.
TEST(TestApp, TwoProgramObjectsShareNeitherModeNorPipeline) {
    TestApp first;
    TestApp second;
    EXPECT_TRUE(first.OnKey(Vector2i(), Key::S, false));
    TreeNode classic;
    classic.mName = "Occlusion";
    classic.mValue = "Classic";
    EXPECT_TRUE(second.SerializeFrom(classic));
    EXPECT_EQ(first.GetMode(), TestApp::None);
    EXPECT_EQ(second.GetMode(), TestApp::High);
    EXPECT_EQ(first.GetPipeline().GetHighOcclusion(), DeferredPipeline::HighOcclusion::Bitmask);
    EXPECT_EQ(second.GetPipeline().GetHighOcclusion(), DeferredPipeline::HighOcclusion::Classic);
}

// "Frame Settings" switches the pipeline and the anisotropy together; any
// other value is refused and changes nothing.
TEST(TestApp, FrameSettingsRestoreTheOriginalOrTheFastFrame) {
    const struct {
        const char* value;
        bool accepted;
        DeferredPipeline::Settings settings;
        uint blurIterations;
        bool halfSize;
        uint anisotropy;
    } cases[] = {
        {"Original", true, DeferredPipeline::Settings::Original, 4, false, 4},
        {"Fast", true, DeferredPipeline::Settings::Fast, 1, true,
         OpenGL::Engine::GetDeviceDefaultAF()},
        {"Slow", false, DeferredPipeline::Settings::Fast, 1, true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TestApp app;
        app.GetCore()->GetGraphics()->SetDefaultAF(7);
        TreeNode node;
        node.mName = "Frame Settings";
        node.mValue = c.value;
        EXPECT_EQ(app.SerializeFrom(node), c.accepted);
        DeferredPipeline& pipeline = app.GetPipeline();
        EXPECT_EQ(pipeline.GetSettings(), c.settings);
        EXPECT_EQ(pipeline.GetBlurIterations(), c.blurIterations);
        EXPECT_EQ(pipeline.GetAmbientOcclusion().IsHighAtHalfSize(), c.halfSize);
        EXPECT_EQ(app.GetCore()->GetGraphics()->GetDefaultAF(), c.anisotropy);
    }
}

// A start that fails is reported, in the log beside the document as on
// standard error, and Run says so instead of running frames.
TEST(TestApp, RunFailsAndSaysWhyWithoutADocumentOrWithoutAWindow) {
    Qx::Test::ScopedWorkingFolder folder;
    const std::string document = std::filesystem::current_path().string() + "/SSAO.txt";
    struct Case {
        const char* content;  // null: no document
        std::string logged;
    };
    const Case cases[] = {
        {nullptr, "[WARNING] Could not read the document '" + document + "'"},
        {"Graphics\n{\n    Background Color = 1 0 0 1\n}\n",
         "[WARNING] The document '" + document + "' opened no window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        if (c.content) Qx::Test::WriteFile("SSAO.txt", c.content);
        ResetLogForNewRun();
        TestApp app;
        EXPECT_FALSE(app.Run());
        EXPECT_FALSE(app.GetCore()->Update());
        EXPECT_NE(Qx::Test::ReadFile("log.txt").find(c.logged), std::string::npos)
            << Qx::Test::ReadFile("log.txt");
    }
}

// The steps the capture tool drives one by one refuse to run without a
// window, whether the document is missing or opens none.
TEST(TestApp, FramesDoNotRunWithoutAWindowFromTheDocument) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("NoWindow.txt", "Graphics\n{\n    Background Color = 1 0 0 1\n}\n");
    struct Case {
        const char* document;
        bool loads;
    };
    for (const Case& c : {Case{"Missing.txt", false}, Case{"NoWindow.txt", true}}) {
        SCOPED_TRACE(c.document);
        TestApp app;
        EXPECT_EQ(app.Load(c.document), c.loads);
        EXPECT_FALSE(app.StartFrame());
        EXPECT_FALSE(app.RunFrame());
    }
}

// The labels the document names get their texts each frame; one that is
// not a label is left alone.
TEST(TestApp, LabelsShowTrianglesFrameRateAndMode) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("Labels.txt",
                       "UI\n{\n Layout\n {\n  Frame = Statistics\n  {\n   Label = Triangles\n   Label = FPS\n"
                       "   Area = Info\n  }\n }\n}\n");
    TestApp app;
    ASSERT_TRUE(app.Load("Labels.txt"));
    app.UpdateLabels(25490);
    auto text = [&app](const char* name) -> std::string {
        auto* label = dynamic_cast<UI::Label*>(app.GetUI()->FindArea(name, true));
        return label ? label->GetText().GetBuffer() : "(not a label)";
    };
    EXPECT_EQ(text("Triangles"), "TRI: 25490");
    EXPECT_EQ(text("FPS"), String("FPS: %d", int(Time::GetFPS())).GetBuffer());
    EXPECT_EQ(text("Info"), "(not a label)");
    Qx::Test::WriteFile("Mode.txt", "UI\n{\n Layout\n {\n  Label = Info\n }\n}\n");
    TestApp other;
    ASSERT_TRUE(other.Load("Mode.txt"));
    other.UpdateLabels(0);
    auto* info = dynamic_cast<UI::Label*>(other.GetUI()->FindArea("Info", false));
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->GetText().GetBuffer(), TestApp::GetModeText(other.GetMode()));
}

}  // namespace
}  // namespace Qx
