#include <functional>

#include "render/TextureAnisotropy.h"
#include "tests/render/FakeResources.h"
#include "tests/render/RecordedController.h"

namespace Qx::Test {
namespace {

using Action = std::function<void(OpenGL::Controller&)>;

// One switch state: what brings the controller to the starting state, the
// change under test, the device calls it must make, and whether it makes the
// controller forget the technique applied last.
struct SwitchCase {
    const char* mName;
    Action mSetup;
    Action mChange;
    Lines mCalls;
    bool mForgetsTechnique;
};

void Nothing(OpenGL::Controller&) {}

// A technique carrying exactly the controller's current states, so applying
// it changes nothing on the device and only sets the marker.
FakeTechnique MirrorOf(const OpenGL::Controller& controller) {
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

const SwitchCase kSwitchCases[] = {
    {"fog on",
     [](OpenGL::Controller& c) { c.SetFogRange(Vector2f(30, 75)); },
     [](OpenGL::Controller& c) { c.SetFog(true); },
     {"Enable(GL_FOG)", "Fogf(GL_FOG_START, 30)", "Fogf(GL_FOG_END, 75)"},
     true},
    {"fog off pushes both distances to the far plane",
     [](OpenGL::Controller& c) {
         c.SetCameraRange(Vector2f(1, 100));
         c.SetFogRange(Vector2f(30, 75));
         c.SetFog(true);
     },
     [](OpenGL::Controller& c) { c.SetFog(false); },
     {"Fogf(GL_FOG_START, 100)", "Fogf(GL_FOG_END, 100)", "Disable(GL_FOG)"},
     true},
    {"depth write on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetDepthWrite(true); },
     {"DepthMask(1)"},
     true},
    {"depth write off",
     [](OpenGL::Controller& c) { c.SetDepthWrite(true); },
     [](OpenGL::Controller& c) { c.SetDepthWrite(false); },
     {"DepthMask(0)"},
     true},
    {"depth test on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetDepthTest(true); },
     {"Enable(GL_DEPTH_TEST)"},
     true},
    {"depth test off",
     [](OpenGL::Controller& c) { c.SetDepthTest(true); },
     [](OpenGL::Controller& c) { c.SetDepthTest(false); },
     {"Disable(GL_DEPTH_TEST)"},
     true},
    {"colour write off",
     Nothing,
     [](OpenGL::Controller& c) { c.SetColorWrite(false); },
     {"ColorMask(0, 0, 0, 0)"},
     true},
    {"colour write on",
     [](OpenGL::Controller& c) { c.SetColorWrite(false); },
     [](OpenGL::Controller& c) { c.SetColorWrite(true); },
     {"ColorMask(1, 1, 1, 1)"},
     true},
    {"alpha test on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetAlphaTest(true); },
     {"Enable(GL_ALPHA_TEST)"},
     true},
    {"alpha test off",
     [](OpenGL::Controller& c) { c.SetAlphaTest(true); },
     [](OpenGL::Controller& c) { c.SetAlphaTest(false); },
     {"Disable(GL_ALPHA_TEST)"},
     true},
    {"stencil test on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetStencilTest(true); },
     {"Enable(GL_STENCIL_TEST)"},
     false},
    {"stencil test off",
     [](OpenGL::Controller& c) { c.SetStencilTest(true); },
     [](OpenGL::Controller& c) { c.SetStencilTest(false); },
     {"Disable(GL_STENCIL_TEST)"},
     false},
    {"wireframe on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetWireframe(true); },
     {"PolygonMode(GL_FRONT_AND_BACK, GL_LINE)"},
     true},
    {"wireframe off",
     [](OpenGL::Controller& c) { c.SetWireframe(true); },
     [](OpenGL::Controller& c) { c.SetWireframe(false); },
     {"PolygonMode(GL_FRONT_AND_BACK, GL_FILL)"},
     true},
    {"one-sided lighting from none",
     Nothing,
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::OneSided); },
     {"LightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0)", "Disable(GL_VERTEX_PROGRAM_TWO_SIDE)",
      "Enable(GL_LIGHTING)"},
     true},
    {"two-sided lighting from one-sided keeps lighting on",
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::OneSided); },
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::TwoSided); },
     {"LightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1)", "Enable(GL_VERTEX_PROGRAM_TWO_SIDE)"},
     true},
    {"no lighting from two-sided",
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::TwoSided); },
     [](OpenGL::Controller& c) { c.SetLighting(Lighting::None); },
     {"Disable(GL_LIGHTING)"},
     true},
    {"normal blending",
     Nothing,
     [](OpenGL::Controller& c) { c.SetBlending(Blending::Normal); },
     {"BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)", "Enable(GL_BLEND)"},
     true},
    {"additive blending",
     Nothing,
     [](OpenGL::Controller& c) { c.SetBlending(Blending::Add); },
     {"BlendFunc(GL_ONE, GL_ONE)", "Enable(GL_BLEND)"},
     true},
    {"modulating blending",
     Nothing,
     [](OpenGL::Controller& c) { c.SetBlending(Blending::Modulate); },
     {"BlendFunc(GL_DST_COLOR, GL_ZERO)", "Enable(GL_BLEND)"},
     true},
    {"blending value 3 keeps the previous function",
     Nothing,
     [](OpenGL::Controller& c) { c.SetBlending(Blending(3)); },
     {"Enable(GL_BLEND)"},
     true},
    {"no blending",
     [](OpenGL::Controller& c) { c.SetBlending(Blending::Add); },
     [](OpenGL::Controller& c) { c.SetBlending(Blending::None); },
     {"Disable(GL_BLEND)"},
     true},
    {"culling front faces",
     Nothing,
     [](OpenGL::Controller& c) { c.SetCulling(Culling::Front); },
     {"CullFace(GL_FRONT)", "Enable(GL_CULL_FACE)"},
     true},
    {"culling back faces",
     Nothing,
     [](OpenGL::Controller& c) { c.SetCulling(Culling::Back); },
     {"CullFace(GL_BACK)", "Enable(GL_CULL_FACE)"},
     true},
    {"an unknown culling value culls back faces",
     Nothing,
     [](OpenGL::Controller& c) { c.SetCulling(Culling(7)); },
     {"CullFace(GL_BACK)", "Enable(GL_CULL_FACE)"},
     true},
    {"no culling",
     [](OpenGL::Controller& c) { c.SetCulling(Culling::Back); },
     [](OpenGL::Controller& c) { c.SetCulling(Culling::None); },
     {"Disable(GL_CULL_FACE)"},
     true},
    {"normal rescaling on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetNormalize(true); },
     {"Enable(GL_RESCALE_NORMAL)"},
     false},
    {"normal rescaling off",
     [](OpenGL::Controller& c) { c.SetNormalize(true); },
     [](OpenGL::Controller& c) { c.SetNormalize(false); },
     {"Disable(GL_RESCALE_NORMAL)"},
     false},
    {"depth offset on",
     Nothing,
     [](OpenGL::Controller& c) { c.SetDepthOffset(true); },
     {"Enable(GL_POLYGON_OFFSET_FILL)", "PolygonOffset(0, -1)"},
     false},
    {"depth offset off",
     [](OpenGL::Controller& c) { c.SetDepthOffset(true); },
     [](OpenGL::Controller& c) { c.SetDepthOffset(false); },
     {"Disable(GL_POLYGON_OFFSET_FILL)"},
     false},
    {"alpha cutoff while the alpha test is on",
     [](OpenGL::Controller& c) { c.SetAlphaTest(true); },
     [](OpenGL::Controller& c) { c.SetAlphaCutoff(0.5f); },
     {"AlphaFunc(GL_GREATER, 0.5)"},
     false},
};

