/*
 * Loads models through a Source entry or LoadFromMemory and checks who takes the data and where
 * its sections end up. Registered loaders are offered the data in turn until one accepts it.
 * Reading a text file sends limbs to the model, meshes to the core and unknown sections to the
 * application, whose journal the tests read. Limbs are checked by having the model write itself
 * back.
 */
#include <string>
#include <vector>

#include "scene/ModelLoaders.h"
#include "tests/scene/ModelFixture.h"

namespace Qx {
namespace {

using Fixture::SceneBench;
using Entries = std::vector<std::string>;

// The model's name in the file has no effect: the limbs go to the model whose Source names the
// file.
const std::string kModelFile = std::string(Fixture::kTriangleMesh) +
                               "Model = Ignored Name\n{\nLimb = Body\n{\nMesh = Tri\nMaterial = Stone\n}\n}\n";

// Either sign is enough: a known extension in capitals or not, or the four bytes xQ// at the very
// start. One leading space moves the magic off byte 0, and the extension bin does not help. A
// three-byte file is refused even as txt.
TEST(ModelFiles, AreReadByMagicOrByExtension) {
    const struct {
        const char* name;
        const char* file;  // written unless empty
        std::string content;
        bool loaded;
    } cases[] = {
        {"extension txt", "body.txt", kModelFile, true},
        {"extension QXA in capitals", "body.QXA", kModelFile, true},
        {"extension qxb", "body.qxb", kModelFile, true},
        {"magic under another extension", "body.bin", "xQ// a model\n" + kModelFile, true},
        {"magic without extension", "body", "xQ//\n" + kModelFile, true},
        {"magic too late", "body.bin", " xQ// a model\n" + kModelFile, false},
        {"another extension", "body.obj", kModelFile, false},
        {"shorter than the magic", "tiny.txt", "Li\n", false},
        {"a file that is not there", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneBench bench;
        std::string path = *c.file ? c.file : "missing.txt";
        if (*c.file) Qx::Test::WriteFile(path, c.content);
        bench.Read("Scene\n{\nModel = Teapot\n{\nSource = " + path + "\n}\n}\n");
        Scene::Model* model = bench.GetModel("Teapot");
        ASSERT_NE(model, nullptr);
        // A failed load leaves the source empty but keeps the model in the scene, without limbs.
        EXPECT_EQ(model->GetSource(), String(c.loaded ? path.c_str() : ""));
        EXPECT_EQ(SceneBench::Limbs(*model), c.loaded ? Entries{"Body: Tri / Stone"} : Entries{});
    }
}

// A limb is kept only with both a mesh and a material, which leaves three of the six. Handle
// stands outside the Model section and still joins the same model. Lid is kept although no section
// here defines its mesh.
TEST(ModelFiles, CarryMeshesAndOtherSectionsToTheCoreAndLimbsToTheModel) {
    SceneBench bench;
    Qx::Test::WriteFile("set.txt", std::string(Fixture::kTriangleMesh) +
                                      "Extra = 1\n"
                                      "Model\n{\n"
                                      "Limb = Body\n{\nMesh = Tri\nMaterial = Stone\n}\n"
                                      "Limb = No Material\n{\nMesh = Tri\n}\n"
                                      "Limb = No Mesh\n{\nMaterial = Stone\n}\n"
                                      "Limb = Empty\n"
                                      "Limb = Lid\n{\nMesh = Lid Mesh\nMaterial = Glaze\n}\n"
                                      "}\n"
                                      "Limb = Handle\n{\nMesh = Tri\nMaterial = Glaze\n}\n");
    bench.Read("Scene\n{\nModel = Teapot\n{\nPosition = 0 0 1\nSource = set.txt\n}\n}\n");
    Scene::Model* model = bench.GetModel("Teapot");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(SceneBench::Limbs(*model),
              (Entries{"Body: Tri / Stone", "Lid: Lid Mesh / Glaze", "Handle: Tri / Glaze"}));
    EXPECT_TRUE(bench.core->GetMesh("Tri")->GetBounds().valid);
    EXPECT_EQ(bench.core->GetMesh("Tri")->GetBounds().max, Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(bench.journal.Entries(), (Entries{"app section Extra 1"}));
}

TEST(ModelFiles, ASourceNamedAgainIsNotReadAgain) {
    SceneBench bench;
    // An unknown section goes to the application, so the journal gets one entry each time a file
    // is read.
    Qx::Test::WriteFile("a.txt", "Counted = a\n");
    Qx::Test::WriteFile("b.txt", "Counted = b\n");
    // Names are compared ignoring case, and only with the current source. A.TXT and the a.txt that
    // opens the second scene both match it and are skipped. After b.txt has replaced it, a.txt is
    // read anew, so five entries make three reads.
    bench.Read(
        "Scene\n{\nModel = Teapot\n{\nSource = a.txt\nSource = A.TXT\n}\n}\n"
        "Scene\n{\nModel = Teapot\n{\nSource = a.txt\nSource = b.txt\nSource = a.txt\n}\n}\n");
    EXPECT_EQ(bench.journal.Entries(),
              (Entries{"app section Counted a", "app section Counted b", "app section Counted a"}));
    EXPECT_EQ(bench.GetModel("Teapot")->GetSource(), String("a.txt"));
}

TEST(ModelFiles, AreWrittenBackAsTheirSourceAndTheirLimbs) {
    SceneBench bench;
    Qx::Test::WriteFile("body.txt", kModelFile);
    bench.Read("Scene\n{\nModel = Teapot\n{\nSource = body.txt\n"
               "Limb = Lid\n{\nMesh = Lid Mesh\nMaterial = Glaze\n}\n}\n}\n");
    TreeNode out;
    bench.GetModel("Teapot")->SerializeTo(out);
    ASSERT_EQ(out.mChildren.GetCount(), 1u);
    const TreeNode& section = out.mChildren[0];
    EXPECT_EQ(section.mName, String("Model"));
    EXPECT_EQ(section.mValue, String("Teapot"));
    std::vector<std::string> keys;
    for (uint i = 0; i < section.mChildren.GetCount(); ++i)
        keys.push_back(std::string(section.mChildren[i].mName.GetBuffer()) + "=" +
                       section.mChildren[i].mValue.GetBuffer());
    EXPECT_EQ(keys, (Entries{"Position=0.000000 0.000000 0.000000", "Scale=1.000000",
                             "Rotation=0.000000 0.000000 0.000000 1.000000", "Source=body.txt", "Limb=Body",
                             "Limb=Lid"}));
}

// Two loaders that recognise files starting with "ORDR" and write down what
// they were offered; the registry is process-wide, so they accept nothing
// else and stay harmless for the other tests.
std::vector<std::string> gOffers;

bool IsOrderFile(const byte* data, uint size) {
    return size >= 4 && std::string(reinterpret_cast<const char*>(data), 4) == "ORDR";
}
// Notes the offer before looking at the data, so a refused file leaves a trace too. The list is
// global because a loader is registered as a plain function without state of its own.
bool AcceptingFirst(const byte* data, uint size, const String&, Scene::Model&) {
    gOffers.push_back("first accepts");
    return IsOrderFile(data, size);
}
bool RefusingFirst(const byte*, uint, const String&, Scene::Model&) {
    gOffers.push_back("first refuses");
    return false;
}
bool AcceptingSecond(const byte* data, uint size, const String& extension, Scene::Model&) {
    gOffers.push_back("second accepts ." + std::string(extension.GetBuffer()));
    return IsOrderFile(data, size);
}

TEST(ModelLoaders, AreOfferedTheFileInRegistrationOrderAndReplacedInPlace) {
    SceneBench bench;
    bench.Read("Scene\n{\nModel = Teapot\n}\n");
    Scene::Model* model = bench.GetModel("Teapot");
    const std::string file = "ORDR and nothing else";
    const byte* data = reinterpret_cast<const byte*>(file.data());

    gOffers.clear();
    Scene::RegisterModelLoader("Order First", &AcceptingFirst);
    Scene::RegisterModelLoader("Order Second", &AcceptingSecond);
    EXPECT_TRUE(model->LoadFromMemory(data, uint(file.size()), "bin"));
    EXPECT_EQ(gOffers, (Entries{"first accepts"}));

    gOffers.clear();
    // Names are matched ignoring case, so this takes the place of Order First. At the end of the
    // list it would not be asked, because a loader ahead of it would accept the file.
    Scene::RegisterModelLoader("order first", &RefusingFirst);
    EXPECT_TRUE(model->LoadFromMemory(data, uint(file.size()), "bin"));
    EXPECT_EQ(gOffers, (Entries{"first refuses", "second accepts .bin"}));

    // The text loader still comes first: a text file never reaches the others.
    gOffers.clear();
    const std::string text = "xQ//\n";
    EXPECT_TRUE(model->LoadFromMemory(reinterpret_cast<const byte*>(text.data()), uint(text.size()), "bin"));
    EXPECT_EQ(gOffers, Entries{});

    gOffers.clear();
    // Starting one byte later gives "RDR ", which no loader knows; the size shrinks by one to end
    // at the same byte. Both test loaders are asked before the load fails.
    EXPECT_FALSE(model->LoadFromMemory(data + 1, uint(file.size()) - 1, "bin"));
    EXPECT_EQ(gOffers, (Entries{"first refuses", "second accepts .bin"}));
}

}  // namespace
}  // namespace Qx
