/*
 * Counts DrawArrays and DrawElements calls by putting functions in the entry-point table that
 * raise a shared atomic count and pass the call on to the saved device function.
 */
#include "tools/capture/DrawCallCounter.h"

#include <atomic>

#include "render/GLApi.h"

namespace Qx {
namespace {

using OpenGL::GLApi;

std::atomic<unsigned> gCount{0};
decltype(GLApi::DrawArrays) gDrawArrays = nullptr;
decltype(GLApi::DrawElements) gDrawElements = nullptr;

void APIENTRY CountDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++gCount;
    gDrawArrays(mode, first, count);
}

void APIENTRY CountDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
    ++gCount;
    gDrawElements(mode, count, type, indices);
}

}  // namespace

void DrawCallCounter::Install() {
    GLApi table = OpenGL::GL();
    if (table.DrawArrays == &CountDrawArrays) return;
    // Saved before SetGLApi, since the counting functions call through these pointers.
    gDrawArrays = table.DrawArrays;
    gDrawElements = table.DrawElements;
    if (gDrawArrays) table.DrawArrays = &CountDrawArrays;
    if (gDrawElements) table.DrawElements = &CountDrawElements;
    OpenGL::SetGLApi(table);
}

// Reading and clearing are one atomic step, so a draw counted meanwhile falls into the next Take.
unsigned DrawCallCounter::Take() { return gCount.exchange(0); }

}  // namespace Qx
