/*
 * Follows a technique's states along three paths: from a well-known name to the values it reports,
 * from a document into a technique and back out, and through the controller to recorded device
 * settings. The engine hands out techniques by name as plain pointers, while other tests construct
 * them directly. A technique looked up by name is not written back until a setter is called on it.
 * One test also covers the mask bit that each new technique takes from a running count.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gl/Engine.h"
#include "gl/GLTechnique.h"
#include "render/TechniqueStates.h"
#include "tests/render/RecordedController.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::GLTechnique;

String Text(const char* text) {
    String s;
    s = text;
    return s;
}

// What a technique reports through its interface, as one value.
TechniqueStates Read(const ITechnique& t) {
    // The values follow the field order of TechniqueStates, as do the tables below. The first six
    // are true or false, so two swapped ones would still compile.
    return {t.GetFog(),       t.GetDepthWrite(), t.GetDepthTest(), t.GetColorWrite(),
            t.GetAlphaTest(), t.GetWireframe(),  t.GetLighting(),  t.GetBlending(),
            t.GetCulling(),   t.GetSorting()};
}

TEST(GLTechnique, TheEngineGivesWellKnownNamesTheirStatesAndDoesNotWriteThemBack) {
    const Lighting one = Lighting::OneSided, none = Lighting::None;
    const struct {
        const char* name;
        TechniqueStates states;
    } cases[] = {
        {"Opaque", {true, true, true, true, false, false, one, Blending::None, Culling::Back, Sorting::FrontToBack}},
        {"Transparent", {true, true, true, true, true, false, one, Blending::Normal, Culling::Back, Sorting::BackToFront}},
        {"Glow", {false, false, true, true, false, false, none, Blending::Add, Culling::Back, Sorting::None}},
        {"Glare", {false, false, false, true, false, false, none, Blending::Add, Culling::Back, Sorting::None}},
        {"Opaque Depth", {false, true, true, false, false, false, none, Blending::None, Culling::Back, Sorting::FrontToBack}},
        {"Transparent Depth", {false, true, true, false, true, false, none, Blending::None, Culling::Back, Sorting::None}},
        {"Post Process", {false, false, false, true, false, false, none, Blending::None, Culling::Back, Sorting::None}},
        {"Deferred", {false, true, true, true, false, false, none, Blending::None, Culling::Back, Sorting::FrontToBack}},
        {"Anything Else", {true, true, true, true, true, false, one, Blending::Normal, Culling::Back, Sorting::None}},
    };
    OpenGL::Engine engine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row checks the fallback: a name without a preset of its own still gets a usable
        // technique.
        ITechnique* technique = engine.GetTechnique(Text(c.name));
        EXPECT_TRUE(Read(*technique) == c.states);
        EXPECT_FALSE(technique->IsSerializable());
        TreeNode out;
        // A shader with nothing to write returns true from SerializeTo; a technique returns false.
        EXPECT_FALSE(technique->SerializeTo(out));
        EXPECT_EQ(out.mChildren.GetCount(), 0u);
    }
}

TEST(GLTechnique, MasksTakeOneBitEachAndWrapAfterThirtyTwoWithAWarning) {
    LogCapture log;
    std::vector<std::string> warnings;
    for (int i = 0; i < 40; ++i) {
        // Read before construction, the count is the index the new technique takes. Earlier tests
        // in the same process may have made some already, so the expected mask and warnings are
        // worked out from it: index 33 gives 1u << 1, which is 2, and a warning.
        uint index = GLTechnique::GetCreatedCount();
        GLTechnique technique(Text("T"));
        EXPECT_EQ(technique.GetMask(), 1u << (index % 32)) << index;
        if (index >= 32)
            warnings.push_back("[WARNING] Number of techniques exceeded implementation limits! (32)");
    }
    EXPECT_EQ(log.Lines(), warnings);
}

TEST(GLTechnique, DocumentsAreReadIgnoringCaseAndWrittenWithEveryKey) {
    GLTechnique technique(Text("Custom"));
    TreeNode document;
    const char text[] =
        "Technique = Custom\n{\n fog = false\n Depth Write = false\n Lighting = two-SIDED\n"
        " Blending = add\n Culling = front\n Sorting = front to back\n Wireframe = true\n"
        " Unknown = 1\n Culling = None\n}\n";
    ASSERT_TRUE(document.Load(text, uint(std::strlen(text))));
    // Culling appears twice and the later None wins, while Unknown is passed over without failing
    // the read. Depth Test, Color Write and Alpha Test are not mentioned and keep the true they
    // started with.
    EXPECT_TRUE(technique.SerializeFrom(document.mChildren[0]));
    EXPECT_TRUE(Read(technique) == (TechniqueStates{false, false, true, true, true, true, Lighting::TwoSided,
                                           Blending::Add, Culling::None, Sorting::FrontToBack}));
    TreeNode out;
    ASSERT_TRUE(technique.SerializeTo(out));
    const TreeNode& written = out.mChildren[0];
    std::string lines = std::string(written.mName.GetBuffer()) + "=" + written.mValue.GetBuffer();
    for (uint i = 0; i < written.mChildren.GetCount(); ++i)
        lines += std::string("|") + written.mChildren[i].mName.GetBuffer() + "=" +
                 written.mChildren[i].mValue.GetBuffer();
    EXPECT_EQ(lines,
              "Technique=Custom|Fog=false|Depth Write=false|Depth Test=true|Color Write=true|"
              "Alpha Test=true|Wireframe=true|Lighting=Two-sided|Blending=Add|Culling=None|"
              "Sorting=Front to Back");
}

TEST(GLTechnique, AnySetterMakesABuiltInTechniqueSerializable) {
    OpenGL::Engine engine;
    ITechnique* glow = engine.GetTechnique(Text("Glow"));
    // Glow culls back faces already, so no value changes here: the call alone marks the technique.
    glow->SetCulling(Culling::Back);
    EXPECT_TRUE(glow->IsSerializable());
    TreeNode out;
    EXPECT_TRUE(glow->SerializeTo(out));
    EXPECT_EQ(out.mChildren[0].mChildren.GetCount(), 10u);
}

TEST_F(ControllerTest, PresetTechniquesApplyTheirStatesThroughTheController) {
    OpenGL::Engine registry;
    mController.SetFogRange(Vector2f(10.0f, 20.0f));
    mController.SetActiveTechnique(registry.GetTechnique(Text("Opaque")), false);
    // Drops what Opaque sent, so the count of nine below covers only the change to Glare.
    Take();
    CallCount();
    mController.SetActiveTechnique(registry.GetTechnique(Text("Glare")), true);
    using namespace DeviceState;
    using E = OpenGL::GLEntryPoint;
    EXPECT_FALSE(IsEnabled(GL_FOG));
    // With fog off the range is sent as zero instead of the 10 to 20 set above.
    EXPECT_EQ(Fog(GL_FOG_START), Floats{0});
    EXPECT_EQ(Fog(GL_FOG_END), Floats{0});
    EXPECT_EQ(Setting(E::DepthMask), Words{0});
    EXPECT_FALSE(IsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(IsEnabled(GL_LIGHTING));
    EXPECT_EQ(Setting(E::BlendFunc), (Words{GL_ONE, GL_ONE}));
    EXPECT_TRUE(IsEnabled(GL_BLEND));
    // Opaque culled the back faces; inside out, the glare culls the front.
    EXPECT_EQ(Setting(E::CullFace), Words{GL_FRONT});
    // One call for each of the nine settings checked above. Color writes, alpha test and wireframe
    // are the same in both techniques and cost none.
    EXPECT_EQ(CallCount(), 9u);
    // The lookup ignores case and returns the same object again, so pointers can be compared.
    EXPECT_EQ(mController.GetActiveTechnique(), registry.GetTechnique(Text("glare")));
}

}  // namespace
}  // namespace Qx::Test
