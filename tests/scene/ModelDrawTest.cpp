/*
 * Builds scenes of models from text and checks culling, drawing and the world matrix. A scene is
 * read, the core is updated, and culling from the root then fills the list of visible objects and
 * joins the technique masks of a model's passing limbs. OnDraw takes one technique and draws the
 * limbs whose material has that technique's bit. The bench's graphics own the materials, which
 * have mask 1 unless a test sets another.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Frustum.h"
#include "tests/scene/ModelFixture.h"

namespace Qx {
namespace {

using Fixture::SceneBench;
using Entries = std::vector<std::string>;

// An outer model holding an inner one; each has the limbs given.
std::string TwoModels(const std::string& outerLimbs, const std::string& innerLimbs) {
    return std::string(Fixture::kTriangleMesh) + "Scene\n{\nModel = Outer\n{\n" + outerLimbs +
           "Model = Inner\n{\n" + innerLimbs + "}\n}\n}\n";
}

std::string Limb(const char* name, const char* material) {
    return std::string("Limb = ") + name + "\n{\nMesh = Tri\nMaterial = " + material + "\n}\n";
}

std::vector<std::string> VisibleNames(const Scene::Root& root) {
    std::vector<std::string> names;
    for (uint i = 0; i < root.GetVisibleObjects().GetCount(); ++i)
        names.push_back(root.GetVisibleObjects()[i]->GetName().GetBuffer());
    return names;
}

// A model with no passing limb also keeps its children out: in the second and third cases Inner
// has a limb that would pass, yet the list stays empty. Masks are or-ed, so Stone's 1 and Glow's 4
// give Outer 5.
TEST(ModelCulling, DrawListAndMaskFollowTheLimbsThatPass) {
    Frustum everything;
    everything.Clear();
    // Only x >= 100 is inside: the triangle at the origin is not.
    Frustum farAway;
    farAway.Clear();
    // A point is tested by x - 100; the triangle's farthest corner, at x = 1, gives -99.
    farAway.planes[0] = {1.0f, 0.0f, 0.0f, -100.0f};
    const struct {
        const char* name;
        std::string scene;
        const Frustum* frustum;
        Entries visible;
        uint outerMask;
    } cases[] = {
        {"masks of the passing limbs are joined",
         TwoModels(Limb("A", "Stone") + Limb("B", "Glow"), Limb("C", "Stone")), &everything, {"Outer", "Inner"},
         1 | 4},
        {"materials without techniques keep the model and its children out",
         TwoModels(Limb("A", "Bare"), Limb("C", "Stone")), &everything, {}, 0},
        {"no limbs: not drawn, children culled", TwoModels("", Limb("C", "Stone")), &everything, {}, 0},
        {"outside the frustum", TwoModels(Limb("A", "Stone"), Limb("C", "Stone")), &farAway, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneBench bench;
        // Asking for a material by name creates it, so the limbs read below find these same
        // objects. Stone keeps the default mask 1.
        bench.graphics.Material("Glow").mMask = 4;
        bench.graphics.Material("Bare").mMask = 0;
        bench.Read(c.scene);
        ASSERT_TRUE(bench.core->Update());
        bench.core->GetRoot()->Cull(*c.frustum);
        EXPECT_EQ(VisibleNames(*bench.core->GetRoot()), c.visible);
        EXPECT_EQ(bench.GetModel("Outer")->GetTechniqueMask(), c.outerMask);
        EXPECT_EQ(bench.GetModel("Outer")->GetVisibility(), c.visible.empty() ? 0u : 2u);
    }
}

// Culling keeps copies of the limbs and of the meshes' bounds between
// frames; a limb read later and bounds that move must reach the next cull.
TEST(ModelCulling, LimbsAndBoundsThatChangeAfterACullAreSeenByTheNext) {
    Frustum farAway;
    farAway.Clear();
    farAway.planes[0] = {1.0f, 0.0f, 0.0f, -100.0f};
    // A mesh without indices has no primitives and may still be read again.
    const std::string lateMesh = "Mesh = Late\n{\nVertices\n{\n0 0 0 0 0 1 0 0\n}\n}\n";
    const std::string movedMesh =
        "Mesh = Late\n{\nVertices\n{\n200 0 0 0 0 1 0 0\n201 0 0 0 0 1 1 0\n200 1 0 0 0 1 0 1\n}\n"
        "Indices\n{\n0 1 2\n}\n}\n";
    SceneBench bench;
    bench.graphics.Material("Glow").mMask = 4;
    bench.Read(lateMesh + TwoModels("Limb = L\n{\nMesh = Late\nMaterial = Stone\n}\n", ""));
    ASSERT_TRUE(bench.core->Update());
    Scene::Root* root = bench.core->GetRoot();
    root->Cull(farAway);
    EXPECT_EQ(VisibleNames(*root), Entries{});

    // Only the mesh changes, and Update is not called again. The bounds now reach x = 201, past
    // the plane at 100, and the next cull must notice this by itself.
    bench.Read(movedMesh);
    root->Cull(farAway);
    EXPECT_EQ(VisibleNames(*root), Entries{"Outer"});
    EXPECT_EQ(bench.GetModel("Outer")->GetTechniqueMask(), 1u);

    // Reading a model under a name already in the scene adds to it: Outer keeps limb L and gains
    // G.
    bench.Read("Scene\n{\nModel = Outer\n{\nLimb = G\n{\nMesh = Late\nMaterial = Glow\n}\n}\n}\n");
    root->Cull(farAway);
    EXPECT_EQ(bench.GetModel("Outer")->GetTechniqueMask(), 1u | 4u);
}

// The nearest float to 1.0000001 lies just above 1, yet the matrix must hold exactly 1 and
// rescaling must stay off, so such a small difference counts as no scaling. Other scales would
// change the length of the normals.
TEST(ModelDrawing, DrawsTheLimbsOfTheTechniqueWithNormalRescalingOnlyWhenScaled) {
    const struct {
        const char* name;
        const char* scale;
        const char* normalize;
        float matrixScale;
    } cases[] = {
        {"scale 1", "1", "normalize off", 1.0f},
        {"scale within a millionth of 1", "1.0000001", "normalize off", 1.0f},
        {"scale 2", "2", "normalize on", 2.0f},
        {"scale 0.5", "0.5", "normalize on", 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneBench bench;
        bench.graphics.Material("Glow").mMask = 4;
        // Limbs A and C have bit 1 and B has bit 4. No material has bit 2, so the deferred
        // technique must not cause a single call.
        Fixture::MaskedTechnique opaque(1), glow(4), deferred(2);
        bench.Read(std::string(Fixture::kTriangleMesh) + "Scene\n{\nModel = Teapot\n{\nPosition = 1 2 3\n" +
                   "Scale = " + c.scale + "\n" + Limb("A", "Stone") + Limb("B", "Glow") + Limb("C", "Stone") +
                   "}\n}\n");
        ASSERT_TRUE(bench.core->Update());
        Frustum everything;
        everything.Clear();
        bench.core->GetRoot()->Cull(everything);
        bench.graphics.TakeCalls();

        Scene::Model* model = bench.GetModel("Teapot");
        EXPECT_EQ(model->OnDraw(&bench.graphics, &deferred, false), 0u);
        EXPECT_EQ(bench.graphics.TakeCalls(), Entries{});
        EXPECT_EQ(model->OnDraw(&bench.graphics, &opaque, false), 2 * bench.graphics.mPrimitivesPerDraw);
        Entries calls = bench.graphics.TakeCalls();
        ASSERT_GE(calls.size(), 2u);
        // The state is set even when no rescaling is needed, so a scaled model drawn earlier
        // cannot leave it switched on.
        EXPECT_EQ(calls[0], c.normalize);
        EXPECT_EQ(calls[1], "model matrix");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "material Stone"), 2);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "material Glow"), 0);
        EXPECT_EQ(model->OnDraw(&bench.graphics, &glow, false), bench.graphics.mPrimitivesPerDraw);

        // This matrix comes from the last draw, the one with glow. Without a rotation the diagonal
        // holds just the scale; elements 12 to 14 hold the position.
        const Matrix44& matrix = bench.graphics.mModelMatrices.back();
        EXPECT_EQ(matrix.m[0], c.matrixScale);
        EXPECT_EQ(matrix.m[5], c.matrixScale);
        EXPECT_EQ(matrix.m[10], c.matrixScale);
        EXPECT_EQ(matrix.m[12], 1.0f);
        EXPECT_EQ(matrix.m[13], 2.0f);
        EXPECT_EQ(matrix.m[14], 3.0f);
    }
}

TEST(ModelDrawing, TheWorldMatrixRotatesThenScalesThenMoves) {
    SceneBench bench;
    // The model needs no limbs, since its matrix is worked out without drawing. The rotation holds
    // the sine and cosine of 45 degrees, half the turn.
    bench.Read("Scene\n{\nModel = Teapot\n{\nPosition = 5 0 0\nScale = 3\n"
               "Rotation = 0 0 0.70710678 0.70710678\n}\n}\n");
    ASSERT_TRUE(bench.core->Update());
    const Matrix44& m = bench.GetModel("Teapot")->GetMatrix();
    // Each axis is carried where the model's rotation turns it (a quarter
    // turn about z), three times as long; the origin goes to the position.
    const Quaternion rotation(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Vector3f column = rotation * axes[k] * 3.0f;
        EXPECT_NEAR(m.m[4 * k + 0], column.x, 1e-5f);
        EXPECT_NEAR(m.m[4 * k + 1], column.y, 1e-5f);
        EXPECT_NEAR(m.m[4 * k + 2], column.z, 1e-5f);
        EXPECT_EQ(m.m[4 * k + 3], 0.0f);
    }
    // Checked against a plain number as well, because the loop takes its expected values from
    // Quaternion: the y axis turns to -x and is tripled, giving -3.
    EXPECT_NEAR(m.m[4], -3.0f, 1e-5f);
    EXPECT_EQ(m.m[12], 5.0f);
    EXPECT_EQ(m.m[13], 0.0f);
    EXPECT_EQ(m.m[14], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
}

}  // namespace
}  // namespace Qx
