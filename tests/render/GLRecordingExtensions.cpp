/*
 * Implements the extension half of the recorded GL. Each function turns its arguments into text
 * and passes them to Record; those that must answer then read or update the shared state from
 * GetState(), where tests place the answers they want. Buffer objects go furthest: binding,
 * allocating, writing, mapping and deleting work on real bytes. Queries, shaders and framebuffers
 * only hand out names and prepared answers. The table at the end pairs each GL name with its
 * function, and that is how these functions, private to this file, get out.
 */
#include "tests/render/GLRecording.h"

#include <cstring>

// The extension entry points of the recorder.
namespace Qx::Test::Recording {

namespace {

// The selected unit is not remembered. Which unit a later call applies to can only be read from
// the order of the log.
void APIENTRY ActiveTexture(GLenum texture) { Record("ActiveTexture", {Enum(texture)}); }
void APIENTRY ClientActiveTexture(GLenum texture) { Record("ClientActiveTexture", {Enum(texture)}); }
// Nothing is locked, so a test sees an unbalanced lock only in the log.
void APIENTRY LockArrays(GLint first, GLsizei count) { Record("LockArrays", {Int(first), Int(count)}); }
void APIENTRY UnlockArrays() { Record("UnlockArrays"); }
void APIENTRY MultiTexCoord1f(GLenum target, GLfloat s) {
    Record("MultiTexCoord1f", {Enum(target), Float(s)});
}
void APIENTRY MultiTexCoord2f(GLenum target, GLfloat s, GLfloat t) {
    Record("MultiTexCoord2f", {Enum(target), Float(s), Float(t)});
}
void APIENTRY GenerateMipmap(GLenum target) { Record("GenerateMipmap", {Enum(target)}); }
void APIENTRY TexImage3D(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                         GLsizei height, GLsizei depth, GLint border, GLenum format, GLenum type,
                         const void* pixels) {
    // GL also takes a plain component count such as 4 as the internal format, hence EnumOrInt for
    // that argument. Pixels are logged as an address; the texels are neither read nor kept.
    Record("TexImage3D", {Enum(target), Int(level), EnumOrInt(GLint(internalformat)), Int(width),
                          Int(height), Int(depth), Int(border), Enum(format), Enum(type),
                          Pointer(pixels)});
}

void APIENTRY GenQueries(GLsizei n, GLuint* ids) { GenerateNames("GenQueries", n, ids); }
void APIENTRY BeginQuery(GLenum target, GLuint id) { Record("BeginQuery", {Enum(target), Int(id)}); }
void APIENTRY EndQuery(GLenum target) { Record("EndQuery", {Enum(target)}); }
void APIENTRY GetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params) {
    // One pair of answers serves every query: availability comes from mQueriesReady and any other
    // pname gets mQueryResult, whatever the id. While mQueriesReady is zero, a caller that polls
    // without a limit will wait forever.
    Record("GetQueryObjectuiv", {Int(id), Enum(pname)});
    *params = pname == GL_QUERY_RESULT_AVAILABLE ? GLuint(GetState().mQueriesReady)
                                                 : GetState().mQueryResult;
}
void APIENTRY QueryCounter(GLuint id, GLenum target) {
    Record("QueryCounter", {Int(id), Enum(target)});
    // Keeps the device time at the moment of the call, per query. With the time at 100 for one
    // query and 250 for the next, reading both back gives a span of 150.
    GetState().mTimestamps[id] = GetState().mDeviceTime;
}
void APIENTRY GetQueryObjectui64v(GLuint id, GLenum pname, GLuint64* params) {
    // The pname is only logged; the answer is the stored timestamp whichever one is asked for.
    Record("GetQueryObjectui64v", {Int(id), Enum(pname)});
    *params = GetState().mTimestamps[id];
}
// The length is ignored, so the message must end in a zero byte. Null becomes an empty text,
// because a string cannot be built from a null pointer.
void APIENTRY PushDebugGroup(GLenum source, GLuint id, GLsizei, const GLchar* message) {
    Record("PushDebugGroup", {Enum(source), Int(id), message ? message : ""});
}
void APIENTRY PopDebugGroup() { Record("PopDebugGroup", {}); }
// The callback is not kept, so no debug message ever reaches it, and its arguments are left out of
// the log.
void APIENTRY DebugMessageCallback(GLDEBUGPROC, const void*) { Record("DebugMessageCallback", {}); }
// The count and the list of message ids are left out of the log; only the three filters and the
// switch, as 0 or 1, are written.
void APIENTRY DebugMessageControl(GLenum source, GLenum type, GLenum severity, GLsizei, const GLuint*,
                                  GLboolean enabled) {
    Record("DebugMessageControl", {Enum(source), Enum(type), Enum(severity), Int(enabled)});
}
void APIENTRY DeleteQueries(GLsizei n, const GLuint* ids) {
    // Timestamps stay in the state; deleting a query is visible only in the log.
    Record("DeleteQueries", {Int(n), Names(n, ids)});
}

// Buffer objects keep their contents so that mapping them hands out real
// memory of the size last allocated.
std::vector<unsigned char>* BoundContents(GLenum target) {
    // Looks up with find, so asking about a target that was never bound adds no entry for it.
    // Unbound and bound to 0 both give null.
    auto bound = GetState().mBoundBuffers.find(target);
    if (bound == GetState().mBoundBuffers.end() || bound->second == 0) return nullptr;
    // The first access to a bound name creates its empty contents. The pointer holds until that
    // buffer is deleted.
    return &GetState().mBufferContents[bound->second];
}

void APIENTRY BindBuffer(GLenum target, GLuint buffer) {
    Record("BindBuffer", {Enum(target), Int(buffer)});
    // Each target has its own binding, and a name is accepted without checking that GenBuffers
    // gave it out.
    GetState().mBoundBuffers[target] = buffer;
}
void APIENTRY GenBuffers(GLsizei n, GLuint* buffers) { GenerateNames("GenBuffers", n, buffers); }
void APIENTRY BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    Record("BufferData", {Enum(target), Int(size), Pointer(data), Enum(usage)});
    // With no buffer bound the call is logged and has no other effect.
    if (std::vector<unsigned char>* contents = BoundContents(target)) {
        // Replaces the old contents whatever their size. Null data leaves zeros here, where real
        // GL leaves the bytes undefined. The vector may move, so pointers from an earlier
        // MapBuffer must not be used afterwards.
        contents->assign(size_t(size), 0);
        if (data) std::memcpy(contents->data(), data, size_t(size));
    }
}
void APIENTRY BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    Record("BufferSubData", {Enum(target), Int(offset), Int(size), Pointer(data)});
    std::vector<unsigned char>* contents = BoundContents(target);
    // Writes only inside the allocated size and never grows it. In a buffer of 4 bytes, offset 2
    // with size 2 ends at 4 and is copied; size 3 would end at 5 and is dropped, though still
    // logged.
    if (contents && data && size_t(offset + size) <= contents->size())
        std::memcpy(contents->data() + offset, data, size_t(size));
}
void APIENTRY DeleteBuffers(GLsizei n, const GLuint* buffers) {
    Record("DeleteBuffers", {Int(n), Names(n, buffers)});
    for (GLsizei i = 0; i < n; ++i) {
        GetState().mBufferContents.erase(buffers[i]);
        // As in GL, a deleted buffer is unbound from every target that held it. Without this,
        // BoundContents would bring the deleted name back with empty contents.
        for (auto& bound : GetState().mBoundBuffers)
            if (bound.second == buffers[i]) bound.second = 0;
    }
}
void* APIENTRY MapBuffer(GLenum target, GLenum access) {
    Record("MapBuffer", {Enum(target), Enum(access)});
    std::vector<unsigned char>* contents = BoundContents(target);
    // Hands out the stored bytes themselves, so writes show up in the contents at once. An empty
    // buffer gives null, since there is no byte to point at. The access mode is logged but not
    // enforced.
    return contents && !contents->empty() ? contents->data() : nullptr;
}
GLboolean APIENTRY UnmapBuffer(GLenum target) {
    Record("UnmapBuffer", {Enum(target)});
    // There is nothing to copy back. GL_TRUE tells the caller that the contents survived the
    // mapping.
    return GL_TRUE;
}

