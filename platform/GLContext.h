#pragma once

// The OpenGL rendering context of a system window. SDL stays behind these
// functions so that the renderer never sees a platform header.
namespace Qx::System {

class Window;

// Opaque handle of a rendering context; null for none.
using GLContextHandle = void*;

// Creates a context on the window's surface and makes it current on the
// calling thread. Null when the window is not open or the driver refuses.
GLContextHandle CreateGLContext(Window& window);
bool MakeGLContextCurrent(Window& window, GLContextHandle context);
// Leaves the calling thread without a current context.
void ClearCurrentGLContext();
void DeleteGLContext(GLContextHandle context);
// Presents the back buffer of the window's context.
void SwapGLBuffers(Window& window);
// An OpenGL entry point of the current driver; null when unknown.
// "wglSwapIntervalEXT" gives a function int(int interval) setting the swap
// interval, returning 1 on success.
void* GetGLProcAddress(const char* name);

// Asks for the surface every window is created with: RGBA 8-8-8-8, depth 24,
// stencil 8, double buffered, and a compatibility profile because the
// renderer uses the fixed-function pipeline. Called before a window is made.
void RequestGLSurface();

}  // namespace Qx::System
