// Every OpenGL entry point the renderer calls, one line each:
//
//   QX_GL_ENTRY_POINT(group, kind, return type, table name, "driver name", (parameters))
//
// group: when the entry point is fetched and whether a driver may lack it.
//   Core               OpenGL 1.1, fetched by LoadGLApi, required
//   Extension          fetched by LoadExtensionEntryPoints, required
//   OptionalExtension  fetched with them; a driver without it is reported
//                      but still usable
//   Diagnostic         fetched by LoadDiagnosticEntryPoints, optional and
//                      never reported
// kind: what the call does to the device, for counting calls by kind.
//   State   sets a switch, a setting or a value the following draws use
//   Bind    makes an object current (texture, buffer, framebuffer, program)
//   Upload  fills an object with data (pixels, vertices)
//   Draw    draws or clears pixels (an immediate-mode glBegin counts once)
//   Vertex  one vertex's data inside glBegin ... glEnd
//   Query   reads something back from the device
//   Other   creates, deletes, sets up or annotates objects, or synchronises
//
// The extension entries stand in the order the device report fetches them.
// The file is included wherever the list is needed, with QX_GL_ENTRY_POINT
// defined to what each line should become; it has no include guard on purpose.

// OpenGL 1.1: switches, masks and fixed-function settings.
QX_GL_ENTRY_POINT(Core, State, void, Enable, "glEnable", (GLenum cap))
QX_GL_ENTRY_POINT(Core, State, void, Disable, "glDisable", (GLenum cap))
QX_GL_ENTRY_POINT(Core, Query, GLboolean, IsEnabled, "glIsEnabled", (GLenum cap))
QX_GL_ENTRY_POINT(Core, State, void, EnableClientState, "glEnableClientState", (GLenum array))
QX_GL_ENTRY_POINT(Core, State, void, DisableClientState, "glDisableClientState", (GLenum array))
QX_GL_ENTRY_POINT(Core, State, void, DepthMask, "glDepthMask", (GLboolean flag))
QX_GL_ENTRY_POINT(Core, State, void, ColorMask, "glColorMask",
                  (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha))
QX_GL_ENTRY_POINT(Core, State, void, DepthFunc, "glDepthFunc", (GLenum func))
QX_GL_ENTRY_POINT(Core, State, void, StencilFunc, "glStencilFunc", (GLenum func, GLint ref, GLuint mask))
QX_GL_ENTRY_POINT(Core, State, void, StencilOp, "glStencilOp", (GLenum fail, GLenum zfail, GLenum zpass))
QX_GL_ENTRY_POINT(Core, State, void, StencilMask, "glStencilMask", (GLuint mask))
QX_GL_ENTRY_POINT(Core, State, void, AlphaFunc, "glAlphaFunc", (GLenum func, GLclampf ref))
QX_GL_ENTRY_POINT(Core, State, void, BlendFunc, "glBlendFunc", (GLenum sfactor, GLenum dfactor))
QX_GL_ENTRY_POINT(Core, State, void, CullFace, "glCullFace", (GLenum mode))
QX_GL_ENTRY_POINT(Core, State, void, FrontFace, "glFrontFace", (GLenum mode))
QX_GL_ENTRY_POINT(Core, State, void, PolygonMode, "glPolygonMode", (GLenum face, GLenum mode))
QX_GL_ENTRY_POINT(Core, State, void, PolygonOffset, "glPolygonOffset", (GLfloat factor, GLfloat units))
QX_GL_ENTRY_POINT(Core, State, void, Hint, "glHint", (GLenum target, GLenum mode))
QX_GL_ENTRY_POINT(Core, State, void, ShadeModel, "glShadeModel", (GLenum mode))
QX_GL_ENTRY_POINT(Core, State, void, Scissor, "glScissor", (GLint x, GLint y, GLsizei width, GLsizei height))

