#include "gl/DebugOutput.h"

#include <map>
#include <mutex>

#include "foundation/Log.h"
#include "gl/GLApi.h"

namespace Qx::OpenGL {
namespace {

constexpr int kRepeatsLogged = 3;

const char* TypeName(GLenum type) {
    switch (type) {
        case GL_DEBUG_TYPE_ERROR: return "error";
        case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated";
        case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behaviour";
        case GL_DEBUG_TYPE_PORTABILITY: return "portability";
        default: return "performance";
    }
}

// The engine reports what it checks itself in its own words: compile and
// link logs, and incomplete render targets (which the driver files under
// "other"). The rest (errors no call checked, undefined behaviour, slow
// paths) only the driver can tell.
bool IsReported(GLenum source, GLenum type) {
    return source != GL_DEBUG_SOURCE_SHADER_COMPILER && type != GL_DEBUG_TYPE_OTHER;
}

// The driver may call from any thread it likes; the count is shared.
void APIENTRY OnDriverMessage(GLenum source, GLenum type, GLuint id, GLenum, GLsizei,
                              const GLchar* message, const void*) {
    if (!IsReported(source, type)) return;
    static std::mutex mutex;
    static std::map<GLuint, int> repeats;
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (++repeats[id] > kRepeatsLogged) return;
    }
    Log("[OPENGL]  Driver message (%s):", TypeName(type));
    Log("          - %s", message ? message : "");
}

}  // namespace

bool InstallDebugOutput() {
    const GLApi& gl = GL();
    if (!gl.DebugMessageCallback || !gl.DebugMessageControl) return false;
    gl.DebugMessageCallback(&OnDriverMessage, nullptr);
    // Notifications include every debug group the passes open: only what
    // points at a problem is kept.
    gl.DebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr,
                           GL_FALSE);
    gl.DebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_PUSH_GROUP, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    gl.DebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_POP_GROUP, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    return true;
}

}  // namespace Qx::OpenGL
