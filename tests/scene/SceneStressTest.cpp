#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "scene/Core.h"
#include "scene/Root.h"
#include "tests/scene/ModelFixture.h"

namespace Qx {
namespace {

// Materials by name are asked for by several script threads at once; the
// engine's registry locks, and so must its stand-in.
class SharedSceneGraphics : public Fixture::SceneGraphics {
public:
    IMaterial* GetMaterial(const String& name) override {
        std::lock_guard<std::mutex> guard(mMutex);
        return SceneGraphics::GetMaterial(name);
    }

private:
    std::mutex mMutex;
};

constexpr int kScripts = 3;
constexpr int kModelsPerScript = 12;

// A script of its own meshes, lights and models, some limbs given inline and
// some through a model file, with pauses so that its reading spreads over
// many frames.
std::string ScriptText(int script) {
    const std::string id = std::to_string(script);
    std::string text = "Mesh = Quad " + id +
                       "\n{\nVertices\n{\n0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n1 1 0 0 0 1 1 1\n"
                       "0 1 0 0 0 1 0 1\n}\nIndices\n{\n0 1 2\n0 2 3\n}\n}\n";
    text += "Scene\n{\n Directional Light = Sun " + id + "\n {\n  Rotation = 0 1 -1\n }\n";
    text += " Point Light = Lamp " + id + "\n {\n  Position = 0 0 " + id + "\n  Range = 5\n }\n}\n";
    for (int i = 0; i < kModelsPerScript; ++i) {
        const std::string name = "Model " + id + "." + std::to_string(i);
        text += "Wait = 1\nScene\n{\n Model = " + name + "\n {\n  Position = " + std::to_string(i) +
                " 0 0\n";
        if (i % 2)
            text += "  Source = part.txt\n";
        else
            text += "  Limb = Body\n  {\n   Mesh = Quad " + id + "\n   Material = Paint " + id + "\n  }\n";
        text += " }\n}\n";
    }
    return text;
}

// Script threads add meshes, lights and models while the main thread runs
// a thousand frames of update, cull and draw over the same tree. Under
// ThreadSanitizer (label threads) any unguarded access is reported.
TEST(ThreadSceneStress, ScriptsAddObjectsLightsAndModelsWhileAThousandFramesRun) {
    // The log capture gives the test a folder of its own for the files.
    Qx::Test::LogCapture log;
    Qx::Test::WriteFile("part.txt", std::string("xQ// a part\n") + Fixture::kTriangleMesh +
                                       "Model\n{\nLimb = Part\n{\nMesh = Tri\nMaterial = Part\n}\n}\n");
    Fixture::Journal journal;
    Fixture::FakeApplication app{journal};
    Fixture::FakeWindow window{journal};
    SharedSceneGraphics graphics;
    Fixture::MaskedTechnique technique(1);
    Core core(&app, &window, &graphics, nullptr);
    std::string execute;
    for (int script = 0; script < kScripts; ++script) {
        const std::string file = "script" + std::to_string(script) + ".txt";
        Qx::Test::WriteFile(file, ScriptText(script));
        execute += "Execute = " + file + "\n";
    }
    TreeNode document;
    ASSERT_TRUE(document.Load(execute.data(), uint(execute.size())));
    core.SerializeFrom(document);

    Frustum everything;
    everything.Clear();
    uint triangles = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        ASSERT_TRUE(core.Update());
        core.GetRoot()->Cull(everything);
        triangles = core.DrawScene(&technique, false);
        graphics.TakeCalls();
    }
    while (Core::GetRunningScripts() != 0) Thread::Sleep(1);
    core.Update();
    core.GetRoot()->Cull(everything);
    triangles = core.DrawScene(&technique, false);

    const uint objects = kScripts * (2 + kModelsPerScript);
    EXPECT_EQ(core.GetRoot()->GetChildCount(), objects);
    // Every model has one limb; the recording device answers 7 a draw.
    EXPECT_EQ(triangles, uint(kScripts * kModelsPerScript) * graphics.mPrimitivesPerDraw);
}

}  // namespace
}  // namespace Qx
