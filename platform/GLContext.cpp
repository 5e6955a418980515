/*
 * Passes context calls on to SDL through the window's SDL handle, and turns a missing handle or a
 * null context into a failed result or no action.
 */
#include "platform/GLContext.h"

#include <SDL.h>

#include <cstring>

#include "platform/Window.h"

namespace Qx::System {
namespace {

// SDL reports success as 0, while callers of the wgl function expect 1, so the result is turned
// round.
int SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0 ? 1 : 0; }

}  // namespace

GLContextHandle CreateGLContext(Window& window) {
    SDL_Window* handle = window.GetHandle();
    if (!handle) return nullptr;
    return SDL_GL_CreateContext(handle);
}

bool MakeGLContextCurrent(Window& window, GLContextHandle context) {
    SDL_Window* handle = window.GetHandle();
    // SDL takes a null context as a request to have none current, so null is refused here;
    // ClearCurrentGLContext serves that purpose.
    return handle && context && SDL_GL_MakeCurrent(handle, context) == 0;
}

void ClearCurrentGLContext() {
    if (SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(nullptr, nullptr);
}

void DeleteGLContext(GLContextHandle context) {
    if (context) SDL_GL_DeleteContext(context);
}

void SwapGLBuffers(Window& window) {
    if (SDL_Window* handle = window.GetHandle()) SDL_GL_SwapWindow(handle);
}

void* GetGLProcAddress(const char* name) {
    if (!name) return nullptr;
    if (std::strcmp(name, "wglSwapIntervalEXT") == 0)
        return reinterpret_cast<void*>(&SetSwapInterval);
    return SDL_GL_GetProcAddress(name);
}

void RequestGLSurface() {
    // SDL keeps these values for windows and contexts created later; existing ones do not change.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

}  // namespace Qx::System