TEST_F(ControllerTest, EverySwitchStateReachesTheDeviceOnlyWhenItChanges) {
    for (const SwitchCase& test : kSwitchCases) {
        SCOPED_TRACE(test.mName);
        RecordedController controller;
        test.mSetup(controller);
        FakeTechnique technique = MirrorOf(controller);
        controller.SetActiveTechnique(&technique, false);
        mDevice.ClearCalls();

        test.mChange(controller);
        EXPECT_EQ(Take(), test.mCalls);
        EXPECT_EQ(controller.GetActiveTechnique(), test.mForgetsTechnique ? nullptr : &technique);

        test.mChange(controller);
        EXPECT_EQ(Take(), Lines());
    }
}

TEST_F(ControllerTest, FogStaysOffWhileItsRangeIsEmpty) {
    mController.SetFog(true);
    EXPECT_FALSE(mController.GetFog());
    EXPECT_EQ(Take(), Lines());

    // A range alone does not bring back a request that was refused.
    mController.SetFogRange(Vector2f(30, 75));
    EXPECT_FALSE(mController.GetFog());
    EXPECT_EQ(Take(), (Lines{"Fogf(GL_FOG_START, 30)", "Fogf(GL_FOG_END, 75)"}));
}

TEST_F(ControllerTest, AlphaCutoffIsForgottenWhileTheTestIsOff) {
    mController.SetAlphaCutoff(0.5f);
    mController.SetAlphaTest(true);
    EXPECT_FLOAT_EQ(mController.GetAlphaCutoff(), 0.0f);
    EXPECT_EQ(Take(), (Lines{"Enable(GL_ALPHA_TEST)"}));

    mController.SetAlphaCutoff(0.5f);
    mController.SetAlphaCutoff(0.5f + 1e-7f);
    EXPECT_EQ(Take(), (Lines{"AlphaFunc(GL_GREATER, 0.5)"}));
}