// Fog, lights and materials.
QX_GL_ENTRY_POINT(Core, State, void, Fogi, "glFogi", (GLenum pname, GLint param))
QX_GL_ENTRY_POINT(Core, State, void, Fogf, "glFogf", (GLenum pname, GLfloat param))
QX_GL_ENTRY_POINT(Core, State, void, Fogfv, "glFogfv", (GLenum pname, const GLfloat* params))
QX_GL_ENTRY_POINT(Core, State, void, LightModeli, "glLightModeli", (GLenum pname, GLint param))
QX_GL_ENTRY_POINT(Core, State, void, LightModelfv, "glLightModelfv", (GLenum pname, const GLfloat* params))
QX_GL_ENTRY_POINT(Core, State, void, Lightf, "glLightf", (GLenum light, GLenum pname, GLfloat param))
QX_GL_ENTRY_POINT(Core, State, void, Lightfv, "glLightfv", (GLenum light, GLenum pname, const GLfloat* params))
QX_GL_ENTRY_POINT(Core, State, void, Materialf, "glMaterialf", (GLenum face, GLenum pname, GLfloat param))
QX_GL_ENTRY_POINT(Core, State, void, Materialfv, "glMaterialfv",
                  (GLenum face, GLenum pname, const GLfloat* params))
QX_GL_ENTRY_POINT(Core, State, void, ColorMaterial, "glColorMaterial", (GLenum face, GLenum mode))

// Matrices.
QX_GL_ENTRY_POINT(Core, State, void, MatrixMode, "glMatrixMode", (GLenum mode))
QX_GL_ENTRY_POINT(Core, State, void, LoadMatrixf, "glLoadMatrixf", (const GLfloat* m))
QX_GL_ENTRY_POINT(Core, State, void, LoadIdentity, "glLoadIdentity", ())
QX_GL_ENTRY_POINT(Core, State, void, MultMatrixf, "glMultMatrixf", (const GLfloat* m))
QX_GL_ENTRY_POINT(Core, State, void, PushMatrix, "glPushMatrix", ())
QX_GL_ENTRY_POINT(Core, State, void, PopMatrix, "glPopMatrix", ())

// Immediate mode. The current colour is state outside glBegin ... glEnd.
QX_GL_ENTRY_POINT(Core, Draw, void, Begin, "glBegin", (GLenum mode))
QX_GL_ENTRY_POINT(Core, Vertex, void, End, "glEnd", ())
QX_GL_ENTRY_POINT(Core, Vertex, void, Vertex2f, "glVertex2f", (GLfloat x, GLfloat y))
QX_GL_ENTRY_POINT(Core, Vertex, void, Vertex3f, "glVertex3f", (GLfloat x, GLfloat y, GLfloat z))
QX_GL_ENTRY_POINT(Core, Vertex, void, Vertex3fv, "glVertex3fv", (const GLfloat* v))
QX_GL_ENTRY_POINT(Core, Vertex, void, Normal3f, "glNormal3f", (GLfloat x, GLfloat y, GLfloat z))
QX_GL_ENTRY_POINT(Core, Vertex, void, TexCoord2f, "glTexCoord2f", (GLfloat s, GLfloat t))
QX_GL_ENTRY_POINT(Core, State, void, Color3ub, "glColor3ub", (GLubyte red, GLubyte green, GLubyte blue))
QX_GL_ENTRY_POINT(Core, State, void, Color4ub, "glColor4ub",
                  (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha))
QX_GL_ENTRY_POINT(Core, State, void, Color4f, "glColor4f",
                  (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))
QX_GL_ENTRY_POINT(Core, State, void, Color4fv, "glColor4fv", (const GLfloat* v))

// Client arrays and drawing.
QX_GL_ENTRY_POINT(Core, State, void, VertexPointer, "glVertexPointer",
                  (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer))
QX_GL_ENTRY_POINT(Core, State, void, NormalPointer, "glNormalPointer",
                  (GLenum type, GLsizei stride, const GLvoid* pointer))
QX_GL_ENTRY_POINT(Core, State, void, ColorPointer, "glColorPointer",
                  (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer))
