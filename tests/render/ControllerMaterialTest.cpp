/*
 * Checks which device calls and shader activations follow when a material is made active on the
 * render controller. The fixture makes a technique active and then clears the recorded calls, so a
 * test starts with just the material left to apply. Take() hands over the recorded calls and
 * empties the record, which is why an empty list after a repeated request means that nothing was
 * sent. Shader activations are kept by the fake shader and survive Take(), so their number shows
 * whether a material was applied again.
 */
#include "tests/render/RecordedController.h"
#include "tests/support/FakeResources.h"

namespace Qx::Test {
namespace {

using Type = ITexture::Type;

// A technique that turns the alpha test on (so cutoffs reach the device) and
// a material with two textures and a shader for it.
class ControllerMaterialTest : public ControllerTest {
protected:
    // The texture names 11 and 12 turn up in the expected bind calls. A technique has to be active
    // before a material is applied, since without one the controller falls back to the plain
    // state. Clearing comes last to keep the technique's own calls out of the first Take().
    ControllerMaterialTest() : mFirst(Type::TwoDimensional, 11), mSecond(Type::TwoDimensional, 12) {
        mTechnique.mAlphaTest = true;
        mTechnique.mCulling = Culling::None;
        mTechnique.mDepthWrite = false;
        mTechnique.mDepthTest = false;
        mMaterial.mTechnique = &mTechnique;
        mMaterial.mDiffuse = Color(255, 128, 0, 255);
        mMaterial.mSpecular = Color(Color4f(0.5f, 0.5f, 0.5f, 0.25f));
        mMaterial.mGlow = 0.5f;
        mMaterial.mADT = 0.5f;
        mMaterial.mParams.SetTexture(&mFirst, 0);
        mMaterial.mParams.SetTexture(&mSecond, 1);
        mMaterial.mParams.SetShader(&mShader);
        ReadUnitCounts();
        mController.SetActiveTechnique(&mTechnique, false);
        mDevice.ClearCalls();
    }

