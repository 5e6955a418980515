/*
 * Checks that render states reach the device when they change and not when they are repeated. The
 * switch states share one table: for a case, a new controller is set up, a technique mirroring its
 * states is made active as a marker, and the change is made twice, costing the listed calls first
 * and none after that. The other tests cover states that depend on something else, such as fog on
 * its range or writes on the render target. CallCount() and Take() start over once read, so the
 * calls of a set-up have to be read or dropped before a test counts its own.
 */
#include <functional>

#include "gl/TextureAnisotropy.h"
#include "tests/render/RecordedController.h"
#include "tests/support/FakeResources.h"

namespace Qx::Test {
namespace {

using Action = std::function<void(OpenGL::Controller&)>;
using E = OpenGL::GLEntryPoint;
using namespace DeviceState;

// One switch state: what brings the controller to the starting state, the
// change under test, what the device must hold afterwards, how many calls
// that takes, and whether the change makes the controller forget the
// technique applied last.
struct SwitchCase {
    const char* mName;
    // Runs before the technique is applied and the count is reset, so the calls it makes are not
    // part of mCalls.
    Action mSetup;
    // Runs twice, so it has to ask for a fixed state. A toggle would send calls the second time.
    Action mChange;
    // Takes no controller, because it looks at what the device received and not at what the
    // controller believes.
    std::function<void()> mExpectDevice;
    // Covers the first run of mChange. A state made of a value and a switch, such as a blend
    // function and GL_BLEND, takes two calls unless the device already holds one of them.
    unsigned mCalls;
    // True for the states a technique carries, which are those in MirrorOf(), since the technique
    // no longer describes the device after such a change. Stencil test, normal rescaling, depth
    // offset and alpha cutoff are not among them and leave the marker alone.
    bool mForgetsTechnique;
};

// Setup for cases that start from the states of a new controller.
void Nothing(OpenGL::Controller&) {}

// A technique carrying exactly the controller's current states, so applying
// it changes nothing on the device and only sets the marker.
FakeTechnique MirrorOf(const OpenGL::Controller& controller) {
    // Has to be built after the setup, or the states would differ and applying it would send
    // calls. The caller must keep the result, because the controller hands back the very pointer
    // it was given.
    FakeTechnique technique;
    technique.mFog = controller.GetFog();
    technique.mDepthWrite = controller.GetDepthWrite();
    technique.mDepthTest = controller.GetDepthTest();
    technique.mColorWrite = controller.GetColorWrite();
    technique.mAlphaTest = controller.GetAlphaTest();
    technique.mWireframe = controller.GetWireframe();
    technique.mLighting = controller.GetLighting();
    technique.mBlending = controller.GetBlending();
    technique.mCulling = controller.GetCulling();
    return technique;
}

// Adds the number of the capability to the message, since many cases fail on this same line.
void ExpectSwitch(GLenum capability, bool on) { EXPECT_EQ(IsEnabled(capability), on) << capability; }

const SwitchCase kSwitchCases[] = {
    {"fog on",
     [](OpenGL::Controller& c) { c.SetFogRange(Vector2f(30, 75)); },
     [](OpenGL::Controller& c) { c.SetFog(true); },
     [] {
         // One call is enough, because SetFogRange() sent both distances during the setup while
         // fog was still off.
         ExpectSwitch(GL_FOG, true);
         EXPECT_EQ(Fog(GL_FOG_START), Floats{30});
         EXPECT_EQ(Fog(GL_FOG_END), Floats{75});
     },
     1,
     true},
    {"fog off pushes both distances to the far plane",
     [](OpenGL::Controller& c) {
         // Sets the far plane to 100, the value both distances are expected to move to.
         c.SetCameraRange(Vector2f(1, 100));
         c.SetFogRange(Vector2f(30, 75));
         c.SetFog(true);
     },
     [](OpenGL::Controller& c) { c.SetFog(false); },
     [] {
         // Three calls: the switch, the start moved from 30 to 100 and the end moved from 75 to
         // 100.
         ExpectSwitch(GL_FOG, false);
         EXPECT_EQ(Fog(GL_FOG_START), Floats{100});
         EXPECT_EQ(Fog(GL_FOG_END), Floats{100});
     },
     3,
     true},
    {"fog on again brings back the range",
     [](OpenGL::Controller& c) {
         c.SetCameraRange(Vector2f(1, 100));
         c.SetFogRange(Vector2f(30, 75));
         c.SetFog(true);
         // Leaves 100 and 100 on the device while the controller remembers 30 and 75. Switching on
         // again therefore costs two distance calls besides the enable.
         c.SetFog(false);
     },
     [](OpenGL::Controller& c) { c.SetFog(true); },
     [] {
         ExpectSwitch(GL_FOG, true);
         EXPECT_EQ(Fog(GL_FOG_START), Floats{30});
         EXPECT_EQ(Fog(GL_FOG_END), Floats{75});
     },
     3,
     true},
    {"depth write off",
     Nothing,
     [](OpenGL::Controller& c) { c.SetDepthWrite(false); },
     [] { EXPECT_EQ(Setting(E::DepthMask), Words{GL_FALSE}); },
     1,
     true},
    {"depth write on",
     [](OpenGL::Controller& c) { c.SetDepthWrite(false); },
     [](OpenGL::Controller& c) { c.SetDepthWrite(true); },
     [] { EXPECT_EQ(Setting(E::DepthMask), Words{GL_TRUE}); },
     1,
     true},
    {"depth test on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetDepthTest(true); },
     [] { ExpectSwitch(GL_DEPTH_TEST, true); },
     1,
     true},
    {"depth test off",
     [](OpenGL::Controller& c) { c.SetDepthTest(true); },
     [](OpenGL::Controller& c) { c.SetDepthTest(false); },
     [] { ExpectSwitch(GL_DEPTH_TEST, false); },
     1,
     true},
    {"colour write off",
     Nothing,
     [](OpenGL::Controller& c) { c.SetColorWrite(false); },
     [] { EXPECT_EQ(Setting(E::ColorMask), (Words{0, 0, 0, 0})); },
     1,
     true},
    {"colour write on",
     [](OpenGL::Controller& c) { c.SetColorWrite(false); },
     [](OpenGL::Controller& c) { c.SetColorWrite(true); },
     [] { EXPECT_EQ(Setting(E::ColorMask), (Words{1, 1, 1, 1})); },
     1,
     true},
    {"alpha test on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetAlphaTest(true); },
     [] { ExpectSwitch(GL_ALPHA_TEST, true); },
     1,
     true},
    {"alpha test off",
     [](OpenGL::Controller& c) { c.SetAlphaTest(true); },
     [](OpenGL::Controller& c) { c.SetAlphaTest(false); },
     [] { ExpectSwitch(GL_ALPHA_TEST, false); },
     1,
     true},
    {"stencil test on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetStencilTest(true); },
     [] { ExpectSwitch(GL_STENCIL_TEST, true); },
     1,
     false},
    {"stencil test off",
     [](OpenGL::Controller& c) { c.SetStencilTest(true); },
     [](OpenGL::Controller& c) { c.SetStencilTest(false); },
     [] { ExpectSwitch(GL_STENCIL_TEST, false); },
     1,
     false},
    {"wireframe on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetWireframe(true); },
     [] { EXPECT_EQ(Setting(E::PolygonMode, GL_FRONT_AND_BACK), Words{GL_LINE}); },
     1,
     true},
    {"wireframe off",
     [](OpenGL::Controller& c) { c.SetWireframe(true); },
     [](OpenGL::Controller& c) { c.SetWireframe(false); },
     [] { EXPECT_EQ(Setting(E::PolygonMode, GL_FRONT_AND_BACK), Words{GL_FILL}); },
     1,
     true},
    {"one-sided lighting from none: a new device already lights one side",
     Nothing,
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::OneSided); },
     [] { ExpectSwitch(GL_LIGHTING, true); },
     1,
     true},
    {"two-sided lighting from one-sided keeps lighting on",
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::OneSided); },
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::TwoSided); },
     [] {
         // The light model covers fixed lighting and the switch covers vertex programs, so both
         // have to move together. GL_LIGHTING is on already and is not sent again, which makes two
         // calls.
         EXPECT_EQ(LightModel(GL_LIGHT_MODEL_TWO_SIDE), Floats{1});
         ExpectSwitch(GL_VERTEX_PROGRAM_TWO_SIDE, true);
     },
     2,
     true},
    {"one-sided lighting from two-sided",
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::TwoSided); },
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::OneSided); },
     [] {
         // Both two-sided settings go back. Lighting is checked too, because it has to stay on
         // throughout.
         EXPECT_EQ(LightModel(GL_LIGHT_MODEL_TWO_SIDE), Floats{0});
         ExpectSwitch(GL_VERTEX_PROGRAM_TWO_SIDE, false);
         ExpectSwitch(GL_LIGHTING, true);
     },
     2,
     true},
    {"no lighting from two-sided keeps the light model",
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::TwoSided); },
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::None); },
     [] { ExpectSwitch(GL_LIGHTING, false); },
     1,
     true},
    {"normal blending",
     Nothing,
     [](OpenGL::Controller& c) { c.SetBlending(Blending::Normal); },
     [] {
         // Weights the new colour by its alpha and the old one by the rest: an alpha of 0.25 gives
         // a quarter of the new and three quarters of the old.
         EXPECT_EQ(Setting(E::BlendFunc), (Words{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
         ExpectSwitch(GL_BLEND, true);
     },
     2,
     true},
    {"additive blending after normal blending changes only the function",
     [](OpenGL::Controller& c) { c.SetBlending(Blending::Normal); },
     [](OpenGL::Controller& c) { c.SetBlending(Blending::Add); },
     [] { EXPECT_EQ(Setting(E::BlendFunc), (Words{GL_ONE, GL_ONE})); },
     1,
     true},
    {"modulating blending",
     Nothing,
     [](OpenGL::Controller& c) { c.SetBlending(Blending::Modulate); },
     [] {
         // Multiplies the new colour by the old one: 0.5 over 0.5 becomes 0.5 × 0.5 + 0.5 × 0 =
         // 0.25.
         EXPECT_EQ(Setting(E::BlendFunc), (Words{GL_DST_COLOR, GL_ZERO}));
         ExpectSwitch(GL_BLEND, true);
     },
     2,
     true},
    {"blending value 3 keeps the previous function",
     [](OpenGL::Controller& c) { c.SetBlending(Blending::Add); c.SetBlending(Blending::None); },
     [](OpenGL::Controller& c) { c.SetBlending(Blending(3)); },
     [] {
         // The setup went through Add and then None, so GL_ONE, GL_ONE is still on the device. The
         // one call is the enable.
         ExpectSwitch(GL_BLEND, true);
         EXPECT_EQ(Setting(E::BlendFunc), (Words{GL_ONE, GL_ONE}));
     },
     1,
     true},
    {"no blending",
     [](OpenGL::Controller& c) { c.SetBlending(Blending::Add); },
     [](OpenGL::Controller& c) { c.SetBlending(Blending::None); },
     [] { ExpectSwitch(GL_BLEND, false); },
     1,
     true},
    {"culling front faces",
     Nothing,
     [](OpenGL::Controller& c) { c.SetCulling(Culling::Front); },
     [] {
         // A device starts out with back faces selected, so front faces need the side as well as
         // the switch.
         EXPECT_EQ(Setting(E::CullFace), Words{GL_FRONT});
         ExpectSwitch(GL_CULL_FACE, true);
     },
     2,
     true},
    {"culling back faces: a new device already culls the back",
     Nothing,
     [](OpenGL::Controller& c) { c.SetCulling(Culling::Back); },
     [] { ExpectSwitch(GL_CULL_FACE, true); },
     1,
     true},
    {"an unknown culling value culls back faces",
     [](OpenGL::Controller& c) { c.SetCulling(Culling::Front); },
     [](OpenGL::Controller& c) { c.SetCulling(Culling(7)); },
     [] {
         // The setup selects front faces first. On a new device the back would be selected
         // already, and no call would show that the value was handled.
         EXPECT_EQ(Setting(E::CullFace), Words{GL_BACK});
         ExpectSwitch(GL_CULL_FACE, true);
     },
     1,
     true},
    {"no culling",
     [](OpenGL::Controller& c) { c.SetCulling(Culling::Back); },
     [](OpenGL::Controller& c) { c.SetCulling(Culling::None); },
     [] { ExpectSwitch(GL_CULL_FACE, false); },
     1,
     true},
    {"normal rescaling on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetNormalize(true); },
     [] { ExpectSwitch(GL_RESCALE_NORMAL, true); },
     1,
     false},
    {"normal rescaling off",
     [](OpenGL::Controller& c) { c.SetNormalize(true); },
     [](OpenGL::Controller& c) { c.SetNormalize(false); },
     [] { ExpectSwitch(GL_RESCALE_NORMAL, false); },
     1,
     false},
    {"depth offset on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetDepthOffset(true); },
     [] {
         // Factor 0 leaves the slope out, and units of -1 pull the depth by the smallest step
         // towards the viewer. The device keeps the offset while the switch is off, so enabling it
         // again takes one call.
         ExpectSwitch(GL_POLYGON_OFFSET_FILL, true);
         EXPECT_EQ(SettingFloats(E::PolygonOffset), (Floats{0, -1}));
     },
     2,
     false},
    {"depth offset off keeps the offset",
     [](OpenGL::Controller& c) { c.SetDepthOffset(true); },
     [](OpenGL::Controller& c) { c.SetDepthOffset(false); },
     [] { ExpectSwitch(GL_POLYGON_OFFSET_FILL, false); },
     1,
     false},
    {"depth offset on again needs no new offset",
     [](OpenGL::Controller& c) { c.SetDepthOffset(true); c.SetDepthOffset(false); },
     [](OpenGL::Controller& c) { c.SetDepthOffset(true); },
     [] { ExpectSwitch(GL_POLYGON_OFFSET_FILL, true); },
     1,
     false},
    {"alpha cutoff while the alpha test is on",
     [](OpenGL::Controller& c) { c.SetAlphaTest(true); },
     [](OpenGL::Controller& c) { c.SetAlphaCutoff(0.5f); },
     [] { EXPECT_EQ(Setting(E::AlphaFunc), (Words{GL_GREATER, Bits(0.5f)})); },
     1,
     false},
};

TEST_F(ControllerTest, EverySwitchStateReachesTheDeviceOnlyWhenItChanges) {
    for (const SwitchCase& test : kSwitchCases) {
        SCOPED_TRACE(test.mName);
        // Without a new device and controller a case would inherit the states of the one before,
        // and its count would depend on the order of the table.
        StartAgain();
        RecordedController controller;
        test.mSetup(controller);
        FakeTechnique technique = MirrorOf(controller);
        controller.SetActiveTechnique(&technique, false);
        // Drops the calls made by the setup and the technique.
        CallCount();

        test.mChange(controller);
        EXPECT_EQ(CallCount(), test.mCalls);
        test.mExpectDevice();
        // A null marker makes the next SetActiveTechnique() apply its technique in full, even if
        // it is the same one as before.
        EXPECT_EQ(controller.GetActiveTechnique(), test.mForgetsTechnique ? nullptr : &technique);

        test.mChange(controller);
        EXPECT_EQ(CallCount(), 0u);
    }
}

TEST_F(ControllerTest, FogStaysOffWhileItsRangeIsEmpty) {
    // A new controller has an empty fog range, so the request is refused and not kept for later.
    mController.SetFog(true);
    EXPECT_FALSE(mController.GetFog());
    EXPECT_EQ(CallCount(), 0u);

    // A range alone does not bring back a request that was refused.
    mController.SetFogRange(Vector2f(30, 75));
    EXPECT_FALSE(mController.GetFog());
    EXPECT_FALSE(IsEnabled(GL_FOG));
    // The distances are sent although fog is off, which is why a later SetFog(true) can do with
    // one call.
    EXPECT_EQ(Fog(GL_FOG_START), Floats{30});
    EXPECT_EQ(Fog(GL_FOG_END), Floats{75});
    EXPECT_EQ(CallCount(), 2u);
}

TEST_F(ControllerTest, AlphaCutoffIsForgottenWhileTheTestIsOff) {
    // With the test off the value is dropped and not saved: the cutoff reads 0 once the test is
    // on, and the one call is the enable.
    mController.SetAlphaCutoff(0.5f);
    mController.SetAlphaTest(true);
    EXPECT_FLOAT_EQ(mController.GetAlphaCutoff(), 0.0f);
    EXPECT_TRUE(IsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(CallCount(), 1u);

    mController.SetAlphaCutoff(0.5f);
    // Also as a float slightly above 0.5, but near enough to count as the same value, so both
    // lines together cost one call.
    mController.SetAlphaCutoff(0.5f + 1e-7f);
    EXPECT_EQ(Setting(OpenGL::GLEntryPoint::AlphaFunc), (Words{GL_GREATER, Bits(0.5f)}));
    EXPECT_EQ(CallCount(), 1u);
}

TEST_F(ControllerTest, RenderTargetWithoutDepthKeepsDepthWritesOff) {
    // The flags after the size begin with colour and depth, so this target has colour but no
    // depth.
    FakeTarget colorOnly(Vector2i(64, 64), true, false, false);
    mController.SetViewport(Vector2i(640, 480));
    // Writes are off before the target becomes active, so the refused request further down changes
    // nothing and costs no call.
    mController.SetDepthWrite(false);
    mController.SetActiveRenderTarget(&colorOnly);
    Forget();

    mController.SetDepthWrite(true);
    EXPECT_FALSE(mController.GetDepthWrite());
    EXPECT_EQ(CallCount(), 0u);

    // Back on the window the refused request is not restored by itself.
    mController.SetActiveRenderTarget(nullptr);
    EXPECT_FALSE(mController.GetDepthWrite());
    EXPECT_EQ(Take(), (Lines{"Viewport(0, 0, 640, 480)"}));
}

TEST_F(ControllerTest, RenderTargetWithoutColourTurnsColourWritesOff) {
    FakeTarget depthOnly(Vector2i(64, 64), false, true, false);
    mController.SetActiveRenderTarget(&depthOnly);
    Forget();

    // Here asking for true is what sends the call. Colour writes were still on, the target has no
    // colour, and so the request ends as off, which differs from the state held.
    mController.SetColorWrite(true);
    EXPECT_FALSE(mController.GetColorWrite());
    EXPECT_EQ(Setting(OpenGL::GLEntryPoint::ColorMask), (Words{0, 0, 0, 0}));
    EXPECT_EQ(CallCount(), 1u);
}

TEST_F(ControllerTest, TechniqueAppliesItsStatesOnlyOnce) {
    FakeTechnique technique;
    technique.mFog = false;
    technique.mDepthWrite = true;
    technique.mDepthTest = true;
    technique.mColorWrite = false;
    technique.mAlphaTest = true;
    technique.mWireframe = true;
    technique.mLighting = Lighting::TwoSided;
    technique.mBlending = Blending::Add;
    technique.mCulling = Culling::Front;

    // Lighting takes three calls (light model, two-sided vertex programs and lighting itself),
    // blending and culling take two each, and depth test, colour mask, alpha test and polygon mode
    // take one each: 3 + 4 + 4 = 11.
    mController.SetActiveTechnique(&technique, false);
    EXPECT_FALSE(IsEnabled(GL_FOG));
    // An empty list means that the depth mask was not sent at all, as opposed to sent with its old
    // value.
    EXPECT_EQ(Setting(E::DepthMask), Words());
    EXPECT_TRUE(IsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Setting(E::ColorMask), (Words{0, 0, 0, 0}));
    EXPECT_TRUE(IsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(Setting(E::PolygonMode, GL_FRONT_AND_BACK), Words{GL_LINE});
    EXPECT_EQ(LightModel(GL_LIGHT_MODEL_TWO_SIDE), Floats{1});
    EXPECT_TRUE(IsEnabled(GL_VERTEX_PROGRAM_TWO_SIDE));
    EXPECT_TRUE(IsEnabled(GL_LIGHTING));
    EXPECT_EQ(Setting(E::BlendFunc), (Words{GL_ONE, GL_ONE}));
    EXPECT_TRUE(IsEnabled(GL_BLEND));
    EXPECT_EQ(Setting(E::CullFace), Words{GL_FRONT});
    EXPECT_TRUE(IsEnabled(GL_CULL_FACE));
    // A new device writes depth and draws filled polygons already: eleven
    // settings of which only the depth mask and the fog are left as they were.
    EXPECT_EQ(CallCount(), 11u);
    EXPECT_EQ(mController.GetActiveTechnique(), &technique);

    // Even a technique whose values changed meanwhile is not looked at again.
    technique.mDepthTest = false;
    mController.SetActiveTechnique(&technique, false);
    EXPECT_EQ(CallCount(), 0u);
}

TEST_F(ControllerTest, SameTechniqueInsideOutSwapsOnlyTheCulledSide) {
    struct Case {
        Culling mCulling;
        // Calls made by the second activation, the one with the inside out flag.
        unsigned mInsideOutCalls;
        Culling mInsideOutCulling;
    };
    const Case cases[] = {
        {Culling::Front, 1, Culling::Back},
        {Culling::Back, 1, Culling::Front},
        {Culling::None, 0, Culling::None},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.mCulling));
        StartAgain();
        RecordedController controller;
        FakeTechnique technique;
        technique.mCulling = test.mCulling;
        controller.SetActiveTechnique(&technique, false);
        CallCount();

        // The technique is the same, so it is not applied in full. Culling stays enabled and the
        // side alone is sent, which makes one call.
        controller.SetActiveTechnique(&technique, true);
        EXPECT_EQ(CallCount(), test.mInsideOutCalls);
        // Without culling no side was sent, so there is nothing to compare.
        if (test.mCulling != Culling::None) {
            EXPECT_EQ(Setting(E::CullFace),
                      Words{test.mInsideOutCulling == Culling::Front ? GLuint(GL_FRONT) : GLuint(GL_BACK)});
        }
        EXPECT_EQ(controller.GetCulling(), test.mInsideOutCulling);
        // The swap does not count as a direct change: after SetCulling() the marker would be gone,
        // here it stays.
        EXPECT_EQ(controller.GetActiveTechnique(), &technique);
    }
}

TEST_F(ControllerTest, NullTechniqueOnlyForgetsTheMarker) {
    FakeTechnique technique;
    mController.SetActiveTechnique(&technique, false);
    Forget();
    // Null describes no states, so the device stays as the technique left it.
    mController.SetActiveTechnique(nullptr, false);
    EXPECT_EQ(mController.GetActiveTechnique(), nullptr);
    EXPECT_EQ(CallCount(), 0u);

    // Applied again, it is applied in full.
    mController.SetDepthWrite(false);
    mController.SetActiveTechnique(&technique, false);
    // Depth writes were turned off by hand to give the technique something to change: DepthMask(0)
    // is that step, and DepthMask(1) comes from the technique.
    EXPECT_EQ(Take(), (Lines{"DepthMask(0)", "DepthMask(1)"}));
    EXPECT_EQ(mController.GetActiveTechnique(), &technique);
}

TEST_F(ControllerTest, ViewportAndRenderTargetsSetTheDeviceViewportOnChange) {
    FakeTarget target(Vector2i(256, 128), true, true, false);
    FakeTarget windowSized(Vector2i(640, 480), true, true, false);

    mController.SetViewport(Vector2i(640, 480));
    mController.SetViewport(Vector2i(640, 480));
    EXPECT_EQ(Take(), (Lines{"Viewport(0, 0, 640, 480)"}));

    mController.SetActiveRenderTarget(&target);
    mController.SetActiveRenderTarget(&target);
    EXPECT_EQ(Take(), (Lines{"Viewport(0, 0, 256, 128)"}));
    // The repeated request neither activates the target nor sets the viewport again.
    EXPECT_EQ(target.mActivations, 1);
    // The active viewport follows the target, while the window size is kept apart for the way
    // back.
    EXPECT_EQ(mController.GetActiveViewport(), Vector2i(256, 128));
    EXPECT_EQ(mController.GetViewport(), Vector2i(640, 480));

    // Between two targets of different sizes, and back to the window.
    mController.SetActiveRenderTarget(&windowSized);
    EXPECT_EQ(Take(), (Lines{"Viewport(0, 0, 640, 480)"}));
    mController.SetActiveRenderTarget(nullptr);
    // The target had the size of the window, so the device viewport fits already.
    EXPECT_EQ(Take(), Lines());
    EXPECT_EQ(windowSized.mDeactivations, 1);
    // A target replaced directly by another is not deactivated. That comes with the return to the
    // window.
    EXPECT_EQ(target.mDeactivations, 0);

    mController.SetActiveRenderTarget(&target);
    mController.SetActiveRenderTarget(nullptr);
    EXPECT_EQ(Take(), (Lines{"Viewport(0, 0, 256, 128)", "Viewport(0, 0, 640, 480)"}));
    EXPECT_EQ(mController.GetActiveViewport(), Vector2i(640, 480));
}

TEST_F(ControllerTest, CameraRangeAndFieldOfViewAreClamped) {
    // A near distance of 0 would give all points the same depth in a perspective projection, so it
    // is raised to 0.01.
    mController.SetCameraRange(Vector2f(0, 100));
    EXPECT_FLOAT_EQ(mController.GetCameraRange().x, 0.01f);
    EXPECT_FLOAT_EQ(mController.GetCameraRange().y, 100.0f);

    // Refused as a whole: neither 0.5 nor 1 is taken, and the earlier 0.01 and 100 stay.
    mController.SetCameraRange(Vector2f(0.5f, 1));
    EXPECT_FLOAT_EQ(mController.GetCameraRange().x, 0.01f);
    EXPECT_FLOAT_EQ(mController.GetCameraRange().y, 100.0f);

    // The angle is held between 1 and 180 degrees, so 0 becomes 1 and 400 becomes 180. None of
    // these setters sends a call.
    mController.SetCameraFOV(0.0f);
    EXPECT_FLOAT_EQ(mController.GetCameraFOV(), 1.0f);
    mController.SetCameraFOV(400.0f);
    EXPECT_FLOAT_EQ(mController.GetCameraFOV(), 180.0f);
    EXPECT_EQ(CallCount(), 0u);
}

TEST_F(ControllerTest, ActiveCameraCopiesItsPlacement) {
    FakeCamera camera;
    camera.mPosition = Vector3f(1, 2, 3);
    camera.mDirection = Vector3f(0, 0, -1);
    camera.mUp = Vector3f(0, 1, 0);
    camera.mFOV = 60.0f;
    camera.mRange = Vector2f(0.5f, 250.0f);

    mController.SetActiveCamera(&camera);
    // Taking the camera away must not reset anything. The values read below are what the
    // controller kept from it.
    mController.SetActiveCamera(nullptr);
    EXPECT_EQ(mController.GetCameraPosition(), camera.mPosition);
    EXPECT_EQ(mController.GetCameraDirection(), camera.mDirection);
    EXPECT_EQ(mController.GetCameraUp(), camera.mUp);
    EXPECT_FLOAT_EQ(mController.GetCameraFOV(), 60.0f);
    EXPECT_EQ(mController.GetCameraRange(), camera.mRange);
}

TEST_F(ControllerTest, DepthAndStencilFunctionsUseTheDeviceTablesAndReachTheDeviceOnChange) {
    const GLenum comparisons[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    // The value of the condition is the index into the table. GL_NEVER comes first and is the
    // initial function of neither test, so all eight rounds are changes for both: 8 × 2 = 16
    // calls.
    for (uint i = 0; i < 8; ++i) {
        mController.SetActiveDepthFunction(Condition(i));
        mController.SetActiveStencilFunction(Condition(i), 3, 0xFF);
        EXPECT_EQ(Setting(E::DepthFunc), Words{comparisons[i]});
        EXPECT_EQ(Setting(E::StencilFunc), (Words{comparisons[i], 3, 0xFF}));
    }
    EXPECT_EQ(CallCount(), 16u);

    // The loop ended on Always with the same reference and mask, so this line and the next cost
    // nothing.
    mController.SetActiveDepthFunction(Condition::Always);
    mController.SetActiveStencilFunction(Condition::Always, 3, 0xFF);
    // A new mask alone is enough for the function to be sent again. It is the first of the three
    // calls counted below, and the two distinct sets of stencil operations are the others.
    mController.SetActiveStencilFunction(Condition::Always, 3, 0x0F);
    EXPECT_EQ(Setting(E::StencilFunc), (Words{GL_ALWAYS, 3, 0x0F}));
    mController.SetActiveStencilOperation(StencilOperation::Keep, StencilOperation::Zero,
                                          StencilOperation::Replace);
    mController.SetActiveStencilOperation(StencilOperation::Keep, StencilOperation::Zero,
                                          StencilOperation::Replace);
    EXPECT_EQ(Setting(E::StencilOp), (Words{GL_KEEP, GL_ZERO, GL_REPLACE}));
    mController.SetActiveStencilOperation(StencilOperation::Increment, StencilOperation::Decrement,
                                          StencilOperation::Invert);
    EXPECT_EQ(Setting(E::StencilOp), (Words{GL_INCR, GL_DECR, GL_INVERT}));
    EXPECT_EQ(CallCount(), 3u);

    // Values past either table change nothing.
    mController.SetActiveDepthFunction(Condition(8));
    mController.SetActiveStencilFunction(Condition(8), 0, 0);
    // One value past the table refuses all three operations, even though the other two are valid.
    mController.SetActiveStencilOperation(StencilOperation::Keep, StencilOperation(6),
                                          StencilOperation::Keep);
    EXPECT_EQ(CallCount(), 0u);
}

TEST_F(ControllerTest, BackgroundColourIsAlsoTheFogColour) {
    // The one call is the fog colour. The second request has equal components and is dropped.
    mController.SetBackgroundColor(Color4f(0.25f, 0.5f, 0.75f, 1.0f));
    mController.SetBackgroundColor(Color4f(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(mController.GetBackgroundColor(), Color4f(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(Fog(GL_FOG_COLOR), (Floats{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(CallCount(), 1u);
}

TEST_F(ControllerTest, DefaultAnisotropyIsLimitedByTheDevice) {
    // The controller reports the 16 it was asked for, while the default for textures is cut to the
    // device maximum: 16 becomes 8, and 4 stays 4.
    mController.SetDefaultAF(16);
    EXPECT_EQ(mController.GetDefaultAF(), 16u);
    EXPECT_EQ(OpenGL::GetDefaultAnisotropy(), 8u);
    mController.SetDefaultAF(4);
    EXPECT_EQ(OpenGL::GetDefaultAnisotropy(), 4u);

    // A device maximum of 0 wins over the request, so the same 4 now gives 0.
    OpenGL::DeviceInfo::mMaxAnisotropy = 0;
    mController.SetDefaultAF(4);
    EXPECT_EQ(OpenGL::GetDefaultAnisotropy(), 0u);
    EXPECT_EQ(CallCount(), 0u);
}

}  // namespace
}  // namespace Qx::Test
