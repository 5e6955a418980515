/*
 * Puts fake GL functions behind the counter, creates and deletes objects through GL(), and
 * compares the counter's totals with a snapshot taken first. The fake table has to be set before
 * Install, so that the counted calls end in the fakes. The counts come from static calls, so the
 * checks use differences from the snapshot and not absolute numbers.
 */
#include <gtest/gtest.h>

#include "gl/GLApi.h"
#include "tools/capture/DeviceObjectCounter.h"

namespace Qx {
namespace {

using OpenGL::GL;

// One sequence serves all kinds, so no two objects here share a name; it starts at 1 because GL
// reserves 0.
GLuint gNextName = 1;
// Counts delete calls, not deleted names.
int gDeletes = 0;

void APIENTRY MakeNames(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) names[i] = gNextName++;
}
void APIENTRY DeleteNames(GLsizei, const GLuint*) { ++gDeletes; }
GLhandleARB APIENTRY MakeShader(GLenum) { return gNextName++; }
GLhandleARB APIENTRY MakeProgram() { return gNextName++; }
void APIENTRY DeleteHandle(GLhandleARB) { ++gDeletes; }

// Each kind is counted on its own; a name deleted twice, a name never made
// and the name 0 count nothing, and every call still reaches the device.
TEST(DeviceObjectCounter, CountsTheLiveObjectsOfEachKind) {
    OpenGL::GLApi device{};
    device.GenTextures = device.GenBuffers = device.GenFramebuffers = &MakeNames;
    device.GenRenderbuffers = device.GenQueries = &MakeNames;
    device.DeleteTextures = device.DeleteBuffers = device.DeleteFramebuffers = &DeleteNames;
    device.DeleteRenderbuffers = device.DeleteQueries = &DeleteNames;
    device.CreateShaderObject = &MakeShader;
    device.CreateProgramObject = &MakeProgram;
    device.DeleteObject = &DeleteHandle;
    OpenGL::SetGLApi(device);
    DeviceObjectCounter::Install();
    DeviceObjectCounter::Install();
    const DeviceObjectCounter::Counts start = DeviceObjectCounter::Get();

    GLuint textures[3];
    GL().GenTextures(3, textures);
    GLuint buffer = 0;
    GL().GenBuffers(1, &buffer);
    GLuint query = 0;
    GL().GenQueries(1, &query);
    GLhandleARB shader = GL().CreateShaderObject(GL_VERTEX_SHADER_ARB);
    GLhandleARB program = GL().CreateProgramObject();
    GL().DeleteTextures(1, &textures[1]);
    GL().DeleteTextures(1, &textures[1]);
    // The name belongs to a live texture, so neither the buffer count nor the texture count may
    // drop.
    GL().DeleteBuffers(1, &textures[0]);  // not a buffer's name
    const GLuint none = 0;
    GL().DeleteQueries(1, &none);
    GL().DeleteObject(shader);

    DeviceObjectCounter::Counts counts = DeviceObjectCounter::Get();
    EXPECT_EQ(counts.mTextures, start.mTextures + 2);
    EXPECT_EQ(counts.mBuffers, start.mBuffers + 1);
    EXPECT_EQ(counts.mQueries, start.mQueries + 1);
    EXPECT_EQ(counts.mShaders, start.mShaders);
    EXPECT_EQ(counts.mPrograms, start.mPrograms + 1);
    // Two texture calls and one each for buffer, query and shader make 5, including the three that
    // change no count.
    EXPECT_EQ(gDeletes, 5);

    GL().DeleteTextures(1, &textures[0]);
    GL().DeleteTextures(1, &textures[2]);
    GL().DeleteBuffers(1, &buffer);
    GL().DeleteQueries(1, &query);
    GL().DeleteObject(program);
    EXPECT_TRUE(DeviceObjectCounter::Get() == start);
    // Clears the table so that later tests don't call these fakes.
    OpenGL::SetGLApi(OpenGL::GLApi{});
}

}  // namespace
}  // namespace Qx
