#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "gl/GLApi.h"

namespace Qx::Test {

// A real OpenGL compatibility context on a hidden window for device tests.
// Uses SDL's offscreen video driver (an EGL context without a display) unless
// SDL_VIDEODRIVER is already set. Construction fills the engine's table from
// the driver (extensions included), forgets the buffer bindings and the
// device detection, and makes the context current; destruction tears it all
// down and empties the table.
class GLContext {
public:
    explicit GLContext(int width = 64, int height = 64);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // False when no context could be made; Error() then says why.
    bool IsValid() const { return mContext != nullptr; }
    const std::string& Error() const { return mError; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // RGBA bytes of one pixel of the current read buffer (origin bottom left).
    std::vector<unsigned char> ReadPixel(int x, int y) const;
    // Depth in 0...1 of one pixel.
    float ReadDepth(int x, int y) const;
    // Every pending device error as text, empty when there is none. Tests
    // expect it to be empty after each step.
    std::string TakeErrors() const;

private:
    int mWidth;
    int mHeight;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    std::string mError;
};

}  // namespace Qx::Test
