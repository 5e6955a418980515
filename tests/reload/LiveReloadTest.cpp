#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TestApp.h"
#include "deferred/DeferredPipeline.h"
#include "foundation/String.h"
#include "platform/Key.h"
#include "scene/Camera.h"
#include "scene/Core.h"
#include "scene/Placeable.h"
#include "scene/Root.h"
#include "tests/reload/ReloadBench.h"
#include "tests/support/TestFiles.h"
#include "tools/capture/DeviceObjectCounter.h"

namespace Qx::Test {
namespace {

using Picture = std::vector<unsigned char>;

// Pictures compare by their differing bytes, so a failure prints a count
// instead of two hundred thousand bytes.
size_t Differing(const Picture& a, const Picture& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}
#define EXPECT_SAME_PICTURE(a, b) EXPECT_EQ(Differing(a, b), 0u)
#define EXPECT_OTHER_PICTURE(a, b) EXPECT_NE(Differing(a, b), 0u)

// The full-screen light pass that writes every pixel of the high-quality
// picture (the bench's document asks for the original frame settings: the
// full-size occlusion's form of the pass).
const char* const kLights = "Shaders/Deferred/directionalLightPicture.frag";
const char* const kSurface = "Shaders/Common/surface.glsl";

// That pass painting every pixel one colour: a program that builds. It
// keeps the light block, so it is built for the same light counts as the
// pass it replaces.
const char* const kMagentaLights =
    "#version 120\nvoid main() {\n    // Qx_FOR_EACH_LIGHT\n    {\n    }\n"
    "    gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);\n}\n";
// A mistake on line 3.
const char* const kBrokenLights = "#version 120\nvoid main() {\n    gl_FragColor = vec4(1.0) +* 2.0;\n}\n";

class LiveReload : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!mBench.Start(error)) GTEST_SKIP() << error;
        // The shaders are built and their includes known after a frame.
        for (int i = 0; i < 3; ++i) mBench.Frame();
    }

    std::string Replace(const std::string& text, const std::string& from, const std::string& to) {
        std::string result = text;
        size_t at = result.find(from);
        if (at != std::string::npos) result.replace(at, from.size(), to);
        return result;
    }

    ReloadBench mBench;
};

// The first frame after a save shows it: the shader's own file, and a file
// it includes (which every deferred pass includes).
TEST_F(LiveReload, ASavedShaderOrIncludeChangesTheNextFrame) {
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {kLights, kMagentaLights},
        {kSurface, Replace(mBench.Read(kSurface), "vec3 normal = stored * 2.0 - 1.0;",
                           "vec3 normal = 1.0 - stored * 2.0;")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string original = mBench.Read(c.file);
        const Picture before = mBench.Frame();
        mBench.Save(c.file, c.text);
        const Picture after = mBench.Frame();
        ASSERT_FALSE(after.empty());
        EXPECT_OTHER_PICTURE(after, before);
        EXPECT_TRUE(mBench.Reload().GetProblems().empty());
        mBench.Save(c.file, original);
        EXPECT_SAME_PICTURE(mBench.Frame(), before);
    }
    // The magenta case painted everything: the new program really ran.
    mBench.Save(kLights, kMagentaLights);
    const Picture magenta = mBench.Frame();
    ASSERT_GE(magenta.size(), 3u);
    EXPECT_EQ((Picture{magenta[0], magenta[1], magenta[2]}), (Picture{255, 0, 255}));
}

TEST_F(LiveReload, ABrokenShaderKeepsTheLastGoodPictureAndShowsTheMessage) {
    const std::string original = mBench.Read(kLights);
    const Picture whole = mBench.Frame();
    const Picture good = mBench.SceneRows();
    mBench.Save(kLights, kBrokenLights);
    EXPECT_SAME_PICTURE(mBench.SceneRows(), good);
    const ReloadPanel& panel = mBench.Reload().GetPanel();
    EXPECT_TRUE(panel.IsShown());
    // The compiler's message names the file and the line.
    // The program is named with the defines it was built with.
    EXPECT_NE(panel.GetText().find("Shader 'Deferred/directionalLightPicture?QX_DIRECTIONAL_SLOTS=1"
                                       "&QX_DIRECTIONAL_HIGHLIGHTS=0&QX_FALLOFF_POWER=2&QX_NO_POINT_AMBIENT'"),
              std::string::npos)
        << panel.GetText();
    EXPECT_NE(panel.GetText().find("Shaders/Deferred/directionalLightPicture.frag:3"), std::string::npos) << panel.GetText();
    EXPECT_NE(ReadFile("log.txt").find("Shaders/Deferred/directionalLightPicture.frag:3"), std::string::npos);
    // It stays while the file stays broken, and the picture with it.
    for (int i = 0; i < 2; ++i) EXPECT_SAME_PICTURE(mBench.SceneRows(), good);
    EXPECT_TRUE(panel.IsShown());
    mBench.SavePicture(QX_RELOAD_OUTPUT "/error-panel.png");

    // A second mistake replaces the message; the fix takes the panel down.
    mBench.Save(kLights, "#version 120\nvoid main() { undefinedCall(); }\n");
    mBench.Frame();
    EXPECT_NE(panel.GetText().find("directionalLightPicture.frag:2"), std::string::npos) << panel.GetText();
    mBench.Save(kLights, original);
    // The panel is gone from the picture too.
    EXPECT_SAME_PICTURE(mBench.Frame(), whole);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_TRUE(mBench.Reload().GetProblems().empty());
}