QX_GL_ENTRY_POINT(Core, State, void, TexCoordPointer, "glTexCoordPointer",
                  (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer))
QX_GL_ENTRY_POINT(Core, Draw, void, DrawArrays, "glDrawArrays", (GLenum mode, GLint first, GLsizei count))
QX_GL_ENTRY_POINT(Core, Draw, void, DrawElements, "glDrawElements",
                  (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices))

// Frame buffer.
QX_GL_ENTRY_POINT(Core, Draw, void, Clear, "glClear", (GLbitfield mask))
QX_GL_ENTRY_POINT(Core, State, void, ClearColor, "glClearColor",
                  (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha))
QX_GL_ENTRY_POINT(Core, State, void, ClearDepth, "glClearDepth", (GLclampd depth))
QX_GL_ENTRY_POINT(Core, State, void, ClearStencil, "glClearStencil", (GLint s))
QX_GL_ENTRY_POINT(Core, State, void, Viewport, "glViewport", (GLint x, GLint y, GLsizei width, GLsizei height))
QX_GL_ENTRY_POINT(Core, State, void, DrawBuffer, "glDrawBuffer", (GLenum mode))
QX_GL_ENTRY_POINT(Core, State, void, ReadBuffer, "glReadBuffer", (GLenum mode))
QX_GL_ENTRY_POINT(Core, Query, void, ReadPixels, "glReadPixels",
                  (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   GLvoid* pixels))
QX_GL_ENTRY_POINT(Core, State, void, PixelStorei, "glPixelStorei", (GLenum pname, GLint param))
QX_GL_ENTRY_POINT(Core, Other, void, Finish, "glFinish", ())
QX_GL_ENTRY_POINT(Core, Other, void, Flush, "glFlush", ())

// Queries.
QX_GL_ENTRY_POINT(Core, Query, void, GetIntegerv, "glGetIntegerv", (GLenum pname, GLint* params))
QX_GL_ENTRY_POINT(Core, Query, void, GetFloatv, "glGetFloatv", (GLenum pname, GLfloat* params))
QX_GL_ENTRY_POINT(Core, Query, void, GetBooleanv, "glGetBooleanv", (GLenum pname, GLboolean* params))
QX_GL_ENTRY_POINT(Core, Query, const GLubyte*, GetString, "glGetString", (GLenum name))
QX_GL_ENTRY_POINT(Core, Query, GLenum, GetError, "glGetError", ())

// Textures.
QX_GL_ENTRY_POINT(Core, Other, void, GenTextures, "glGenTextures", (GLsizei n, GLuint* textures))
QX_GL_ENTRY_POINT(Core, Other, void, DeleteTextures, "glDeleteTextures", (GLsizei n, const GLuint* textures))
QX_GL_ENTRY_POINT(Core, Bind, void, BindTexture, "glBindTexture", (GLenum target, GLuint texture))
QX_GL_ENTRY_POINT(Core, Upload, void, TexImage1D, "glTexImage1D",
                  (GLenum target, GLint level, GLint internalformat, GLsizei width, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels))
QX_GL_ENTRY_POINT(Core, Upload, void, TexImage2D, "glTexImage2D",
                  (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                   GLint border, GLenum format, GLenum type, const GLvoid* pixels))
QX_GL_ENTRY_POINT(Core, Upload, void, TexSubImage2D, "glTexSubImage2D",
                  (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                   GLsizei height, GLenum format, GLenum type, const GLvoid* pixels))
QX_GL_ENTRY_POINT(Core, Upload, void, CopyTexSubImage2D, "glCopyTexSubImage2D",
                  (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                   GLsizei width, GLsizei height))
QX_GL_ENTRY_POINT(Core, State, void, TexParameteri, "glTexParameteri", (GLenum target, GLenum pname, GLint param))
QX_GL_ENTRY_POINT(Core, State, void, TexParameterf, "glTexParameterf",
                  (GLenum target, GLenum pname, GLfloat param))
QX_GL_ENTRY_POINT(Core, State, void, TexParameterfv, "glTexParameterfv",
                  (GLenum target, GLenum pname, const GLfloat* params))
