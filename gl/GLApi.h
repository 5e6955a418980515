#pragma once

// The OpenGL constants come from the system headers; the functions are never
// called directly but through the table below, filled at run time from the
// platform's look-up, so that the renderer links no OpenGL library and tests
// can put a recorder in the device's place.
#undef GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace Qx::OpenGL {

// Every device entry point the renderer calls, as listed in
// gl/GLEntryPoints.h. The OpenGL 1.1 part is filled by LoadGLApi; the
// extension part stays null until LoadExtensionEntryPoints, the diagnostic
// part until LoadDiagnosticEntryPoints.
struct GLApi {
#define QX_GL_ENTRY_POINT(group, kind, result, name, driverName, parameters) \
    result(APIENTRY* name) parameters;
#include "gl/GLEntryPoints.h"
#undef QX_GL_ENTRY_POINT
};

// When an entry point is fetched and whether a driver may lack it.
enum class GLGroup : unsigned char { Core, Extension, OptionalExtension, Diagnostic };
// What a call does to the device (see gl/GLEntryPoints.h).
enum class GLKind : unsigned char { State, Bind, Upload, Draw, Vertex, Query, Other };
constexpr unsigned kGLKindCount = unsigned(GLKind::Other) + 1;

// One entry point by number, in the order of the list.
enum class GLEntryPoint : unsigned short {
#define QX_GL_ENTRY_POINT(group, kind, result, name, driverName, parameters) name,
#include "gl/GLEntryPoints.h"
#undef QX_GL_ENTRY_POINT
};

// What the list says of one entry point.
struct GLEntryPointInfo {
    const char* mName;        // as in the table: "Enable"
    const char* mDriverName;  // as the driver knows it: "glEnable"
    GLGroup mGroup;
    GLKind mKind;
};

// Every entry point of the list, indexed by GLEntryPoint.
inline constexpr GLEntryPointInfo kGLEntryPoints[] = {
#define QX_GL_ENTRY_POINT(group, kind, result, name, driverName, parameters) \
    {#name, driverName, GLGroup::group, GLKind::kind},
#include "gl/GLEntryPoints.h"
#undef QX_GL_ENTRY_POINT
};
inline constexpr unsigned kGLEntryPointCount = sizeof(kGLEntryPoints) / sizeof(kGLEntryPoints[0]);

// The table's member for one entry point, for code that handles every entry
// point alike (counting, recording): GLSlot<GLEntryPoint::Enable>::kMember
// is &GLApi::Enable.
template <GLEntryPoint entryPoint>
struct GLSlot;
#define QX_GL_ENTRY_POINT(group, kind, result, name, driverName, parameters) \
    template <>                                                              \
    struct GLSlot<GLEntryPoint::name> {                                      \
        static constexpr auto kMember = &GLApi::name;                        \
    };
#include "gl/GLEntryPoints.h"
#undef QX_GL_ENTRY_POINT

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
