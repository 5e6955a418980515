/*
 * Filters out repeated binds by comparing each requested name with the recorded one and calling
 * the device only when they differ. A bind made around these functions leaves the record stale,
 * and a later bind may then be skipped.
 */
#include "gl/BufferBindings.h"

namespace Qx::OpenGL {

namespace {

GLuint gArrayBuffer = 0;
GLuint gElementBuffer = 0;
GLuint gFramebuffer = 0;

GLuint* EntryFor(GLenum target) {
    if (target == GL_ARRAY_BUFFER) return &gArrayBuffer;
    if (target == GL_ELEMENT_ARRAY_BUFFER) return &gElementBuffer;
    return nullptr;
}

}  // namespace

void BindBuffer(GLenum target, GLuint name) {
    GLuint* entry = EntryFor(target);
    if (!entry || *entry == name) return;
    *entry = name;
    GL().BindBuffer(target, name);
}

GLuint GetBoundBuffer(GLenum target) {
    GLuint* entry = EntryFor(target);
    return entry ? *entry : kUnknownBinding;
}

void ForgetBuffer(GLuint name) {
    if (gArrayBuffer == name) gArrayBuffer = kUnknownBinding;
    if (gElementBuffer == name) gElementBuffer = kUnknownBinding;
}

void BindFramebuffer(GLuint name) {
    if (gFramebuffer == name) return;
    gFramebuffer = name;
    GL().BindFramebuffer(GL_FRAMEBUFFER_EXT, name);
}

GLuint GetBoundFramebuffer() { return gFramebuffer; }

void ForgetFramebuffer(GLuint name) {
    if (gFramebuffer == name) gFramebuffer = kUnknownBinding;
}

// Makes no device call, so it fits only a context with nothing bound: otherwise a following bind
// of 0 would be skipped.
void ResetBindings() {
    gArrayBuffer = 0;
    gElementBuffer = 0;
    gFramebuffer = 0;
}

}  // namespace Qx::OpenGL
