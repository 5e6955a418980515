#pragma once

#include "gl/GLApi.h"

namespace Qx::OpenGL {

// The process-wide record of the buffer object bound to GL_ARRAY_BUFFER and
// GL_ELEMENT_ARRAY_BUFFER and of the bound framebuffer, shared by the vertex
// buffers, the controller and the render targets so that a bind reaches the
// device only when the name changes.

// A name no object has: the next bind to an entry holding it is always issued.
constexpr GLuint kUnknownBinding = ~GLuint(0);

// Binds through the record. Targets other than the two buffer targets bind nothing.
void BindBuffer(GLenum target, GLuint name);
GLuint GetBoundBuffer(GLenum target);
// Marks every buffer entry holding the name as unknown (the buffer is being
// deleted, and a new buffer may get the same name).
void ForgetBuffer(GLuint name);

void BindFramebuffer(GLuint name);
GLuint GetBoundFramebuffer();
void ForgetFramebuffer(GLuint name);

// A fresh context has nothing bound: every entry becomes 0.
void ResetBindings();

}  // namespace Qx::OpenGL
