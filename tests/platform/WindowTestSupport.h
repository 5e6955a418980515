#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/String.h"
#include "platform/IEventHandler.h"
#include "platform/Window.h"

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

    static Vector2i ClientSizeOf(const System::Window& window) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window.GetHandle(), &width, &height);
        return Vector2i(short(width), short(height));
    }

    static Vector2i ClientPositionOf(const System::Window& window) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window.GetHandle(), &x, &y);
        return Vector2i(short(x), short(y));
    }

private:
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
