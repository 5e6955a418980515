/*
 * Gives tests their handles on the one recording state and connects it to the GL function table.
 * Construction resets the state and loads the table through Lookup, which finds recording
 * functions by driver name; calls through the table then land in the state's list, and queries
 * read the values stored by the setters. A recorder has no members of its own, so its methods go
 * through the shared state. Stored answers count from the next query on, whereas hiding a name
 * needs another load.
 */
#include "tests/support/GLRecorder.h"

#include <cstdio>
#include <cstdlib>

#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "tests/support/GLRecording.h"

namespace Qx::Test {

using Recording::GetState;

namespace {
// True while a recorder lives, which is how a second construction is noticed.
bool gRecorderExists = false;
}

GLRecorder::GLRecorder() {
    // Two recorders would share one state and silently corrupt each other.
    if (gRecorderExists) {
        std::fprintf(stderr, "GLRecorder: only one recorder may exist at a time\n");
        std::abort();
    }
    gRecorderExists = true;
    // Must come before Reinstall: names hidden for an earlier recorder would otherwise still be
    // refused during the load.
    GetState() = Recording::State();
    // A new device: nothing bound and nothing detected yet.
    OpenGL::ResetBindings();
    OpenGL::ResetDeviceInfo();
    Reinstall();
}

GLRecorder::~GLRecorder() {
    OpenGL::LoadGLApi(nullptr);
    GetState() = Recording::State();
    gRecorderExists = false;
}

// Static, so its address can serve as the plain look-up function the loader takes. A name outside
// the entry point list gives null, just like a hidden one.
void* GLRecorder::Lookup(const char* name) {
    if (!name || GetState().mHidden.count(name)) return nullptr;
    auto found = Recording::RecordingEntryPoints().find(name);
    return found == Recording::RecordingEntryPoints().end() ? nullptr : found->second;
}

void GLRecorder::Hide(const std::string& name) { GetState().mHidden.insert(name); }

void GLRecorder::Reinstall() {
    OpenGL::LoadGLApi(&GLRecorder::Lookup);
    OpenGL::LoadExtensionEntryPoints(nullptr);
    OpenGL::LoadDiagnosticEntryPoints();
}

// A view of the live list: later GL calls extend it and may invalidate iterators into it.
const std::vector<std::string>& GLRecorder::Calls() const { return GetState().mCalls; }

// The swap moves the lines out and leaves the state's list empty in one step, so the next check
// starts from nothing.
std::vector<std::string> GLRecorder::TakeCalls() {
    std::vector<std::string> calls;
    calls.swap(GetState().mCalls);
    return calls;
}

void GLRecorder::ClearCalls() { GetState().mCalls.clear(); }

void GLRecorder::SetString(GLenum name, const std::string& value) { GetState().mStrings[name] = value; }

// Only stores answers, so single ones can be changed afterwards: SetInteger(GL_MAX_LIGHTS, 8)
// leaves the rest as announced.
void GLRecorder::OfferFeatureLevelTwo() {
    SetString(GL_VERSION, "2.1 Test");
    SetString(GL_SHADING_LANGUAGE_VERSION, "1.20");
    SetString(GL_EXTENSIONS,
              "GL_ARB_depth_texture GL_ARB_half_float_pixel GL_ARB_texture_float "
              "GL_EXT_framebuffer_object GL_ARB_vertex_buffer_object GL_ARB_draw_buffers "
              "GL_EXT_packed_depth_stencil GL_ARB_occlusion_query GL_ARB_shader_objects "
              "GL_ARB_fragment_shader GL_ARB_vertex_shader");
    SetInteger(GL_MAX_TEXTURE_UNITS, 2);
    SetInteger(GL_MAX_TEXTURE_IMAGE_UNITS, 2);
    SetInteger(GL_MAX_LIGHTS, 2);
}

void GLRecorder::SetInteger(GLenum name, GLint value) { GetState().mIntegers[name] = value; }

void GLRecorder::SetFloat(GLenum name, GLfloat value) { GetState().mFloats[name] = value; }

// Added at the back while GetError takes from the front, so errors come out in the order they were
// pushed.
void GLRecorder::PushError(GLenum error) { GetState().mErrors.push_back(error); }

void GLRecorder::SetFramebufferStatus(GLenum status) { GetState().mFramebufferStatus = status; }

void GLRecorder::SetQueryResult(GLuint samples) { GetState().mQueryResult = samples; }

void GLRecorder::SetDeviceTime(GLuint64 nanoseconds) { GetState().mDeviceTime = nanoseconds; }

void GLRecorder::SetQueriesReady(bool ready) { GetState().mQueriesReady = ready; }

void GLRecorder::SetObjectParameter(GLenum pname, GLint value) {
    GetState().mObjectParameters[pname] = value;
}

void GLRecorder::SetUniformLocation(const std::string& name, GLint location) {
    GetState().mUniformLocations[name] = location;
}

void GLRecorder::SetAttribLocation(const std::string& name, GLint location) {
    GetState().mAttribLocations[name] = location;
}

void GLRecorder::RefuseNames(bool refuse) { GetState().mNamesRefused = refuse; }

void GLRecorder::SetPixels(const std::vector<unsigned char>& bytes) { GetState().mPixels = bytes; }

// Returns a copy. A buffer that was never filled gives an empty vector, the same as one filled
// with nothing.
std::vector<unsigned char> GLRecorder::GetBufferContents(GLuint buffer) const {
    auto found = GetState().mBufferContents.find(buffer);
    return found == GetState().mBufferContents.end() ? std::vector<unsigned char>() : found->second;
}

}  // namespace Qx::Test