void APIENTRY GenFramebuffers(GLsizei n, GLuint* ids) { GenerateNames("GenFramebuffers", n, ids); }
// The binding goes to the log only; attachments made afterwards are not tied to it in the state.
void APIENTRY BindFramebuffer(GLenum target, GLuint id) {
    Record("BindFramebuffer", {Enum(target), Int(id)});
}
void APIENTRY FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget,
                                   GLuint texture, GLint level) {
    Record("FramebufferTexture2D",
           {Enum(target), Enum(attachment), Enum(textarget), Int(texture), Int(level)});
}
void APIENTRY FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                      GLuint renderbuffer) {
    Record("FramebufferRenderbuffer",
           {Enum(target), Enum(attachment), Enum(renderbuffertarget), Int(renderbuffer)});
}
GLenum APIENTRY CheckFramebufferStatus(GLenum target) {
    Record("CheckFramebufferStatus", {Enum(target)});
    // The answer is whatever the test has set, for any target. What was attached before has no
    // influence on it.
    return GetState().mFramebufferStatus;
}
void APIENTRY DeleteFramebuffers(GLsizei n, const GLuint* ids) {
    Record("DeleteFramebuffers", {Int(n), Names(n, ids)});
}
void APIENTRY DrawBuffers(GLsizei n, const GLenum* bufs) {
    std::string list = "{";
    // Builds a braced list such as {first, second}: the separator goes before every entry except
    // the first, and n = 0 gives {}.
    for (GLsizei i = 0; i < n; ++i) list += (i ? ", " : "") + Enum(bufs[i]);
    Record("DrawBuffers", {Int(n), list + "}"});
}
void APIENTRY GenRenderbuffers(GLsizei n, GLuint* ids) { GenerateNames("GenRenderbuffers", n, ids); }
void APIENTRY BindRenderbuffer(GLenum target, GLuint id) {
    Record("BindRenderbuffer", {Enum(target), Int(id)});
}
void APIENTRY RenderbufferStorage(GLenum target, GLenum internalformat, GLsizei width,
                                  GLsizei height) {
    // No storage is set aside; the size exists only in the log.
    Record("RenderbufferStorage", {Enum(target), Enum(internalformat), Int(width), Int(height)});
}
void APIENTRY DeleteRenderbuffers(GLsizei n, const GLuint* ids) {
    Record("DeleteRenderbuffers", {Int(n), Names(n, ids)});
}

