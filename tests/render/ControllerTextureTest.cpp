/*
 * Drives the render controller against a recording device and checks the exact GL calls it sends,
 * including those it leaves out because the device already holds the state. Take() hands over the
 * calls recorded since the last look and starts afresh, so an expectation covers just the steps
 * before it. Tests that select texture units first call ReadUnitCounts(), which keeps the device
 * queries out of their lists. The light tests also compare the resulting device state, and the
 * shader tests look at what the fake shader was told.
 */
#include "tests/render/RecordedController.h"
#include "tests/support/FakeResources.h"

namespace Qx::Test {
namespace {

using Type = ITexture::Type;

// The two limits are queried separately, each when first needed: image units by the count,
// fixed-function units by the first activation. That is why the second query sits between
// ActiveTexture and ClientActiveTexture. Repeating unit 1 sends nothing.
TEST_F(ControllerTest, UnitCountsAreReadOnceFromTheDevice) {
    EXPECT_EQ(mController.GetTextureUnitCount(), 4u);
    EXPECT_EQ(mController.GetTextureUnitCount(), 4u);
    EXPECT_TRUE(mController.ActivateTextureUnit(1));
    EXPECT_TRUE(mController.ActivateTextureUnit(1));
    EXPECT_TRUE(mController.ActivateTextureUnit(0));
    EXPECT_EQ(Take(),
              (Lines{"GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS)", "ActiveTexture(GL_TEXTURE1)",
                     "GetIntegerv(GL_MAX_TEXTURE_UNITS)", "ClientActiveTexture(GL_TEXTURE1)",
                     "ActiveTexture(GL_TEXTURE0)", "ClientActiveTexture(GL_TEXTURE0)"}));
}

// The device has four image units, so 3 is the last valid index and 4 fails without a call. Unit 3
// lies beyond the fixed-function units, where ClientActiveTexture would be a GL error.
TEST_F(ControllerTest, ShaderOnlyUnitsSelectNoClientUnit) {
    ReadUnitCounts();
    EXPECT_TRUE(mController.ActivateTextureUnit(3));
    EXPECT_FALSE(mController.ActivateTextureUnit(4));
    EXPECT_EQ(Take(), (Lines{"ActiveTexture(GL_TEXTURE3)"}));
}

TEST_F(ControllerTest, TextureBindsOnlyWhenTheUnitChanges) {
    FakeTexture first(Type::TwoDimensional, 7);
    FakeTexture second(Type::TwoDimensional, 9);
    FakeTexture cube(Type::EnvironmentCubeMap, 3);
    ReadUnitCounts();

    mController.SetActiveTexture(&first, 1);
    EXPECT_EQ(Take(), (Lines{"ActiveTexture(GL_TEXTURE1)", "ClientActiveTexture(GL_TEXTURE1)",
                             "Enable(GL_TEXTURE_2D)", "BindTexture(GL_TEXTURE_2D, 7)"}));
    // The same texture on the same unit sends nothing and does not even ask for its ID again.
    mController.SetActiveTexture(&first, 1);
    EXPECT_EQ(Take(), Lines());
    EXPECT_EQ(first.mIDRequests, 1);

    // Both textures use the 2D target, which stays enabled; the new bind simply replaces the old
    // one.
    mController.SetActiveTexture(&second, 1);
    EXPECT_EQ(Take(), (Lines{"BindTexture(GL_TEXTURE_2D, 9)"}));

    // Another target: the old one is unbound and disabled first, otherwise two targets would stay
    // enabled on one unit.
    mController.SetActiveTexture(&cube, 1);
    EXPECT_EQ(Take(),
              (Lines{"BindTexture(GL_TEXTURE_2D, 0)", "Disable(GL_TEXTURE_2D)",
                     "Enable(GL_TEXTURE_CUBE_MAP)", "BindTexture(GL_TEXTURE_CUBE_MAP, 3)"}));

    mController.SetActiveTexture(nullptr, 1);
    mController.SetActiveTexture(nullptr, 1);
    EXPECT_EQ(Take(),
              (Lines{"BindTexture(GL_TEXTURE_CUBE_MAP, 0)", "Disable(GL_TEXTURE_CUBE_MAP)"}));

    // Units past the device's count are ignored.
    mController.SetActiveTexture(&first, 4);
    EXPECT_EQ(Take(), Lines());
    EXPECT_EQ(first.mIDRequests, 1);
}

TEST_F(ControllerTest, EveryTextureTypeBindsItsOwnTarget) {
    struct Case {
        Type mType;
        const char* mTarget;
    };
    const Case cases[] = {{Type::OneDimensional, "GL_TEXTURE_1D"},
                          {Type::TwoDimensional, "GL_TEXTURE_2D"},
                          {Type::ThreeDimensional, "GL_TEXTURE_3D"},
                          {Type::EnvironmentCubeMap, "GL_TEXTURE_CUBE_MAP"}};
    ReadUnitCounts();
    for (const Case& test : cases) {
        // The texture lives for one pass, so the unit is emptied before it goes. That also makes
        // the next pass start with an Enable again.
        FakeTexture texture(test.mType, 5);
        mController.SetActiveTexture(&texture, 0);
        mController.SetActiveTexture(nullptr, 0);
        std::string target = test.mTarget;
        EXPECT_EQ(Take(), (Lines{"Enable(" + target + ")", "BindTexture(" + target + ", 5)",
                                 "BindTexture(" + target + ", 0)", "Disable(" + target + ")"}));
    }
}

TEST_F(ControllerTest, InvalidTextureEmptiesTheUnitAndItsCoordinates) {
    FakeTexture texture(Type::TwoDimensional, 7);
    FakeTexture invalid(Type::Invalid, 8);
    // Only the address matters: nothing is drawn here, so the coordinates are never fetched
    // through it.
    const Vector2f* coordinates = reinterpret_cast<const Vector2f*>(0x1000);
    ReadUnitCounts();
    mController.SetActiveTexCoordArray(coordinates, 8, 0);
    mController.SetActiveTexture(&texture, 0);
    mDevice.ClearCalls();

    // An invalid texture acts as none at all: the old target is released, the unit's coordinate
    // array is switched off, and the texture's ID is never requested.
    mController.SetActiveTexture(&invalid, 0);
    EXPECT_EQ(Take(), (Lines{"BindTexture(GL_TEXTURE_2D, 0)", "Disable(GL_TEXTURE_2D)",
                             "DisableClientState(GL_TEXTURE_COORD_ARRAY)"}));
    EXPECT_EQ(invalid.mIDRequests, 0);

    // When they come back the device still holds the coordinates' pointer.
    mController.SetActiveTexCoordArray(coordinates, 8, 0);
    EXPECT_EQ(Take(), (Lines{"EnableClientState(GL_TEXTURE_COORD_ARRAY)"}));
}

TEST_F(ControllerTest, SingleTextureEmptiesTheOtherUnitsFromTheTop) {
    FakeTexture a(Type::TwoDimensional, 1);
    FakeTexture b(Type::TwoDimensional, 2);
    ReadUnitCounts();
    // Unit 2 stays empty, so the expected list skips it. Unit 1 comes last and is therefore the
    // selected one when the single texture is set.
    mController.SetActiveTexture(&a, 3);
    mController.SetActiveTexture(&a, 1);
    mDevice.ClearCalls();

    // Unit 3 has no client state: the client unit stays unit 1 meanwhile.
    mController.SetSingleTexture(&b);
    EXPECT_EQ(Take(), (Lines{"ActiveTexture(GL_TEXTURE3)", "BindTexture(GL_TEXTURE_2D, 0)",
                             "Disable(GL_TEXTURE_2D)", "ActiveTexture(GL_TEXTURE1)",
                             "BindTexture(GL_TEXTURE_2D, 0)", "Disable(GL_TEXTURE_2D)",
                             "ActiveTexture(GL_TEXTURE0)", "ClientActiveTexture(GL_TEXTURE0)",
                             "Enable(GL_TEXTURE_2D)", "BindTexture(GL_TEXTURE_2D, 2)"}));
}

// The first four floats of a light parameter: a position or direction is
// followed by the model-view matrix it was given under.
Floats LightValues(GLenum pname) {
    Floats values = DeviceState::Light(GL_LIGHT0, pname);
    const size_t count = pname == GL_POSITION ? 4 : pname == GL_SPOT_DIRECTION ? 3 : values.size();
    // Only ever shortens: resizing a shorter result would pad it with zeros and hide a missing
    // value.
    if (values.size() > count) values.resize(count);
    return values;
}

// A directional light, a point light and a spot light in one slot: each
// places the light by its kind, and what the slot holds already is not sent
// again.
TEST_F(ControllerTest, LightsArePlacedByTheirKind) {
    const float attenuation[3] = {10.0f, 2.0f, 0.0f};
    // Exponent and cone angle, both beyond what GL accepts: 200 is cut to 128 and 120 to 90.
    const float spot[2] = {200.0f, 120.0f};
    FakeLight directional;
    directional.mDirection = Vector3f(0, 1, -1);
    FakeLight point;
    point.mPosition = Vector3f(1, 2, 3);
    point.mAttenuation = attenuation;
    // The copy shares position and attenuation with the point light, so only the cone can differ.
    FakeLight spotlight = point;
    spotlight.mSpotlight = spot;
    mController.ResetModelViewMatrix();
    Forget();

    mController.SetActiveLight(&directional, 0);
    EXPECT_TRUE(DeviceState::IsEnabled(GL_LIGHT0));
    // The position is the negated direction, pointing back to the light: (0, 1, -1) gives (-0, -1,
    // 1). A w of 0 marks it as directional.
    EXPECT_EQ(LightValues(GL_POSITION), (Floats{-0.0f, -1, 1, 0}));
    EXPECT_EQ(LightValues(GL_AMBIENT), (Floats{0, 0, 0, 1}));
    EXPECT_EQ(LightValues(GL_DIFFUSE), (Floats{1, 1, 1, 1}));
    EXPECT_EQ(LightValues(GL_SPECULAR), (Floats{0.5f, 0.5f, 0.5f, 1}));
    // The enable, the position and three colours.
    EXPECT_EQ(CallCount(), 5u);

    // The colours are those of the directional light already.
    mController.SetActiveLight(&point, 0);
    EXPECT_EQ(LightValues(GL_POSITION), (Floats{1, 2, 3, 1}));
    // A cutoff of 180 is GL's value for a light without a cone.
    EXPECT_EQ(LightValues(GL_SPOT_CUTOFF), Floats{180});
    EXPECT_EQ(LightValues(GL_CONSTANT_ATTENUATION), Floats{10});
    EXPECT_EQ(LightValues(GL_LINEAR_ATTENUATION), Floats{2});
    EXPECT_EQ(LightValues(GL_QUADRATIC_ATTENUATION), Floats{0});
    EXPECT_EQ(CallCount(), 5u);

    // In the same place and with the same attenuation: only the cone.
    mController.SetActiveLight(&spotlight, 0);
    // Unlike a directional light's, the spot direction is sent without negation.
    EXPECT_EQ(LightValues(GL_SPOT_DIRECTION), (Floats{0, 1, 0}));
    EXPECT_EQ(LightValues(GL_SPOT_EXPONENT), Floats{128});
    EXPECT_EQ(LightValues(GL_SPOT_CUTOFF), Floats{90});
    EXPECT_EQ(CallCount(), 3u);

    mController.SetActiveLight(&spotlight, 0);
    EXPECT_EQ(CallCount(), 0u);
    Forget();

    // Under another model-view matrix the position and the cone's direction
    // come out elsewhere: both are sent again.
    Matrix44 moved;
    // Element 12 is the X translation in GL's column order; the rest stays identity, as the
    // LoadMatrixf line shows.
    moved.m[12] = 4.0f;
    mController.SetModelViewMatrix(moved);
    mController.SetActiveLight(&spotlight, 0);
    // The numbers sent are the same as before, because GL transforms them by the matrix current at
    // the call. Comparing values alone would miss the move. Exponent, cutoff, attenuation and
    // colours do not depend on the matrix and stay unsent.
    EXPECT_EQ(Take(), (Lines{"LoadMatrixf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 0, 0, 1})",
                             "Lightfv(GL_LIGHT0, GL_POSITION, {1, 2, 3, 1})",
                             "Lightfv(GL_LIGHT0, GL_SPOT_DIRECTION, {0, 1, 0})"}));
}

TEST_F(ControllerTest, LightSlotsCountTheEnabledLights) {
    FakeLight light;
    FakeShader shader(2);
    mController.SetActiveLight(&light, 0);
    mController.SetActiveLight(&light, 1);
    // Slot 2 leaves no trace, neither an Enable nor a place in the count: two slots are usable
    // here.
    mController.SetActiveLight(&light, 2);
    mController.SetActiveShader(&shader, false);
    mController.SetActiveLight(nullptr, 1);
    // Emptying an empty slot must not lower the count again: it goes from 2 to 1, not to 0.
    mController.SetActiveLight(nullptr, 1);
    mController.SetActiveShader(&shader, true);
    ASSERT_EQ(shader.mActivations.size(), 2u);
    EXPECT_EQ(shader.mActivations[0].mEnabledLights, 2u);
    EXPECT_EQ(shader.mActivations[1].mEnabledLights, 1u);

    Lines calls = Take();
    Lines switches;
    // Searching backwards from position 0 can match only at the start, so this keeps calls that
    // begin with either word.
    for (const std::string& call : calls)
        if (call.rfind("Enable", 0) == 0 || call.rfind("Disable", 0) == 0) switches.push_back(call);
    EXPECT_EQ(switches, (Lines{"Enable(GL_LIGHT0)", "Enable(GL_LIGHT1)", "Disable(GL_LIGHT1)"}));
}

TEST_F(ControllerTest, ScreenProjectionTurnsLightsByTheLastView) {
    // A view turned a quarter around Z: the camera looks along +X.
    mController.SetViewport(Vector2i(100, 100));
    mController.SetCameraRange(Vector2f(1, 100));
    mController.SetCameraFOV(90);
    mController.SetCameraOrientation(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1));
    // The perspective projection comes first so that there is a last view to keep when the screen
    // projection replaces it.
    mController.SetActiveProjection(true);
    mController.SetActiveProjection(false);
    mDevice.ClearCalls();