QX_GL_ENTRY_POINT(Core, State, void, TexEnvi, "glTexEnvi", (GLenum target, GLenum pname, GLint param))
QX_GL_ENTRY_POINT(Core, Query, void, GetTexImage, "glGetTexImage",
                  (GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels))
QX_GL_ENTRY_POINT(Core, Query, void, GetTexLevelParameteriv, "glGetTexLevelParameteriv",
                  (GLenum target, GLint level, GLenum pname, GLint* params))

// Extensions: multitexture and compiled vertex arrays.
QX_GL_ENTRY_POINT(Extension, State, void, ActiveTexture, "glActiveTextureARB", (GLenum texture))
QX_GL_ENTRY_POINT(Extension, State, void, ClientActiveTexture, "glClientActiveTextureARB", (GLenum texture))
QX_GL_ENTRY_POINT(Extension, Other, void, LockArrays, "glLockArraysEXT", (GLint first, GLsizei count))
QX_GL_ENTRY_POINT(Extension, Other, void, UnlockArrays, "glUnlockArraysEXT", ())
QX_GL_ENTRY_POINT(Extension, Vertex, void, MultiTexCoord1f, "glMultiTexCoord1fARB", (GLenum target, GLfloat s))
QX_GL_ENTRY_POINT(Extension, Vertex, void, MultiTexCoord2f, "glMultiTexCoord2fARB",
                  (GLenum target, GLfloat s, GLfloat t))

// Mipmap generation and 3D textures.
QX_GL_ENTRY_POINT(Extension, Upload, void, GenerateMipmap, "glGenerateMipmapEXT", (GLenum target))
QX_GL_ENTRY_POINT(Extension, Upload, void, TexImage3D, "glTexImage3DEXT",
                  (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height,
                   GLsizei depth, GLint border, GLenum format, GLenum type, const void* pixels))

// Occlusion queries (a driver may lack them).
QX_GL_ENTRY_POINT(OptionalExtension, Other, void, GenQueries, "glGenQueriesARB", (GLsizei n, GLuint* ids))
QX_GL_ENTRY_POINT(OptionalExtension, Query, void, BeginQuery, "glBeginQueryARB", (GLenum target, GLuint id))
QX_GL_ENTRY_POINT(OptionalExtension, Query, void, EndQuery, "glEndQueryARB", (GLenum target))
QX_GL_ENTRY_POINT(OptionalExtension, Query, void, GetQueryObjectuiv, "glGetQueryObjectuivARB",
                  (GLuint id, GLenum pname, GLuint* params))
QX_GL_ENTRY_POINT(OptionalExtension, Other, void, DeleteQueries, "glDeleteQueriesARB",
                  (GLsizei n, const GLuint* ids))

// Buffer objects.
QX_GL_ENTRY_POINT(Extension, Bind, void, BindBuffer, "glBindBuffer", (GLenum target, GLuint buffer))
QX_GL_ENTRY_POINT(Extension, Other, void, GenBuffers, "glGenBuffers", (GLsizei n, GLuint* buffers))
QX_GL_ENTRY_POINT(Extension, Upload, void, BufferData, "glBufferData",
                  (GLenum target, GLsizeiptr size, const void* data, GLenum usage))
QX_GL_ENTRY_POINT(Extension, Upload, void, BufferSubData, "glBufferSubData",
                  (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))
QX_GL_ENTRY_POINT(Extension, Other, void, DeleteBuffers, "glDeleteBuffers", (GLsizei n, const GLuint* buffers))
QX_GL_ENTRY_POINT(Extension, Upload, void*, MapBuffer, "glMapBuffer", (GLenum target, GLenum access))
QX_GL_ENTRY_POINT(Extension, Upload, GLboolean, UnmapBuffer, "glUnmapBuffer", (GLenum target))

// Frame buffer objects and draw buffers.
QX_GL_ENTRY_POINT(Extension, Other, void, GenFramebuffers, "glGenFramebuffersEXT",
                  (GLsizei n, GLuint* framebuffers))
