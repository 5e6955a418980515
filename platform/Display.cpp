#include "platform/Display.h"

#include <SDL.h>

#include <cstdlib>

namespace Qx::System {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool HasDesktopDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

// The hint reads the environment variable too, so one question covers both.
bool IsVideoDriverNamed() {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver && *driver;
}

bool CanOpenWindows() { return HasDesktopDisplay() || IsVideoDriverNamed(); }

std::string DesktopVideoDrivers() {
    std::string drivers;
    if (IsSet("DISPLAY")) drivers = "x11";
    if (IsSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

}  // namespace Qx::System
