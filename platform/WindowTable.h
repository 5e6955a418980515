#pragma once

#include "foundation/Types.h"

union SDL_Event;

namespace Qx {
class IWindow;
}

namespace Qx::System {

class Window;

// The process-wide list of open windows by their system id. A pump reads
// every event of the process, so each one is parked with the window it
// belongs to until that window's own pump delivers it; none is lost when
// several windows are open. The application's quit request (Ctrl+C, SIGTERM,
// the desktop logging out) is parked with every open window; other events
// that belong to no open window are discarded.
class WindowTable {
public:
    static void Add(uint id, Window* window);
    // Forgets the window together with its undelivered events.
    static void Remove(const Window* window);
    // The open window behind `window`, or null when it is not one. The
    // pointer is compared, never followed, so stale pointers are safe.
    static Window* FindOpen(const IWindow* window);

    // Reads every waiting system event and parks it with its window, noting
    // whether that window was being changed by the engine at the time.
    static void Collect();
    // The oldest parked event of `window`; false when there is none.
    static bool Take(const Window* window, SDL_Event& event, bool& duringChange);
};

}  // namespace Qx::System
