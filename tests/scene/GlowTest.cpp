/*
 * Checks light glows from culling through fading and drawing to reading and writing their keys. A
 * fixture steps a controlled clock, updates a core's scene tree and draws glows into graphics that
 * record each call and answer camera and occlusion questions with preset values. A glow has two
 * sprites: the background drawn in the "Glow" pass and the foreground in the "Glare" pass. The
 * glare's size and alpha follow an intensity that moves towards a target as time passes. Placement
 * and intensity change only in an update, so a test has to step after setting something up and
 * before it culls or draws.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/Time.h"
#include "foundation/TreeNode.h"
#include "scene/Core.h"
#include "scene/DirectionalLight.h"
#include "scene/Glow.h"
#include "scene/PointLight.h"
#include "scene/Root.h"
#include "tests/scene/SceneFixtures.h"
#include "tests/support/FakeGraphics.h"
#include "tests/support/FakeResources.h"
#include "tests/support/SteppedClock.h"

namespace Qx::Scene {
namespace {

using Fixture::ExpectNear;
using Fixture::BoxFrustum;

// The glow looks its techniques up once per process, so every graphics in
// this program hands out the same two.
Qx::Test::FakeTechnique& NamedTechnique(const char* name) {
    // Static, so the addresses stay the same for the whole program and still match what a glow has
    // remembered from an earlier test.
    static Qx::Test::FakeTechnique glow, glare, opaque;
    // A name other than "Glow" or "Glare" lands on the third object, which serves as the technique
    // that draws no glow.
    Qx::Test::FakeTechnique& technique = std::strcmp(name, "Glow") == 0    ? glow
                                     : std::strcmp(name, "Glare") == 0 ? glare
                                                                       : opaque;
    technique.mName = name;
    return technique;
}

// Graphics that remember what a glow asks of them and answer its camera and
// occlusion questions with set values.
class SpriteGraphics : public Qx::Test::FakeGraphics {
public:
    ITechnique* GetTechnique(const String& name) override { return &NamedTechnique(name.GetBuffer()); }
    ITexture* GetTexture(const String& name) override {
        // There is one texture for all names, and it carries the last name asked for. Two
        // different keys therefore yield the same pointer.
        mTexture.mName = name;
        return &mTexture;
    }
    const Vector3f& GetCameraPosition() const override { return mEye; }
    const Vector3f& GetCameraDirection() const override { return mDirection; }
    const Vector2f& GetCameraRange() const override { return mRange; }
    const Matrix44& GetViewMatrix() override { return mView; }

    int SetActiveShader(const IShader* shader, bool) override {
        mShaders.push_back(shader);
        return 0;
    }
    void SetAlphaCutoff(float cutoff) override { mCutoffs.push_back(cutoff); }
    void SetActiveColor(const Color& color) override { mColors.push_back(color); }
    void SetSingleTexture(const ITexture* texture) override { mTextures.push_back(texture); }
    void SetModelViewMatrix(const Matrix44& matrix) override { mModelViews.push_back(matrix); }
    void ResetModelViewMatrix() override { ++mModelViewResets; }
    bool IsPointVisible(const Vector3f& point) override {
        mQueries.push_back(point);
        return mPointVisible;
    }
    // A null pointer means the array is switched off; that is the only thing remembered about
    // colours and normals.
    void SetActiveColorArray(const Color4ub* pointer, uint) override { mColorArrayOff = !pointer; }
    void SetActiveNormalArray(const Vector3f* pointer, uint) override { mNormalArrayOff = !pointer; }
    void SetActiveVertexArray(const Vector2f* pointer, uint) override {
        // Copies the corners at once, since the caller's array need not outlive the call. Four
        // elements are read, so the caller has to supply that many.
        mCorners.assign(pointer, pointer + 4);
    }
    void SetActiveTexCoordArray(const Vector2f* pointer, uint, uint unit) override {
        mTexCoords.assign(pointer, pointer + 4);
        mTexCoordUnit = unit;
    }
    uint DrawVertices(Primitive primitive, uint count) override {
        mDraws.push_back({primitive, count});
        // Stands for the number of primitives drawn; the tests expect OnDraw to pass this 2 on.
        return 2;
    }

    struct DrawCall {
        Primitive primitive;
        uint count;
    };
    Vector3f mEye;
    Vector3f mDirection{0, 0, -1};
    // Near and far distance; a directional glow is placed and scaled by the second.
    Vector2f mRange{1, 100};
    Matrix44 mView;
    // The answer to each occlusion query. Clearing it acts as if something had moved in front of
    // the glow.
    bool mPointVisible = true;
    Qx::Test::FakeTexture mTexture{ITexture::Type::TwoDimensional, 1};

    std::vector<const IShader*> mShaders;
    std::vector<float> mCutoffs;
    std::vector<Color> mColors;
    std::vector<const ITexture*> mTextures;
    std::vector<Matrix44> mModelViews;
    int mModelViewResets = 0;
    std::vector<Vector3f> mQueries;
    bool mColorArrayOff = false;
    bool mNormalArrayOff = false;
    std::vector<Vector2f> mCorners;
    std::vector<Vector2f> mTexCoords;
    // Starts at a value no test expects, so finding 0 later proves that the unit was really set.
    uint mTexCoordUnit = 99;
    std::vector<DrawCall> mDraws;
};

// Compares element by element with a small tolerance, as rotated positions do not come out exact.
// Elements 12 to 14 hold the translation.
void ExpectMatrix(const Matrix44& actual, const Matrix44& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-4f) << "element " << i;
}

class GlowTest : public testing::Test {
protected:

    // What the core does each frame: sample the clock, then update the tree.
    void Step(uint milliseconds) {
        // The clock has to move first, because the update reads it to advance the fades. Step(0)
        // refreshes placements and leaves the intensity where it was.
        mClock.Advance(milliseconds);
        mRoot->Update(Vector3f(), 1.0f, Quaternion(), false);
    }
    Glow* AddGlow(IObject* parent, bool background = true, bool foreground = true) {
        // Goes through the tree's own creation by type name, so the glow is a child of the parent
        // from the start.
        auto* glow = dynamic_cast<Glow*>(parent->AddObject("Glow", "Glow"));
        if (background) glow->SetBackground(&mBackground);
        if (foreground) glow->SetForeground(&mForeground);
        return glow;
    }
    uint Draw(Glow* glow, const char* technique) {
        // Calls OnDraw directly, so a glow can be drawn without having passed a cull.
        return glow->OnDraw(&mGraphics, &NamedTechnique(technique), false);
    }
    bool IsListed(const Glow* glow) const {
        // The list is the result of the root's last Cull, so that has to have run after the latest
        // change.
        const Array<IObject*>& visible = mRoot->GetVisibleObjects();
        for (uint i = 0; i < visible.GetCount(); ++i)
            if (visible[i] == glow) return true;
        return false;
    }

    Qx::Test::SteppedClock mClock;
    SpriteGraphics mGraphics;
    // Takes the address of the graphics and so is declared after it. There is no application,
    // window or UI, as the glows need just the scene and the graphics.
    Core mCore{nullptr, nullptr, &mGraphics, nullptr};
    // Belongs to the core. Members are initialised in the order of declaration, so this has to
    // stay below mCore.
    Root* mRoot = mCore.GetRoot();
    Frustum mFrustum = BoxFrustum();
    Qx::Test::FakeTexture mBackground{ITexture::Type::TwoDimensional, 2};
    Qx::Test::FakeTexture mForeground{ITexture::Type::TwoDimensional, 3};
};

TEST_F(GlowTest, PointGlowsAreCulledWithTheLargerOfGlowAndGlareSize) {
    struct Case {
        float magnification;
        float scale;
        float x;
        bool inView;
    };
    // The radius is the scale times the larger of 1 and the magnification, and the box ends at x =
    // 10. Magnification 4 at scale 2 gives radius 8, so the glow is in view up to 18 and gone at
    // 18.1. A magnification of 0.5 does not shrink the radius below 1.
    const Case cases[] = {
        {4, 1, 14, true},    {4, 1, 14.1f, false},  // radius 4
        {0.5f, 1, 11, true}, {0.5f, 1, 11.1f, false},  // radius 1: the glow itself
        {4, 2, 18, true},    {4, 2, 18.1f, false},  // radius 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.magnification << " x " << c.scale << " at " << c.x);
        Glow* glow = AddGlow(mRoot);
        glow->SetMagnification(c.magnification);
        glow->SetRelativeScale(c.scale);
        glow->SetRelativePosition(Vector3f(c.x, 0, 0));
        // Carries the relative position and scale over into the absolute ones, which the cull
        // works with.
        Step(0);
        mRoot->Cull(mFrustum);
        EXPECT_EQ(IsListed(glow), c.inView);
        EXPECT_EQ(glow->GetVisibility(), c.inView ? 2u : 0u);
        delete glow;
    }
}

TEST_F(GlowTest, GlowsWithNothingToDrawAreCulled) {
    struct Case {
        bool background;
        bool foreground;
        float magnification;
        float scale;
        bool listed;
    };
    // A background needs a scale other than 0, and a foreground needs a magnification above 0 as
    // well. With both textures and magnification 0 the background alone keeps the glow listed.
    const Case cases[] = {
        {true, false, 4, 1, true},  {false, true, 4, 1, true},   {false, false, 4, 1, false},
        {true, false, 4, 0, false}, {false, true, 0, 1, false},  {true, true, 0, 1, true},
        {false, true, -1, 1, false},
    };
    for (const Case& c : cases) {
        Glow* glow = AddGlow(mRoot, c.background, c.foreground);
        glow->SetMagnification(c.magnification);
        glow->SetRelativeScale(c.scale);
        Step(0);
        mRoot->Cull(mFrustum);
        EXPECT_EQ(IsListed(glow), c.listed)
            << c.background << c.foreground << " " << c.magnification << " " << c.scale;
        delete glow;
    }
}

// A sun points along +Y; it is in view only while the camera looks against that.
TEST_F(GlowTest, DirectionalGlowsFacingAwayAreCulledAndFadeOut) {
    struct Case {
        const char* name;
        Vector3f cameraDirection;
        bool parentVisible;
        bool listed;
        float fadeTarget;
    };
    // A glow exactly side on counts as facing away, while a slight tilt of -0.1 is enough to list
    // it. Under a culled parent the fade target stays at 1 even though the glow faces away.
    const Case cases[] = {
        {"facing the camera", Vector3f(0, -1, 0), true, true, 1},
        {"slightly facing", Vector3f(0.99f, -0.1f, 0), true, true, 1},
        {"side on", Vector3f(1, 0, 0), true, false, 0},
        {"facing away", Vector3f(0, 1, 0), true, false, 0},
        {"under a culled parent", Vector3f(0, 1, 0), false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Glow* glow = AddGlow(mRoot);
        glow->SetDirectional(true);
        glow->SetRelativePosition(Vector3f(1000, 0, 0));  // a sun is not tested against the frustum
        // Starts from full intensity, so a fade out can be told from a glare that never appeared.
        // 125 ms is the time of a whole fade.
        glow->SetTargetIntensity(1.0f);
        Step(125);
        ASSERT_FLOAT_EQ(glow->GetIntensity(), 1.0f);
        mGraphics.mDirection = c.cameraDirection;
        // The parameters are put together by hand because calling the glow's own Cull lets a case
        // choose whether the parent is visible.
        Array<IObject*> visible;
        Array<IObject::LightEntry> lights;
        CullParams params;
        params.mVisible = &visible;
        params.mLights = &lights;
        params.mFrustum = &mFrustum;
        params.mCameraPosition = &mGraphics.mEye;
        params.mCameraDirection = &mGraphics.mDirection;
        glow->Cull(params, c.parentVisible);
        EXPECT_EQ(visible.GetCount(), c.listed ? 1u : 0u);
        EXPECT_FLOAT_EQ(glow->GetFadeTarget(), c.fadeTarget);
        // Another whole fade time, so the intensity has arrived at whichever target the cull left
        // behind.
        Step(125);
        EXPECT_FLOAT_EQ(glow->GetIntensity(), c.fadeTarget);
        delete glow;
    }
}

TEST_F(GlowTest, CulledGlowsHideTheirChildren) {
    Glow* glow = AddGlow(mRoot, false, false);  // nothing to draw
    Glow* child = AddGlow(glow);
    Step(0);
    mRoot->Cull(mFrustum);
    EXPECT_EQ(child->GetVisibility(), 0u);
    // The parent's texture is the only change between the two culls, so the child's visibility
    // must come from the parent having something to draw.
    glow->SetBackground(&mBackground);
    mRoot->Cull(mFrustum);
    EXPECT_EQ(child->GetVisibility(), 2u);
}

// Under a light the glow takes the light's stored diffuse at full strength.
TEST_F(GlowTest, ColourComesFromTheParentLight) {
    struct Case {
        const char* parentType;
        Color4f diffuse;
        Color4f drawn;
    };
    // Red, green and blue are divided by the largest of them, and alpha is merely limited to 0 to
    // 1. So (2, 1, 0, 3) is drawn as (1, 0.5, 0, 1), and (0.25, 0.5, 0.125, 0.5) as (0.5, 1, 0.25,
    // 0.5). Black has no largest part to divide by and becomes white.
    const Case cases[] = {
        {"Point Light", Color4f(2, 1, 0, 3), Color4f(1, 0.5f, 0, 1)},
        {"Directional Light", Color4f(0.25f, 0.5f, 0.125f, 0.5f), Color4f(0.5f, 1, 0.25f, 0.5f)},
        {"Directional Light", Color4f(0, 0, 0, -1), Color4f(1, 1, 1, 0)},
        {"Placeable", Color4f(), Color4f(0.2f, 0.4f, 0.6f, 0.8f)},  // the glow's own colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentType);
        IObject* parent = mRoot->AddObject(c.parentType, "Parent");
        // The stored colour counts, not the brightened one.
        if (auto* light = dynamic_cast<PointLight*>(parent)) {
            light->SetDiffuse(c.diffuse);
            light->SetBrightness(3.0f);
        } else if (auto* sun = dynamic_cast<DirectionalLight*>(parent)) {
            sun->SetDiffuse(c.diffuse);
            sun->SetBrightness(3.0f);
        }
        Glow* glow = AddGlow(parent);
        glow->SetColor(Color4f(0.2f, 0.4f, 0.6f, 0.8f));
        // The graphics is shared by the cases, so earlier colours have to go before exactly one is
        // expected.
        mGraphics.mColors.clear();
        EXPECT_EQ(Draw(glow, "Glow"), 2u);
        ASSERT_EQ(mGraphics.mColors.size(), 1u);
        const Color4f& drawn = mGraphics.mColors[0].mFloats;
        EXPECT_FLOAT_EQ(drawn.r, c.drawn.r);
        EXPECT_FLOAT_EQ(drawn.g, c.drawn.g);
        EXPECT_FLOAT_EQ(drawn.b, c.drawn.b);
        EXPECT_FLOAT_EQ(drawn.a, c.drawn.a);
        EXPECT_EQ(mGraphics.mColors[0], Color(c.drawn));
        delete parent;
    }
}

TEST_F(GlowTest, GlowPassDrawsACameraFacingQuad) {
    Glow* glow = AddGlow(mRoot);
    glow->SetRelativePosition(Vector3f(1, 2, 3));
    glow->SetRelativeScale(1.5f);
    // A quarter turn about Z that must leave no trace in the matrix, since the sprite faces the
    // camera.
    glow->SetRelativeRotation(Quaternion(0, 0, 0.70710678f, 0.70710678f));
    Step(0);
    // The cosine is 0.64 - 0.36 = 0.28 and the sine 2 * 0.6 * 0.8 = 0.96. For (1, 2, 3) that gives
    // y = 0.56 - 2.88 = -2.32 and z = 1.92 + 0.84 = 2.76.
    mGraphics.mView.SetRotation(Quaternion(0.6f, 0, 0, 0.8f));  // about X
    mGraphics.mView.m[14] = -5;
    EXPECT_EQ(Draw(glow, "Glow"), 2u);

    // The view turns (1, 2, 3) into (1, -2.32, 2.76) and moves it 5 back;
    // the sprite itself stays unturned.
    Matrix44 expected;
    expected.m[12] = 1;
    expected.m[13] = -2.32f;
    expected.m[14] = -2.24f;
    ASSERT_EQ(mGraphics.mModelViews.size(), 1u);
    ExpectMatrix(mGraphics.mModelViews[0], expected);
    // Null means that no shader is active while the sprite is drawn.
    EXPECT_EQ(mGraphics.mShaders, std::vector<const IShader*>{nullptr});
    EXPECT_EQ(mGraphics.mCutoffs, std::vector<float>{1.0f / 255.0f});
    EXPECT_EQ(mGraphics.mTextures, std::vector<const ITexture*>{&mBackground});
    EXPECT_TRUE(mGraphics.mColorArrayOff);
    EXPECT_TRUE(mGraphics.mNormalArrayOff);
    // For a point glow the scale goes into the corners, and the matrix above stays unscaled.
    const float s = 1.5f;
    // Starts at the upper left and runs counter-clockwise. The texture's v grows downwards, so the
    // upper left corner gets (0, 0). The order of both arrays has to match.
    const Vector2f corners[4] = {{-s, s}, {-s, -s}, {s, -s}, {s, s}};
    const Vector2f texCoords[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    ASSERT_EQ(mGraphics.mCorners.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mGraphics.mCorners[i].x, corners[i].x) << i;
        EXPECT_EQ(mGraphics.mCorners[i].y, corners[i].y) << i;
        EXPECT_EQ(mGraphics.mTexCoords[i].x, texCoords[i].x) << i;
        EXPECT_EQ(mGraphics.mTexCoords[i].y, texCoords[i].y) << i;
    }
    EXPECT_EQ(mGraphics.mTexCoordUnit, 0u);
    ASSERT_EQ(mGraphics.mDraws.size(), 1u);
    EXPECT_EQ(mGraphics.mDraws[0].primitive, Primitive::Quads);
    EXPECT_EQ(mGraphics.mDraws[0].count, 4u);
}

// A sun stands at the far distance behind its +Y axis, scaled by far / 10,
// and its glare is queried in world space just inside the far plane.
TEST_F(GlowTest, DirectionalGlowStandsAtTheFarDistance) {
    Glow* glow = AddGlow(mRoot);
    glow->SetDirectional(true);
    glow->SetRelativePosition(Vector3f(7, 7, 7));  // ignored: a sun is placed by its direction
    Step(0);
    // With the eye at x = 1 and a far distance of 200, the sun lands at (1, -200, 0) with scale
    // 200 / 10 = 20.
    mGraphics.mEye = Vector3f(1, 0, 0);
    mGraphics.mRange = Vector2f(1, 200);
    EXPECT_EQ(Draw(glow, "Glow"), 2u);
    Matrix44 expected;
    expected.m[0] = expected.m[5] = expected.m[10] = 20;
    expected.m[12] = 1;
    expected.m[13] = -200;
    ASSERT_EQ(mGraphics.mModelViews.size(), 1u);
    ExpectMatrix(mGraphics.mModelViews[0], expected);

    // Although nothing is drawn, this call makes the occlusion query, and its answer starts the
    // fade that the next step carries out.
    EXPECT_EQ(Draw(glow, "Glare"), 0u);  // the glare has not faded in yet
    // The query point is in world space, so the sun's matrix has to be reset before asking. A
    // point glow does without the reset, as the next test checks.
    EXPECT_EQ(mGraphics.mModelViewResets, 1);
    ASSERT_EQ(mGraphics.mQueries.size(), 1u);
    // 198 is 99 % of the far distance; at the full 200 the point would lie on the far plane
    // itself.
    ExpectNear(mGraphics.mQueries[0], Vector3f(1, -198, 0), 1e-4f);
    Step(125);
    EXPECT_EQ(Draw(glow, "Glare"), 2u);
    // Two matrices after three draws: the glare that had not faded in set none.
    ASSERT_EQ(mGraphics.mModelViews.size(), 2u);
    ExpectMatrix(mGraphics.mModelViews[1], expected);  // the glow pass's matrix
}

TEST_F(GlowTest, GlareFollowsOcclusionWithALinearFade) {
    Glow* glow = AddGlow(mRoot);
    glow->SetRelativePosition(Vector3f(4, 5, 6));
    Step(0);
    mGraphics.mPointVisible = true;
    Draw(glow, "Glow");
    // Draws nothing yet but finds the point visible, which sets the target to 1 for the step
    // below.
    Draw(glow, "Glare");
    ASSERT_EQ(mGraphics.mQueries.size(), 1u);
    ExpectNear(mGraphics.mQueries[0], Vector3f(4, 5, 6), 1e-4f);
    EXPECT_EQ(mGraphics.mModelViewResets, 0);
    Step(125);
    EXPECT_FLOAT_EQ(glow->GetIntensity(), 1.0f);

    mGraphics.mPointVisible = false;
    // A whole fade takes 125 ms, so each step of 25 ms takes off 0.2. The first value is still 1
    // because the draw that notices the occlusion changes the target, not the intensity. The last
    // one shows that the fade stops at 0.
    const float expected[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f};
    for (int step = 0; step < 7; ++step) {
        SCOPED_TRACE(testing::Message() << step * 25 << " ms after the flip");
        mGraphics.mColors.clear();
        // Emptied so that the corners checked below come from this draw and not from an earlier
        // one.
        mGraphics.mCorners.clear();
        uint drawn = Draw(glow, "Glare");
        float intensity = glow->GetIntensity();
        EXPECT_NEAR(intensity, expected[step], 1e-5f);
        if (expected[step] > 0.0f) {
            EXPECT_EQ(drawn, 2u);
            ASSERT_EQ(mGraphics.mColors.size(), 1u);
            EXPECT_NEAR(mGraphics.mColors[0].mFloats.a, intensity, 1e-5f);
            ASSERT_EQ(mGraphics.mCorners.size(), 4u);
            // Corner 3 is the upper right one. At scale 1 its x is magnification times intensity,
            // so at 0.6 it is 2.4: the glare shrinks as it fades.
            EXPECT_NEAR(mGraphics.mCorners[3].x, 4.0f * intensity, 1e-5f);  // magnification 4
        } else {
            EXPECT_EQ(intensity, 0.0f);  // the fade ends exactly on its target
            EXPECT_EQ(drawn, 0u);
            EXPECT_TRUE(mGraphics.mColors.empty());
        }
        // Comes after the draw, because the new target has to be set before time passes.
        Step(25);
    }
}

TEST_F(GlowTest, EachTextureDrawsOnlyInItsOwnTechnique) {
    struct Case {
        bool background;
        bool foreground;
        const char* technique;
        bool draws;
    };
    const Case cases[] = {
        {true, false, "Glow", true},   {true, false, "Glare", false}, {false, true, "Glow", false},
        {false, true, "Glare", true},  {true, true, "Opaque", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.background << c.foreground << " " << c.technique);
        Glow* glow = AddGlow(mRoot, c.background, c.foreground);
        // With the glare at full intensity, a case that draws nothing does so because of its
        // texture or technique and not because of the fade.
        glow->SetTargetIntensity(1.0f);
        Step(125);
        // New for each case, so the counts start at zero. The glow still recognises the techniques
        // because they are the same for all graphics here.
        SpriteGraphics graphics;
        EXPECT_EQ(glow->OnDraw(&graphics, &NamedTechnique(c.technique), false), c.draws ? 2u : 0u);
        EXPECT_EQ(graphics.mDraws.size(), c.draws ? 1u : 0u);
        EXPECT_EQ(graphics.mCutoffs.size(), c.draws ? 1u : 0u);  // nothing touched when not drawing
        // Only the glare pass asks about occlusion; the glow pass draws without a query.
        EXPECT_EQ(graphics.mQueries.size(), c.draws && c.foreground ? 1u : 0u);
        delete glow;
    }
}

TEST_F(GlowTest, KeysAreReadThroughTheCoresGraphicsAndWrittenBack) {
    // Sun has readable values throughout. Spark has an unknown type, a magnification that is no
    // number and a colour that is none, and should keep its defaults for all three.
    const char* text =
        "Glow = Sun\n{\n Type = Directional\n Color = 1 0.5 0.25 0.75\n Magnification = 6\n"
        " Background = Halo\n Foreground = Flare\n}\n"
        "Glow = Spark\n{\n Type = Sparkle\n Magnification = lots\n Color = red\n}\n";
    TreeNode document;
    ASSERT_TRUE(document.Load(text, uint(std::strlen(text))));
    mRoot->SerializeFrom(document);
    auto* sun = dynamic_cast<Glow*>(mRoot->FindObject("Sun"));
    auto* spark = dynamic_cast<Glow*>(mRoot->FindObject("Spark"));
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(sun->IsDirectional());
    EXPECT_FLOAT_EQ(sun->GetMagnification(), 6.0f);
    EXPECT_FLOAT_EQ(sun->GetColor().g, 0.5f);
    // Both textures are the same object because the graphics hands out one for any name.
    EXPECT_EQ(sun->GetBackground(), &mGraphics.mTexture);
    EXPECT_EQ(sun->GetForeground(), &mGraphics.mTexture);
    EXPECT_FALSE(spark->IsDirectional());
    EXPECT_FLOAT_EQ(spark->GetMagnification(), 4.0f);  // unreadable values are left out
    EXPECT_FLOAT_EQ(spark->GetColor().r, 1.0f);
    EXPECT_EQ(spark->GetBackground(), nullptr);

    spark->SetForeground(&mForeground);
    mForeground.mName = "Flare";
    // The shared texture still carries the name of the last lookup, so it is set to the
    // background's name again before writing. The other textures get names of their own, which
    // shows that a key is written from the texture's current name.
    mGraphics.mTexture.mName = "Halo";
    sun->SetForeground(&mBackground);
    mBackground.mName = "Dawn";
    TreeNode written;
    mRoot->SerializeTo(written);
    // The root writes a single scene section, and the two glows are its children in the order they
    // were read.
    ASSERT_EQ(written.mChildren.GetCount(), 1u);
    const TreeNode& scene = written.mChildren[0];
    ASSERT_EQ(scene.mChildren.GetCount(), 2u);
    // The type that could not be read is written as Point, and Spark has no Background key because
    // it has no such texture.
    const char* expected[] = {
        "Type=Directional Color=1.000 0.500 0.250 0.750 Magnification=6.000000 Background=Halo "
        "Foreground=Dawn ",
        "Type=Point Color=1.000 1.000 1.000 1.000 Magnification=4.000000 Foreground=Flare ",
    };
    for (uint i = 0; i < 2; ++i) {
        String keys;
        const TreeNode& section = scene.mChildren[i];
        // The first three keys hold the placement that precedes a glow's own keys; a change to
        // their number would shift this comparison.
        for (uint k = 3; k < section.mChildren.GetCount(); ++k)  // after the transform keys
            keys += String("%s=%s ", section.mChildren[k].mName.GetBuffer(),
                           section.mChildren[k].mValue.GetBuffer());
        EXPECT_STREQ(keys.GetBuffer(), expected[i]);
    }
}

TEST_F(GlowTest, WithoutGraphicsTextureKeysChangeNothing) {
    // A root without a core has no graphics to look a texture up in.
    Root root(nullptr);
    const char* text = "Glow = Lone\n{\n Background = Halo\n}\n";
    TreeNode document;
    ASSERT_TRUE(document.Load(text, uint(std::strlen(text))));
    root.SerializeFrom(document);
    auto* glow = dynamic_cast<Glow*>(root.FindObject("Lone"));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetBackground(), nullptr);
    // The key must not be mistaken for the section of a child object either.
    EXPECT_EQ(glow->GetChildCount(), 0u);
}

}  // namespace
}  // namespace Qx::Scene