TEST_F(ControllerTest, RenderTargetWithoutDepthKeepsDepthWritesOff) {
    FakeTarget colorOnly(Vector2i(64, 64), true, false, false);
    mController.SetViewport(Vector2i(640, 480));
    mController.SetActiveRenderTarget(&colorOnly);
    mDevice.ClearCalls();

    mController.SetDepthWrite(true);
    EXPECT_FALSE(mController.GetDepthWrite());
    EXPECT_EQ(Take(), Lines());

    // Back on the window the refused request is not restored by itself.
    mController.SetActiveRenderTarget(nullptr);
    EXPECT_FALSE(mController.GetDepthWrite());
    EXPECT_EQ(Take(), (Lines{"Viewport(0, 0, 640, 480)"}));
}

TEST_F(ControllerTest, RenderTargetWithoutColourTurnsColourWritesOff) {
    FakeTarget depthOnly(Vector2i(64, 64), false, true, false);
    mController.SetActiveRenderTarget(&depthOnly);
    mDevice.ClearCalls();

    mController.SetColorWrite(true);
    EXPECT_FALSE(mController.GetColorWrite());
    EXPECT_EQ(Take(), (Lines{"ColorMask(0, 0, 0, 0)"}));
}

TEST_F(ControllerTest, TechniqueAppliesItsStatesInOrderAndOnlyOnce) {
    FakeTechnique technique;
    technique.mFog = false;
    technique.mDepthWrite = true;
    technique.mDepthTest = true;
    technique.mColorWrite = false;
    technique.mAlphaTest = true;
    technique.mWireframe = true;
    technique.mLighting = Lighting::OneSided;
    technique.mBlending = Blending::Add;
    technique.mCulling = Culling::Front;

    mController.SetActiveTechnique(&technique, false);
    EXPECT_EQ(Take(), (Lines{"DepthMask(1)", "Enable(GL_DEPTH_TEST)", "ColorMask(0, 0, 0, 0)",
                             "Enable(GL_ALPHA_TEST)", "PolygonMode(GL_FRONT_AND_BACK, GL_LINE)",
                             "LightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0)",
                             "Disable(GL_VERTEX_PROGRAM_TWO_SIDE)", "Enable(GL_LIGHTING)",
                             "BlendFunc(GL_ONE, GL_ONE)", "Enable(GL_BLEND)", "CullFace(GL_FRONT)",
                             "Enable(GL_CULL_FACE)"}));
    EXPECT_EQ(mController.GetActiveTechnique(), &technique);

    // Even a technique whose values changed meanwhile is not looked at again.
    technique.mDepthTest = false;
    mController.SetActiveTechnique(&technique, false);
    EXPECT_EQ(Take(), Lines());
}

