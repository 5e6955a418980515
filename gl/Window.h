#pragma once

#include "foundation/Types.h"
#include "platform/GLContext.h"
#include "platform/Window.h"

namespace Qx::OpenGL {

// The system window with an OpenGL rendering context on it. The context is
// made as soon as both a window and graphics exist (in either order), fills
// the renderer's entry-point table and initialises the graphics; it is
// destroyed, and the graphics detached, before the window closes.
class Window : public System::Window {
public:
    Window() = default;
    // Closing here, while this is still an OpenGL window, releases the context.
    ~Window() override { Close(); }

    // Makes the context current on the calling thread.
    void BeginFrame() override;
    // Presents the back buffer.
    void EndFrame() override;

protected:
    bool CreateContext() override;
    void ReleaseContext() override;

private:
    uint mContextThreadId = 0;
    System::GLContextHandle mHGLRC = nullptr;
};

}  // namespace Qx::OpenGL
