/*
 * Plays sequences of OpenGL calls through the call counter while a recorder stands in for the
 * device, then compares the tallies with worked-out numbers. Much of the behaviour is held in a
 * table of short sequences, where a call is redundant if it sets what is already known to be set.
 * Taking the counts empties the tallies but keeps the knowledge of the device's state, while
 * installing the counter starts that knowledge afresh. The later tests cover the kinds of calls,
 * their forwarding to the device, installing and uninstalling, and reading the state back.
 */
#include <functional>

#include <gtest/gtest.h>

#include "diagnostics/DeviceCallCounter.h"
#include "tests/support/GLRecorder.h"

namespace Qx::Test {
namespace {

using OpenGL::DeviceCallCounter;
using OpenGL::GL;
using OpenGL::GLKind;

// The counter over the recorded device.
class DeviceCallCounterTest : public testing::Test {
protected:
    // The recorder is a member, so it is in place before this body runs and the counter goes on
    // top of it. On the way out the counter is removed first, while the recorder still exists.
    DeviceCallCounterTest() { DeviceCallCounter::Install(); }
    ~DeviceCallCounterTest() override { DeviceCallCounter::Uninstall(); }

    GLRecorder mDevice;
};

const GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Matrices are stored column by column, so the 5 at index 12 is a shift along x. That one element
// is enough to make it a different matrix from kIdentity.
const GLfloat kShifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
const GLfloat kPosition[4] = {1, 2, 3, 1};
const GLfloat kGrey[4] = {0.5f, 0.5f, 0.5f, 1};

// A sequence of device calls and how many of them set what was already set.
struct RedundancyCase {
    const char* mName;
    std::function<void()> mCalls;
    // Settings and bindings are tallied apart, so a repeated BindTexture or BindBuffer shows up in
    // mRedundantBinds and leaves this number alone.
    unsigned mRedundantState;
    unsigned mRedundantBinds;
};

// Each expected number counts from a counter that knows nothing, so the first call for a piece of
// state is not redundant. Enabling blending twice gives 1: the first call sets something unknown,
// the second repeats it. On, off, on gives 0, because a call is compared with the latest value and
// not with earlier ones.
const RedundancyCase kRedundancyCases[] = {
    {"a switch set twice", [] { GL().Enable(GL_BLEND); GL().Enable(GL_BLEND); }, 1, 0},
    {"a switch set back and forth",
     [] { GL().Enable(GL_BLEND); GL().Disable(GL_BLEND); GL().Enable(GL_BLEND); },
     0, 0},
    {"switches of two capabilities",
     [] { GL().Enable(GL_BLEND); GL().Enable(GL_CULL_FACE); GL().Disable(GL_BLEND); }, 0, 0},
    {"texture switches belong to their unit",
     [] {
         GL().ActiveTexture(GL_TEXTURE0);
         GL().Enable(GL_TEXTURE_2D);
         GL().ActiveTexture(GL_TEXTURE1);
         GL().Enable(GL_TEXTURE_2D);
         // The two redundant calls are this one, which selects the unit already active, and the
         // Enable after it. The Enable on GL_TEXTURE1 before them was new, although GL_TEXTURE0
         // already had the same switch on.
         GL().ActiveTexture(GL_TEXTURE1);
         GL().Enable(GL_TEXTURE_2D);
     },
     2, 0},
    {"a setting with the same arguments",
     [] { GL().BlendFunc(GL_ONE, GL_ONE); GL().BlendFunc(GL_ONE, GL_ONE); GL().BlendFunc(GL_ONE, GL_ZERO); },
     1, 0},
    {"integer and float forms of one fog parameter",
     [] { GL().Fogi(GL_FOG_START, 3); GL().Fogf(GL_FOG_START, 3.0f); }, 1, 0},
    {"a light's position under the same matrix",
     [] {
         GL().MatrixMode(GL_MODELVIEW);
         GL().LoadMatrixf(kIdentity);
         GL().Lightfv(GL_LIGHT0, GL_POSITION, kPosition);
         GL().Lightfv(GL_LIGHT0, GL_POSITION, kPosition);
     },
     1, 0},
    {"a light's position under another matrix",
     [] {
         GL().MatrixMode(GL_MODELVIEW);
         GL().LoadMatrixf(kIdentity);
         GL().Lightfv(GL_LIGHT0, GL_POSITION, kPosition);
         // OpenGL transforms a light's position by the model-view matrix current at the call.
         // After this load the same four numbers place the light elsewhere, so repeating them is
         // not redundant.
         GL().LoadMatrixf(kShifted);
         GL().Lightfv(GL_LIGHT0, GL_POSITION, kPosition);
     },
     0, 0},
    {"a light's colour does not depend on the matrix",
     [] {
         GL().LoadMatrixf(kIdentity);
         GL().Lightfv(GL_LIGHT1, GL_DIFFUSE, kGrey);
         GL().LoadMatrixf(kShifted);
         GL().Lightfv(GL_LIGHT1, GL_DIFFUSE, kGrey);
         // Another light is separate state, so this colour is new to it. The 1 comes from the
         // second call for GL_LIGHT1.
         GL().Lightfv(GL_LIGHT2, GL_DIFFUSE, kGrey);
     },
     1, 0},
    {"the same matrix loaded again, and into another stack",
     [] {
         GL().MatrixMode(GL_MODELVIEW);
         GL().LoadIdentity();
         // Loading the identity by value after LoadIdentity repeats the contents, whichever call
         // set them. The projection stack is compared on its own, so its first load is new, and
         // the repeated MatrixMode makes the second redundant call.
         GL().LoadMatrixf(kIdentity);
         GL().MatrixMode(GL_PROJECTION);
         GL().LoadMatrixf(kIdentity);
         GL().MatrixMode(GL_PROJECTION);
     },
     2, 0},
    {"a product makes the matrix unknown",
     [] { GL().LoadMatrixf(kIdentity); GL().MultMatrixf(kIdentity); GL().LoadMatrixf(kIdentity); }, 0, 0},
    {"the current colour outside and inside glBegin",
     [] {
         GL().Color4fv(kGrey);
         GL().Color4f(0.5f, 0.5f, 0.5f, 1.0f);
         GL().Begin(GL_POINTS);
         // The vector and the four-argument forms set the same colour, so the call before glBegin
         // is redundant. This one has the same values but is vertex data, and is not tallied as
         // redundant.
         GL().Color4fv(kGrey);
         GL().End();
     },
     1, 0},
    {"colour material follows only the ambient and diffuse colours",
     [] {
         GL().Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kGrey);
         GL().Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, kGrey);
         // While this switch is on, the current colour drives the ambient and diffuse colours, so
         // their earlier values can't be relied on afterwards. The specular colour keeps its
         // value, which makes its repeat the one redundant call.
         GL().Enable(GL_COLOR_MATERIAL);
         GL().Disable(GL_COLOR_MATERIAL);
         GL().Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kGrey);
         GL().Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, kGrey);
     },
     1, 0},
    {"texture parameters belong to the bound texture",
     [] {
         GL().BindTexture(GL_TEXTURE_2D, 4);
         GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
         GL().BindTexture(GL_TEXTURE_2D, 5);
         GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
         GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
     },
     1, 0},
    {"a deleted texture's name comes back with default parameters",
     [] {
         GL().BindTexture(GL_TEXTURE_2D, 4);
         GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
         const GLuint name = 4;
         GL().DeleteTextures(1, &name);
         // Deleting the bound texture puts the binding back to 0, so this bind is the redundant
         // one. The filter set for name 4 is forgotten with the deletion, and setting it again
         // counts as new.
         GL().BindTexture(GL_TEXTURE_2D, 0);
         GL().BindTexture(GL_TEXTURE_2D, 4);
         GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
     },
     0, 1},
    {"deleting a buffer leaves textures of the same number bound",
     [] {
         GL().BindTexture(GL_TEXTURE_2D, 4);
         const GLuint name = 4;
         // Buffers and textures have separate names, so deleting buffer 4 does not unbind texture
         // 4 and the next bind is redundant.
         GL().DeleteBuffers(1, &name);
         GL().BindTexture(GL_TEXTURE_2D, 4);
     },
     0, 1},
    {"uniforms belong to the program in use and are reset by linking",
     [] {
         GL().UseProgramObject(7);
         GL().Uniform1f(2, 0.5f);
         GL().Uniform1f(2, 0.5f);
         GL().UseProgramObject(8);
         GL().Uniform1f(2, 0.5f);
         // Linking puts uniforms back to their initial values, so the 0.5 given to program 8
         // before it is no longer known. The 1 comes from the repeated call for program 7.
         GL().LinkProgram(8);
         GL().Uniform1f(2, 0.5f);
     },
     1, 0},
    {"an array specified again from another buffer",
     [] {
         GL().BindBuffer(GL_ARRAY_BUFFER, 1);
         GL().VertexPointer(3, GL_FLOAT, 12, nullptr);
         // VertexPointer also takes in the buffer bound at the call. The same arguments mean
         // another array once buffer 2 is bound, and only the third VertexPointer is redundant.
         GL().BindBuffer(GL_ARRAY_BUFFER, 2);
         GL().VertexPointer(3, GL_FLOAT, 12, nullptr);
         GL().VertexPointer(3, GL_FLOAT, 12, nullptr);
         GL().BindBuffer(GL_ARRAY_BUFFER, 2);
     },
     1, 1},
    {"draw buffers belong to their framebuffer",
     [] {
         const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT};
         GL().BindFramebuffer(GL_FRAMEBUFFER_EXT, 1);
         GL().DrawBuffers(2, buffers);
         GL().BindFramebuffer(GL_FRAMEBUFFER_EXT, 2);
         GL().DrawBuffers(2, buffers);
         GL().DrawBuffers(1, buffers);
     },
     0, 0},
};

