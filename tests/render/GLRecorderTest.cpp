/*
 * Checks the recorder that the other GL tests lean on. While a GLRecorder lives, the function
 * table returned by GL() points at functions that log each call as text; when it is destroyed the
 * table is emptied. Each test makes its own recorder, calls through GL(), and compares the log,
 * the answers to queries or the stored buffer bytes. Taking the log also clears it.
 */
#include "tests/support/GLRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl/GLApi.h"

namespace Qx::Test {
namespace {

using OpenGL::GL;

// Every slot of the table is a function pointer; reading the table as an
// array of them finds any slot the recorder does not serve.
std::vector<size_t> EmptySlots() {
    using Slot = void (*)();
    // A size that is no multiple of a pointer would mean another kind of member and make the walk
    // below read across slots.
    static_assert(sizeof(OpenGL::GLApi) % sizeof(Slot) == 0, "the table holds only pointers");
    const OpenGL::GLApi& table = GL();
    std::vector<size_t> empty;
    for (size_t i = 0; i < sizeof(table) / sizeof(Slot); ++i) {
        Slot slot;
        // Copying the bytes reads the slot as a generic function pointer without aliasing a
        // pointer of another type.
        std::memcpy(&slot, reinterpret_cast<const char*>(&table) + i * sizeof(Slot), sizeof(Slot));
        if (!slot) empty.push_back(i);
    }
    return empty;
}

TEST(GLRecorder, ServesEveryEntryPointOfTheTable) {
    GLRecorder recorder;
    // Comparing the whole list makes a failure print the index of each empty slot.
    EXPECT_EQ(EmptySlots(), std::vector<size_t>());
}

TEST(GLRecorder, EmptiesTheTableWhenDestroyed) {
    { GLRecorder recorder; }
    // The block above has already destroyed the recorder; GL() itself stays callable, only its
    // pointers are null.
    EXPECT_EQ(GL().Enable, nullptr);
    EXPECT_EQ(GL().BindBuffer, nullptr);
}

TEST(GLRecorder, RecordsCallsWithReadableArguments) {
    GLRecorder recorder;
    const GLfloat position[4] = {1.0f, -2.5f, 0.0f, 1.0f};
    // The argument's role picks its spelling: the number 0 appears as 0 for DepthMask, GL_ZERO for
    // BlendFunc and GL_POINTS for DrawArrays. Offsets from a base are resolved, so GL_LIGHT0 + 2
    // reads GL_LIGHT2. The last argument of TexParameteri is a name for a filter but a number for
    // a level.
    GL().Enable(GL_DEPTH_TEST);
    GL().DepthMask(GL_FALSE);
    GL().BlendFunc(GL_ONE, GL_ZERO);
    GL().StencilOp(GL_KEEP, GL_ZERO, GL_INCR);
    GL().Lightfv(GL_LIGHT0 + 2, GL_POSITION, position);
    GL().Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 12.0f);
    GL().ActiveTexture(GL_TEXTURE0 + 3);
    GL().DrawArrays(GL_POINTS, 0, 4);
    GL().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
    GL().VertexPointer(3, GL_FLOAT, 12, reinterpret_cast<const void*>(0x20));
    EXPECT_EQ(recorder.TakeCalls(),
              (std::vector<std::string>{
                  "Enable(GL_DEPTH_TEST)", "DepthMask(0)", "BlendFunc(GL_ONE, GL_ZERO)",
                  "StencilOp(GL_KEEP, GL_ZERO, GL_INCR)",
                  "Lightfv(GL_LIGHT2, GL_POSITION, {1, -2.5, 0, 1})",
                  "Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 12)", "ActiveTexture(GL_TEXTURE3)",
                  "DrawArrays(GL_POINTS, 0, 4)", "Clear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)",
                  "TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST)",
                  "TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3)",
                  "VertexPointer(3, GL_FLOAT, 12, 0x20)"}));
    // TakeCalls above moved the log out, so nothing remains.
    EXPECT_TRUE(recorder.Calls().empty());
}

TEST(GLRecorder, AnswersQueriesFromSetValues) {
    GLRecorder recorder;
    recorder.SetString(GL_VERSION, "2.1 Test");
    recorder.SetInteger(GL_MAX_LIGHTS, 8);
    recorder.PushError(GL_INVALID_ENUM);
    // Starting at -1 tells an answer of 0 from a variable that was never written.
    GLint lights = -1;
    GLint unset = -1;
    GL().GetIntegerv(GL_MAX_LIGHTS, &lights);
    GL().GetIntegerv(GL_MAX_TEXTURE_SIZE, &unset);
    EXPECT_EQ(lights, 8);
    EXPECT_EQ(unset, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(GL().GetString(GL_VERSION)), "2.1 Test");
    EXPECT_EQ(GL().GetString(GL_RENDERER), nullptr);
    // The pushed error is handed out once; after that the queue is empty and gives GL_NO_ERROR.
    EXPECT_EQ(GL().GetError(), GLenum(GL_INVALID_ENUM));
    EXPECT_EQ(GL().GetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(recorder.TakeCalls(),
              (std::vector<std::string>{"GetIntegerv(GL_MAX_LIGHTS)",
                                        "GetIntegerv(GL_MAX_TEXTURE_SIZE)", "GetString(GL_VERSION)",
                                        "GetString(GL_RENDERER)", "GetError()", "GetError()"}));
}

TEST(GLRecorder, HiddenNamesAreMissingAfterReinstall) {
    GLRecorder recorder;
    // Hiding goes by the full GL name with its suffix, not by the table's field name, and takes
    // effect only at Reinstall, as the check in between shows.
    recorder.Hide("glGenQueriesARB");
    recorder.Hide("glEnable");
    EXPECT_NE(GL().GenQueries, nullptr);
    recorder.Reinstall();
    EXPECT_EQ(GL().GenQueries, nullptr);
    EXPECT_EQ(GL().Enable, nullptr);
    EXPECT_NE(GL().Disable, nullptr);
}

TEST(GLRecorder, BufferObjectsKeepTheirContents) {
    GLRecorder recorder;
    GLuint buffer = 0;
    GL().GenBuffers(1, &buffer);
    GL().BindBuffer(GL_ARRAY_BUFFER, buffer);
    const unsigned char bytes[4] = {1, 2, 3, 4};
    GL().BufferData(GL_ARRAY_BUFFER, 4, bytes, GL_STATIC_DRAW);
    auto* mapped = static_cast<unsigned char*>(GL().MapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY));
    ASSERT_NE(mapped, nullptr);
    // The mapping is the buffer's own memory, so the write shows without unmapping.
    mapped[3] = 9;
    EXPECT_EQ(recorder.GetBufferContents(buffer), (std::vector<unsigned char>{1, 2, 3, 9}));
    GL().DeleteBuffers(1, &buffer);
    // Deleting the buffer also unbound it, so the target has nothing to map.
    EXPECT_EQ(GL().MapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY), nullptr);
}

}  // namespace
}  // namespace Qx::Test
