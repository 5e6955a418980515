/*
 * Fills one shared table of OpenGL function pointers by looking each entry point up by name.
 * LoadGLApi comes first: it stores the lookup function and replaces the whole table, and the
 * extension and diagnostic loaders then use that stored lookup to add their slots to the same
 * table. A small loader object performs the fetches, reports missing names and remembers whether a
 * required one failed. SetGLApi skips the lookups and installs a table the caller has filled.
 */
#include "render/GLApi.h"

namespace Qx::OpenGL {

namespace Detail {
// Starts with empty slots, so no GL call may go through it before a load or SetGLApi has filled
// the slot in question.
GLApi gCurrentApi{};
}

namespace {

// Kept from the last LoadGLApi call for the two later loaders. While it is null every fetch yields
// null, so LoadExtensionEntryPoints called too early returns false.
ProcLookup gLookup = nullptr;

// Fetches entry points by name into the table, noting which ones are missing.
class EntryPointLoader {
public:
    // Either argument may be null: without a lookup every slot becomes null, and without a
    // callback missing names go unreported.
    EntryPointLoader(ProcLookup lookup, MissingEntryPoint onMissing)
        : mLookup(lookup), mOnMissing(onMissing) {}

    // A failure does not stop the load, so one pass reports every missing name. If glFogi is
    // absent, for example, glFogf and the rest are still fetched, but the final result is false.
    template <typename Function>
    void Required(Function& slot, const char* name) {
        if (!Fetch(slot, name)) mComplete = false;
    }

    // A missing name is still passed to the callback but leaves the result untouched. The load can
    // therefore succeed with this slot null, and callers must test the slot before calling through
    // it.
    template <typename Function>
    void Optional(Function& slot, const char* name) {
        Fetch(slot, name);
    }

    // Starts true and is only ever cleared, so a later successful fetch cannot hide an earlier
    // required failure.
    bool IsComplete() const { return mComplete; }

private:
    template <typename Function>
    bool Fetch(Function& slot, const char* name) {
        // The target type is deduced from the slot, so the compiler cannot check that the name
        // belongs to it. Pairing a slot with the wrong name still builds and would call a function
        // with the wrong signature. The slot is written even on failure, which replaces an older
        // pointer with null.
        slot = reinterpret_cast<Function>(mLookup ? mLookup(name) : nullptr);
        if (!slot && mOnMissing) mOnMissing(name);
        return slot != nullptr;
    }