TEST_F(DeviceCallCounterTest, FindsTheCallsThatSetWhatIsAlreadySet) {
    for (const RedundancyCase& test : kRedundancyCases) {
        SCOPED_TRACE(test.mName);
        // A new device: nothing is known of its state.
        DeviceCallCounter::Install();
        test.mCalls();
        DeviceCallCounter::Counts counts = DeviceCallCounter::Take();
        EXPECT_EQ(counts.mRedundantState, test.mRedundantState);
        EXPECT_EQ(counts.mRedundantBinds, test.mRedundantBinds);
    }
}

TEST_F(DeviceCallCounterTest, CountsEachCallByKindAndPassesItOn) {
    DeviceCallCounter::Install();
    // The recorder must hold just the calls below, because its size is compared with the counter's
    // total.
    mDevice.ClearCalls();
    GL().Enable(GL_DEPTH_TEST);
    GL().BindTexture(GL_TEXTURE_2D, 3);
    GL().BufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
    GL().DrawArrays(GL_TRIANGLES, 0, 3);
    GL().Clear(GL_COLOR_BUFFER_BIT);
    GL().Begin(GL_QUADS);
    GL().Color4fv(kGrey);
    GL().Vertex2f(0, 0);
    GL().End();
    GL().GetError();
    GL().Finish();

    // The kinds add up to 1 + 1 + 1 + 3 + 3 + 1 + 1 = 11, the number of calls made, so no call is
    // counted under two kinds. The four calls from Begin to End are shared between Draw and
    // Vertex.
    DeviceCallCounter::Counts counts = DeviceCallCounter::Take();
    EXPECT_EQ(counts.Of(GLKind::State), 1u);
    EXPECT_EQ(counts.Of(GLKind::Bind), 1u);
    EXPECT_EQ(counts.Of(GLKind::Upload), 1u);
    EXPECT_EQ(counts.Of(GLKind::Draw), 3u);
    EXPECT_EQ(counts.Of(GLKind::Vertex), 3u);
    EXPECT_EQ(counts.Of(GLKind::Query), 1u);
    EXPECT_EQ(counts.Of(GLKind::Other), 1u);
    EXPECT_EQ(counts.GetTotal(), 11u);
    EXPECT_EQ(mDevice.Calls().size(), 11u);
    EXPECT_EQ(DeviceCallCounter::Take().GetTotal(), 0u);
}