GLhandleARB APIENTRY CreateShaderObject(GLenum type) {
    // The new handle is returned but not logged, so a test learns it from the calls that use it
    // later, such as ShaderSource or AttachObject.
    GLhandleARB handle = NewName();
    Record("CreateShaderObject", {Enum(type)});
    return handle;
}
void APIENTRY ShaderSource(GLhandleARB shader, GLsizei count, const GLcharARB** strings,
                          const GLint* lengths) {
    std::string text;
    // As GL defines it, a null lengths array or a negative length means the piece ends at its zero
    // byte; otherwise exactly that many characters are taken. The pieces "ab" and "cd" with
    // lengths 1 and -1 join to "acd".
    for (GLsizei i = 0; i < count; ++i)
        text += lengths && lengths[i] >= 0 ? std::string(strings[i], size_t(lengths[i])) : strings[i];
    // The joined source goes into the log in quotes, so tests can check the final text however it
    // was split.
    Record("ShaderSource", {Int(shader), Int(count), "\"" + text + "\""});
}
// The source is not looked at. Whether compiling or linking worked is decided by the answer
// GetObjectParameteriv gives afterwards.
void APIENTRY CompileShader(GLhandleARB shader) { Record("CompileShader", {Int(shader)}); }
void APIENTRY AttachObject(GLhandleARB program, GLhandleARB shader) {
    Record("AttachObject", {Int(program), Int(shader)});
}
GLhandleARB APIENTRY CreateProgramObject() {
    GLhandleARB handle = NewName();
    Record("CreateProgramObject");
    return handle;
}
void APIENTRY LinkProgram(GLhandleARB program) { Record("LinkProgram", {Int(program)}); }
// The program in use is not tracked, so uniforms set later are logged without it.
void APIENTRY UseProgramObject(GLhandleARB program) { Record("UseProgramObject", {Int(program)}); }
void APIENTRY DetachObject(GLhandleARB program, GLhandleARB shader) {
    Record("DetachObject", {Int(program), Int(shader)});
}
// Takes shaders and programs alike. No state is kept per object, so there is nothing to drop.
void APIENTRY DeleteObject(GLhandleARB object) { Record("DeleteObject", {Int(object)}); }
// Without a set answer, statuses read as success and log lengths as empty.
void APIENTRY GetObjectParameteriv(GLhandleARB object, GLenum pname, GLint* params) {
    Record("GetObjectParameteriv", {Int(object), Enum(pname)});
    // Answers are kept by pname alone and not by object: a compile status set to 0 makes every
    // shader fail, vertex and fragment alike.
    auto found = GetState().mObjectParameters.find(pname);
    if (found != GetState().mObjectParameters.end()) *params = found->second;
    else *params = pname == GL_OBJECT_INFO_LOG_LENGTH_ARB ? 0 : 1;
}
void APIENTRY GetInfoLog(GLhandleARB object, GLsizei maxLength, GLsizei* length, GLcharARB* log) {
    Record("GetInfoLog", {Int(object), Int(maxLength)});
    // The log is empty text. The length may be null, and the terminator is written only when the
    // buffer has room for it.
    if (length) *length = 0;
    if (log && maxLength > 0) log[0] = 0;
}
void APIENTRY VertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                  GLsizei stride, const void* pointer) {
    // With a buffer bound, GL reads this pointer as an offset into it, so it is logged as a value
    // and never followed.
    Record("VertexAttribPointer",
           {Int(index), Int(size), Enum(type), Int(normalized), Int(stride), Pointer(pointer)});
}
GLint APIENTRY GetAttribLocation(GLhandleARB program, const GLcharARB* name) {
    Record("GetAttribLocation", {Int(program), name});
    // Known names come from the test and hold for every program; others give -1, GL's answer for
    // an attribute the program does not have.
    auto found = GetState().mAttribLocations.find(name);
    return found == GetState().mAttribLocations.end() ? -1 : found->second;
}
void APIENTRY GetVertexAttribPointerv(GLuint index, GLenum pname, void** pointer) {
    Record("GetVertexAttribPointerv", {Int(index), Enum(pname)});
    *pointer = nullptr;
}
void APIENTRY BindAttribLocation(GLhandleARB program, GLuint index, const GLcharARB* name) {
    // The binding is only logged. GetAttribLocation does not learn of it, so a test that needs the
    // location must set it itself.
    Record("BindAttribLocation", {Int(program), Int(index), name});
}
void APIENTRY EnableVertexAttribArray(GLuint index) {
    Record("EnableVertexAttribArray", {Int(index)});
}
void APIENTRY DisableVertexAttribArray(GLuint index) {
    Record("DisableVertexAttribArray", {Int(index)});
}
GLint APIENTRY GetUniformLocation(GLhandleARB program, const GLcharARB* name) {
    Record("GetUniformLocation", {Int(program), name});
    // Works like the attribute lookup: one table for all programs, and -1 for a name the test did
    // not set.
    auto found = GetState().mUniformLocations.find(name);
    return found == GetState().mUniformLocations.end() ? -1 : found->second;
}
// The uniform setters store no values and log the location as given, so a call with -1, which GL
// silently ignores, still shows up.
void APIENTRY Uniform1f(GLint l, GLfloat x) { Record("Uniform1f", {Int(l), Float(x)}); }
void APIENTRY Uniform2f(GLint l, GLfloat x, GLfloat y) {
    Record("Uniform2f", {Int(l), Float(x), Float(y)});
}
void APIENTRY Uniform3f(GLint l, GLfloat x, GLfloat y, GLfloat z) {
    Record("Uniform3f", {Int(l), Float(x), Float(y), Float(z)});
}
void APIENTRY Uniform4f(GLint l, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    Record("Uniform4f", {Int(l), Float(x), Float(y), Float(z), Float(w)});
}
void APIENTRY Uniform1i(GLint l, GLint x) { Record("Uniform1i", {Int(l), Int(x)}); }
void APIENTRY Uniform2i(GLint l, GLint x, GLint y) { Record("Uniform2i", {Int(l), Int(x), Int(y)}); }
void APIENTRY Uniform3i(GLint l, GLint x, GLint y, GLint z) {
    Record("Uniform3i", {Int(l), Int(x), Int(y), Int(z)});
}
void APIENTRY Uniform4i(GLint l, GLint x, GLint y, GLint z, GLint w) {
    Record("Uniform4i", {Int(l), Int(x), Int(y), Int(z), Int(w)});
}
void APIENTRY UniformMatrix3fv(GLint l, GLsizei count, GLboolean transpose, const GLfloat* value) {
    // Each matrix has 9 floats, so a count of 2 logs 18 numbers. They appear in memory order; the
    // transpose flag is logged but does not reorder them.
    Record("UniformMatrix3fv", {Int(l), Int(count), Int(transpose), Floats(value, 9 * count)});
}
void APIENTRY UniformMatrix4fv(GLint l, GLsizei count, GLboolean transpose, const GLfloat* value) {
    // The same with 16 floats per matrix: a count of 2 logs 32. The caller's array must hold that
    // many.
    Record("UniformMatrix4fv", {Int(l), Int(count), Int(transpose), Floats(value, 16 * count)});
}
int APIENTRY SwapInterval(int interval) {
    Record("SwapInterval", {Int(interval)});
    // Nonzero is success for this WGL function, so every interval is accepted.
    return 1;
}

}  // namespace

