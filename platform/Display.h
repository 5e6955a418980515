#pragma once

#include <string>

// Where the windows of this layer can be shown. A desktop names its display
// in the environment; a program may also name a video driver itself, such
// as SDL's offscreen driver for rendering pictures that nobody looks at.
namespace Qx::System {

// DISPLAY (an X server) or WAYLAND_DISPLAY (a Wayland compositor) is set.
bool HasDesktopDisplay();
// SDL_VIDEODRIVER names the video driver to use, in the environment or as
// the program's own choice.
bool IsVideoDriverNamed();
// Windows can be opened: a desktop display or a named video driver.
bool CanOpenWindows();
// The video drivers to try when none is named: those of the desktop displays
// the environment names, in SDL's order ("x11", "wayland" or both, comma
// separated); empty without a display.
std::string DesktopVideoDrivers();

}  // namespace Qx::System
