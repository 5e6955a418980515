#include <gtest/gtest.h>

#include "render/GLApi.h"
#include "tools/capture/DrawCallCounter.h"

namespace Qx {
namespace {

using OpenGL::GL;

int gArrays = 0;
int gElements = 0;

void APIENTRY RecordDrawArrays(GLenum, GLint, GLsizei) { ++gArrays; }
void APIENTRY RecordDrawElements(GLenum, GLsizei, GLenum, const GLvoid*) { ++gElements; }

// The counter sits between the engine and the device: every call is counted
// once and still reaches the device, however often it is installed.
TEST(DrawCallCounter, CountsEachDrawCallAndPassesItOn) {
    OpenGL::GLApi device{};
    device.DrawArrays = &RecordDrawArrays;
    device.DrawElements = &RecordDrawElements;
    OpenGL::SetGLApi(device);
    DrawCallCounter::Install();
    DrawCallCounter::Install();
    DrawCallCounter::Take();

    GL().DrawArrays(GL_TRIANGLES, 0, 3);
    GL().DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    GL().DrawArrays(GL_QUADS, 0, 4);
    EXPECT_EQ(DrawCallCounter::Take(), 3u);
    EXPECT_EQ(gArrays, 2);
    EXPECT_EQ(gElements, 1);
    EXPECT_EQ(DrawCallCounter::Take(), 0u);
    OpenGL::SetGLApi(OpenGL::GLApi{});
}

}  // namespace
}  // namespace Qx