// Gives the recorder the GL name and address of every function above. The static table is built on
// the first call and lives until the program ends, so the reference stays good.
const EntryPoints& ExtensionEntryPoints() {
    // The names must match letter for letter what the table's loader asks for, including which
    // ones carry ARB or EXT and which have no suffix. The log uses the bare name, as in
    // "BindFramebuffer" for glBindFramebufferEXT. A new function needs its line here as well, or
    // nothing can reach it; a slot of the GL table left empty that way is found by the recorder's
    // own test.
    static const EntryPoints entries = {
        {"glActiveTextureARB", Address(&ActiveTexture)},
        {"glClientActiveTextureARB", Address(&ClientActiveTexture)},
        {"glLockArraysEXT", Address(&LockArrays)},
        {"glUnlockArraysEXT", Address(&UnlockArrays)},
        {"glMultiTexCoord1fARB", Address(&MultiTexCoord1f)},
        {"glMultiTexCoord2fARB", Address(&MultiTexCoord2f)},
        {"glGenerateMipmapEXT", Address(&GenerateMipmap)},
        {"glTexImage3DEXT", Address(&TexImage3D)},
        {"glGenQueriesARB", Address(&GenQueries)},
        {"glBeginQueryARB", Address(&BeginQuery)},
        {"glEndQueryARB", Address(&EndQuery)},
        {"glGetQueryObjectuivARB", Address(&GetQueryObjectuiv)},
        {"glDeleteQueriesARB", Address(&DeleteQueries)},
        {"glBindBuffer", Address(&BindBuffer)},
        {"glGenBuffers", Address(&GenBuffers)},
        {"glBufferData", Address(&BufferData)},
        {"glBufferSubData", Address(&BufferSubData)},
        {"glDeleteBuffers", Address(&DeleteBuffers)},
        {"glMapBuffer", Address(&MapBuffer)},
        {"glUnmapBuffer", Address(&UnmapBuffer)},
        {"glGenFramebuffersEXT", Address(&GenFramebuffers)},
        {"glBindFramebufferEXT", Address(&BindFramebuffer)},
        {"glFramebufferTexture2DEXT", Address(&FramebufferTexture2D)},
        {"glFramebufferRenderbufferEXT", Address(&FramebufferRenderbuffer)},
        {"glCheckFramebufferStatusEXT", Address(&CheckFramebufferStatus)},
        {"glDeleteFramebuffersEXT", Address(&DeleteFramebuffers)},
        {"glDrawBuffers", Address(&DrawBuffers)},
        {"glGenRenderbuffersEXT", Address(&GenRenderbuffers)},
        {"glBindRenderbufferEXT", Address(&BindRenderbuffer)},
        {"glRenderbufferStorageEXT", Address(&RenderbufferStorage)},
        {"glDeleteRenderbuffersEXT", Address(&DeleteRenderbuffers)},
        {"glCreateShaderObjectARB", Address(&CreateShaderObject)},
        {"glShaderSourceARB", Address(&ShaderSource)},
        {"glCompileShaderARB", Address(&CompileShader)},
        {"glAttachObjectARB", Address(&AttachObject)},
        {"glCreateProgramObjectARB", Address(&CreateProgramObject)},
        {"glLinkProgramARB", Address(&LinkProgram)},
        {"glUseProgramObjectARB", Address(&UseProgramObject)},
        {"glDetachObjectARB", Address(&DetachObject)},
        {"glDeleteObjectARB", Address(&DeleteObject)},
        {"glGetObjectParameterivARB", Address(&GetObjectParameteriv)},
        {"glGetInfoLogARB", Address(&GetInfoLog)},
        {"glVertexAttribPointerARB", Address(&VertexAttribPointer)},
        {"glGetAttribLocationARB", Address(&GetAttribLocation)},
        {"glGetVertexAttribPointervARB", Address(&GetVertexAttribPointerv)},
        {"glBindAttribLocationARB", Address(&BindAttribLocation)},
        {"glEnableVertexAttribArrayARB", Address(&EnableVertexAttribArray)},
        {"glDisableVertexAttribArrayARB", Address(&DisableVertexAttribArray)},
        {"glGetUniformLocationARB", Address(&GetUniformLocation)},
        {"glUniform1fARB", Address(&Uniform1f)},
        {"glUniform2fARB", Address(&Uniform2f)},
        {"glUniform3fARB", Address(&Uniform3f)},
        {"glUniform4fARB", Address(&Uniform4f)},
        {"glUniform1iARB", Address(&Uniform1i)},
        {"glUniform2iARB", Address(&Uniform2i)},
        {"glUniform3iARB", Address(&Uniform3i)},
        {"glUniform4iARB", Address(&Uniform4i)},
        {"glUniformMatrix3fvARB", Address(&UniformMatrix3fv)},
        {"glUniformMatrix4fvARB", Address(&UniformMatrix4fv)},
        {"wglSwapIntervalEXT", Address(&SwapInterval)},
        {"glQueryCounter", Address(&QueryCounter)},
        {"glGetQueryObjectui64v", Address(&GetQueryObjectui64v)},
        {"glPushDebugGroup", Address(&PushDebugGroup)},
        {"glPopDebugGroup", Address(&PopDebugGroup)},
        {"glDebugMessageCallback", Address(&DebugMessageCallback)},
        {"glDebugMessageControl", Address(&DebugMessageControl)},
    };
    return entries;
}

}  // namespace Qx::Test::Recording
