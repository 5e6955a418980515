#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/Message.h"

namespace Qx::System {
namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

void ShowMessageBox(const char* text) {
    if (HasDisplay() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Information", text, nullptr) == 0)
        return;
    std::fprintf(stderr, "Information: %s\n", text);
}

void InstallMessageBox() { SetMessageHandler(ShowMessageBox); }

}  // namespace Qx::System
