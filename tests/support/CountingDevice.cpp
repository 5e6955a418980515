/*
 * Fills the device table with functions that only raise one shared counter, and puts the previous
 * table back on destruction.
 */
#include "tests/support/CountingDevice.h"

namespace Qx::Test {

namespace {

unsigned long long gCalls = 0;

// Left undefined, so an entry that is not a function pointer fails to compile.
template <typename Function>
struct Counting;

template <typename Result, typename... Arguments>
struct Counting<Result(APIENTRY*)(Arguments...)> {
    static Result APIENTRY Call(Arguments...) {
        ++gCalls;
        // Gives zero for numbers and pointers, and is also valid for void.
        return Result();
    }
};

}  // namespace

CountingDevice::CountingDevice() : mPrevious(OpenGL::GL()) {
    OpenGL::GLApi table{};
// The included list expands to one assignment per entry point, and decltype picks the function
// with the matching signature.
#define QX_GL_ENTRY_POINT(group, kind, result, name, driverName, parameters) \
    table.name = &Counting<decltype(table.name)>::Call;
#include "gl/GLEntryPoints.h"
#undef QX_GL_ENTRY_POINT
    OpenGL::SetGLApi(table);
    gCalls = 0;
}

CountingDevice::~CountingDevice() { OpenGL::SetGLApi(mPrevious); }

unsigned long long CountingDevice::Take() {
    unsigned long long calls = gCalls;
    gCalls = 0;
    return calls;
}

}  // namespace Qx::Test
