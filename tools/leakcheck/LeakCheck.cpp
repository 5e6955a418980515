// Keeps LeakSanitizer's report about this program's own memory.
#include <dlfcn.h>

namespace {

// Mesa's driver libraries are unloaded when SDL shuts down at exit, and
// LeakSanitizer then reports their still-referenced allocations as leaks
// without names. Loading them once, never to be unloaded, keeps that memory
// reachable. Libraries missing on a machine are skipped.
bool PinDriverLibraries() {
    const char* const libraries[] = {
        "libGLX_mesa.so.0",
        // SDL's offscreen driver, used without a display, goes through EGL.
        "libEGL_mesa.so.0",
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
    };
    for (const char* library : libraries) dlopen(library, RTLD_NOW | RTLD_NODELETE);
    return true;
}

const bool gDriversPinned = PinDriverLibraries();

}  // namespace

// SDL opens a D-Bus connection for the screen saver and input methods and,
// by default, leaves the library's own buffers to the process's end, so
// D-Bus's memory is not counted as ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// LeakSanitizer follows the dynamic thread-local blocks that __tls_get_addr
// hands out; with Mesa's driver loaded by hand its tracer then crashes at
// exit now and then ("Tracer caught signal 11"), depending only on the
// memory layout (the rendering test box-occlusion under AddressSanitizer
// showed it). Not following them avoids the crash and has hidden no leak.
extern "C" const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }
