#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

// Mesa's driver libraries are unloaded when the last context goes away, and
// LeakSanitizer then sees their still-referenced allocations as leaks with no
// symbols to suppress them by. Loading them up front, never to be unloaded,
// keeps their memory reachable and named. Libraries missing on a machine are
// simply skipped.
void PinDriverLibraries() {
    const char* const libraries[] = {
        "libGLX_mesa.so.0",
        "libEGL_mesa.so.0",
        // Pinning the driver also pins what it loaded with it (LLVM).
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
    };
    for (const char* library : libraries) dlopen(library, RTLD_NOW | RTLD_NODELETE);
}

}  // namespace

int main(int argc, char** argv) {
    PinDriverLibraries();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
