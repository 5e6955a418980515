/*
 * Drives the engine against a recorder that stands in for the graphics driver and compares the
 * text of the calls it receives, the state left on the device and the values the engine's getters
 * return. A test usually detects the device, initialises the engine, forgets the calls made so
 * far, performs one operation and takes the calls that followed. Device info and buffer bindings
 * live outside the fixture, so they are reset around each test. A second counter watches for calls
 * that change nothing, and the teardown fails the test if there were any.
 */
#include "gl/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/TreeNode.h"
#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "tests/render/CallCounting.h"
#include "tests/render/DeviceState.h"
#include "tests/support/FakeResources.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using Lines = std::vector<std::string>;
using OpenGL::Engine;
using E = OpenGL::GLEntryPoint;
using namespace DeviceState;

// An engine on a recorded device that offers feature level 2.0 with
// occlusion queries, a 200 × 100 window and a camera at the origin looking
// along +Y. The calls reaching the device are counted as well, and no test
// may make one that sets what the device already holds.
class EngineTest : public testing::Test {
protected:
    // The members already exist when this body runs, but the engine is not initialised yet. Device
    // info and bindings are shared by the whole process, so what an earlier test detected has to
    // go before this device's strings and features are offered.
    EngineTest() {
        OpenGL::ResetDeviceInfo();
        OpenGL::ResetBindings();
        mDevice.SetString(GL_RENDERER, "Test Renderer");
        mDevice.SetString(GL_VENDOR, "Test Vendor");
        mDevice.OfferFeatureLevelTwo();
    }
    ~EngineTest() override { OpenGL::ResetDeviceInfo(); }
    // Runs before the fixture's members are destroyed, so calls made by the engine's own
    // destructor are not part of this check. An engine declared inside a test body is already gone
    // by now, and its calls do count.
    void TearDown() override {
        EXPECT_EQ(mCalls.GetRedundant(), 0u)
            << "calls that set what the device already held:" << mCalls.GetRedundantNames();
    }