TEST_F(DeviceCallCounterTest, NamesTheEntryPointsOfRedundantCalls) {
    GL().DepthMask(GL_FALSE);
    GL().DepthMask(GL_FALSE);
    GL().DepthMask(GL_FALSE);
    DeviceCallCounter::Counts counts = DeviceCallCounter::Take();
    // Three equal calls give 2, since the first one set a value that was unknown until then.
    EXPECT_EQ(counts.mRedundantByEntryPoint[unsigned(OpenGL::GLEntryPoint::DepthMask)], 2u);
    EXPECT_EQ(counts.mRedundantState, 2u);
    // The state stays known across counts.
    GL().DepthMask(GL_FALSE);
    EXPECT_EQ(DeviceCallCounter::Take().mRedundantState, 1u);
}

TEST_F(DeviceCallCounterTest, UninstallingPutsTheDeviceTableBack) {
    DeviceCallCounter::Uninstall();
    DeviceCallCounter::Install();
    // A second Install must not put the counter on top of itself. One Flush is still counted once
    // and reaches the device once, and a single Uninstall is enough to take the counter off.
    DeviceCallCounter::Install();
    EXPECT_TRUE(DeviceCallCounter::IsInstalled());
    GL().Flush();
    EXPECT_EQ(DeviceCallCounter::Take().GetTotal(), 1u);
    EXPECT_EQ(mDevice.Calls().size(), 1u);

    DeviceCallCounter::Uninstall();
    EXPECT_FALSE(DeviceCallCounter::IsInstalled());
    // With the counter gone the call goes straight to the recorder, which now holds 2 calls while
    // the counter has tallied none.
    GL().Flush();
    EXPECT_EQ(DeviceCallCounter::Take().GetTotal(), 0u);
    EXPECT_EQ(mDevice.Calls().size(), 2u);
}

