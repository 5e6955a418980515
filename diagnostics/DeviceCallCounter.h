#pragma once

#include "diagnostics/DeviceStateShadow.h"
#include "gl/GLApi.h"

namespace Qx::OpenGL {

// Counts the calls that reach the device, by kind, and finds the redundant
// ones: state calls and binds that set what the device already holds. The
// engine sends every call through its entry-point table, so routing each
// entry of the table through a counting function sees all of them without
// touching the renderer; the functions the table held are still called.
//
// For the capture tool and the tests: the counting costs a look-up per
// state call, so it is not meant for ordinary frames.
class DeviceCallCounter {
public:
    struct Counts {
        unsigned mByKind[kGLKindCount] = {};
        unsigned mRedundantState = 0;
        unsigned mRedundantBinds = 0;
        // The redundant calls of each entry point, indexed by GLEntryPoint.
        unsigned mRedundantByEntryPoint[kGLEntryPointCount] = {};
        // Time spent inside the driver's functions, and in the counting
        // itself, so a caller timing a stretch of engine work can take both
        // out and keep the engine's own share.
        unsigned long long mDriverNanoseconds = 0;
        unsigned long long mCountingNanoseconds = 0;

        unsigned Of(GLKind kind) const { return mByKind[unsigned(kind)]; }
        unsigned GetTotal() const;
    };

    // Routes every entry of the current table through the counter, with
    // nothing known of the device's state yet. Call once the table is
    // loaded; installing again first puts the previous table back.
    static void Install();
    // Puts back the table the counter was installed over.
    static void Uninstall();
    static bool IsInstalled();

    // The calls counted since the last Take, which restarts the count (the
    // knowledge of the device's state is kept).
    static Counts Take();
    static const Counts& Peek();
    // What the device holds as far as the counted calls tell.
    static const DeviceStateShadow& GetShadow();
};

}  // namespace Qx::OpenGL