    // Runs the detection first, so that Init records only its own calls.
    void InitEngine() {
        DetectDevice();
        // A failed assertion in this helper ends only the helper, not the test that called it; the
        // test then goes on with an engine that is not set up.
        ASSERT_TRUE(mEngine.Init());
        mEngine.SetViewport(Vector2i(200, 100));
        // Forward is +Y and up is +Z, which puts +X on the right of the screen. The expected
        // pixels and world points further down depend on this choice.
        mEngine.SetCameraOrientation(Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
        mEngine.SetActiveProjection(true);
        // Drops the calls of the set-up, so that a test's first Take holds only what the test
        // itself caused.
        Forget();
    }

    // The detection loads the extension entry points again, over the
    // counting ones: the counting starts after it.
    void DetectDevice() {
        ASSERT_TRUE(OpenGL::CheckCapabilities(2.0f));
        mCalls.StartAgain();
    }

    Lines Take() { return mDevice.TakeCalls(); }
    // Empties both records together. Count is called for its side effect here: it returns the
    // calls since the last count and begins a new tally.
    void Forget() {
        mDevice.ClearCalls();
        mCalls.Count();
    }

    // The order matters: members are destroyed in reverse, so the engine goes first, while the
    // recorder and the counter it calls into still exist.
    LogCapture mLog;
    GLRecorder mDevice;
    CallCounting mCalls;
    Engine mEngine;
};

// Init is compared in two ways: the debug set-up by its exact order, the remaining states by what
// the device holds afterwards, so that those may be reordered freely.
TEST_F(EngineTest, InitSetsTheStartingStatesOnce) {
    DetectDevice();
    Forget();
    EXPECT_TRUE(mEngine.Init());
    // The driver's messages go to the log, all but the notifications and the
    // debug groups each pass opens.
    Lines calls = Take();
    // Guards the iterator range below, which would run past the end of a shorter list.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(Lines(calls.begin(), calls.begin() + 5),
              (Lines{"DebugMessageCallback()",
                     "DebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_NOTIFICATION, 0)",
                     "DebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_PUSH_GROUP, GL_DONT_CARE, 0)",
                     "DebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_POP_GROUP, GL_DONT_CARE, 0)",
                     "Enable(GL_DEBUG_OUTPUT)"}));
    // A new device writes depth and culls back faces already; the rest of
    // the starting states take one call each.
    EXPECT_TRUE(IsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(IsEnabled(GL_ALPHA_TEST));
    // The reference value is 1/255, and the comparison is strict: a texel with an 8-bit alpha of 0
    // or 1 is dropped, one with 2 passes.
    EXPECT_EQ(Setting(E::AlphaFunc), (Words{GL_GREATER, Bits(0.003921569f)}));
    EXPECT_EQ(Setting(E::BlendFunc), (Words{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_TRUE(IsEnabled(GL_BLEND));
    EXPECT_TRUE(IsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(IsEnabled(GL_FOG));
    EXPECT_EQ(Fog(GL_FOG_START), Floats{30});
    EXPECT_EQ(Fog(GL_FOG_END), Floats{75});
    EXPECT_EQ(Fog(GL_FOG_MODE), Floats{float(GL_LINEAR)});
    EXPECT_EQ(Setting(E::Hint, GL_FOG_HINT), Words{GL_FASTEST});
    EXPECT_EQ(LightModel(GL_LIGHT_MODEL_COLOR_CONTROL), Floats{float(GL_SEPARATE_SPECULAR_COLOR)});
    EXPECT_EQ(LightModel(GL_LIGHT_MODEL_AMBIENT), (Floats{0, 0, 0, 1}));
    EXPECT_EQ(calls.back(), "SwapInterval(0)");
    // Five debug calls plus thirteen others, the swap interval included. A new starting state that
    // differs from the device's default raises this number.
    EXPECT_EQ(calls.size(), 5u + 13u);
    // Fog was asked for while its range was still empty.
    EXPECT_FALSE(mEngine.GetFog());
    EXPECT_TRUE(mEngine.GetDepthWrite());
    EXPECT_EQ(mEngine.GetCameraRange(), Vector2f(1, 100));
    EXPECT_FLOAT_EQ(mEngine.GetCameraFOV(), 90.0f);

    // Empties the tally, so that the zero below speaks for the second Init alone: it succeeds
    // without touching the device.
    mCalls.Count();
    EXPECT_TRUE(mEngine.Init());
    EXPECT_EQ(mCalls.Count(), 0u);
}

// Covers two devices that offer less: one without the swap interval entry point, where Init still
// succeeds, and one with too old a shading language, where it must fail and leave the engine
// unusable.
TEST_F(EngineTest, InitWithoutSwapIntervalOrBelowLevelTwo) {
    mDevice.Hide("wglSwapIntervalEXT");
    // Hiding a name affects only later look-ups, so the entry points are installed again before
    // Init asks for them.
    mDevice.Reinstall();
    EXPECT_TRUE(mEngine.Init());
    for (const std::string& call : mDevice.Calls()) EXPECT_EQ(call.find("SwapInterval"), std::string::npos);

    Engine weak;
    // Without this reset the second engine would be judged by the capabilities already detected
    // for the first one, and the lower version set next would go unnoticed.
    OpenGL::ResetDeviceInfo();
    mDevice.SetString(GL_SHADING_LANGUAGE_VERSION, "1.00");
    mDevice.ClearCalls();
    EXPECT_FALSE(weak.Init());
    EXPECT_FALSE(weak.IsInitialized());
    Lines calls = Take();
    // A refused Init must not have begun to set the starting states; the depth mask serves as the
    // sign of that.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "DepthMask(1)"), 0);
    TreeNode section;
    section.AddChild("Fog Range").mValue = "1 2";
    // An engine that is not initialised refuses the section as a whole: the range keeps its zeros
    // although the value is well formed.
    EXPECT_FALSE(weak.SerializeFrom(section));
    EXPECT_EQ(weak.GetFogRange(), Vector2f(0, 0));
}

// After Release the engine must not keep pointing at resources that were
// destroyed with it.
TEST_F(EngineTest, ReleaseForgetsEveryRememberedResource) {
    // Fills each remembered slot (target, technique, material, sky box) with a fake that counts
    // its activations, then releases the engine and looks for leftovers.
    InitEngine();
    FakeTarget target(Vector2i(32, 32), true, true, false);
    FakeShader shader(0);
    FakeTechnique technique;
    FakeTexture sky(ITexture::Type::EnvironmentCubeMap, 4);
    FakeMaterial material;
    material.mTechnique = &technique;
    material.mParams.SetShader(&shader);
    mEngine.SetActiveRenderTarget(&target);
    mEngine.SetActiveTechnique(&technique, false);
    mEngine.SetActiveMaterial(&material);
    mEngine.SetActiveSkybox(&sky);
    // The baseline for the count of two at the end: the material has switched its shader on
    // exactly once so far.
    ASSERT_EQ(shader.mActivations.size(), 1u);

    mEngine.Release();
    EXPECT_FALSE(mEngine.IsInitialized());
    EXPECT_EQ(mEngine.GetActiveTechnique(), nullptr);
    EXPECT_EQ(mEngine.GetActiveSkybox(), nullptr);
    EXPECT_EQ(mEngine.GetActiveRenderTarget(), nullptr);
    // With the 32 × 32 target gone the active size falls back to the window's, which Release
    // leaves as it was.
    EXPECT_EQ(mEngine.GetActiveViewport(), Vector2i(200, 100));
    EXPECT_EQ(target.mDeactivations, 1);
    EXPECT_EQ(shader.mDeactivations, 1);

    // A resource at the same address later is applied in full.
    ASSERT_TRUE(mEngine.Init());
    // The very same objects are passed again on purpose. Had the engine kept the old pointers, it
    // would take them for active already and skip the shader, leaving the count at one.
    mEngine.SetActiveTechnique(&technique, false);
    mEngine.SetActiveMaterial(&material);
    EXPECT_EQ(shader.mActivations.size(), 2u);
}

TEST_F(EngineTest, ReleaseBeforeInitDoesNothing) {
    mEngine.Release();
    EXPECT_EQ(Take(), Lines());
}

// The engine owns the buffers it creates. One is given back by hand and the other is left to
// Release, and each name must be deleted exactly once.
TEST_F(EngineTest, BuffersAreDestroyedByDeleteOrRelease) {
    InitEngine();
    const float data[3] = {1, 2, 3};
    IVBO* kept = mEngine.CreateVBO();
    IVBO* deleted = mEngine.CreateVBO();
    kept->Set(data, sizeof(data), IVBO::BufferType::Vertex, false);
    deleted->Set(data, sizeof(data), IVBO::BufferType::Vertex, false);
    // The names are read now because the objects behind both pointers are destroyed before the
    // last comparison.
    GLuint keptName = kept->GetID();
    GLuint deletedName = deleted->GetID();
    mDevice.ClearCalls();

    mEngine.DeleteVBO(deleted);
    // A null buffer is accepted and adds no call to the list compared next.
    mEngine.DeleteVBO(nullptr);
    EXPECT_EQ(Take(), (Lines{"DeleteBuffers(1, {" + std::to_string(deletedName) + "})"}));

    mEngine.Release();
    // Only the remaining name may appear. Finding the other one as well would mean a double delete
    // of a name the driver may have handed out again.
    EXPECT_EQ(Take(), (Lines{"DeleteBuffers(1, {" + std::to_string(keptName) + "})"}));
}

// The allocator may place the second buffer where the first one was. An engine that compared
// addresses alone would think the array was set already and leave the device reading from a
// deleted buffer.
TEST_F(EngineTest, ArrayFromANewBufferIsSpecifiedEvenAtARecycledAddress) {
    InitEngine();
    const float data[3] = {1, 2, 3};
    IVBO* first = mEngine.CreateVBO();
    first->Set(data, sizeof(data), IVBO::BufferType::Vertex, false);
    // Offset 0, a stride of 12 bytes and 3 components: one tightly packed position of three 4-byte
    // floats.
    mEngine.SetActiveVertexArray(first, 0, 12, 3);
    mEngine.DeleteVBO(first);

    IVBO* second = mEngine.CreateVBO();
    second->Set(data, sizeof(data), IVBO::BufferType::Vertex, false);
    mDevice.ClearCalls();
    mEngine.SetActiveVertexArray(second, 0, 12, 3);
    Lines calls = Take();
    ASSERT_FALSE(calls.empty());
    // Only the last call is compared, since the pointer call takes its buffer from the binding in
    // force and so has to come after any bind.
    EXPECT_EQ(calls.back(), "VertexPointer(3, GL_FLOAT, 12, 0)");
}

// One row of the table below: the buffers asked for, the write masks in force beforehand and the
// exact calls expected.
struct ClearCase {
    const char* mName;
    bool mColor, mDepth, mStencil;
    bool mColorWriteBefore, mDepthWriteBefore;
    Lines mCalls;
};

TEST_F(EngineTest, ClearTouchesOnlyTheRequestedBuffersAndRestoresTheMasks) {
    // The rows run in order on one engine and depend on it: the first one sends the clear colour,
    // which is why the third expects no ClearColor. The write masks also apply to glClear, so a
    // row with writes off needs them opened for the clear and closed again.
    const ClearCase cases[] = {
        {"everything",
         true,
         true,
         true,
         true,
         true,
         {"ClearColor(0.25, 0.5, 0.75, 1)",
          "Clear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT)"}},
        {"nothing", false, false, false, true, true, {}},
        {"colour with writes off, and the clear colour set already",
         true,
         false,
         false,
         false,
         false,
         {"ColorMask(1, 1, 1, 1)", "Clear(GL_COLOR_BUFFER_BIT)", "ColorMask(0, 0, 0, 0)"}},
        {"depth with writes off",
         false,
         true,
         false,
         true,
         false,
         {"DepthMask(1)", "Clear(GL_DEPTH_BUFFER_BIT)", "DepthMask(0)"}},
        {"stencil only", false, false, true, true, true, {"Clear(GL_STENCIL_BUFFER_BIT)"}},
    };
    InitEngine();
    mEngine.SetBackgroundColor(Color4f(0.25f, 0.5f, 0.75f, 1.0f));
    for (const ClearCase& test : cases) {
        SCOPED_TRACE(test.mName);
        mEngine.SetColorWrite(test.mColorWriteBefore);
        mEngine.SetDepthWrite(test.mDepthWriteBefore);
        // Drops the mask changes that prepare the row, leaving just the calls of Clear to compare.
        Forget();
        mEngine.Clear(test.mColor, test.mDepth, test.mStencil);
        EXPECT_EQ(Take(), test.mCalls);
        EXPECT_EQ(mEngine.GetColorWrite(), test.mColorWriteBefore);
        EXPECT_EQ(mEngine.GetDepthWrite(), test.mDepthWriteBefore);
        EXPECT_TRUE(mEngine.GetDepthTest());
    }
}

TEST_F(EngineTest, ClearOfARenderTargetUsesItsBuffersAndBackground) {
    InitEngine();
    // The three flags stand for colour, depth and stencil. Asked to clear all of them, the engine
    // may name only those the target has, so here the colour bit alone remains.
    FakeTarget colorOnly(Vector2i(32, 32), true, false, false);
    colorOnly.mUseSkybox = false;
    colorOnly.mBackground = Color4f(1, 0, 0, 1);
    FakeTarget depthOnly(Vector2i(32, 32), false, true, false);
    mEngine.SetActiveRenderTarget(&colorOnly);
    mDevice.ClearCalls();
    mEngine.Clear(true, true, true);
    EXPECT_EQ(Take(), (Lines{"ClearColor(1, 0, 0, 1)", "Clear(GL_COLOR_BUFFER_BIT)"}));

    mEngine.SetActiveRenderTarget(&depthOnly);
    mDevice.ClearCalls();
    // Colour and stencil are requested but the target has depth only, so nothing is left to clear
    // and even the clear colour is not sent.
    mEngine.Clear(true, false, true);
    EXPECT_EQ(Take(), Lines());
}

// The two quads take their corners from the active size, first the 200 × 100 window and then a 32
// × 16 target. They differ only in the second texture coordinate, which is 0 at y = 0 for the
// fullscreen one and 1 for the inverted one.
TEST_F(EngineTest, QuadsCoverTheActiveSize) {
    InitEngine();
    EXPECT_EQ(mEngine.Draw(Drawable::FullscreenQuad), 2u);
    EXPECT_EQ(Take(),
              (Lines{"Begin(GL_QUADS)", "TexCoord2f(0, 0)", "Vertex2f(0, 0)", "TexCoord2f(0, 1)",
                     "Vertex2f(0, 100)", "TexCoord2f(1, 1)", "Vertex2f(200, 100)",
                     "TexCoord2f(1, 0)", "Vertex2f(200, 0)", "End()"}));

    FakeTarget target(Vector2i(32, 16), true, false, false);
    mEngine.SetActiveRenderTarget(&target);
    mDevice.ClearCalls();
    EXPECT_EQ(mEngine.Draw(Drawable::InvertedQuad), 2u);
    EXPECT_EQ(Take(), (Lines{"Begin(GL_QUADS)", "TexCoord2f(0, 1)", "Vertex2f(0, 0)",
                             "TexCoord2f(0, 0)", "Vertex2f(0, 16)", "TexCoord2f(1, 0)",
                             "Vertex2f(32, 16)", "TexCoord2f(1, 1)", "Vertex2f(32, 0)", "End()"}));

    // The plane ignores the active size: it stays the unit square with a normal along +Z, even
    // while the target is active.
    EXPECT_EQ(mEngine.Draw(Drawable::Plane), 2u);
    EXPECT_EQ(Take(),
              (Lines{"Begin(GL_QUADS)", "Normal3f(0, 0, 1)", "TexCoord2f(0, 0)", "Vertex2f(0, 1)",
                     "TexCoord2f(0, 1)", "Vertex2f(0, 0)", "TexCoord2f(1, 1)", "Vertex2f(1, 0)",
                     "TexCoord2f(1, 0)", "Vertex2f(1, 1)", "End()"}));

    // Each of these values yields a count of zero and must not leave an opened Begin behind.
    EXPECT_EQ(mEngine.Draw(Drawable(4)), 0u);
    EXPECT_EQ(mEngine.Draw(Drawable(6)), 0u);
    EXPECT_EQ(mEngine.Draw(Drawable(99)), 0u);
    EXPECT_EQ(Take(), Lines());
}

// Ten distances with four lines each (x = ±n and y = ±n) make 40, and the two axes bring the total
// to 42. Two vertices a line give the 84 checked below.
TEST_F(EngineTest, GridDrawsFortyTwoUnlitLinesAndRestoresTheLighting) {
    InitEngine();
    mEngine.SetLighting(Lighting::TwoSided);
    Forget();
    EXPECT_EQ(mEngine.Draw(Drawable::Grid), 42u);
    EXPECT_EQ(mEngine.GetLighting(), Lighting::TwoSided);

    Lines calls = Take();
    Lines colours;
    Lines vertices;
    for (const std::string& call : calls) {
        if (call.rfind("Color4fv", 0) == 0) colours.push_back(call);
        if (call.rfind("Vertex2f", 0) == 0) vertices.push_back(call);
    }
    EXPECT_EQ(calls.front(), "Disable(GL_LIGHTING)");
    // Grey is 50/255 = 0.196078. Red and green follow for the X and the Y axis, and the last entry
    // returns to the white the list began with.
    EXPECT_EQ(
        colours,
        (Lines{"Color4fv({1, 1, 1, 1})", "Color4fv({0.196078, 0.196078, 0.196078, 1})",
               "Color4fv({1, 0, 0, 1})", "Color4fv({0, 1, 0, 1})", "Color4fv({1, 1, 1, 1})"}));
    ASSERT_EQ(vertices.size(), 84u);
    EXPECT_EQ(
        Lines(vertices.begin(), vertices.begin() + 8),
        (Lines{"Vertex2f(1, 10)", "Vertex2f(1, -10)", "Vertex2f(-1, 10)", "Vertex2f(-1, -10)",
               "Vertex2f(10, 1)", "Vertex2f(-10, 1)", "Vertex2f(10, -1)", "Vertex2f(-10, -1)"}));
    // The axes come last and reach 11 on their positive side, one unit past the grid, while their
    // other end stops at -10 like the grey lines.
    EXPECT_EQ(
        Lines(vertices.end() - 4, vertices.end()),
        (Lines{"Vertex2f(11, 0)", "Vertex2f(-10, 0)", "Vertex2f(0, 11)", "Vertex2f(0, -10)"}));
    // Lighting off kept the two-sided light model: switching it on is enough.
    EXPECT_EQ(calls.back(), "Enable(GL_LIGHTING)");
    EXPECT_EQ(LightModel(GL_LIGHT_MODEL_TWO_SIDE), Floats{1});
    EXPECT_TRUE(IsEnabled(GL_VERTEX_PROGRAM_TWO_SIDE));
}

TEST_F(EngineTest, PointVisibilityCountsSamplesWithoutDrawing) {
    InitEngine();
    // The recorder answers the query with three samples. Any count above zero has to make the
    // point visible.
    mDevice.SetQueryResult(3);
    EXPECT_TRUE(mEngine.IsPointVisible(Vector3f(0, 10, 0)));
    Lines calls = Take();
    ASSERT_EQ(calls.size(), 11u);
    // The recorder names objects from one counter: take the query's name.
    std::string query = calls[0].substr(std::strlen("GenQueries(1, {"));
    // What remains is the number followed by a closing brace and a bracket, for example "5})"; the
    // two removals leave "5".
    query.pop_back();
    query.pop_back();
    EXPECT_EQ(calls[0], "GenQueries(1, {" + query + "})");
    // Colour and depth writes go off for the probe and come back after it.
    std::sort(calls.begin() + 1, calls.begin() + 3);
    // The order of the two mask calls does not matter, so both pairs are sorted, which puts
    // ColorMask before DepthMask. The result is asked for last, once the masks are back.
    std::sort(calls.begin() + 8, calls.begin() + 10);
    EXPECT_EQ(Lines(calls.begin() + 1, calls.end()),
              (Lines{"ColorMask(0, 0, 0, 0)", "DepthMask(0)",
                     "BeginQuery(GL_SAMPLES_PASSED, " + query + ")", "Begin(GL_POINTS)",
                     "Vertex3f(0, 10, 0)", "End()", "EndQuery(GL_SAMPLES_PASSED)",
                     "ColorMask(1, 1, 1, 1)", "DepthMask(1)",
                     "GetQueryObjectuiv(" + query + ", GL_QUERY_RESULT)"}));

    // The query object is made once; with the depth test off it is switched
    // on for the probe only, and with depth writes off they stay off.
    mDevice.SetQueryResult(0);
    // Leaves the engine in the opposite state from the first probe, so that restoring fixed
    // defaults instead of the previous values would show.
    mEngine.SetDepthTest(false);
    mEngine.SetDepthWrite(false);
    Forget();
    EXPECT_FALSE(mEngine.IsPointVisible(Vector3f(0, 10, 0)));
    calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Enable(GL_DEPTH_TEST)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Disable(GL_DEPTH_TEST)"), 1);
    for (const std::string& call : calls) EXPECT_EQ(call.find("DepthMask"), std::string::npos);
    // Checks the device and not only the engine's own record, since the two would disagree if the
    // probe changed a state behind the engine's back.
    EXPECT_FALSE(IsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Setting(E::DepthMask), Words{0});
    EXPECT_EQ(Setting(E::ColorMask), (Words{1, 1, 1, 1}));
    EXPECT_FALSE(mEngine.GetDepthTest());
}

TEST_F(EngineTest, PointVisibilityIsFalseWhenItCannotQuery) {
    InitEngine();
    // Three samples would mean visible if a query were made, so a false result can only come from
    // giving up before it.
    mDevice.SetQueryResult(3);
    // Beside the window and above it.
    EXPECT_FALSE(mEngine.IsPointVisible(Vector3f(50, 10, 0)));
    // At distance 10 the view reaches 10 · tan 22.5° = 4.14 units up, so a height of 20 lies well
    // outside. Neither point may cost a device call, not even the making of a query object.
    EXPECT_FALSE(mEngine.IsPointVisible(Vector3f(0, 10, 20)));
    EXPECT_EQ(Take(), Lines());

    // The extension announced but its entry points missing.
    mDevice.Hide("glGenQueriesARB");
    mDevice.Reinstall();
    EXPECT_FALSE(mEngine.IsPointVisible(Vector3f(0, 10, 0)));
    EXPECT_EQ(Take(), Lines());
}

TEST_F(EngineTest, ScreenAndWorldConversionsUseTheCamera) {
    InitEngine();
    // A point straight ahead lands in the middle of the 200 × 100 window, whatever its distance.
    EXPECT_EQ(mEngine.ConvertTo2D(Vector3f(0, 10, 0)), Vector2i(100, 50));
    // Half the vertical view angle (45 degrees) up from the centre is the top edge.
    EXPECT_EQ(mEngine.ConvertTo2D(Vector3f(0, 10, 10 * std::tan(3.14159265f / 8))),
              Vector2i(100, 0));

    // Depth 0.5 read back from the device at the window's centre.
    float depth = 0.5f;
    // The recorder hands out pixels as raw bytes, so the float is copied into a buffer of its own
    // size.
    std::vector<unsigned char> bytes(sizeof(depth));
    std::memcpy(bytes.data(), &depth, sizeof(depth));
    mDevice.SetPixels(bytes);
    Vector3f point = mEngine.ConvertTo3D(Vector2i(100, 50));
    EXPECT_EQ(Take(), (Lines{"ReadPixels(100, 50, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT)"}));
    EXPECT_NEAR(point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(point.z, 0.0f, 1e-4f);
    // Depth 0.5 lies at 2·near·far/(far + near) with near 1 and far 100.
    EXPECT_NEAR(point.y, 200.0f / 101.0f, 1e-3f);

    // Outside the window nothing is read: the point lies on the near plane.
    point = mEngine.ConvertTo3D(Vector2i(250, 50));
    EXPECT_EQ(Take(), Lines());
    // Column 250 is past the window's 200, so no depth is available and the near distance of 1 is
    // used. As the camera looks along +Y from the origin, that distance is the point's y.
    EXPECT_NEAR(point.y, 1.0f, 1e-4f);
}

TEST_F(EngineTest, GraphicsSectionIsReadFromADocumentOrItself) {
    const char text[] =
        "Window\n{\n    Size = 10 10\n}\n"
        "Graphics\n{\n"
        "    Default AF = 2\n"
        "    Background Color = 0.5 0.25 0 1\n"
        "    Fog Range = 10 20\n"
        "    Fog Range = broken\n"
        "    Unknown Key = 3\n"
        "}\n";
    TreeNode document;
    // The length leaves out the terminating null, which is not part of the document.
    ASSERT_TRUE(document.Load(text, uint(sizeof(text) - 1)));
    // Before Init the document is refused and the filter level stays at zero; the same document is
    // accepted further down.
    EXPECT_FALSE(mEngine.SerializeFrom(document));
    EXPECT_EQ(mEngine.GetDefaultAF(), 0u);

    InitEngine();
    // Without a document's level the device chooses: 4 on this one, which
    // is no software rasterizer.
    EXPECT_EQ(mEngine.GetDefaultAF(), 4u);
    EXPECT_TRUE(mEngine.SerializeFrom(document));
    // The section is found behind another one, and neither the unknown key nor the broken second
    // fog range makes the reading fail. The broken value leaves the earlier 10 20 in place.
    EXPECT_EQ(mEngine.GetDefaultAF(), 2u);
    EXPECT_EQ(mEngine.GetBackgroundColor(), Color4f(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(mEngine.GetFogRange(), Vector2f(10, 20));

    // This node has no Graphics child, so its own children are read as the settings. The first key
    // is another spelling for the default filter level, and of two valid fog ranges the later one
    // wins.
    TreeNode section;
    section.AddChild("anisotropic filter").mValue = "1";
    section.AddChild("Fog Range").mValue = "1 2";
    section.AddChild("Fog Range").mValue = "3 4";
    EXPECT_TRUE(mEngine.SerializeFrom(section));
    EXPECT_EQ(mEngine.GetDefaultAF(), 1u);
    EXPECT_EQ(mEngine.GetFogRange(), Vector2f(3, 4));
}

TEST_F(EngineTest, GraphicsSectionIsWrittenBack) {
    InitEngine();
    mEngine.SetDefaultAF(8);
    mEngine.SetBackgroundColor(Color4f(0.5f, 0.25f, 0.0f, 1.0f));
    mEngine.SetFogRange(Vector2f(10, 20));
    FakeTexture flat(ITexture::Type::TwoDimensional, 1);
    flat.mName = "Flat";
    // A flat texture is accepted as the active sky box, yet the list compared below has no entry
    // for it.
    mEngine.SetActiveSkybox(&flat);

    TreeNode root;
    // The settings go into a new Graphics child and not into the node passed in.
    EXPECT_TRUE(mEngine.SerializeTo(root));
    ASSERT_EQ(root.mChildren.GetCount(), 1u);
    const TreeNode& graphics = root.mChildren[0];
    EXPECT_STREQ(graphics.mName.GetBuffer(), "Graphics");
    Lines written;
    for (uint i = 0; i < graphics.mChildren.GetCount(); ++i)
        written.push_back(std::string(graphics.mChildren[i].mName.GetBuffer()) + " = " +
                          graphics.mChildren[i].mValue.GetBuffer());
    // The comparison fixes the order and the number format: three decimals for the colour, six for
    // the fog range.
    EXPECT_EQ(written, (Lines{"Default AF = 8", "Background Color = 0.500 0.250 0.000 1.000",
                              "Fog Range = 10.000000 20.000000"}));

    // Only a cube map is a sky box worth writing.
    FakeTexture sky(ITexture::Type::EnvironmentCubeMap, 2);
    sky.mName = "Sky";
    mEngine.SetActiveSkybox(&sky);
    TreeNode again;
    mEngine.SerializeTo(again);
    const TreeNode& section = again.mChildren[0];
    // The three settings from before plus the sky box, which is written last and by its name only.
    ASSERT_EQ(section.mChildren.GetCount(), 4u);
    EXPECT_STREQ(section.mChildren[3].mName.GetBuffer(), "Skybox");
    EXPECT_STREQ(section.mChildren[3].mValue.GetBuffer(), "Sky");

    // What was written reads back to the same values. The second engine
    // knows nothing of what the first one set on the device.
    mCalls.StartAgain();
    Engine other;
    // Starts from its own defaults, so the values compared below can only have come from the
    // written section.
    ASSERT_TRUE(other.Init());
    ASSERT_TRUE(other.SerializeFrom(again));
    EXPECT_EQ(other.GetDefaultAF(), 8u);
    EXPECT_EQ(other.GetBackgroundColor(), Color4f(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(other.GetFogRange(), Vector2f(10, 20));
}

}  // namespace
}  // namespace Qx::Test
