/*
 * Checks materials, their per-technique parameters, and the engine's registries of techniques,
 * materials and shaders. Most tests ask the engine for an object by name, which creates it on
 * first use, then change it directly or through a parsed document and compare what it reports.
 * Technique masks link the two sides: a material's mask is the union of the bits of the techniques
 * it has parameters for. Objects belong to the engine, so the tests hold plain pointers and free
 * nothing. The last test has two threads race for the same names.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "gl/Engine.h"
#include "tests/support/FakeResources.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

// Builds the string by assignment. The constructor used further down with "Shared %d" takes its
// text as a format instead.
String Text(const char* text) {
    String s;
    s = text;
    return s;
}

// Materials resolve technique and shader names through the engine that owns
// them; no device is needed to create or describe them.
class GLMaterialTest : public testing::Test {
protected:
    // The engine looks the material up by the name argument, not by the name inside the text; only
    // the first top-level node is read into it. The checks are EXPECT because gtest's ASSERT needs
    // a function returning void.
    IMaterial* Read(const char* name, const char* text) {
        IMaterial* material = mEngine.GetMaterial(Text(name));
        TreeNode document;
        EXPECT_TRUE(document.Load(text, uint(std::strlen(text))));
        EXPECT_TRUE(material->SerializeFrom(document.mChildren[0]));
        return material;
    }

    LogCapture mLog;  // a folder of its own: no shader sources are found
    // Declared after mLog, so the engine is destroyed first and lives entirely within the log
    // capture and its folder.
    OpenGL::Engine mEngine;
};

TEST_F(GLMaterialTest, ANewMaterialIsInvisibleAndTakesPartInNoTechnique) {
    IMaterial* material = mEngine.GetMaterial(Text("Empty"));
    const ITechnique* opaque = mEngine.GetTechnique(Text("Opaque"));
    EXPECT_EQ(material->GetDiffuse(), Color(0, 0, 0, 0));
    // An alpha of 51 is 0.2 × 255, and the ADT below is 1 / 255.
    EXPECT_EQ(material->GetSpecular(), Color(0, 0, 0, 51));
    EXPECT_FLOAT_EQ(material->GetADT(), 0.003921569f);
    EXPECT_EQ(material->GetTechniqueMask(), 0u);
    EXPECT_EQ(material->GetTechniqueParams(opaque), nullptr);
    EXPECT_FALSE(material->IsSerializable());
    TreeNode out;
    // With nothing to save, writing still counts as a success and adds no node.
    EXPECT_TRUE(material->SerializeTo(out));
    EXPECT_EQ(out.mChildren.GetCount(), 0u);
}

TEST_F(GLMaterialTest, DocumentsSetColoursShininessAndPerTechniqueShaders) {
    // Diffuse has three numbers here, and its alpha becomes 255. Shininess shares the specular
    // alpha: it reads back as 0.5, not as the 0.25 of the Specular line. The empty Shader line
    // still gives Glow its parameters, with a null shader.
    IMaterial* wall = Read("Wall",
                           "Material = Wall\n{\n Diffuse = 1 1 1\n Specular = 0.5 0.5 0.5 0.25\n"
                           " Shininess = 64\n Glow = 0.5\n ADT = 0.25\n"
                           " Technique = Opaque\n {\n  Shader = Wall Shader\n }\n"
                           " Technique = Glow\n {\n  Shader =\n }\n}\n");
    // The document created this technique as "Opaque"; the lower-case name must find the same one,
    // or the mask below would not match.
    const ITechnique* opaque = mEngine.GetTechnique(Text("opaque"));
    const ITechnique* glow = mEngine.GetTechnique(Text("Glow"));
    EXPECT_EQ(wall->GetDiffuse(), Color(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(wall->GetSpecular().mFloats.a, 0.5f);
    EXPECT_FLOAT_EQ(wall->GetGlow(), 0.5f);
    EXPECT_FLOAT_EQ(wall->GetADT(), 0.25f);
    EXPECT_EQ(wall->GetTechniqueMask(), opaque->GetMask() | glow->GetMask());
    ASSERT_NE(wall->GetVisibleParams(opaque), nullptr);
    EXPECT_EQ(wall->GetVisibleParams(opaque)->GetShader(), mEngine.GetShader(Text("WALL SHADER")));
    EXPECT_EQ(wall->GetVisibleParams(glow)->GetShader(), nullptr);

    // With no Diffuse line the material keeps the alpha of 0 it was created with, so its
    // parameters exist but are not handed out as visible. The lack of a shader is not the reason:
    // Wall's Glow has none either and is visible.
    IMaterial* hidden = Read("Hidden", "Material = Hidden\n{\n Technique = Opaque\n}\n");
    EXPECT_NE(hidden->GetTechniqueParams(opaque), nullptr);
    EXPECT_EQ(hidden->GetVisibleParams(opaque), nullptr);
}

TEST_F(GLMaterialTest, TextureKeysNameAUnitAfterOneSpace) {
    // Only "Texture", one space and a plain number name a unit. Had "Textures 1" or "Texture 2x"
    // been taken, units 1 or 2 would not be null below. Unit 3 comes first and stretches the array
    // to four entries, 0 to 3; unit 0 then fills a gap without changing the count.
    IMaterial* stone = Read("Stone",
                            "Material = Stone\n{\n Technique = Opaque\n {\n"
                            "  Texture 3 = Stone Normal\n  Texture 0 = Stone Colour\n"
                            "  Texture = ignored\n  Textures 1 = ignored\n  Texture 2x = ignored\n"
                            " }\n}\n");
    ITechniqueParams* params = stone->GetTechniqueParams(mEngine.GetTechnique(Text("Opaque")));
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->GetTexture(0), mEngine.GetTexture(Text("stone colour")));
    EXPECT_EQ(params->GetTexture(1), nullptr);
    EXPECT_EQ(params->GetTexture(2), nullptr);
    EXPECT_EQ(params->GetTexture(3), mEngine.GetTexture(Text("Stone Normal")));
    // Asking past the end is allowed and gives null.
    EXPECT_EQ(params->GetTexture(4), nullptr);
    EXPECT_EQ(params->GetAllTextures().GetCount(), 4u);
}

TEST_F(GLMaterialTest, DeletingParametersClearsOnlyThatTechniquesBit) {
    IMaterial* material = mEngine.GetMaterial(Text("Mixed"));
    const ITechnique* techniques[3] = {mEngine.GetTechnique(Text("A")), mEngine.GetTechnique(Text("B")),
                                       mEngine.GetTechnique(Text("C"))};
    // The true argument creates the parameters when the material has none for that technique.
    for (const ITechnique* t : techniques) material->GetTechniqueParams(t, true);
    // The middle one goes, so that a neighbour on either side must survive, including the later
    // one whose place may shift. Null is accepted and changes nothing.
    material->DeleteTechniqueParams(techniques[1]);
    material->DeleteTechniqueParams(nullptr);
    EXPECT_EQ(material->GetTechniqueMask(), techniques[0]->GetMask() | techniques[2]->GetMask());
    EXPECT_EQ(material->GetTechniqueParams(techniques[1]), nullptr);
    EXPECT_NE(material->GetTechniqueParams(techniques[2]), nullptr);
}

TEST_F(GLMaterialTest, TexturesGrowTheArrayWithEmptyUnits) {
    IMaterial* material = mEngine.GetMaterial(Text("Textured"));
    ITechniqueParams* params = material->GetTechniqueParams(mEngine.GetTechnique(Text("Opaque")), true);
    FakeTexture texture(ITexture::Type::TwoDimensional, 7);
    params->SetTexture(&texture, 3);
    EXPECT_EQ(params->GetAllTextures().GetCount(), 4u);
    for (uint i = 0; i < 3; ++i) EXPECT_EQ(params->GetTexture(i), nullptr);
    EXPECT_EQ(params->GetTexture(3), &texture);
    EXPECT_EQ(params->GetTexture(4), nullptr);
}

TEST_F(GLMaterialTest, WritesItsColoursAndParameters) {
    IMaterial* material = Read("Wall",
                               "Material = Wall\n{\n Diffuse = 1 0.5 0 1\n"
                               " Technique = Opaque\n {\n  Shader = Lit\n }\n}\n");
    FakeTexture texture(ITexture::Type::TwoDimensional, 3);
    texture.mName = Text("Wall.png");
    // Unit 0 stays empty, and the text expected below has a "Texture 1" line but none for unit 0.
    material->GetTechniqueParams(mEngine.GetTechnique(Text("Opaque")))->SetTexture(&texture, 1);
    TreeNode out;
    ASSERT_TRUE(material->SerializeTo(out));
    std::string lines;
    // A std::function, because a lambda cannot call itself by name. Each level indents by one more
    // space.
    std::function<void(const TreeNode&, int)> walk = [&](const TreeNode& node, int depth) {
        lines += std::string(depth, ' ') + node.mName.GetBuffer() + "=" + node.mValue.GetBuffer() + "\n";
        for (uint i = 0; i < node.mChildren.GetCount(); ++i) walk(node.mChildren[i], depth + 1);
    };
    walk(out.mChildren[0], 0);
    // The diffuse 0.5 returns as 0.500; kept in a byte it would read 0.498 or 0.502. The ADT is 1
    // / 255 to six places. Shininess has no line of its own, as the specular alpha carries it.
    EXPECT_EQ(lines,
              "Material=Wall\n Diffuse=1.000 0.500 0.000 1.000\n Specular=0.000 0.000 0.000 0.200\n"
              " Glow=0.000000\n ADT=0.003922\n Technique=Opaque\n  Shader=Lit\n  Texture 1=Wall.png\n");
    // Release takes the material back to the state of a new one, which the first test describes.
    material->Release();
    EXPECT_EQ(material->GetTechniqueMask(), 0u);
    EXPECT_EQ(material->GetDiffuse(), Color(0, 0, 0, 0));
    EXPECT_FALSE(material->IsSerializable());
}

TEST_F(GLMaterialTest, RegistriesFindNamesIgnoringCaseAndDeletesKeepThem) {
    ITechnique* technique = mEngine.GetTechnique(Text("Opaque"));
    IMaterial* material = mEngine.GetMaterial(Text("Stone"));
    IShader* shader = mEngine.GetShader(Text("Lit"));
    EXPECT_EQ(mEngine.GetTechnique(Text("OPAQUE")), technique);
    EXPECT_EQ(mEngine.GetMaterial(Text("stone")), material);
    EXPECT_EQ(mEngine.GetShader(Text("lIT")), shader);
    // A longer name with the same beginning must be another object.
    EXPECT_NE(mEngine.GetMaterial(Text("Stones")), material);

    material->SetDiffuse(Color(1, 2, 3, 4));
    // The file lands in the folder of mLog, where the relative path given to SetSource finds it.
    Qx::Test::WriteFile("lit.vert", "void main() {}\n");
    shader->SetSource(Text("lit.vert"), false);
    auto* glShader = static_cast<OpenGL::GLShader*>(shader);
    EXPECT_TRUE(glShader->GetVertexPath().IsValid());
    // Deleting resets an object but neither frees it nor drops its name. That is why these
    // pointers may still be used below and why the registry returns the same ones.
    mEngine.DeleteTechnique(technique);
    mEngine.DeleteMaterial(material);
    mEngine.DeleteShader(shader);
    mEngine.DeleteMaterial(nullptr);
    mEngine.DeleteShader(nullptr);
    EXPECT_EQ(mEngine.GetTechnique(Text("Opaque")), technique);
    EXPECT_FALSE(technique->GetAlphaTest());
    EXPECT_EQ(mEngine.GetMaterial(Text("Stone")), material);
    EXPECT_EQ(material->GetDiffuse(), Color(0, 0, 0, 0));
    EXPECT_EQ(mEngine.GetShader(Text("Lit")), shader);
    EXPECT_FALSE(glShader->GetVertexPath().IsValid());
}

TEST(ThreadEngineRegistries, TwoThreadsAskingForOneNameGetOneObject) {
    OpenGL::Engine engine;
    // Only the first request for a name creates the object, so each round needs a fresh name to
    // race for.
    for (int round = 0; round < 20; ++round) {
        String name("Shared %d", round);
        std::atomic<bool> go{false};
        // One row per thread: the two never write the same cell, so no lock is needed.
        const void* seen[2][3] = {};
        auto ask = [&](int who) {
            while (!go) std::this_thread::yield();
            seen[who][0] = engine.GetTechnique(name);
            seen[who][1] = engine.GetMaterial(name);
            seen[who][2] = engine.GetShader(name);
        };
        std::thread first(ask, 0), second(ask, 1);
        // Opened once both threads exist, so that their first requests fall as close together as
        // possible.
        go = true;
        // Both joins must come before the results are read and before the round's locals, which
        // the lambda holds by reference, go away.
        first.join();
        second.join();
        for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(seen[0][kind], seen[1][kind]);
    }
}

}  // namespace
}  // namespace Qx::Test
