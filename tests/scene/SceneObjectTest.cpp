/*
 * Checks the scene tree: how placeable objects combine their transforms with their parent's, how
 * documents are read into objects and written back, how names are looked up, and who holds a child
 * as it moves between parents. Setters change relative values, and an update from the root then
 * carries them down into the absolute ones, so the tests call UpdateAll between a change and a
 * look at an absolute value. Objects made through AddObject belong to the tree and go with it,
 * while those from CreateObject or ReleaseChild are deleted by the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/TreeNode.h"
#include "scene/Placeable.h"
#include "scene/Root.h"
#include "tests/scene/SceneFixtures.h"

namespace Qx::Scene {
namespace {

using Fixture::Read;
using Fixture::ExpectNear;

// Sine and cosine of 45 degrees. A quaternion holds half the angle, so (0, 0, kHalfSqrt2,
// kHalfSqrt2) is a turn of 90 degrees about Z.
constexpr float kHalfSqrt2 = 0.70710678f;

// Remembers the "changed" flag of every update it gets.
class UpdateProbe : public Placeable {
public:
    void OnUpdate(bool changed) override { mChanges.push_back(changed); }
    std::vector<bool> mChanges;
};

class SceneObjectTest : public testing::Test {
protected:
    // Returns the existing child if the parent already has one of that name, so tests that need a
    // new object must pick an unused name.
    Placeable* AddPlaceable(IObject* parent, const char* name) {
        return dynamic_cast<Placeable*>(parent->AddObject("Placeable", name));
    }
    // The root gets an origin, a scale of 1 and "not changed" from above, so a recompute can only
    // come from the objects themselves.
    void UpdateAll() { mRoot.Update(Vector3f(), 1.0f, Quaternion(), false); }
    Root mRoot{nullptr};
};

// A child at (1, 0, 0) under a parent at (1, 0, 0) turned 90 degrees about Z.
TEST_F(SceneObjectTest, ChildTakesParentsRotationScaleAndPosition) {
    struct Case {
        float parentScale;
        Vector3f position;
        float scale;
    };
    // With parent scale 2 the child's offset (1, 0, 0) grows to (2, 0, 0), turns to (0, 2, 0) and
    // is added to (1, 0, 0), giving (1, 2, 0). The scales multiply: 2 * 0.75 = 1.5.
    const Case cases[] = {
        {2.0f, Vector3f(1, 2, 0), 1.5f},
        {1.0f, Vector3f(1, 1, 0), 0.75f},
    };
    for (const Case& c : cases) {
        Root root(nullptr);
        Placeable* parent = AddPlaceable(&root, "Parent");
        Placeable* child = AddPlaceable(parent, "Child");
        parent->SetRelativePosition(Vector3f(1, 0, 0));
        parent->SetRelativeScale(c.parentScale);
        parent->SetRelativeRotation(Quaternion(0, 0, kHalfSqrt2, kHalfSqrt2));
        child->SetRelativePosition(Vector3f(1, 0, 0));
        child->SetRelativeScale(0.75f);
        root.Update(Vector3f(), 1.0f, Quaternion(), false);
        ExpectNear(child->GetAbsolutePosition(), c.position);
        EXPECT_FLOAT_EQ(child->GetAbsoluteScale(), c.scale);
        // The child has no rotation of its own, so it shows the parent's quarter turn unchanged.
        EXPECT_NEAR(child->GetAbsoluteRotation().z, kHalfSqrt2, 1e-6f);
        EXPECT_NEAR(child->GetAbsoluteRotation().w, kHalfSqrt2, 1e-6f);
    }
}

TEST_F(SceneObjectTest, OnlyMovedObjectsAndTheirDescendantsRecompute) {
    mRoot.RegisterObjectType("Probe", [] { return static_cast<IObject*>(new UpdateProbe); });
    auto* parent = dynamic_cast<UpdateProbe*>(mRoot.AddObject("Probe", "Parent"));
    auto* child = dynamic_cast<UpdateProbe*>(parent->AddObject("Probe", "Child"));
    UpdateAll();  // new objects place themselves once
    UpdateAll();  // nothing moved
    parent->SetRelativeScale(3.0f);
    UpdateAll();  // the parent moved: both recompute
    child->SetRelativePosition(Vector3f(0, 1, 0));
    UpdateAll();  // only the child moved
    // One entry for each UpdateAll. The parent's last one is false because a move passes down to
    // descendants but not up.
    EXPECT_EQ(parent->mChanges, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(child->mChanges, (std::vector<bool>{true, false, true, true}));
    // The child's offset (0, 1, 0) is stretched by the parent's scale of 3.
    ExpectNear(child->GetAbsolutePosition(), Vector3f(0, 3, 0));
}

// A child that sets no transform of its own still stands where its parent
// is, even when the parent does not move again after the child arrives.
TEST_F(SceneObjectTest, ANewChildIsPlacedUnderItsParentAtItsFirstUpdate) {
    Placeable* parent = AddPlaceable(&mRoot, "Parent");
    parent->SetRelativePosition(Vector3f(1, 2, 3));
    UpdateAll();
    // The parent is up to date by now and does not move again, so Late gets its place only if a
    // new object counts as changed at its first update.
    Read(*parent, "Placeable = Late\n");
    UpdateAll();
    auto* late = dynamic_cast<Placeable*>(parent->FindObject("Late"));
    ASSERT_NE(late, nullptr);
    ExpectNear(late->GetAbsolutePosition(), Vector3f(1, 2, 3));
}

// The second Box entry finds the child made by the first and adds a scale to it, whatever type it
// names, so the position read earlier stays. Teapot is not a registered type, so its entry is
// passed over and makes no object.
TEST_F(SceneObjectTest, DocumentEntriesWithOneNameConfigureOneObject) {
    Read(mRoot,
         "Placeable = Box\n{\n Position = 1 2 3\n}\n"
        "Camera = Box\n{\n Scale = 2\n}\n"
        "Teapot = Unknown\n{\n Position = 9 9 9\n}\n");
    ASSERT_EQ(mRoot.GetChildCount(), 1u);
    // Names are compared without regard to case.
    auto* box = dynamic_cast<Placeable*>(mRoot.FindObject("box"));
    ASSERT_NE(box, nullptr);
    ExpectNear(box->GetRelativePosition(), Vector3f(1, 2, 3));
    EXPECT_FLOAT_EQ(box->GetRelativeScale(), 2.0f);
    EXPECT_EQ(mRoot.FindObject("Unknown"), nullptr);
}

TEST_F(SceneObjectTest, FindPrefersDirectChildrenThenDepthFirstOrder) {
    Placeable* a = AddPlaceable(&mRoot, "A");
    Placeable* b = AddPlaceable(&mRoot, "B");
    Placeable* deepInA = AddPlaceable(AddPlaceable(a, "A1"), "Target");
    Placeable* inB = AddPlaceable(b, "Target");
    Placeable* onlyDeep = AddPlaceable(AddPlaceable(b, "B2"), "Deep");
    // The root has no direct child of this name yet. The search finishes A's subtree before it
    // enters B, so the Target two levels below A wins over the one directly under B.
    EXPECT_EQ(mRoot.FindObject("Target"), deepInA);  // A's subtree comes first
    EXPECT_EQ(b->FindObject("target"), inB);
    EXPECT_EQ(mRoot.FindObject("Deep"), onlyDeep);
    Placeable* direct = AddPlaceable(&mRoot, "Target");
    // A direct child wins although it was added last and stands behind A and B in the list.
    EXPECT_EQ(mRoot.FindObject("Target"), direct);
    EXPECT_EQ(mRoot.FindObject("Missing"), nullptr);
}

TEST_F(SceneObjectTest, WritesBackWhatWasReadExceptUnserializableEntries) {
    // The Serializable line applies to what follows it: Kept was read before it and is written,
    // Dropped comes after it and is not.
    Read(mRoot,
         "Placeable = Kept\n{\n Position = 1 0 0\n Placeable = Inner\n}\n"
         "Serializable = false\n"
         "Placeable = Dropped\n");
    Root reread(nullptr);
    // Values at their defaults are written too, which is why Inner has a position, scale and
    // rotation here that the text above never gave.
    Fixture::ExpectRoundTrip(mRoot, reread,
                             "Scene={Placeable=Kept{Position=1.000000 0.000000 0.000000{}Scale=1.000000{}"
                             "Rotation=0.000000 0.000000 0.000000 1.000000{}"
                             "Placeable=Inner{Position=0.000000 0.000000 0.000000{}Scale=1.000000{}"
                             "Rotation=0.000000 0.000000 0.000000 1.000000{}}}}");
}

TEST_F(SceneObjectTest, AnEmptyRootWritesNothing) {
    TreeNode written;
    // Having nothing to write is a success, not a failure.
    EXPECT_TRUE(mRoot.SerializeTo(written));
    EXPECT_EQ(written.mChildren.GetCount(), 0u);
}

TEST_F(SceneObjectTest, AbsoluteSettersDeriveRelativeValuesFromTheParent) {
    Placeable* parent = AddPlaceable(&mRoot, "Parent");
    Placeable* child = AddPlaceable(parent, "Child");
    parent->SetRelativePosition(Vector3f(2, 0, 0));
    parent->SetRelativeScale(2.0f);
    parent->SetRelativeRotation(Quaternion(0, 0, kHalfSqrt2, kHalfSqrt2));
    // Brings the parent's absolute transform up to date before the child's absolute setters are
    // measured against it.
    UpdateAll();
    child->SetAbsolutePosition(Vector3f(4, 2, 0));
    child->SetAbsoluteScale(3.0f);
    // A half turn about Z under a parent turned a quarter leaves a quarter
    // turn, which the product gives as (0, 0, -0.707, -0.707); it is stored
    // as the same rotation with w >= 0.
    child->SetAbsoluteRotation(Quaternion(0, 0, -1, 0));
    ExpectNear(child->GetRelativePosition(), Vector3f(1, 1, 0));
    // The wanted scale divided by the parent's: 3 / 2 = 1.5.
    EXPECT_FLOAT_EQ(child->GetRelativeScale(), 1.5f);
    const Quaternion& r = child->GetRelativeRotation();
    EXPECT_NEAR(r.z, kHalfSqrt2, 1e-6f);
    EXPECT_NEAR(r.w, kHalfSqrt2, 1e-6f);
}

TEST_F(SceneObjectTest, AdoptAndReleaseKeepWhereTheChildStands) {
    Placeable* parent = AddPlaceable(&mRoot, "Parent");
    parent->SetRelativePosition(Vector3f(1, 1, 1));
    parent->SetRelativeScale(2.0f);
    UpdateAll();
    Placeable* loose = AddPlaceable(&mRoot, "Loose");
    loose->SetRelativePosition(Vector3f(3, 1, 1));
    // Here the move is made in separate steps: linking to the new parent, leaving the old list and
    // joining the new one.
    loose->SetParentLink(parent);
    mRoot.RemoveChild(loose);
    parent->AdoptChild(loose);
    // Seen from a parent at (1, 1, 1) with scale 2, the point (3, 1, 1) is (3 - 1) / 2 = 1 along x
    // and 0 along the others. The scale of 1 becomes 1 / 2 in the same way.
    ExpectNear(loose->GetRelativePosition(), Vector3f(1, 0, 0));
    EXPECT_FLOAT_EQ(loose->GetRelativeScale(), 0.5f);
    UpdateAll();
    ExpectNear(loose->GetAbsolutePosition(), Vector3f(3, 1, 1));
    // The child leaves the list but is not deleted, and its relative values become world values
    // again.
    parent->ReleaseChild(loose);
    EXPECT_EQ(parent->GetChildCount(), 0u);
    ExpectNear(loose->GetRelativePosition(), Vector3f(3, 1, 1));
    // A deleted object takes itself off its parent's list. This one is no longer on it, so the
    // link is cut before the delete.
    loose->SetParentLink(nullptr);
    delete loose;
}

TEST_F(SceneObjectTest, TypeRegistryCreatesReplacesAndRefuses) {
    EXPECT_EQ(mRoot.CreateObject("Nothing"), nullptr);
    // Type names ignore case as well, while GetTypeName gives the object's own spelling. The new
    // object has no parent, so the test must delete it.
    IObject* made = mRoot.CreateObject("placeable");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), "Placeable");
    delete made;
    // Registering a known type name again replaces its factory instead of being refused.
    mRoot.RegisterObjectType("Placeable", [] { return static_cast<IObject*>(new UpdateProbe); });
    IObject* replaced = mRoot.CreateObject("Placeable");
    EXPECT_NE(dynamic_cast<UpdateProbe*>(replaced), nullptr);
    delete replaced;
}

TEST_F(SceneObjectTest, ReparentingAndDeletionKeepChildListsConsistent) {
    Placeable* a = AddPlaceable(&mRoot, "A");
    Placeable* b = AddPlaceable(&mRoot, "B");
    Placeable* moved = AddPlaceable(a, "Moved");
    AddPlaceable(moved, "Grandchild");
    // SetParent does the whole move in one call: the object leaves A's list, joins B's and brings
    // its own children along.
    moved->SetParent(b);
    EXPECT_EQ(a->GetChildCount(), 0u);
    EXPECT_EQ(b->FindObject("Grandchild")->GetName(), String("Grandchild"));
    delete b;  // removes itself from the root and takes its subtree along
    // Only A is left. Moved belonged to B by then and was deleted with it.
    EXPECT_EQ(mRoot.GetChildCount(), 1u);
    EXPECT_EQ(mRoot.FindObject("Moved"), nullptr);
}

// Objects moved in under a name a child already has are found only after
// it, in list order, and take its place when it leaves.
TEST_F(SceneObjectTest, NamesakesAreFoundInListOrderAsTheyComeAndGo) {
    Placeable* first = AddPlaceable(&mRoot, "Twin");
    Placeable* a = AddPlaceable(&mRoot, "A");
    Placeable* b = AddPlaceable(&mRoot, "B");
    // The namesakes are made under other parents, because AddObject on the root would return the
    // Twin that is already there.
    Placeable* second = AddPlaceable(a, "TWIN");
    Placeable* third = AddPlaceable(b, "twin");
    second->SetParent(&mRoot);
    third->SetParent(&mRoot);
    EXPECT_EQ(mRoot.FindObject("Twin"), first);
    EXPECT_EQ(mRoot.AddObject("Placeable", "twin"), first);
    third->SetParent(b);  // a later namesake leaving changes nothing
    EXPECT_EQ(mRoot.FindObject("Twin"), first);
    // With the first gone, the next namesake in the root's list answers to the name.
    first->SetParent(a);
    EXPECT_EQ(mRoot.FindObject("twin"), second);
    // By now the first twin is a child of A and the third a child of B, so the root has no twin of
    // its own left.
    delete second;
    // No direct child has the name now: A's subtree comes before B's.
    EXPECT_EQ(mRoot.FindObject("twin"), first);
    EXPECT_EQ(b->FindObject("TWIN"), third);
}

}  // namespace
}  // namespace Qx::Scene