TEST_F(DeviceCallCounterTest, ShadowTellsWhatTheDeviceHolds) {
    GL().ActiveTexture(GL_TEXTURE1);
    GL().Enable(GL_TEXTURE_2D);
    GL().Enable(GL_FOG);
    GL().BlendFunc(GL_ONE, GL_ONE);
    // The reference is kept through the later ActiveTexture call, so the last check sees the
    // changed unit without fetching the shadow again.
    const OpenGL::DeviceStateShadow& shadow = DeviceCallCounter::GetShadow();
    EXPECT_TRUE(shadow.IsEnabled(GL_FOG));
    EXPECT_TRUE(shadow.IsEnabled(GL_TEXTURE_2D));
    // A switch that was not set since installing answers false, the same as one that is off. Find
    // tells the unknown apart by returning null.
    EXPECT_FALSE(shadow.IsEnabled(GL_BLEND));
    using Piece = OpenGL::DeviceStateShadow::Piece;
    const auto* blend = shadow.Find(Piece::Setting, unsigned(OpenGL::GLEntryPoint::BlendFunc));
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->mCount, 2u);
    EXPECT_EQ(blend->mWords[0], GLuint(GL_ONE));
    EXPECT_EQ(shadow.Find(Piece::Setting, unsigned(OpenGL::GLEntryPoint::DepthFunc)), nullptr);

    GL().ActiveTexture(GL_TEXTURE0);
    // The texture switch was turned on for GL_TEXTURE1, and the answer is for the unit active now.
    EXPECT_FALSE(shadow.IsEnabled(GL_TEXTURE_2D));
}

}  // namespace
}  // namespace Qx::Test
