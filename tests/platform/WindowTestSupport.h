#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/String.h"
#include "platform/IEventHandler.h"
#include "platform/Window.h"

namespace Qx {

inline void PrintTo(const Vector2i& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }

}  // namespace Qx

namespace Qx::Testing {

// Every event the window delivers, as one readable line each.
class RecordingHandler : public IEventHandler {
public:
    bool OnChar(byte character) override {
        Record("char " + std::to_string(character));
        return true;
    }
    bool OnKey(const Vector2i& position, uint key, bool isDown) override {
        Record("key " + std::to_string(key) + (isDown ? " down" : " up") + " at " + Text(position));
        return true;
    }
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override {
        Record("move " + Text(position) + " by " + Text(delta));
        return true;
    }
    bool OnScroll(const Vector2i& position, short notches) override {
        Record("scroll " + std::to_string(notches) + " at " + Text(position));
        return true;
    }
    void OnResize(const Vector2i& size) override { Record("resize " + Text(size)); }
    void OnDraw() override { Record("draw"); }

    // The recorded lines without the repaint requests, which the system
    // sends whenever it likes.
    std::vector<std::string> Input() const {
        std::vector<std::string> lines;
        for (const std::string& line : mLines)
            if (line != "draw") lines.push_back(line);
        return lines;
    }
    // The recorded lines of one kind ("resize", "key"...).
    std::vector<std::string> Only(const std::string& kind) const {
        std::vector<std::string> lines;
        for (const std::string& line : mLines)
            if (line.rfind(kind + " ", 0) == 0) lines.push_back(line);
        return lines;
    }
    const std::vector<std::string>& All() const { return mLines; }
    void Clear() { mLines.clear(); }

private:
    static std::string Text(const Vector2i& v) {
        return std::to_string(v.x) + "," + std::to_string(v.y);
    }
    void Record(const std::string& line) { mLines.push_back(line); }

    std::vector<std::string> mLines;
};

// Records what ShowMessage would have shown: a real message box would wait
// for a click that never comes.
inline std::vector<std::string>& RecordedMessages() {
    static std::vector<std::string> messages;
    return messages;
}

inline void RecordMessage(const char* text) { RecordedMessages().push_back(text); }

// Base of the tests that open real windows: they need an X display (run them
// under xvfb-run) and are skipped without one.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        ASSERT_TRUE(ConnectToDisplay()) << SDL_GetError();
        RecordedMessages().clear();
        mPreviousHandler = SetMessageHandler(RecordMessage);
    }
    void TearDown() override {
        if (mPreviousHandler) SetMessageHandler(mPreviousHandler);
    }

    static bool Open(System::Window& window, IWindow::Style style, Vector2i position,
                     Vector2i size, const char* title = "Test Window") {
        return window.Create(String(title), position.x, position.y, size.x, size.y, style, 0, 0,
                             nullptr);
    }

    static Uint32 IdOf(const System::Window& window) { return SDL_GetWindowID(window.GetHandle()); }

    // The client size the X server gives the window: SDL's own record can
    // claim a change that no window manager carried out.
    static Vector2i ClientSizeOf(const System::Window& window) {
        XWindowAttributes attributes{};
        if (!XAttributesOf(window, attributes)) return Vector2i(-1, -1);
        return Vector2i(short(attributes.width), short(attributes.height));
    }

    // The X server may apply a change a little later than the call that asks
    // for it: pumps the window for up to a second until the server reports
    // `expected`, and returns what it reports then.
    static Vector2i SettledClientSizeOf(System::Window& window, const Vector2i& expected) {
        for (int attempt = 0; attempt < 100 && ClientSizeOf(window) != expected; ++attempt) {
            SDL_Delay(10);
            window.Update();
        }
        return ClientSizeOf(window);
    }

    static Vector2i ClientPositionOf(const System::Window& window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window.GetHandle(), &info) || info.subsystem != SDL_SYSWM_X11)
            return Vector2i(-1, -1);
        int x = 0, y = 0;
        ::Window child = 0;
        Display* display = info.info.x11.display;
        XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &x,
                              &y, &child);
        return Vector2i(short(x), short(y));
    }

private:
    // The tests run in parallel against one Xvfb, which now and then refuses
    // a connection for a moment; a refused connection is retried briefly so
    // that the windows open on X (and not on another video driver).
    static bool ConnectToDisplay() {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        for (int attempt = 0; attempt < 20 && !SDL_WasInit(SDL_INIT_VIDEO); ++attempt)
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) SDL_Delay(50);
        return SDL_WasInit(SDL_INIT_VIDEO) != 0;
    }

    static bool XAttributesOf(const System::Window& window, XWindowAttributes& attributes) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window.GetHandle(), &info) || info.subsystem != SDL_SYSWM_X11)
            return false;
        XSync(info.info.x11.display, False);
        return XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0;
    }

    MessageHandler mPreviousHandler = nullptr;
};

inline void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

inline void PushKey(Uint32 window, SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    Push(event);
}

inline void PushText(Uint32 window, const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    Push(event);
}

inline void PushMotion(Uint32 window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

inline void PushButton(Uint32 window, Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(event);
}

inline void PushWheel(Uint32 window, float amount, bool flipped = false) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = window;
    event.wheel.preciseY = amount;
    event.wheel.y = int(amount);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

inline void PushWindowEvent(Uint32 window, SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = id;
    event.window.data1 = data1;
    event.window.data2 = data2;
    Push(event);
}

}  // namespace Qx::Testing
