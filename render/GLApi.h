#pragma once

// The OpenGL constants come from the system headers; the functions are never
// called directly but through the table below, filled at run time from the
// platform's look-up, so that the renderer links no OpenGL library and tests
// can put a recorder in the device's place.
#undef GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace Qx::OpenGL {

// Every device entry point the renderer calls. The OpenGL 1.1 part is filled
// by LoadGLApi; the extension part stays null until LoadExtensionEntryPoints.
struct GLApi {
    // OpenGL 1.1: switches and masks.
    void(APIENTRY* Enable)(GLenum cap);
    void(APIENTRY* Disable)(GLenum cap);
    GLboolean(APIENTRY* IsEnabled)(GLenum cap);
    void(APIENTRY* EnableClientState)(GLenum array);
    void(APIENTRY* DisableClientState)(GLenum array);
    void(APIENTRY* DepthMask)(GLboolean flag);
    void(APIENTRY* ColorMask)(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
    void(APIENTRY* DepthFunc)(GLenum func);
    void(APIENTRY* StencilFunc)(GLenum func, GLint ref, GLuint mask);
    void(APIENTRY* StencilOp)(GLenum fail, GLenum zfail, GLenum zpass);
    void(APIENTRY* StencilMask)(GLuint mask);
    void(APIENTRY* AlphaFunc)(GLenum func, GLclampf ref);
    void(APIENTRY* BlendFunc)(GLenum sfactor, GLenum dfactor);
    void(APIENTRY* CullFace)(GLenum mode);
    void(APIENTRY* FrontFace)(GLenum mode);
    void(APIENTRY* PolygonMode)(GLenum face, GLenum mode);
    void(APIENTRY* PolygonOffset)(GLfloat factor, GLfloat units);
    void(APIENTRY* Hint)(GLenum target, GLenum mode);
    void(APIENTRY* ShadeModel)(GLenum mode);
    void(APIENTRY* Scissor)(GLint x, GLint y, GLsizei width, GLsizei height);

    // Fog, lights and materials.
    void(APIENTRY* Fogi)(GLenum pname, GLint param);
    void(APIENTRY* Fogf)(GLenum pname, GLfloat param);
    void(APIENTRY* Fogfv)(GLenum pname, const GLfloat* params);
    void(APIENTRY* LightModeli)(GLenum pname, GLint param);
    void(APIENTRY* LightModelfv)(GLenum pname, const GLfloat* params);
    void(APIENTRY* Lightf)(GLenum light, GLenum pname, GLfloat param);
    void(APIENTRY* Lightfv)(GLenum light, GLenum pname, const GLfloat* params);
    void(APIENTRY* Materialf)(GLenum face, GLenum pname, GLfloat param);
    void(APIENTRY* Materialfv)(GLenum face, GLenum pname, const GLfloat* params);
    void(APIENTRY* ColorMaterial)(GLenum face, GLenum mode);

    // Matrices.
    void(APIENTRY* MatrixMode)(GLenum mode);
    void(APIENTRY* LoadMatrixf)(const GLfloat* m);
    void(APIENTRY* LoadIdentity)();
    void(APIENTRY* MultMatrixf)(const GLfloat* m);
    void(APIENTRY* PushMatrix)();
    void(APIENTRY* PopMatrix)();

    // Immediate mode.
    void(APIENTRY* Begin)(GLenum mode);
    void(APIENTRY* End)();
    void(APIENTRY* Vertex2f)(GLfloat x, GLfloat y);
    void(APIENTRY* Vertex3f)(GLfloat x, GLfloat y, GLfloat z);
    void(APIENTRY* Vertex3fv)(const GLfloat* v);
    void(APIENTRY* Normal3f)(GLfloat x, GLfloat y, GLfloat z);
    void(APIENTRY* TexCoord2f)(GLfloat s, GLfloat t);
    void(APIENTRY* Color3ub)(GLubyte red, GLubyte green, GLubyte blue);
    void(APIENTRY* Color4ub)(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha);
    void(APIENTRY* Color4f)(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
    void(APIENTRY* Color4fv)(const GLfloat* v);

    // Client arrays and drawing.
    void(APIENTRY* VertexPointer)(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
    void(APIENTRY* NormalPointer)(GLenum type, GLsizei stride, const GLvoid* pointer);
    void(APIENTRY* ColorPointer)(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
    void(APIENTRY* TexCoordPointer)(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
    void(APIENTRY* DrawArrays)(GLenum mode, GLint first, GLsizei count);
    void(APIENTRY* DrawElements)(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices);

    // Frame buffer.
    void(APIENTRY* Clear)(GLbitfield mask);
    void(APIENTRY* ClearColor)(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
    void(APIENTRY* ClearDepth)(GLclampd depth);
    void(APIENTRY* ClearStencil)(GLint s);
    void(APIENTRY* Viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
    void(APIENTRY* DrawBuffer)(GLenum mode);
    void(APIENTRY* ReadBuffer)(GLenum mode);
    void(APIENTRY* ReadPixels)(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                               GLenum type, GLvoid* pixels);
    void(APIENTRY* PixelStorei)(GLenum pname, GLint param);
    void(APIENTRY* Finish)();
    void(APIENTRY* Flush)();

    // Queries.
    void(APIENTRY* GetIntegerv)(GLenum pname, GLint* params);
    void(APIENTRY* GetFloatv)(GLenum pname, GLfloat* params);
    void(APIENTRY* GetBooleanv)(GLenum pname, GLboolean* params);
    const GLubyte*(APIENTRY* GetString)(GLenum name);
    GLenum(APIENTRY* GetError)();

    // Textures.
    void(APIENTRY* GenTextures)(GLsizei n, GLuint* textures);
    void(APIENTRY* DeleteTextures)(GLsizei n, const GLuint* textures);
    void(APIENTRY* BindTexture)(GLenum target, GLuint texture);
    void(APIENTRY* TexImage1D)(GLenum target, GLint level, GLint internalformat, GLsizei width,
                               GLint border, GLenum format, GLenum type, const GLvoid* pixels);
    void(APIENTRY* TexImage2D)(GLenum target, GLint level, GLint internalformat, GLsizei width,
                               GLsizei height, GLint border, GLenum format, GLenum type,
                               const GLvoid* pixels);
    void(APIENTRY* TexSubImage2D)(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                  GLsizei width, GLsizei height, GLenum format, GLenum type,
                                  const GLvoid* pixels);
    void(APIENTRY* CopyTexSubImage2D)(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                      GLint x, GLint y, GLsizei width, GLsizei height);
    void(APIENTRY* TexParameteri)(GLenum target, GLenum pname, GLint param);
    void(APIENTRY* TexParameterf)(GLenum target, GLenum pname, GLfloat param);
    void(APIENTRY* TexParameterfv)(GLenum target, GLenum pname, const GLfloat* params);
    void(APIENTRY* TexEnvi)(GLenum target, GLenum pname, GLint param);
    void(APIENTRY* GetTexImage)(GLenum target, GLint level, GLenum format, GLenum type,
                                GLvoid* pixels);
    void(APIENTRY* GetTexLevelParameteriv)(GLenum target, GLint level, GLenum pname,
                                           GLint* params);

    // Extensions: multitexture and compiled vertex arrays.
    PFNGLACTIVETEXTUREARBPROC ActiveTexture;
    PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTexture;
    PFNGLLOCKARRAYSEXTPROC LockArrays;
    PFNGLUNLOCKARRAYSEXTPROC UnlockArrays;
    PFNGLMULTITEXCOORD1FARBPROC MultiTexCoord1f;
    PFNGLMULTITEXCOORD2FARBPROC MultiTexCoord2f;
    // Mipmap generation and 3D textures.
    PFNGLGENERATEMIPMAPEXTPROC GenerateMipmap;
    PFNGLTEXIMAGE3DEXTPROC TexImage3D;
    // Occlusion queries (optional: null on drivers without them).
    PFNGLGENQUERIESARBPROC GenQueries;
    PFNGLBEGINQUERYARBPROC BeginQuery;
    PFNGLENDQUERYARBPROC EndQuery;
    PFNGLGETQUERYOBJECTUIVARBPROC GetQueryObjectuiv;
    PFNGLDELETEQUERIESARBPROC DeleteQueries;
    // Buffer objects.
    PFNGLBINDBUFFERPROC BindBuffer;
    PFNGLGENBUFFERSPROC GenBuffers;
    PFNGLBUFFERDATAPROC BufferData;
    PFNGLBUFFERSUBDATAPROC BufferSubData;
    PFNGLDELETEBUFFERSPROC DeleteBuffers;
    PFNGLMAPBUFFERPROC MapBuffer;
    PFNGLUNMAPBUFFERPROC UnmapBuffer;
    // Frame buffer objects and draw buffers.
    PFNGLGENFRAMEBUFFERSEXTPROC GenFramebuffers;
    PFNGLBINDFRAMEBUFFEREXTPROC BindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC FramebufferTexture2D;
    PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC FramebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC CheckFramebufferStatus;
    PFNGLDELETEFRAMEBUFFERSEXTPROC DeleteFramebuffers;
    PFNGLDRAWBUFFERSPROC DrawBuffers;
    PFNGLGENRENDERBUFFERSEXTPROC GenRenderbuffers;
    PFNGLBINDRENDERBUFFEREXTPROC BindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEEXTPROC RenderbufferStorage;
    PFNGLDELETERENDERBUFFERSEXTPROC DeleteRenderbuffers;
    // Shader objects.
    PFNGLCREATESHADEROBJECTARBPROC CreateShaderObject;
    PFNGLSHADERSOURCEARBPROC ShaderSource;
    PFNGLCOMPILESHADERARBPROC CompileShader;
    PFNGLATTACHOBJECTARBPROC AttachObject;
    PFNGLCREATEPROGRAMOBJECTARBPROC CreateProgramObject;
    PFNGLLINKPROGRAMARBPROC LinkProgram;
    PFNGLUSEPROGRAMOBJECTARBPROC UseProgramObject;
    PFNGLDETACHOBJECTARBPROC DetachObject;
    PFNGLDELETEOBJECTARBPROC DeleteObject;
    PFNGLGETOBJECTPARAMETERIVARBPROC GetObjectParameteriv;
    PFNGLGETINFOLOGARBPROC GetInfoLog;
    PFNGLVERTEXATTRIBPOINTERARBPROC VertexAttribPointer;
    PFNGLGETATTRIBLOCATIONARBPROC GetAttribLocation;
    PFNGLGETVERTEXATTRIBPOINTERVARBPROC GetVertexAttribPointerv;
    PFNGLBINDATTRIBLOCATIONARBPROC BindAttribLocation;
    PFNGLENABLEVERTEXATTRIBARRAYARBPROC EnableVertexAttribArray;
    PFNGLDISABLEVERTEXATTRIBARRAYARBPROC DisableVertexAttribArray;
    PFNGLGETUNIFORMLOCATIONARBPROC GetUniformLocation;
    PFNGLUNIFORM1FARBPROC Uniform1f;
    PFNGLUNIFORM2FARBPROC Uniform2f;
    PFNGLUNIFORM3FARBPROC Uniform3f;
    PFNGLUNIFORM4FARBPROC Uniform4f;
    PFNGLUNIFORM1IARBPROC Uniform1i;
    PFNGLUNIFORM2IARBPROC Uniform2i;
    PFNGLUNIFORM3IARBPROC Uniform3i;
    PFNGLUNIFORM4IARBPROC Uniform4i;
    PFNGLUNIFORMMATRIX3FVARBPROC UniformMatrix3fv;
    PFNGLUNIFORMMATRIX4FVARBPROC UniformMatrix4fv;
    // Diagnostics (optional, fetched by LoadDiagnosticEntryPoints): GPU
    // timestamps and named debug groups with the driver's messages.
    PFNGLQUERYCOUNTERPROC QueryCounter;
    PFNGLGETQUERYOBJECTUI64VPROC GetQueryObjectui64v;
    PFNGLPUSHDEBUGGROUPPROC PushDebugGroup;
    PFNGLPOPDEBUGGROUPPROC PopDebugGroup;
    PFNGLDEBUGMESSAGECALLBACKPROC DebugMessageCallback;
    PFNGLDEBUGMESSAGECONTROLPROC DebugMessageControl;
    // Swap interval (optional). Fetched under the name "wglSwapIntervalEXT":
    // the platform's look-up answers that name with its own way of setting
    // the interval. Returns non-zero on success.
    int(APIENTRY* SwapInterval)(int interval);
};

// Finds a device entry point by name; null when the driver lacks it.
using ProcLookup = void* (*)(const char* name);
// Receives the name of each entry point the look-up did not return.
using MissingEntryPoint = void (*)(const char* name);

namespace Detail {
extern GLApi gCurrentApi;
}

// The process-wide table every device call goes through.
inline const GLApi& GL() { return Detail::gCurrentApi; }

// Empties the table, remembers the look-up and fetches the OpenGL 1.1 entry
// points. Returns false when any of them is missing (each reported to
// onMissing when given).
bool LoadGLApi(ProcLookup lookup, MissingEntryPoint onMissing = nullptr);

// Fetches the extension entry points through the remembered look-up, in the
// fixed order the device report relies on. Each missing one, optional or
// not, is reported to onMissing. Returns true when every required one was found.
bool LoadExtensionEntryPoints(MissingEntryPoint onMissing);

// Fetches the diagnostic entry points through the remembered look-up. They
// are all optional and a driver without them is not reported: the renderer
// works the same, only without GPU timings and debug groups.
void LoadDiagnosticEntryPoints();

// Replaces the whole table (tests install recorders this way).
void SetGLApi(const GLApi& api);

}  // namespace Qx::OpenGL
