#include "tests/programs/ProgramWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <thread>

#include "tests/programs/ChildProcess.h"

namespace Qx::Testing {
namespace {

// Other programs' windows may vanish while the tree is searched; the default
// handler would end the test program over such a harmless error.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

bool HasProcessId(Display* display, ::Window window, Atom pidProperty, pid_t pid) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidProperty, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) != Success)
        return false;
    // Format-32 properties come back as longs, whatever their size on the wire.
    bool matches = data && format == 32 && count == 1 &&
                   *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
    if (data) XFree(data);
    return matches;
}

bool IsShown(Display* display, ::Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

// Searches the whole tree: a window manager, where there is one, puts the
// program's window inside a frame of its own.
bool ShowsWindowOf(Display* display, ::Window parent, Atom pidProperty, pid_t pid) {
    ::Window root = 0, ignored = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &ignored, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        found = (HasProcessId(display, children[i], pidProperty, pid) &&
                 IsShown(display, children[i])) ||
                ShowsWindowOf(display, children[i], pidProperty, pid);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

bool WaitForProgramWindow(ChildProcess& program, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    Display* display = nullptr;
    bool found = false;
    XErrorHandler previousHandler = XSetErrorHandler(IgnoreError);
    while (!found && program.IsRunning() && std::chrono::steady_clock::now() < deadline) {
        // Several tests share one Xvfb, which now and then refuses a
        // connection for a moment: keep trying.
        if (!display) display = XOpenDisplay(nullptr);
        if (display) {
            Atom pidProperty = XInternAtom(display, "_NET_WM_PID", False);
            found = ShowsWindowOf(display, DefaultRootWindow(display), pidProperty,
                                  program.GetPid());
        }
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (display) XCloseDisplay(display);
    XSetErrorHandler(previousHandler);
    return found;
}

}  // namespace Qx::Testing
