#include "foundation/Frustum.h"
#include "tests/scene/ModelFixture.h"

namespace Qx {
namespace {

using Fixture::SceneBench;

// A limb placed inside its model (imported files place one mesh at several
// nodes) is culled by the box it occupies in the world and drawn with the
// model's matrix times its own.
TEST(PlacedLimbs, AreCulledWhereTheyAreAndDrawnWithTheirOwnMatrix) {
    // Only x >= 15 is inside.
    Frustum rightOf15;
    rightOf15.Clear();
    rightOf15.planes[0] = {1.0f, 0.0f, 0.0f, -15.0f};
    const struct {
        const char* name;
        float shift;  // along x, inside the model
        bool drawn;
    } cases[] = {
        // The triangle spans x 0..1: placed at 10 + 2 * (0..1), left of 15.
        {"at the model's origin", 0.0f, false},
        // At 10 + 2 * (5..6) = 20..22.
        {"moved by 5 inside a model scaled by 2", 5.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneBench bench;
        bench.Read(std::string(Fixture::kTriangleMesh) + "Scene\n{\nModel = Part\n{\nPosition = 10 0 0\nScale = 2\n}\n}\n");
        Scene::Model* model = bench.GetModel("Part");
        ASSERT_NE(model, nullptr);
        Matrix44 shift;
        shift.m[12] = c.shift;
        model->AddLimb("Placed", bench.core->GetMesh("Tri"), bench.graphics.GetMaterial("Stone"), shift);
        ASSERT_TRUE(bench.core->Update());
        bench.core->GetRoot()->Cull(rightOf15);
        EXPECT_EQ(model->GetTechniqueMask(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        Fixture::MaskedTechnique opaque(1);
        bench.graphics.mModelMatrices.clear();
        EXPECT_EQ(model->OnDraw(&bench.graphics, &opaque, false), bench.graphics.mPrimitivesPerDraw);
        ASSERT_EQ(bench.graphics.mModelMatrices.size(), 1u);
        const Matrix44& world = bench.graphics.mModelMatrices[0];
        EXPECT_FLOAT_EQ(world.m[0], 2.0f);
        EXPECT_FLOAT_EQ(world.m[12], 20.0f);
    }
}

}  // namespace
}  // namespace Qx