TEST_F(ControllerTest, SameTechniqueInsideOutSwapsOnlyTheCulledSide) {
    struct Case {
        Culling mCulling;
        Lines mInsideOutCalls;
        Culling mInsideOutCulling;
    };
    const Case cases[] = {
        {Culling::Front, {"CullFace(GL_BACK)", "Enable(GL_CULL_FACE)"}, Culling::Back},
        {Culling::Back, {"CullFace(GL_FRONT)", "Enable(GL_CULL_FACE)"}, Culling::Front},
        {Culling::None, {}, Culling::None},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.mCulling));
        RecordedController controller;
        FakeTechnique technique;
        technique.mCulling = test.mCulling;
        controller.SetActiveTechnique(&technique, false);
        mDevice.ClearCalls();

        controller.SetActiveTechnique(&technique, true);
        EXPECT_EQ(Take(), test.mInsideOutCalls);
        EXPECT_EQ(controller.GetCulling(), test.mInsideOutCulling);
        EXPECT_EQ(controller.GetActiveTechnique(), &technique);
    }
}

TEST_F(ControllerTest, NullTechniqueOnlyForgetsTheMarker) {
    FakeTechnique technique;
    mController.SetActiveTechnique(&technique, false);
    mDevice.ClearCalls();
    mController.SetActiveTechnique(nullptr, false);
    EXPECT_EQ(mController.GetActiveTechnique(), nullptr);
    EXPECT_EQ(Take(), Lines());

    // Applied again, it is applied in full.
    mController.SetDepthWrite(false);
    mController.SetActiveTechnique(&technique, false);
    EXPECT_EQ(Take(), (Lines{"DepthMask(0)", "DepthMask(1)"}));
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
    EXPECT_EQ(target.mActivations, 1);
    EXPECT_EQ(mController.GetActiveViewport(), Vector2i(256, 128));
    EXPECT_EQ(mController.GetViewport(), Vector2i(640, 480));

    // Between two targets of different sizes, and back to the window.
    mController.SetActiveRenderTarget(&windowSized);
    EXPECT_EQ(Take(), (Lines{"Viewport(0, 0, 640, 480)"}));
    mController.SetActiveRenderTarget(nullptr);
    EXPECT_EQ(Take(), Lines());
    EXPECT_EQ(windowSized.mDeactivations, 1);
    EXPECT_EQ(target.mDeactivations, 0);

    mController.SetActiveRenderTarget(&target);
    mController.SetActiveRenderTarget(nullptr);
    EXPECT_EQ(Take(), (Lines{"Viewport(0, 0, 256, 128)", "Viewport(0, 0, 640, 480)"}));
    EXPECT_EQ(mController.GetActiveViewport(), Vector2i(640, 480));
}

TEST_F(ControllerTest, CameraRangeAndFieldOfViewAreClamped) {
    mController.SetCameraRange(Vector2f(0, 100));
    EXPECT_FLOAT_EQ(mController.GetCameraRange().x, 0.01f);
    EXPECT_FLOAT_EQ(mController.GetCameraRange().y, 100.0f);

    mController.SetCameraRange(Vector2f(0.5f, 1));
    EXPECT_FLOAT_EQ(mController.GetCameraRange().x, 0.01f);
    EXPECT_FLOAT_EQ(mController.GetCameraRange().y, 100.0f);

    mController.SetCameraFOV(0.0f);
    EXPECT_FLOAT_EQ(mController.GetCameraFOV(), 1.0f);
    mController.SetCameraFOV(400.0f);
    EXPECT_FLOAT_EQ(mController.GetCameraFOV(), 180.0f);
    EXPECT_EQ(Take(), Lines());
}