    FakeTechnique mTechnique;
    FakeTexture mFirst;
    FakeTexture mSecond;
    FakeShader mShader{0};
    FakeMaterial mMaterial;
};

// 128 / 255 gives 0.501961.
const char* const kDiffuse =
    "Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, {1, 0.501961, 0, 1})";
// The glow scales all four diffuse components: 1 × 0.5 = 0.5, 0.501961 × 0.5 = 0.25098, and the
// alpha 1 becomes 0.5.
const char* const kEmission = "Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, {0.5, 0.25098, 0, 0.5})";
const char* const kSpecular = "Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, {0.5, 0.5, 0.5, 0.25})";
// The specular alpha carries the shininess: 0.25 × 128 = 32.
const char* const kShininess = "Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 32)";

TEST_F(ControllerMaterialTest, MaterialAppliesColoursTexturesAndShaderOnce) {
    mController.SetActiveMaterial(&mMaterial);
    // The cutoff is the material's mADT. Texture units are set from the highest down, which leaves
    // unit 0 active at the end.
    EXPECT_EQ(Take(),
              (Lines{kDiffuse, kEmission, kSpecular, kShininess, "AlphaFunc(GL_GREATER, 0.5)",
                     "ActiveTexture(GL_TEXTURE1)", "ClientActiveTexture(GL_TEXTURE1)",
                     "Enable(GL_TEXTURE_2D)", "BindTexture(GL_TEXTURE_2D, 12)",
                     "ActiveTexture(GL_TEXTURE0)", "ClientActiveTexture(GL_TEXTURE0)",
                     "Enable(GL_TEXTURE_2D)", "BindTexture(GL_TEXTURE_2D, 11)"}));
    ASSERT_EQ(mShader.mActivations.size(), 1u);
    EXPECT_FALSE(mShader.mActivations[0].mForceUpdate);

    mController.SetActiveMaterial(&mMaterial);
    EXPECT_EQ(Take(), Lines());
    EXPECT_EQ(mShader.mActivations.size(), 1u);
}

// While colour material tracking is on, the device ignores the diffuse value of a material, so it
// must be disabled first. All four values follow, the diffuse one too, although the vertex colour
// was the same.
TEST_F(ControllerMaterialTest, VertexColoursHandOverToTheFullMaterial) {
    mController.SetActiveColor(Color(255, 128, 0, 255));
    mDevice.ClearCalls();
    mController.SetActiveMaterial(&mMaterial);
    Lines calls = Take();
    // Cuts off the texture calls. A list shorter than five would be padded with empty lines and
    // fail the comparison.
    calls.resize(5);
    EXPECT_EQ(calls,
              (Lines{"Disable(GL_COLOR_MATERIAL)", kDiffuse, kSpecular, kEmission, kShininess}));
}

TEST_F(ControllerMaterialTest, OnlyChangedMaterialValuesAreSent) {
    FakeMaterial brighter;
    brighter.mTechnique = &mTechnique;
    brighter.mDiffuse = mMaterial.mDiffuse;
    brighter.mSpecular = mMaterial.mSpecular;
    brighter.mGlow = 1.0f;
    brighter.mADT = mMaterial.mADT;
    brighter.mParams.SetTexture(&mFirst, 0);
    brighter.mParams.SetTexture(&mSecond, 1);
    brighter.mParams.SetShader(&mShader);
    mController.SetActiveMaterial(&mMaterial);
    mDevice.ClearCalls();

    // The two materials differ in glow alone, so the emission is the one value sent: the diffuse
    // colour times 1.
    mController.SetActiveMaterial(&brighter);
    EXPECT_EQ(Take(), (Lines{"Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, {1, 0.501961, 0, 1})"}));

    // Setting the active material again would be skipped, so the detour over mMaterial is needed
    // to have the new value noticed. An alpha of 2 would give 2 × 128 = 256, and 127 is sent
    // instead.
    brighter.mSpecular = Color(Color4f(1.0f, 1.0f, 1.0f, 2.0f));
    mController.SetActiveMaterial(&mMaterial);
    mController.SetActiveMaterial(&brighter);
    EXPECT_EQ(Take(), (Lines{"Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, {0.5, 0.25098, 0, 0.5})",
                             "Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, {1, 0.501961, 0, 1})",
                             "Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, {1, 1, 1, 2})",
                             "Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 127)"}));
}

TEST_F(ControllerMaterialTest, NoVisibleParametersFallBackToThePlainState) {
    struct Case {
        const char* mName;
        // When false, the technique is taken away again before the change under test.
        bool mWithTechnique;
        byte mDiffuseAlpha;
        bool mNullMaterial;
    };
    const Case cases[] = {
        {"null material", true, 255, true},
        {"no active technique", false, 255, false},
        {"invisible diffuse", true, 0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mName);
        StartAgain();
        // A new controller for the case, because the fallback would otherwise be in place already
        // from the case before.
        RecordedController controller;
        controller.ActivateTextureUnit(0);
        controller.SetActiveTechnique(&mTechnique, false);
        controller.SetActiveMaterial(&mMaterial);
        // The material has to be applied while a technique is active, or there would be no
        // textures and shader to remove.
        if (!test.mWithTechnique) controller.SetActiveTechnique(nullptr, false);
        FakeMaterial other;
        other.mTechnique = &mTechnique;
        other.mDiffuse = Color(255, 255, 255, test.mDiffuseAlpha);
        mDevice.ClearCalls();
        // The cases share the shader, so its count is compared with the value just before the
        // change.
        int deactivations = mShader.mDeactivations;

        controller.SetActiveMaterial(test.mNullMaterial ? nullptr : &other);
        // The cutoff drops to 1 / 255 = 0.00392157, and colours come from the vertices again,
        // starting with white.
        EXPECT_EQ(Take(), (Lines{"ActiveTexture(GL_TEXTURE1)", "ClientActiveTexture(GL_TEXTURE1)",
                                 "BindTexture(GL_TEXTURE_2D, 0)", "Disable(GL_TEXTURE_2D)",
                                 "ActiveTexture(GL_TEXTURE0)", "ClientActiveTexture(GL_TEXTURE0)",
                                 "BindTexture(GL_TEXTURE_2D, 0)", "Disable(GL_TEXTURE_2D)",
                                 "AlphaFunc(GL_GREATER, 0.00392157)", "Enable(GL_COLOR_MATERIAL)",
                                 "Color4fv({1, 1, 1, 1})"}));
        EXPECT_EQ(mShader.mDeactivations, deactivations + 1);
    }
}

// The activation count rises even where the change leaves the shader alone, as with a texture on
// unit 2, which the material does not use.
TEST_F(ControllerMaterialTest, DirectChangesMakeTheMaterialApplyAgain) {
    struct Case {
        const char* mName;
        // A plain function pointer allows no captures, so the texture and shader are passed in.
        void (*mChange)(OpenGL::Controller&, FakeTexture&, FakeShader&);
    };
    const Case cases[] = {
        {"texture",
         [](OpenGL::Controller& c, FakeTexture& t, FakeShader&) { c.SetActiveTexture(&t, 2); }},
        {"shader",
         [](OpenGL::Controller& c, FakeTexture&, FakeShader& s) { c.SetActiveShader(&s, false); }},
        {"colour", [](OpenGL::Controller& c, FakeTexture&,
                      FakeShader&) { c.SetActiveColor(Color(1, 2, 3, 4)); }},
        {"alpha cutoff",
         [](OpenGL::Controller& c, FakeTexture&, FakeShader&) { c.SetAlphaCutoff(0.9f); }},
        {"single texture",
         [](OpenGL::Controller& c, FakeTexture& t, FakeShader&) { c.SetSingleTexture(&t); }},
    };
    FakeTexture extra(Type::TwoDimensional, 30);
    FakeShader other(0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mName);
        // From the second round on this does nothing, as the material is still active from the
        // round before. The count is therefore read after it.
        mController.SetActiveMaterial(&mMaterial);
        size_t activations = mShader.mActivations.size();
        test.mChange(mController, extra, other);
        mController.SetActiveMaterial(&mMaterial);
        EXPECT_EQ(mShader.mActivations.size(), activations + 1);
    }
}

TEST_F(ControllerMaterialTest, NewTechniqueMakesTheMaterialApplyAgain) {
    // The copy has equal values, so it is the switch that makes the controller forget the
    // material, not a difference in states.
    FakeTechnique second = mTechnique;
    mMaterial.mTechnique = &second;
    mController.SetActiveTechnique(&second, false);
    mController.SetActiveMaterial(&mMaterial);
    mController.SetActiveTechnique(&mTechnique, false);
    mController.SetActiveTechnique(&second, false);
    mController.SetActiveMaterial(&mMaterial);
    EXPECT_EQ(mShader.mActivations.size(), 2u);
}

}  // namespace
}  // namespace Qx::Test
