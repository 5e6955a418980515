#pragma once

namespace Qx {

// Counts the draw calls that reach the device. The engine sends every call
// through its entry-point table, so routing the table's drawing entries
// through counting functions sees all of them without touching the renderer.
class DrawCallCounter {
public:
    // Routes the drawing entries of the current table through the counter.
    // Call once the device's entry points are loaded (the window is open);
    // calling it again does not count twice.
    static void Install();
    // The calls counted since the last Take, which restarts the count.
    static unsigned Take();
};

}  // namespace Qx
