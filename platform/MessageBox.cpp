/*
 * Puts a message before the user, in a desktop box if one opens and as a printed line otherwise.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "foundation/Message.h"
#include "platform/Display.h"

namespace Qx::System {

void ShowMessageBox(const char* text) {
    // The display check comes first, so without one SDL is never asked for a box.
    if (HasDesktopDisplay() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Information", text, nullptr) == 0)
        return;
    std::fprintf(stderr, "Information: %s\n", text);
}

void InstallMessageBox() { SetMessageHandler(ShowMessageBox); }

}  // namespace Qx::System