    FakeLight directional;
    directional.mDirection = Vector3f(1, 0, 0);
    mController.SetActiveLight(&directional, 0);
    Lines calls = Take();
    // The position is the second call, so the list must be long enough before it is indexed.
    ASSERT_GE(calls.size(), 2u);
    // Along the view direction is -Z in view space; the position points back.
    EXPECT_EQ(calls[1], "Lightfv(GL_LIGHT0, GL_POSITION, {-0, -0, 1, 0})");
}

// Setting the same shader again still activates it, with the force flag passed on, whereas a
// second null does not deactivate twice. The shader's own result is returned, be it 3 or the
// failing -1, and null gives 0.
TEST_F(ControllerTest, ShaderCallsAlwaysReachTheShader) {
    FakeShader shader(3);
    EXPECT_EQ(mController.SetActiveShader(&shader, true), 3);
    EXPECT_EQ(mController.SetActiveShader(&shader, false), 3);
    ASSERT_EQ(shader.mActivations.size(), 2u);
    EXPECT_TRUE(shader.mActivations[0].mForceUpdate);
    EXPECT_FALSE(shader.mActivations[1].mForceUpdate);

    EXPECT_EQ(mController.SetActiveShader(nullptr, false), 0);
    EXPECT_EQ(mController.SetActiveShader(nullptr, false), 0);
    EXPECT_EQ(shader.mDeactivations, 1);

    FakeShader broken(-1);
    EXPECT_EQ(mController.SetActiveShader(&broken, false), -1);
    EXPECT_EQ(Take(), Lines());
}

TEST_F(ControllerTest, VertexColourIsSentWhenItsBytesChange) {
    mController.SetActiveColor(Color(255, 128, 0, 255));
    EXPECT_EQ(Take(), (Lines{"Enable(GL_COLOR_MATERIAL)", "Color4fv({1, 0.501961, 0, 1})"}));

    // The same bytes from slightly different floats are the same colour.
    mController.SetActiveColor(Color(Color4f(1.0f, 0.5f, 0.0f, 1.0f)));
    EXPECT_EQ(Take(), Lines());

    mController.SetColorMaterial(false);
    mController.SetColorMaterial(false);
    // Setting a colour switches colour material back on by itself, but the unchanged colour is not
    // sent again.
    mController.SetActiveColor(Color(255, 128, 0, 255));
    EXPECT_EQ(Take(), (Lines{"Disable(GL_COLOR_MATERIAL)", "Enable(GL_COLOR_MATERIAL)"}));
}

}  // namespace
}  // namespace Qx::Test
