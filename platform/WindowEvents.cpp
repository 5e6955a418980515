// The message pump of System::Window: system events turned into calls on the
// window's event handler.
#include <SDL.h>

#include <cmath>

#include "foundation/Thread.h"
#include "platform/DroppedFiles.h"
#include "platform/IEventHandler.h"
#include "platform/Key.h"
#include "platform/ScanCode.h"
#include "platform/Window.h"
#include "platform/WindowTable.h"

namespace Qx::System {
namespace {

// One mouse for the whole process: keys, buttons and the wheel are reported
// at the position of the last motion, in whichever window it happened.
struct Mouse {
    Vector2i position;
    Vector2i previous;
    bool moved = false;
};

Mouse gMouse;

uint ButtonCode(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return Key::MouseLeft;
    case SDL_BUTTON_RIGHT: return Key::MouseRight;
    case SDL_BUTTON_MIDDLE: return Key::MouseMiddle;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2: return Key::MouseExtra;
    default: return 0;
    }
}

// Whole notches, truncated toward zero, so half a notch reports none.
short WheelNotches(const SDL_MouseWheelEvent& wheel) {
    float amount = wheel.preciseY != 0.0f ? wheel.preciseY : float(wheel.y);
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
    float notches = std::trunc(amount);
    if (notches > 32767.0f) return 32767;
    if (notches < -32768.0f) return -32768;
    return short(notches);
}

}  // namespace

bool Window::Update() {
    if (!mHWnd) return false;
    if (!IsOwnThread()) return mStyle != Undefined;
    WindowTable::Collect();
    SDL_Event event;
    bool duringChange = false;
    while (mHWnd && WindowTable::Take(this, event, duringChange)) HandleEvent(event, duringChange);
    // A minimised application has nothing to show: do not spin.
    if (mMinimized) Thread::Sleep(5);
    return mStyle != Undefined;
}

void Window::HandleEvent(const SDL_Event& event, bool duringChange) {
    switch (event.type) {
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window, duringChange); break;
    // The user or the system asks the whole program to end (Ctrl+C, SIGTERM,
    // logging out): as with the window's own close button, the window closes
    // and the loop that pumps it ends.
    case SDL_QUIT: Close(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint code = ToScanCode(event.key.keysym.scancode);
        if (code && mHandler) mHandler->OnKey(gMouse.position, code, event.type == SDL_KEYDOWN);
        break;
    }
    case SDL_TEXTINPUT: HandleText(event.text.text); break;
    case SDL_MOUSEMOTION: HandleMouseMove(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        uint code = ButtonCode(event.button.button);
        if (code && mHandler)
            mHandler->OnKey(gMouse.position, code, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL:
        if (mHandler) mHandler->OnScroll(gMouse.position, WheelNotches(event.wheel));
        break;
    // A file dropped on the window waits for the program to take it; the
    // system's copy of the name is ours to free.
    case SDL_DROPFILE:
        if (event.drop.file) AddDroppedFile(event.drop.file);
        SDL_free(event.drop.file);
        break;
    default: break;
    }
}

// Size, position and minimised state are the user's only when the engine is
// not changing them itself; a full-screen window keeps its windowed values.
void Window::HandleWindowEvent(const SDL_WindowEvent& event, bool duringChange) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
        if (!duringChange && mStyle != FullScreen)
            mPosition = Vector2i(short(event.data1), short(event.data2)) - FrameOffset();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (duringChange) break;
        mMinimized = false;
        if (mStyle == FullScreen) break;
        mSize = Vector2i(short(event.data1), short(event.data2));
        if (mHandler) mHandler->OnResize(mSize);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!duringChange) mMinimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (!duringChange) mMinimized = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!duringChange && mStyle == FullScreen) SDL_MinimizeWindow(mHWnd);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (mHandler) mHandler->OnDraw();
        break;
    case SDL_WINDOWEVENT_CLOSE: Close(); break;
    default: break;
    }
}

// Only plain ASCII becomes characters; the bytes of other letters do not.
void Window::HandleText(const char* text) {
    for (const char* c = text; *c && mHandler; ++c) {
        byte character = byte(*c);
        if (character >= 32 && character <= 127) mHandler->OnChar(character);
    }
}

void Window::HandleMouseMove(int x, int y) {
    gMouse.position = Vector2i(short(x), short(y));
    if (!gMouse.moved) {
        gMouse.previous = gMouse.position;
        gMouse.moved = true;
    }
    Vector2i delta = gMouse.position - gMouse.previous;
    gMouse.previous = gMouse.position;
    if (mHandler) mHandler->OnMouseMove(gMouse.position, delta);
}

}  // namespace Qx::System