TEST_F(LiveReload, ATextureReplacedByAnotherChangesThePictureAndOneThatDoesNotDecodeDoesNot) {
    const Picture floor = mBench.SceneRows();
    mBench.Save("Textures/floor.png", ReadFile(mBench.PathOf("Textures/checker.png")));
    const Picture checker = mBench.SceneRows();
    EXPECT_OTHER_PICTURE(checker, floor);
    EXPECT_FALSE(mBench.Reload().GetPanel().IsShown());

    mBench.Save("Textures/floor.png", std::string("\x89PNG\r\n\x1a\n but not a picture", 27));
    EXPECT_SAME_PICTURE(mBench.SceneRows(), checker);
    const std::string& text = mBench.Reload().GetPanel().GetText();
    EXPECT_NE(text.find("Texture 'Textures/floor.png'"), std::string::npos) << text;
    EXPECT_NE(text.find("does not decode"), std::string::npos) << text;
}

TEST_F(LiveReload, ADocumentEditMovesALightAndKeepsTheCameraWhereTheUserPutIt) {
    auto* camera = mBench.App().GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetRelativePosition(Vector3f(1.0f, -7.0f, 6.5f));
    const Picture before = mBench.Frame();
    auto* lamp = dynamic_cast<Scene::Placeable*>(
        mBench.App().GetCore()->GetRoot()->FindObject(String("Lamp")));
    ASSERT_NE(lamp, nullptr);

    mBench.Save("Scene.txt", ReloadBench::Document("2 1 1.5"));
    EXPECT_OTHER_PICTURE(mBench.Frame(), before);
    EXPECT_EQ(lamp->GetRelativePosition(), Vector3f(2.0f, 1.0f, 1.5f));
    EXPECT_EQ(camera->GetRelativePosition(), Vector3f(1.0f, -7.0f, 6.5f));
    EXPECT_FALSE(mBench.Reload().GetPanel().IsShown());

    // A brace left open (the scene's closing brace is gone), or one closing
    // nothing (a stray one between two sections): nothing of the document
    // is applied and the panel names the line of that brace.
    const std::string document = ReloadBench::Document("-2 -1 1.5");
    const size_t sceneBrace = document.find("Scene\n{") + 6;
    const struct {
        const char* name;
        std::string text;
        size_t brace;  // where the brace the panel names is
        const char* says;
    } cases[] = {
        {"left open", document.substr(0, document.rfind('}')), sceneBrace, "is never closed"},
        {"closing nothing", document.substr(0, sceneBrace - 6) + "}\n" + document.substr(sceneBrace - 6),
         sceneBrace - 6, "closes nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t line = 1 + size_t(std::count(c.text.begin(), c.text.begin() + long(c.brace), '\n'));
        mBench.Save("Scene.txt", c.text);
        mBench.Frame();
        EXPECT_EQ(lamp->GetRelativePosition(), Vector3f(2.0f, 1.0f, 1.5f));
        const std::string& text = mBench.Reload().GetPanel().GetText();
        EXPECT_NE(text.find("Scene.txt:" + std::to_string(line) + ": this"), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
}

TEST_F(LiveReload, AModelFileIsReadAgainIntoItsModel) {
    const Picture low = mBench.Frame();
    mBench.Save("Models/block.txt", ReloadBench::Block(2.5f));
    const Picture high = mBench.Frame();
    EXPECT_OTHER_PICTURE(high, low);
    mBench.Save("Models/block.txt", ReloadBench::Block(1.0f));
    EXPECT_SAME_PICTURE(mBench.Frame(), low);

    mBench.Save("Models/block.txt", "Mesh = Block\n{\n    Vertices\n    {\n");
    const Picture lowScene(low.end() - long(ReloadBench::kWidth * 3 * ReloadBench::kSceneRows), low.end());
    EXPECT_SAME_PICTURE(mBench.SceneRows(), lowScene);
    EXPECT_NE(mBench.Reload().GetPanel().GetText().find("Model 'Models/block.txt'"), std::string::npos);
}

// An imported file is read off the frame: the frames go on drawing the old
// crate until the import is back, and the frame that builds it shows it.
TEST_F(LiveReload, AnImportedModelFileIsSwappedInWhenReadAndABrokenOneKeepsTheOld) {
    const char* const crate = "Models/crate.obj";
    const Picture low = mBench.Frame();
    mBench.Save(crate, ReloadBench::Crate(3.0f));
    // The frame that saw the save only asked for the import.
    Picture picture = mBench.Frame();
    EXPECT_EQ(mBench.Changed(), 1u);
    EXPECT_SAME_PICTURE(picture, low);
    EXPECT_NE(mBench.Reload().GetModelsInFlight(), 0u);
    for (int frame = 0; frame < 2000 && mBench.Reload().GetModelsInFlight() != 0; ++frame) {
        picture = mBench.Frame();
        if (mBench.Reload().GetModelsInFlight() != 0) {
            EXPECT_SAME_PICTURE(picture, low);
        }
    }
    ASSERT_EQ(mBench.Reload().GetModelsInFlight(), 0u);
    const Picture high = picture;
    EXPECT_OTHER_PICTURE(high, low);
    EXPECT_TRUE(mBench.Reload().GetProblems().empty());
    mBench.Save(crate, ReloadBench::Crate(1.0f));
    ASSERT_TRUE(mBench.FramesUntilModelsRead(2000));
    EXPECT_SAME_PICTURE(mBench.Frame(), low);

    // Refused by the importer: the crate stays, the panel says why until a
    // save that imports.
    const Picture lowScene = mBench.SceneRows();
    mBench.Save(crate, "this is not a model\n");
    ASSERT_TRUE(mBench.FramesUntilModelsRead(2000));
    EXPECT_SAME_PICTURE(mBench.SceneRows(), lowScene);
    const std::string& text = mBench.Reload().GetPanel().GetText();
    EXPECT_NE(text.find("Model 'Models/crate.obj': 'Models/crate.obj' was refused: "), std::string::npos) << text;
    EXPECT_NE(ReadFile("log.txt").find("Model 'Models/crate.obj' not reloaded"), std::string::npos);
    mBench.Save(crate, ReloadBench::Crate(3.0f));
    ASSERT_TRUE(mBench.FramesUntilModelsRead(2000));
    EXPECT_FALSE(mBench.Reload().GetPanel().IsShown());
    EXPECT_SAME_PICTURE(mBench.Frame(), high);
}

// Saves faster than the import: each save makes the one before it stale,
// and only the last is built.
TEST_F(LiveReload, TheLastOfSeveralSavesDuringAnImportWins) {
    const char* const crate = "Models/crate.obj";
    mBench.Save(crate, ReloadBench::Crate(3.0f));
    ASSERT_TRUE(mBench.FramesUntilModelsRead(2000));
    const Picture high = mBench.Frame();
    mBench.Save(crate, ReloadBench::Crate(1.0f));
    ASSERT_TRUE(mBench.FramesUntilModelsRead(2000));
    const Picture low = mBench.Frame();
    const uint reloads = mBench.Reload().GetReloadCount();
    for (int i = 0; i < 5; ++i) {
        mBench.Save(crate, ReloadBench::Crate(i % 2 ? 1.0f : 3.0f));
        mBench.Frame();
        EXPECT_LE(mBench.Reload().GetModelsInFlight(), 2u);
    }
    ASSERT_TRUE(mBench.FramesUntilModelsRead(2000));
    EXPECT_SAME_PICTURE(mBench.Frame(), high);
    // At most one build per save (a stale read is dropped, never built),
    // and at least the last.
    EXPECT_GE(mBench.Reload().GetReloadCount(), reloads + 1);
    EXPECT_LE(mBench.Reload().GetReloadCount(), reloads + 5);
    EXPECT_OTHER_PICTURE(high, low);
}

// An editor's save (a temporary file renamed over the old one) is one
// change, and so is a file written several times between two frames.
TEST_F(LiveReload, EachSaveIsSeenOnce) {
    const uint reloads = mBench.Reload().GetReloadCount();
    mBench.Save(kLights, kMagentaLights);
    mBench.Frame();
    EXPECT_EQ(mBench.Changed(), 1u);
    EXPECT_EQ(mBench.Reload().GetReloadCount(), reloads + 1);
    mBench.Frame();
    EXPECT_EQ(mBench.Changed(), 0u);
    EXPECT_EQ(mBench.Reload().GetReloadCount(), reloads + 1);

    const std::string text = mBench.Read(kLights);
    for (int i = 0; i < 3; ++i) mBench.Overwrite(kLights, text);
    mBench.Frame();
    EXPECT_EQ(mBench.Changed(), 1u);
    EXPECT_EQ(mBench.Reload().GetReloadCount(), reloads + 2);
}

// With the fast frame settings the occlusion stops searching once its
// means over frames are full and nothing moves. A reloaded include can
// change the geometry buffers (here the decoded normals) while every draw
// stays the same, so a reload starts the means over; without the reload
// nothing does.
TEST_F(LiveReload, AReloadStartsTheOcclusionMeansOver) {
    DeferredPipeline& pipeline = mBench.App().GetPipeline();
    pipeline.UseSettings(DeferredPipeline::Settings::Fast);
    const OcclusionHistory& history = pipeline.GetAmbientOcclusion().GetFullHistory();
    for (uint i = 0; i < AmbientOcclusion::kFramesUntilHeld + 4; ++i) mBench.Frame();
    EXPECT_GE(history.GetStillFrames(), OcclusionHistory::kFrames);
    mBench.Frame();
    EXPECT_GE(history.GetStillFrames(), OcclusionHistory::kFrames) << "a frame without a save keeps them";
    mBench.Save(kSurface, Replace(mBench.Read(kSurface), "vec3 normal = stored * 2.0 - 1.0;",
                                  "vec3 normal = 1.0 - stored * 2.0;"));
    mBench.Frame();
    EXPECT_EQ(history.GetStillFrames(), 0u);
}

// R turns reloading off (saves are not applied) and on again.
TEST_F(LiveReload, TheKeyTurnsItOffAndOn) {
    TestApp& app = mBench.App();
    const Picture before = mBench.Frame();
    app.OnKey(Vector2i(), Key::R, true);
    app.OnKey(Vector2i(), Key::R, false);
    EXPECT_FALSE(mBench.Reload().IsEnabled());
    mBench.Save(kLights, kMagentaLights);
    EXPECT_SAME_PICTURE(mBench.Frame(), before);
    app.OnKey(Vector2i(), Key::R, false);
    EXPECT_TRUE(mBench.Reload().IsEnabled());
    mBench.Frame();
    mBench.Save(kLights, kMagentaLights);
    EXPECT_OTHER_PICTURE(mBench.Frame(), before);
}

// Every kind of reload, a hundred times each, alternating two versions of
// the file: the device holds as many objects of each kind as before.
TEST_F(LiveReload, AHundredReloadsOfEachKindLeaveTheDeviceObjectsAsTheyWere) {
    const struct {
        const char* kind;
        const char* file;
        std::string versions[2];
    } cases[] = {
        {"shader", kLights, {kMagentaLights, mBench.Read(kLights)}},
        {"texture", "Textures/floor.png",
         {ReadFile(mBench.PathOf("Textures/checker.png")), mBench.Read("Textures/floor.png")}},
        {"document", "Scene.txt", {ReloadBench::Document("2 1 1.5"), ReloadBench::Document("0 0 2.5")}},
        {"model", "Models/block.txt", {ReloadBench::Block(2.0f), ReloadBench::Block(1.0f)}},
        {"imported model", "Models/crate.obj", {ReloadBench::Crate(2.0f), ReloadBench::Crate(1.0f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const DeviceObjectCounter::Counts before = DeviceObjectCounter::Get();
        const uint reloads = mBench.Reload().GetReloadCount();
        for (int i = 0; i < 100; ++i) {
            mBench.Save(c.file, c.versions[i % 2]);
            mBench.Frame();
            ASSERT_TRUE(mBench.FramesUntilModelsRead(2000));
        }
        const DeviceObjectCounter::Counts after = DeviceObjectCounter::Get();
        EXPECT_EQ(mBench.Reload().GetReloadCount(), reloads + 100);
        EXPECT_EQ(after, before) << "before: " << before.Describe() << "\nafter:  " << after.Describe();
        std::printf("100 %s reloads: device objects before: %s\n%*s after:  %s\n", c.kind,
                    before.Describe().c_str(), int(std::string(c.kind).size()) + 12, "",
                    after.Describe().c_str());
    }
    EXPECT_TRUE(mBench.Reload().GetProblems().empty());
}

}  // namespace
}  // namespace Qx::Test