QX_GL_ENTRY_POINT(Extension, Bind, void, BindFramebuffer, "glBindFramebufferEXT",
                  (GLenum target, GLuint framebuffer))
QX_GL_ENTRY_POINT(Extension, Other, void, FramebufferTexture2D, "glFramebufferTexture2DEXT",
                  (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level))
QX_GL_ENTRY_POINT(Extension, Other, void, FramebufferRenderbuffer, "glFramebufferRenderbufferEXT",
                  (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer))
QX_GL_ENTRY_POINT(Extension, Query, GLenum, CheckFramebufferStatus, "glCheckFramebufferStatusEXT",
                  (GLenum target))
QX_GL_ENTRY_POINT(Extension, Other, void, DeleteFramebuffers, "glDeleteFramebuffersEXT",
                  (GLsizei n, const GLuint* framebuffers))
QX_GL_ENTRY_POINT(Extension, State, void, DrawBuffers, "glDrawBuffers", (GLsizei n, const GLenum* bufs))
QX_GL_ENTRY_POINT(Extension, Other, void, GenRenderbuffers, "glGenRenderbuffersEXT",
                  (GLsizei n, GLuint* renderbuffers))
QX_GL_ENTRY_POINT(Extension, Bind, void, BindRenderbuffer, "glBindRenderbufferEXT",
                  (GLenum target, GLuint renderbuffer))
QX_GL_ENTRY_POINT(Extension, Upload, void, RenderbufferStorage, "glRenderbufferStorageEXT",
                  (GLenum target, GLenum internalformat, GLsizei width, GLsizei height))
QX_GL_ENTRY_POINT(Extension, Other, void, DeleteRenderbuffers, "glDeleteRenderbuffersEXT",
                  (GLsizei n, const GLuint* renderbuffers))

// Shader objects.
QX_GL_ENTRY_POINT(Extension, Other, GLhandleARB, CreateShaderObject, "glCreateShaderObjectARB",
                  (GLenum shaderType))
QX_GL_ENTRY_POINT(Extension, Upload, void, ShaderSource, "glShaderSourceARB",
                  (GLhandleARB shader, GLsizei count, const GLcharARB** strings, const GLint* lengths))
QX_GL_ENTRY_POINT(Extension, Other, void, CompileShader, "glCompileShaderARB", (GLhandleARB shader))
QX_GL_ENTRY_POINT(Extension, Other, void, AttachObject, "glAttachObjectARB",
                  (GLhandleARB container, GLhandleARB object))
QX_GL_ENTRY_POINT(Extension, Other, GLhandleARB, CreateProgramObject, "glCreateProgramObjectARB", ())
QX_GL_ENTRY_POINT(Extension, Other, void, LinkProgram, "glLinkProgramARB", (GLhandleARB program))
QX_GL_ENTRY_POINT(Extension, Bind, void, UseProgramObject, "glUseProgramObjectARB", (GLhandleARB program))
QX_GL_ENTRY_POINT(Extension, Other, void, DetachObject, "glDetachObjectARB",
                  (GLhandleARB container, GLhandleARB attached))
QX_GL_ENTRY_POINT(Extension, Other, void, DeleteObject, "glDeleteObjectARB", (GLhandleARB object))
QX_GL_ENTRY_POINT(Extension, Query, void, GetObjectParameteriv, "glGetObjectParameterivARB",
                  (GLhandleARB object, GLenum pname, GLint* params))
QX_GL_ENTRY_POINT(Extension, Query, void, GetInfoLog, "glGetInfoLogARB",
                  (GLhandleARB object, GLsizei maxLength, GLsizei* length, GLcharARB* infoLog))
QX_GL_ENTRY_POINT(Extension, State, void, VertexAttribPointer, "glVertexAttribPointerARB",
                  (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                   const void* pointer))
QX_GL_ENTRY_POINT(Extension, Query, GLint, GetAttribLocation, "glGetAttribLocationARB",
                  (GLhandleARB program, const GLcharARB* name))
