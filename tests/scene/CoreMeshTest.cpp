/*
 * Feeds "Mesh" sections from a text document through TreeNode into the core and checks, from the
 * calls a recording graphics receives, that sections of one name share one mesh.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "scene/Core.h"
#include "tests/scene/FakeEngineParts.h"
#include "tests/scene/MeshFixture.h"
#include "tests/support/FakeResources.h"
#include "tests/support/RecordingGraphics.h"

namespace Qx {
namespace {

using Fixture::Lines;

TEST(CoreMeshes, SectionsFillTheMeshOfTheirNameAndTheCoreDeletesItsBuffers) {
    Fixture::Journal journal;
    Fixture::FakeWindow window{journal};
    Qx::Test::RecordingGraphics graphics;
    auto core = std::make_unique<Core>(nullptr, &window, &graphics, nullptr);

    // The second section spells the name in capitals and holds just the indices. The draw below
    // can count 3 only if both sections ended up in one mesh.
    const std::string text = std::string("Mesh = Square\n{\n") + Fixture::kSquareVertices +
                             "}\nMesh = SQUARE\n{\nIndices\n{\n0 1 2\n}\n}\n";
    TreeNode document;
    ASSERT_TRUE(document.Load(text.data(), uint(text.size())));
    EXPECT_TRUE(core->SerializeFrom(document));

    Mesh* mesh = core->GetMesh("square");
    EXPECT_EQ(mesh->GetName(), String("Square"));
    EXPECT_EQ(core->GetMesh("Square"), mesh);
    EXPECT_NE(core->GetMesh("Squares"), mesh);

    Qx::Test::FakeTechnique technique;
    Qx::Test::FakeMaterial material;
    material.mName = "Stone";
    material.mTechnique = &technique;
    EXPECT_EQ(mesh->Draw(&graphics, &material, &technique, false), graphics.mPrimitivesPerDraw);
    EXPECT_EQ(graphics.TakeCalls().back(), "draw vbo2 primitive 2 count 3");

    // The draw's calls were taken above, so what is recorded from here on is the teardown alone.
    // The mesh pointer must not be used any more.
    core.reset();
    EXPECT_EQ(graphics.TakeCalls(), (Lines{"delete vbo vbo2", "delete vbo vbo1"}));
}

}  // namespace
}  // namespace Qx