    ProcLookup mLookup;
    MissingEntryPoint mOnMissing;
    bool mComplete = true;
};

// This group and the next three hold base GL functions with unsuffixed names. On Windows
// wglGetProcAddress does not supply the GL 1.1 ones, so the lookup has to find those in the GL
// library itself.
void LoadSwitchesAndStates(EntryPointLoader& load, GLApi& gl) {
    load.Required(gl.Enable, "glEnable");
    load.Required(gl.Disable, "glDisable");
    load.Required(gl.IsEnabled, "glIsEnabled");
    load.Required(gl.EnableClientState, "glEnableClientState");
    load.Required(gl.DisableClientState, "glDisableClientState");
    load.Required(gl.DepthMask, "glDepthMask");
    load.Required(gl.ColorMask, "glColorMask");
    load.Required(gl.DepthFunc, "glDepthFunc");
    load.Required(gl.StencilFunc, "glStencilFunc");
    load.Required(gl.StencilOp, "glStencilOp");
    load.Required(gl.StencilMask, "glStencilMask");
    load.Required(gl.AlphaFunc, "glAlphaFunc");
    load.Required(gl.BlendFunc, "glBlendFunc");
    load.Required(gl.CullFace, "glCullFace");
    load.Required(gl.FrontFace, "glFrontFace");
    load.Required(gl.PolygonMode, "glPolygonMode");
    load.Required(gl.PolygonOffset, "glPolygonOffset");
    load.Required(gl.Hint, "glHint");
    load.Required(gl.ShadeModel, "glShadeModel");
    load.Required(gl.Scissor, "glScissor");
    load.Required(gl.Fogi, "glFogi");
    load.Required(gl.Fogf, "glFogf");
    load.Required(gl.Fogfv, "glFogfv");
    load.Required(gl.LightModeli, "glLightModeli");
    load.Required(gl.LightModelfv, "glLightModelfv");
    load.Required(gl.Lightf, "glLightf");
    load.Required(gl.Lightfv, "glLightfv");
    load.Required(gl.Materialf, "glMaterialf");
    load.Required(gl.Materialfv, "glMaterialfv");
    load.Required(gl.ColorMaterial, "glColorMaterial");
}

void LoadMatricesAndDrawing(EntryPointLoader& load, GLApi& gl) {
    load.Required(gl.MatrixMode, "glMatrixMode");
    load.Required(gl.LoadMatrixf, "glLoadMatrixf");
    load.Required(gl.LoadIdentity, "glLoadIdentity");
    load.Required(gl.MultMatrixf, "glMultMatrixf");
    load.Required(gl.PushMatrix, "glPushMatrix");
    load.Required(gl.PopMatrix, "glPopMatrix");
    load.Required(gl.Begin, "glBegin");
    load.Required(gl.End, "glEnd");
    load.Required(gl.Vertex2f, "glVertex2f");
    load.Required(gl.Vertex3f, "glVertex3f");
    load.Required(gl.Vertex3fv, "glVertex3fv");
    load.Required(gl.Normal3f, "glNormal3f");
    load.Required(gl.TexCoord2f, "glTexCoord2f");
    load.Required(gl.Color3ub, "glColor3ub");
    load.Required(gl.Color4ub, "glColor4ub");
    load.Required(gl.Color4f, "glColor4f");
    load.Required(gl.Color4fv, "glColor4fv");
    load.Required(gl.VertexPointer, "glVertexPointer");
    load.Required(gl.NormalPointer, "glNormalPointer");
    load.Required(gl.ColorPointer, "glColorPointer");
    load.Required(gl.TexCoordPointer, "glTexCoordPointer");
    load.Required(gl.DrawArrays, "glDrawArrays");
    load.Required(gl.DrawElements, "glDrawElements");
}

void LoadFramebufferAndQueries(EntryPointLoader& load, GLApi& gl) {
    load.Required(gl.Clear, "glClear");
    load.Required(gl.ClearColor, "glClearColor");
    load.Required(gl.ClearDepth, "glClearDepth");
    load.Required(gl.ClearStencil, "glClearStencil");
    load.Required(gl.Viewport, "glViewport");
    load.Required(gl.DrawBuffer, "glDrawBuffer");
    load.Required(gl.ReadBuffer, "glReadBuffer");
    load.Required(gl.ReadPixels, "glReadPixels");
    load.Required(gl.PixelStorei, "glPixelStorei");
    load.Required(gl.Finish, "glFinish");
    load.Required(gl.Flush, "glFlush");
    load.Required(gl.GetIntegerv, "glGetIntegerv");
    load.Required(gl.GetFloatv, "glGetFloatv");
    load.Required(gl.GetBooleanv, "glGetBooleanv");
    load.Required(gl.GetString, "glGetString");
    load.Required(gl.GetError, "glGetError");
}

void LoadTextures(EntryPointLoader& load, GLApi& gl) {
    load.Required(gl.GenTextures, "glGenTextures");
    load.Required(gl.DeleteTextures, "glDeleteTextures");
    load.Required(gl.BindTexture, "glBindTexture");
    load.Required(gl.TexImage1D, "glTexImage1D");
    load.Required(gl.TexImage2D, "glTexImage2D");
    load.Required(gl.TexSubImage2D, "glTexSubImage2D");
    load.Required(gl.CopyTexSubImage2D, "glCopyTexSubImage2D");
    load.Required(gl.TexParameteri, "glTexParameteri");
    load.Required(gl.TexParameterf, "glTexParameterf");
    load.Required(gl.TexParameterfv, "glTexParameterfv");
    load.Required(gl.TexEnvi, "glTexEnvi");
    load.Required(gl.GetTexImage, "glGetTexImage");
    load.Required(gl.GetTexLevelParameteriv, "glGetTexLevelParameteriv");
}

void LoadMultitextureToFramebuffers(EntryPointLoader& load, GLApi& gl) {
    // Slots drop the ARB or EXT suffix, but the lookup gets the exact name written here and no
    // other spelling is tried.
    load.Required(gl.ActiveTexture, "glActiveTextureARB");
    load.Required(gl.ClientActiveTexture, "glClientActiveTextureARB");
    load.Required(gl.LockArrays, "glLockArraysEXT");
    load.Required(gl.UnlockArrays, "glUnlockArraysEXT");
    load.Required(gl.MultiTexCoord1f, "glMultiTexCoord1fARB");
    load.Required(gl.MultiTexCoord2f, "glMultiTexCoord2fARB");
    load.Required(gl.GenerateMipmap, "glGenerateMipmapEXT");
    load.Required(gl.TexImage3D, "glTexImage3DEXT");
    // The five query slots are fetched independently, so finding one does not prove the others are
    // there.
    load.Optional(gl.GenQueries, "glGenQueriesARB");
    load.Optional(gl.BeginQuery, "glBeginQueryARB");
    load.Optional(gl.EndQuery, "glEndQueryARB");
    load.Optional(gl.GetQueryObjectuiv, "glGetQueryObjectuivARB");
    load.Optional(gl.DeleteQueries, "glDeleteQueriesARB");
    load.Required(gl.BindBuffer, "glBindBuffer");
    load.Required(gl.GenBuffers, "glGenBuffers");
    load.Required(gl.BufferData, "glBufferData");
    load.Required(gl.BufferSubData, "glBufferSubData");
    load.Required(gl.DeleteBuffers, "glDeleteBuffers");
    load.Required(gl.MapBuffer, "glMapBuffer");
    load.Required(gl.UnmapBuffer, "glUnmapBuffer");
    load.Required(gl.GenFramebuffers, "glGenFramebuffersEXT");
    load.Required(gl.BindFramebuffer, "glBindFramebufferEXT");
    load.Required(gl.FramebufferTexture2D, "glFramebufferTexture2DEXT");
    load.Required(gl.FramebufferRenderbuffer, "glFramebufferRenderbufferEXT");
    load.Required(gl.CheckFramebufferStatus, "glCheckFramebufferStatusEXT");
    load.Required(gl.DeleteFramebuffers, "glDeleteFramebuffersEXT");
    load.Required(gl.DrawBuffers, "glDrawBuffers");
    load.Required(gl.GenRenderbuffers, "glGenRenderbuffersEXT");
    load.Required(gl.BindRenderbuffer, "glBindRenderbufferEXT");
    load.Required(gl.RenderbufferStorage, "glRenderbufferStorageEXT");
    load.Required(gl.DeleteRenderbuffers, "glDeleteRenderbuffersEXT");
}

void LoadShaderObjects(EntryPointLoader& load, GLApi& gl) {
    // In the ARB shader interface shaders and programs are both objects with one handle type, so
    // DeleteObject, GetInfoLog and GetObjectParameteriv each serve both.
    load.Required(gl.CreateShaderObject, "glCreateShaderObjectARB");
    load.Required(gl.ShaderSource, "glShaderSourceARB");
    load.Required(gl.CompileShader, "glCompileShaderARB");
    load.Required(gl.AttachObject, "glAttachObjectARB");
    load.Required(gl.CreateProgramObject, "glCreateProgramObjectARB");
    load.Required(gl.LinkProgram, "glLinkProgramARB");
    load.Required(gl.UseProgramObject, "glUseProgramObjectARB");
    load.Required(gl.DetachObject, "glDetachObjectARB");
    load.Required(gl.DeleteObject, "glDeleteObjectARB");
    load.Required(gl.GetObjectParameteriv, "glGetObjectParameterivARB");
    load.Required(gl.GetInfoLog, "glGetInfoLogARB");
    load.Required(gl.VertexAttribPointer, "glVertexAttribPointerARB");
    load.Required(gl.GetAttribLocation, "glGetAttribLocationARB");
    load.Required(gl.GetVertexAttribPointerv, "glGetVertexAttribPointervARB");
    load.Required(gl.BindAttribLocation, "glBindAttribLocationARB");
    load.Required(gl.EnableVertexAttribArray, "glEnableVertexAttribArrayARB");
    load.Required(gl.DisableVertexAttribArray, "glDisableVertexAttribArrayARB");
    load.Required(gl.GetUniformLocation, "glGetUniformLocationARB");
    load.Required(gl.Uniform1f, "glUniform1fARB");
    load.Required(gl.Uniform2f, "glUniform2fARB");
    load.Required(gl.Uniform3f, "glUniform3fARB");
    load.Required(gl.Uniform4f, "glUniform4fARB");
    load.Required(gl.Uniform1i, "glUniform1iARB");
    load.Required(gl.Uniform2i, "glUniform2iARB");
    load.Required(gl.Uniform3i, "glUniform3iARB");
    load.Required(gl.Uniform4i, "glUniform4iARB");
    load.Required(gl.UniformMatrix3fv, "glUniformMatrix3fvARB");
    load.Required(gl.UniformMatrix4fv, "glUniformMatrix4fvARB");
    // A WGL function that exists only on Windows; being optional, its absence does not fail the
    // load.
    load.Optional(gl.SwapInterval, "wglSwapIntervalEXT");
}

void LoadDiagnostics(EntryPointLoader& load, GLApi& gl) {
    // Both timer functions work on query objects, whose names come from GenQueries in the
    // extension group, so timing needs that optional slot as well.
    load.Optional(gl.QueryCounter, "glQueryCounter");
    load.Optional(gl.GetQueryObjectui64v, "glGetQueryObjectui64v");
    load.Optional(gl.PushDebugGroup, "glPushDebugGroup");
    load.Optional(gl.PopDebugGroup, "glPopDebugGroup");
    load.Optional(gl.DebugMessageCallback, "glDebugMessageCallback");
    load.Optional(gl.DebugMessageControl, "glDebugMessageControl");
}

}  // namespace

// Returns false when a required base function is missing, or when lookup is null.
bool LoadGLApi(ProcLookup lookup, MissingEntryPoint onMissing) {
    gLookup = lookup;
    // Begins empty, so extension and diagnostic slots from an earlier load do not survive. After a
    // second LoadGLApi the other two loaders must run again.
    GLApi table{};
    EntryPointLoader load(lookup, onMissing);
    LoadSwitchesAndStates(load, table);
    LoadMatricesAndDrawing(load, table);
    LoadFramebufferAndQueries(load, table);
    LoadTextures(load, table);
    // Installed even when incomplete, so after a false return some required slots are null. Until
    // this assignment the previous table stays in use, including while the missing-name callback
    // runs.
    Detail::gCurrentApi = table;
    return load.IsComplete();
}

// Writes straight into the current table, leaving the base slots as they were. With
// wglGetProcAddress behind the lookup, a GL context must be current by now, because extension
// addresses depend on it.
bool LoadExtensionEntryPoints(MissingEntryPoint onMissing) {
    EntryPointLoader load(gLookup, onMissing);
    LoadMultitextureToFramebuffers(load, Detail::gCurrentApi);
    LoadShaderObjects(load, Detail::gCurrentApi);
    return load.IsComplete();
}

// Passes no callback and returns nothing, so absent debug and timer functions stay silent and show
// only as null slots.
void LoadDiagnosticEntryPoints() {
    EntryPointLoader load(gLookup, nullptr);
    LoadDiagnostics(load, Detail::gCurrentApi);
}

// Replaces every slot, including those left null in the given table, but keeps the stored lookup.
// A later extension or diagnostic load would therefore overwrite its slots with whatever that
// lookup returns.
void SetGLApi(const GLApi& api) { Detail::gCurrentApi = api; }

}  // namespace Qx::OpenGL