QX_GL_ENTRY_POINT(Extension, Query, void, GetVertexAttribPointerv, "glGetVertexAttribPointervARB",
                  (GLuint index, GLenum pname, void** pointer))
QX_GL_ENTRY_POINT(Extension, Other, void, BindAttribLocation, "glBindAttribLocationARB",
                  (GLhandleARB program, GLuint index, const GLcharARB* name))
QX_GL_ENTRY_POINT(Extension, State, void, EnableVertexAttribArray, "glEnableVertexAttribArrayARB",
                  (GLuint index))
QX_GL_ENTRY_POINT(Extension, State, void, DisableVertexAttribArray, "glDisableVertexAttribArrayARB",
                  (GLuint index))
QX_GL_ENTRY_POINT(Extension, Query, GLint, GetUniformLocation, "glGetUniformLocationARB",
                  (GLhandleARB program, const GLcharARB* name))
QX_GL_ENTRY_POINT(Extension, State, void, Uniform1f, "glUniform1fARB", (GLint location, GLfloat v0))
QX_GL_ENTRY_POINT(Extension, State, void, Uniform2f, "glUniform2fARB", (GLint location, GLfloat v0, GLfloat v1))
QX_GL_ENTRY_POINT(Extension, State, void, Uniform3f, "glUniform3fARB",
                  (GLint location, GLfloat v0, GLfloat v1, GLfloat v2))
QX_GL_ENTRY_POINT(Extension, State, void, Uniform4f, "glUniform4fARB",
                  (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3))
QX_GL_ENTRY_POINT(Extension, State, void, Uniform1i, "glUniform1iARB", (GLint location, GLint v0))
QX_GL_ENTRY_POINT(Extension, State, void, Uniform2i, "glUniform2iARB", (GLint location, GLint v0, GLint v1))
QX_GL_ENTRY_POINT(Extension, State, void, Uniform3i, "glUniform3iARB",
                  (GLint location, GLint v0, GLint v1, GLint v2))
QX_GL_ENTRY_POINT(Extension, State, void, Uniform4i, "glUniform4iARB",
                  (GLint location, GLint v0, GLint v1, GLint v2, GLint v3))
QX_GL_ENTRY_POINT(Extension, State, void, UniformMatrix3fv, "glUniformMatrix3fvARB",
                  (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))
QX_GL_ENTRY_POINT(Extension, State, void, UniformMatrix4fv, "glUniformMatrix4fvARB",
                  (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))

// Swap interval (optional). Fetched under the name "wglSwapIntervalEXT":
// the platform's look-up answers that name with its own way of setting the
// interval. Returns non-zero on success.
QX_GL_ENTRY_POINT(OptionalExtension, Other, int, SwapInterval, "wglSwapIntervalEXT", (int interval))

// Diagnostics: GPU timestamps and named debug groups with the driver's messages.
QX_GL_ENTRY_POINT(Diagnostic, Query, void, QueryCounter, "glQueryCounter", (GLuint id, GLenum target))
QX_GL_ENTRY_POINT(Diagnostic, Query, void, GetQueryObjectui64v, "glGetQueryObjectui64v",
                  (GLuint id, GLenum pname, GLuint64* params))
QX_GL_ENTRY_POINT(Diagnostic, Other, void, PushDebugGroup, "glPushDebugGroup",
                  (GLenum source, GLuint id, GLsizei length, const GLchar* message))
QX_GL_ENTRY_POINT(Diagnostic, Other, void, PopDebugGroup, "glPopDebugGroup", ())
QX_GL_ENTRY_POINT(Diagnostic, Other, void, DebugMessageCallback, "glDebugMessageCallback",
                  (GLDEBUGPROC callback, const void* userParam))
QX_GL_ENTRY_POINT(Diagnostic, Other, void, DebugMessageControl, "glDebugMessageControl",
                  (GLenum source, GLenum type, GLenum severity, GLsizei count, const GLuint* ids,
                   GLboolean enabled))
