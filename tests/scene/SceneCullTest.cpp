/*
 * Checks how a Root culls its tree into a list of visible objects and a list of lights, and how it
 * then draws the one and binds the other to light slots. Probes stand in for real scene objects:
 * they enter themselves in the lists through CullParams while Root::Cull walks the tree, and
 * Root::Draw later calls their OnDraw and passes techniques and lights to a graphics object that
 * records them. The lists and the drawn count last from one Cull to the next, so a test culls
 * again after changing the tree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gl/GLTechnique.h"
#include "render/ILight.h"
#include "scene/CullParams.h"
#include "scene/Placeable.h"
#include "scene/Root.h"
#include "tests/support/FakeGraphics.h"

namespace Qx::Scene {
namespace {

// Graphics that remember the technique and light slot calls.
class LightSlotGraphics : public Qx::Test::FakeGraphics {
public:
    void SetActiveTechnique(const ITechnique* technique, bool insideOut) override {
        mTechniques.push_back(technique);
        mInsideOut = insideOut;
    }
    // Null lights are recorded as well, because a draw clears an unused slot by setting null
    // there, and the tests count cleared slots apart from filled ones.
    void SetActiveLight(const ILight* light, uint index) override {
        mSlots.push_back({light, index});
    }
    struct Slot {
        const ILight* light;
        uint index;
    };
    std::vector<const ITechnique*> mTechniques;
    std::vector<Slot> mSlots;
    bool mInsideOut = false;
};

// Joins culling as a drawable with a fixed triangle count, or as a light, and
// passes its own state down as the flag its children get.
class CullProbe : public Placeable {
public:
    // The old visibility is dropped first, so a probe that is hidden now does not keep the value
    // of an earlier cull. A triangle count of 0 still makes a drawable, and a probe set up as both
    // counts as a drawable only.
    void Cull(const CullParams& params, bool parentVisible) override {
        mVisibility = 0;
        if (parentVisible && mTriangles >= 0) {
            params.mVisible->Add(this);
            mVisibility = 2;
        } else if (parentVisible && mIsLight) {
            IObject::LightEntry entry;
            // Never dereferenced: the tests only compare which entry went where.
            entry.mLight = reinterpret_cast<const ILight*>(this);
            params.mLights->Add(entry);
            mVisibility = 1;
        }
        // Children are visited even under a hidden probe: they get false, add nothing to the lists
        // and reset their own visibility. As the probe has added itself by now, a parent stands
        // before its children in the list.
        CullChildren(params, mVisibility != 0);
    }
    uint OnDraw(IGraphics*, const ITechnique*, bool) override { return uint(mTriangles); }

    int mTriangles = -1;  // negative: not a drawable
    bool mIsLight = false;
};

class SceneCullTest : public testing::Test {
protected:
    SceneCullTest() {
        mRoot.RegisterObjectType("Probe", [] { return static_cast<IObject*>(new CullProbe); });
        mUnlit.SetLighting(Lighting::None);
        mLit.SetLighting(Lighting::OneSided);
        mFrustum.Clear();
    }
    // Names under one parent must differ: AddObject returns the child that already has the name,
    // and this would then overwrite its settings.
    CullProbe* Add(IObject* parent, const char* name, int triangles, bool isLight = false) {
        auto* probe = dynamic_cast<CullProbe*>(parent->AddObject("Probe", name));
        probe->mTriangles = triangles;
        probe->mIsLight = isLight;
        return probe;
    }
    std::vector<String> VisibleNames() const {
        std::vector<String> names;
        const auto& visible = mRoot.GetVisibleObjects();
        for (uint i = 0; i < visible.GetCount(); ++i) names.push_back(visible[i]->GetName());
        return names;
    }

    Root mRoot{nullptr};
    Frustum mFrustum;
    LightSlotGraphics mGraphics;
    OpenGL::GLTechnique mUnlit{"Unlit"};
    OpenGL::GLTechnique mLit{"Lit"};
};

TEST_F(SceneCullTest, ListsFollowTreeOrderAndHiddenParentsHideChildren) {
    CullProbe* first = Add(&mRoot, "First", 1);
    Add(first, "FirstChild", 1);
    CullProbe* hidden = Add(&mRoot, "Hidden", -1);  // neither drawable nor light
    Add(hidden, "UnderHidden", 1);
    Add(&mRoot, "Second", 1);
    mRoot.Cull(mFrustum);
    EXPECT_EQ(VisibleNames(), (std::vector<String>{"First", "FirstChild", "Second"}));
    EXPECT_EQ(hidden->GetVisibility(), 0u);
    EXPECT_EQ(first->GetVisibility(), 2u);
    // First is now neither drawable nor light, so it passes false down and FirstChild disappears
    // with it.
    first->mTriangles = -1;
    mRoot.Cull(mFrustum);  // lists are rebuilt, not appended to
    EXPECT_EQ(VisibleNames(), (std::vector<String>{"Second"}));
}

TEST_F(SceneCullTest, LitTechniquesFillEightSlotsAndKeepExtraLights) {
    struct Case {
        int lights;
        const ITechnique* technique;
        size_t expectedSet;
        size_t expectedCleared;
    };
    // A lit technique goes through at least eight slots, lights first and then nulls: 2 lights
    // fill slots 0 and 1 and clear 2 to 7, which makes 6. A ninth light goes to slot 8 instead of
    // being dropped. An unlit technique leaves the slots alone.
    const Case cases[] = {
        {2, &mLit, 2, 6},
        {8, &mLit, 8, 0},
        {9, &mLit, 9, 0},
        {0, &mLit, 0, 8},
        {3, &mUnlit, 0, 0},
    };
    for (const Case& c : cases) {
        Root root(nullptr);
        root.RegisterObjectType("Probe", [] { return static_cast<IObject*>(new CullProbe); });
        Add(&root, "Drawable", 4);
        for (int i = 0; i < c.lights; ++i) Add(&root, String("Light %d", i).GetBuffer(), -1, true);
        LightSlotGraphics graphics;
        root.Cull(mFrustum);
        // The lights are not in the visible list, so their count of -1 never reaches the sum.
        EXPECT_EQ(root.Draw(&graphics, c.technique, false), 4u);
        size_t set = 0, cleared = 0;
        for (size_t i = 0; i < graphics.mSlots.size(); ++i) {
            // Slots are expected in rising order from 0, without gaps or repeats.
            EXPECT_EQ(graphics.mSlots[i].index, i);
            if (graphics.mSlots[i].light) {
                EXPECT_EQ(graphics.mSlots[i].light, root.GetLights()[uint(i)].mLight);
                ++set;
            } else {
                ++cleared;
            }
        }
        EXPECT_EQ(set, c.expectedSet) << c.lights << " lights";
        EXPECT_EQ(cleared, c.expectedCleared) << c.lights << " lights";
    }
}

TEST_F(SceneCullTest, DrawSumsTrianglesAndCountsObjectsThatDrew) {
    Add(&mRoot, "Empty", 0);
    Add(&mRoot, "Cube", 12);
    Add(&mRoot, "Quad", 2);
    mRoot.Cull(mFrustum);
    EXPECT_EQ(mRoot.Draw(&mGraphics, &mUnlit, true), 14u);
    EXPECT_TRUE(mGraphics.mInsideOut);
    // Empty is in the visible list, but it returned 0 triangles and so does not count as drawn.
    EXPECT_EQ(mRoot.GetDrawnCount(), 2u);
    mRoot.Draw(&mGraphics, &mUnlit, false);
    EXPECT_EQ(mRoot.GetDrawnCount(), 4u);  // summed over draws until the next cull
    mRoot.Cull(mFrustum);
    EXPECT_EQ(mRoot.GetDrawnCount(), 0u);
}

TEST_F(SceneCullTest, NothingToDrawOrNoTechniqueTouchesNoState) {
    // The lit technique is used on purpose: with something to draw it would touch eight slots even
    // without lights.
    EXPECT_EQ(mRoot.Draw(&mGraphics, &mLit, false), 0u);  // empty draw list
    Add(&mRoot, "Cube", 12);
    mRoot.Cull(mFrustum);
    EXPECT_EQ(mRoot.Draw(&mGraphics, nullptr, false), 0u);
    EXPECT_TRUE(mGraphics.mTechniques.empty());
    EXPECT_TRUE(mGraphics.mSlots.empty());
}

}  // namespace
}  // namespace Qx::Scene