TEST_F(ControllerTest, ActiveCameraCopiesItsPlacement) {
    FakeCamera camera;
    camera.mPosition = Vector3f(1, 2, 3);
    camera.mDirection = Vector3f(0, 0, -1);
    camera.mUp = Vector3f(0, 1, 0);
    camera.mFOV = 60.0f;
    camera.mRange = Vector2f(0.5f, 250.0f);

    mController.SetActiveCamera(&camera);
    mController.SetActiveCamera(nullptr);
    EXPECT_EQ(mController.GetCameraPosition(), camera.mPosition);
    EXPECT_EQ(mController.GetCameraDirection(), camera.mDirection);
    EXPECT_EQ(mController.GetCameraUp(), camera.mUp);
    EXPECT_FLOAT_EQ(mController.GetCameraFOV(), 60.0f);
    EXPECT_EQ(mController.GetCameraRange(), camera.mRange);
}

TEST_F(ControllerTest, DepthAndStencilFunctionsUseTheDeviceTables) {
    const char* const comparisons[] = {"GL_NEVER",   "GL_LESS",     "GL_EQUAL",  "GL_LEQUAL",
                                       "GL_GREATER", "GL_NOTEQUAL", "GL_GEQUAL", "GL_ALWAYS"};
    for (uint i = 0; i < 8; ++i) {
        mController.SetActiveDepthFunction(Condition(i));
        mController.SetActiveStencilFunction(Condition(i), 3, 0xFF);
        EXPECT_EQ(Take(), (Lines{std::string("DepthFunc(") + comparisons[i] + ")",
                                 std::string("StencilFunc(") + comparisons[i] + ", 3, 255)"}));
    }
    // Not cached: the same value is sent again.
    mController.SetActiveDepthFunction(Condition::Less);
    mController.SetActiveStencilOperation(StencilOperation::Keep, StencilOperation::Zero,
                                          StencilOperation::Replace);
    mController.SetActiveStencilOperation(StencilOperation::Increment, StencilOperation::Decrement,
                                          StencilOperation::Invert);
    EXPECT_EQ(Take(), (Lines{"DepthFunc(GL_LESS)", "StencilOp(GL_KEEP, GL_ZERO, GL_REPLACE)",
                             "StencilOp(GL_INCR, GL_DECR, GL_INVERT)"}));

    // Values past either table change nothing.
    mController.SetActiveDepthFunction(Condition(8));
    mController.SetActiveStencilFunction(Condition(8), 0, 0);
    mController.SetActiveStencilOperation(StencilOperation::Keep, StencilOperation(6),
                                          StencilOperation::Keep);
    EXPECT_EQ(Take(), Lines());
}

TEST_F(ControllerTest, BackgroundColourIsAlsoTheFogColour) {
    mController.SetBackgroundColor(Color4f(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(mController.GetBackgroundColor(), Color4f(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(Take(), (Lines{"Fogfv(GL_FOG_COLOR, {0.25, 0.5, 0.75, 1})"}));
}

TEST_F(ControllerTest, DefaultAnisotropyIsLimitedByTheDevice) {
    mController.SetDefaultAF(16);
    EXPECT_EQ(mController.GetDefaultAF(), 16u);
    EXPECT_EQ(OpenGL::GetDefaultAnisotropy(), 8u);
    mController.SetDefaultAF(4);
    EXPECT_EQ(OpenGL::GetDefaultAnisotropy(), 4u);

    OpenGL::DeviceInfo::mMaxAnisotropy = 0;
    mController.SetDefaultAF(4);
    EXPECT_EQ(OpenGL::GetDefaultAnisotropy(), 0u);
    EXPECT_EQ(Take(), Lines());
}

}  // namespace
}  // namespace Qx::Test
