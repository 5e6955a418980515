/*
 * Tests how two packed states are compared and how the difference between them becomes device
 * calls. Each test copies a default state, changes the copy and passes both to SendDifferences,
 * while a recorder catches the calls made. The function is static and takes both states as
 * arguments, so no controller is needed.
 */
#include <functional>

#include <gtest/gtest.h>

#include "gl/PackedState.h"
#include "tests/support/GLRecorder.h"

namespace Qx::Test {
namespace {

using OpenGL::PackedState;
using Lines = std::vector<std::string>;
using Switch = PackedState::Switch;

// One piece of the packed state changed from what a new device holds, and
// the one call that takes the device there.
struct ChangeCase {
    std::function<void(PackedState&)> mChange;
    const char* mCall;
};

// A row for a value the default already holds would fail twice: the states would compare equal and
// no call would be recorded.
const ChangeCase kChanges[] = {
    {[](PackedState& s) { s.Set(Switch::Fog, true); }, "Enable(GL_FOG)"},
    {[](PackedState& s) { s.Set(Switch::VertexProgramTwoSide, true); },
     "Enable(GL_VERTEX_PROGRAM_TWO_SIDE)"},
    {[](PackedState& s) { s.Set(Switch::DebugOutput, true); }, "Enable(GL_DEBUG_OUTPUT)"},
    {[](PackedState& s) { s.SetDepthMask(false); }, "DepthMask(0)"},
    {[](PackedState& s) { s.SetColorMask(false); }, "ColorMask(0, 0, 0, 0)"},
    {[](PackedState& s) { s.SetPolygonLines(true); }, "PolygonMode(GL_FRONT_AND_BACK, GL_LINE)"},
    {[](PackedState& s) { s.SetTwoSidedLightModel(true); }, "LightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1)"},
    {[](PackedState& s) { s.SetCullFront(true); }, "CullFace(GL_FRONT)"},
    {[](PackedState& s) { s.SetPolygonOffset(true); }, "PolygonOffset(0, -1)"},
    {[](PackedState& s) { s.SetBlendFunction(PackedState::BlendFunction::Modulate); },
     "BlendFunc(GL_DST_COLOR, GL_ZERO)"},
    {[](PackedState& s) { s.SetDepthFunction(Condition::GreaterOrEqual); }, "DepthFunc(GL_GEQUAL)"},
    {[](PackedState& s) { s.SetAlphaFunction(Condition::Always, 0.5f); }, "AlphaFunc(GL_ALWAYS, 0.5)"},
    {[](PackedState& s) { s.SetStencilFunction(Condition::Always, 0, 1); },
     "StencilFunc(GL_ALWAYS, 0, 1)"},
    {[](PackedState& s) {
         // glStencilOp takes all three operations together, so changing only the last still sends
         // the whole triple.
         s.SetStencilOperation(StencilOperation::Keep, StencilOperation::Keep, StencilOperation::Replace);
     },
     "StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE)"},
    {[](PackedState& s) { s.SetLinearFog(true); }, "Fogi(GL_FOG_MODE, GL_LINEAR)"},
    {[](PackedState& s) { s.SetFastestFog(true); }, "Hint(GL_FOG_HINT, GL_FASTEST)"},
    {[](PackedState& s) { s.SetSeparateSpecular(true); },
     "LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR)"},
    {[](PackedState& s) { s.SetClearColor(0, 0, 0, 1); }, "ClearColor(0, 0, 0, 1)"},
    {[](PackedState& s) { s.SetFogColor(1, 0, 0, 0); }, "Fogfv(GL_FOG_COLOR, {1, 0, 0, 0})"},
    {[](PackedState& s) { s.SetAmbientLight(0, 0, 0, 1); },
     "LightModelfv(GL_LIGHT_MODEL_AMBIENT, {0, 0, 0, 1})"},
    {[](PackedState& s) { s.SetFogDistances(0, 2); }, "Fogf(GL_FOG_END, 2)"},
};

// TakeCalls hands over the record and leaves it empty, so the second expectation sees only what
// sending an equal pair caused. The whole list is compared, so an extra call fails too.
TEST(PackedState, EachChangedPieceTakesOneCallAndAnEqualStateNone) {
    GLRecorder device;
    for (const ChangeCase& test : kChanges) {
        SCOPED_TRACE(test.mCall);
        const PackedState newDevice;
        PackedState wanted = newDevice;
        test.mChange(wanted);
        EXPECT_NE(wanted, newDevice);
        PackedState::SendDifferences(newDevice, wanted);
        EXPECT_EQ(device.TakeCalls(), Lines{test.mCall});
        PackedState::SendDifferences(wanted, wanted);
        EXPECT_EQ(device.TakeCalls(), Lines());
    }
}

// Lighting, blending and culling modes take part in equality and can be read back, yet no device
// call stands for them. Two states may therefore differ while SendDifferences stays silent.
TEST(PackedState, TheRequestedModesAreKeptButSendNothing) {
    GLRecorder device;
    const PackedState before;
    PackedState after = before;
    after.SetModes(Lighting::TwoSided, Blending(3), Culling(7));
    EXPECT_EQ(after.GetLighting(), Lighting::TwoSided);
    EXPECT_EQ(after.GetBlending(), Blending(3));
    EXPECT_EQ(after.GetCulling(), Culling(7));
    EXPECT_NE(after, before);
    PackedState::SendDifferences(before, after);
    EXPECT_EQ(device.TakeCalls(), Lines());
}

// The setters run in a different order from the expected calls: blending is switched on first here
// but comes third, after both functions. Enabling last keeps the device from having blending or
// culling on with the old function.
TEST(PackedState, SwitchesAreSentAfterTheirSettings) {
    GLRecorder device;
    const PackedState before;
    PackedState after = before;
    after.Set(Switch::Blend, true);
    after.SetBlendFunction(PackedState::BlendFunction::Add);
    after.Set(Switch::CullFace, true);
    after.SetCullFront(true);
    PackedState::SendDifferences(before, after);
    EXPECT_EQ(device.TakeCalls(), (Lines{"CullFace(GL_FRONT)", "BlendFunc(GL_ONE, GL_ONE)",
                                         "Enable(GL_BLEND)", "Enable(GL_CULL_FACE)"}));
    // Floats compare by their bits.
    PackedState negative = after;
    // Compared as numbers, -0.0f equals 0.0f, but its sign bit differs, so the states count as
    // different.
    negative.SetClearColor(-0.0f, 0, 0, 0);
    EXPECT_NE(negative, after);
}

}  // namespace
}  // namespace Qx::Test
