#include "diagnostics/DeviceCallCounter.h"

#include <chrono>
#include <cstdint>
#include <type_traits>

namespace Qx::OpenGL {

namespace {

using E = GLEntryPoint;

GLApi gOriginal{};
bool gInstalled = false;
DeviceCallCounter::Counts gCounts;
DeviceStateShadow gShadow;

template <E entryPoint>
using Tag = std::integral_constant<E, entryPoint>;

// The arguments as the shadow reads them. Numbers go in as they are, a
// pointer that is itself the value (an array's offset) by its two halves;
// pointers to data the call reads are added with their values below, and
// pointers the call writes through are left out.
template <typename Argument>
void AddArgument(DeviceCall& call, Argument argument) {
    if constexpr (std::is_floating_point_v<Argument>) {
        call.AddFloat(float(argument));
    } else if constexpr (std::is_pointer_v<Argument>) {
        if constexpr (std::is_same_v<Argument, const void*>) {
            auto address = std::uintptr_t(argument);
            call.Add(std::uint32_t(address));
            call.Add(std::uint32_t(std::uint64_t(address) >> 32));
        }
    } else if constexpr (sizeof(Argument) > 4) {
        call.Add(std::uint32_t(argument));
        call.Add(std::uint32_t(std::uint64_t(argument) >> 32));
    } else {
        call.Add(std::uint32_t(argument));
    }
}

// The data behind the pointer arguments the state depends on; the other
// entry points add nothing.
template <typename Tag, typename... Arguments>
void AddPointedValues(Tag, DeviceCall&, Arguments...) {}

void AddPointedValues(Tag<E::Fogfv>, DeviceCall& call, GLenum pname, const GLfloat* params) {
    call.AddFloats(params, pname == GL_FOG_COLOR ? 4 : 1);
}
void AddPointedValues(Tag<E::LightModelfv>, DeviceCall& call, GLenum, const GLfloat* params) {
    call.AddFloats(params, 4);
}
void AddPointedValues(Tag<E::Lightfv>, DeviceCall& call, GLenum, GLenum pname, const GLfloat* params) {
    call.AddFloats(params, pname == GL_SPOT_DIRECTION ? 3 : 4);
}
void AddPointedValues(Tag<E::Materialfv>, DeviceCall& call, GLenum, GLenum pname,
                      const GLfloat* params) {
    call.AddFloats(params, pname == GL_SHININESS ? 1 : 4);
}
void AddPointedValues(Tag<E::LoadMatrixf>, DeviceCall& call, const GLfloat* m) {
    call.AddFloats(m, 16);
}
void AddPointedValues(Tag<E::Color4fv>, DeviceCall& call, const GLfloat* v) { call.AddFloats(v, 4); }
void AddPointedValues(Tag<E::TexParameterfv>, DeviceCall& call, GLenum, GLenum, const GLfloat* params) {
    call.AddFloats(params, 4);
}
void AddPointedValues(Tag<E::UniformMatrix3fv>, DeviceCall& call, GLint, GLsizei count, GLboolean,
                      const GLfloat* value) {
    call.AddFloats(value, count > 0 ? unsigned(count) * 9 : 0);
}
void AddPointedValues(Tag<E::UniformMatrix4fv>, DeviceCall& call, GLint, GLsizei count, GLboolean,
                      const GLfloat* value) {
    call.AddFloats(value, count > 0 ? unsigned(count) * 16 : 0);
}

void AddNames(DeviceCall& call, GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; names && i < n; ++i) call.Add(names[i]);
}
void AddPointedValues(Tag<E::DrawBuffers>, DeviceCall& call, GLsizei n, const GLenum* buffers) {
    AddNames(call, n, buffers);
}
void AddPointedValues(Tag<E::DeleteTextures>, DeviceCall& call, GLsizei n, const GLuint* names) {
    AddNames(call, n, names);
}
void AddPointedValues(Tag<E::DeleteBuffers>, DeviceCall& call, GLsizei n, const GLuint* names) {
    AddNames(call, n, names);
}
void AddPointedValues(Tag<E::DeleteFramebuffers>, DeviceCall& call, GLsizei n, const GLuint* names) {
    AddNames(call, n, names);
}
void AddPointedValues(Tag<E::DeleteRenderbuffers>, DeviceCall& call, GLsizei n, const GLuint* names) {
    AddNames(call, n, names);
}

void Count(E entryPoint, DeviceStateShadow::Verdict verdict) {
    GLKind kind = kGLEntryPoints[unsigned(entryPoint)].mKind;
    // A colour inside glBegin ... glEnd belongs to a vertex: the shadow
    // answers that it sets no state.
    bool color = entryPoint == E::Color3ub || entryPoint == E::Color4ub || entryPoint == E::Color4f ||
                 entryPoint == E::Color4fv;
    if (color && verdict == DeviceStateShadow::Verdict::NotState) kind = GLKind::Vertex;
    ++gCounts.mByKind[unsigned(kind)];
    if (verdict != DeviceStateShadow::Verdict::Redundant) return;
    ++gCounts.mRedundantByEntryPoint[unsigned(entryPoint)];
    if (kind == GLKind::Bind)
        ++gCounts.mRedundantBinds;
    else
        ++gCounts.mRedundantState;
}

using Clock = std::chrono::steady_clock;

unsigned long long NanosecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// Adds the time from its making to its end to the driver's: made just before
// the driver's function is called, it ends once its result is taken.
struct DriverTime {
    Clock::time_point mStart = Clock::now();
    ~DriverTime() { gCounts.mDriverNanoseconds += NanosecondsSince(mStart); }
};

template <E entryPoint, typename Function>
struct Counting;

template <E entryPoint, typename Result, typename... Arguments>
struct Counting<entryPoint, Result(APIENTRY*)(Arguments...)> {
    static Result APIENTRY Call(Arguments... arguments) {
        const Clock::time_point entered = Clock::now();
        DeviceCall call(entryPoint);
        (AddArgument(call, arguments), ...);
        AddPointedValues(Tag<entryPoint>(), call, arguments...);
        Count(entryPoint, gShadow.Observe(call));
        gCounts.mCountingNanoseconds += NanosecondsSince(entered);
        DriverTime driver;
        return (gOriginal.*GLSlot<entryPoint>::kMember)(arguments...);
    }
};

// Routes one entry of the table through its counting function, leaving
// entries the driver lacks empty.
template <E entryPoint, typename Function>
void Route(Function& slot) {
    if (slot) slot = &Counting<entryPoint, Function>::Call;
}

}  // namespace

unsigned DeviceCallCounter::Counts::GetTotal() const {
    unsigned total = 0;
    for (unsigned count : mByKind) total += count;
    return total;
}

void DeviceCallCounter::Install() {
    if (gInstalled) Uninstall();
    gOriginal = GL();
    GLApi table = gOriginal;
#define QX_GL_ENTRY_POINT(group, kind, result, name, driverName, parameters) \
    Route<E::name>(table.name);
#include "gl/GLEntryPoints.h"
#undef QX_GL_ENTRY_POINT
    gCounts = Counts();
    gShadow.Clear();
    gInstalled = true;
    SetGLApi(table);
}

void DeviceCallCounter::Uninstall() {
    if (!gInstalled) return;
    SetGLApi(gOriginal);
    gInstalled = false;
}

bool DeviceCallCounter::IsInstalled() { return gInstalled; }

DeviceCallCounter::Counts DeviceCallCounter::Take() {
    Counts counts = gCounts;
    gCounts = Counts();
    return counts;
}

const DeviceCallCounter::Counts& DeviceCallCounter::Peek() { return gCounts; }

const DeviceStateShadow& DeviceCallCounter::GetShadow() { return gShadow; }

}  // namespace Qx::OpenGL
