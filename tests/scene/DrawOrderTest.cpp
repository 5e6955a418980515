#include <string>
#include <vector>

#include "foundation/Frustum.h"
#include "tests/scene/ModelFixture.h"

namespace Qx {
namespace {

// Graphics whose camera sits at the origin looking along +x.
class CameraAtOrigin : public Fixture::SceneGraphics {
public:
    const Vector3f& GetCameraPosition() const override { return mEye; }
    const Vector3f& GetCameraDirection() const override { return mForward; }
    Vector3f mEye{0.0f, 0.0f, 0.0f};
    Vector3f mForward{1.0f, 0.0f, 0.0f};
};

class SortedTechnique : public Fixture::MaskedTechnique {
public:
    explicit SortedTechnique(Sorting sorting) : MaskedTechnique(1), mSorting(sorting) {}
    Sorting GetSorting() const override { return mSorting; }
    Sorting mSorting;
};

// Three models along the view: a small one near, a small one far, and a
// large one (a floor, say) that starts nearest of all, whose middle lies
// beyond the far one and which reaches farthest.
TEST(DrawOrder, FollowsTheTechniquesSortingByTheModelsDepthAlongTheView) {
    Fixture::SceneBenchOn<CameraAtOrigin> bench;
    bench.Read(std::string(Fixture::kTriangleMesh) +
               "Scene\n{\n"
               "Model = Far\n{\nPosition = 20 0 0\nLimb = T\n{\nMesh = Tri\nMaterial = Stone\n}\n}\n"
               "Model = Floor\n{\nPosition = 3 0 0\nScale = 40\nLimb = T\n{\nMesh = Tri\nMaterial = Stone\n}\n}\n"
               "Model = Near\n{\nPosition = 5 0 0\nLimb = T\n{\nMesh = Tri\nMaterial = Stone\n}\n}\n"
               "}\n");
    ASSERT_TRUE(bench.core->Update());
    Frustum everything;
    everything.Clear();
    bench.core->GetRoot()->Cull(everything);

    const Scene::IObject::ViewDepth floor = bench.GetModel("Floor")->GetViewDepth();
    EXPECT_FLOAT_EQ(floor.mNear, 3.0f);
    EXPECT_FLOAT_EQ(floor.mFar, 43.0f);

    const struct {
        Sorting sorting;
        std::vector<float> positions;  // of the models in the order drawn
    } cases[] = {
        {Sorting::None, {20.0f, 3.0f, 5.0f}},         // the scene's order
        {Sorting::FrontToBack, {5.0f, 20.0f, 3.0f}},  // by the farthest point
        {Sorting::BackToFront, {3.0f, 20.0f, 5.0f}},  // by the middle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.sorting));
        SortedTechnique technique(c.sorting);
        bench.graphics.mModelMatrices.clear();
        bench.core->GetRoot()->Draw(&bench.graphics, &technique, false);
        std::vector<float> drawn;
        for (const Matrix44& matrix : bench.graphics.mModelMatrices) drawn.push_back(matrix.m[12]);
        EXPECT_EQ(drawn, c.positions);
    }
}

}  // namespace
}  // namespace Qx
