/*
 * Checks what the core does with "Material" sections and which techniques it asks for when it
 * draws. A bench wires a core to fakes and to an engine that notes each technique request before
 * the real lookup runs. Documents go in as text, and the results are read back from the engine's
 * materials and from the request list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "gl/Engine.h"
#include "scene/Core.h"
#include "tests/scene/FakeEngineParts.h"

namespace Qx {
namespace {

using Entries = std::vector<std::string>;

// An engine without a device: it records the techniques asked for and
// leaves out the two matrix and normal calls a drawn scene ends with.
class RecordingEngine : public OpenGL::Engine {
public:
    ITechnique* GetTechnique(const String& name) override {
        // Noted on each call, so a repeated request for one name would show up as a second entry.
        mRequests.push_back(name.GetBuffer());
        return Engine::GetTechnique(name);
    }
    void ResetModelMatrix() override {}
    void SetNormalize(bool) override {}

    Entries mRequests;
};

struct ShadingBench {
    Fixture::Journal journal;
    Fixture::FakeWindow window{journal};
    Fixture::FakeUI ui{journal};
    Fixture::FakeApplication app{journal};
    RecordingEngine graphics;
    // Declared last and so destroyed first, while the fakes and the engine it points to still
    // exist.
    Core core{&app, &window, &graphics, &ui};

    void Read(const char* text) {
        TreeNode document;
        ASSERT_TRUE(document.Load(text, uint(std::strlen(text))));
        core.SerializeFrom(document);
    }
};

TEST(CoreShading, AMaterialSectionDescribesOnlyMaterialsNotDescribedBefore) {
    ShadingBench bench;
    // Asking for the material and giving it red before the document is read makes it already
    // described. The blue in the document must then leave it alone.
    IMaterial* described = bench.graphics.GetMaterial("Described");
    described->SetDiffuse(Color(255, 0, 0, 255));
    bench.Read(
        "Material = Plain\n{\n Diffuse = 1 1 1\n}\n"
        "Material = Described\n{\n Diffuse = 0 0 1 1\n}\n");
    IMaterial* plain = bench.graphics.GetMaterial("plain");
    EXPECT_EQ(plain->GetDiffuse(), Color(255, 255, 255, 255));
    // Not written back: the core's section recreates it at every start.
    EXPECT_FALSE(plain->IsSerializable());
    EXPECT_EQ(described->GetDiffuse(), Color(255, 0, 0, 255));
    EXPECT_EQ(bench.journal.Entries(), Entries{"window graphics attached"});
}

TEST(CoreShading, DrawingWithoutATechniqueFetchesTheFourScenePassesOnce) {
    ShadingBench bench;
    EXPECT_EQ(bench.core.DrawScene(nullptr, false), 0u);
    EXPECT_EQ(bench.core.DrawScene(nullptr, true), 0u);
    EXPECT_EQ(bench.graphics.mRequests, (Entries{"Opaque", "Transparent", "Glow", "Glare"}));
    // The fifth request is the test's own GetTechnique call; a draw that is handed a technique
    // adds none.
    bench.core.DrawScene(bench.graphics.GetTechnique("Deferred"), false);
    EXPECT_EQ(bench.graphics.mRequests.size(), 5u);
}

}  // namespace
}  // namespace Qx
