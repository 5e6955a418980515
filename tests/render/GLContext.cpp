/*
 * Brings up SDL video, a hidden window and a GL context, then loads the engine's function table
 * from the driver. Each step depends on the one before; a failure stores its reason and returns
 * early, leaving the context null. The read helpers go through that shared table, so they need a
 * context that was made successfully.
 */
#include "tests/render/GLContext.h"

#include <cstdlib>

#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "platform/GLContext.h"
#include "tests/support/GLEnumNames.h"

namespace Qx::Test {

GLContext::GLContext(int width, int height) : mWidth(width), mHeight(height) {
    // Overwrite 0 keeps a driver chosen by whoever runs the tests.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        mError = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    System::RequestGLSurface();
    mWindow = SDL_CreateWindow("Qx test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!mWindow) {
        mError = std::string("window: ") + SDL_GetError();
        return;
    }
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext) {
        mError = std::string("context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(mWindow, mContext);
    // Bindings and device info are global and may describe an earlier context, whose object names
    // mean nothing in this one.
    OpenGL::ResetBindings();
    OpenGL::ResetDeviceInfo();
    if (!OpenGL::LoadGLApi(&System::GetGLProcAddress) || !OpenGL::LoadExtensionEntryPoints(nullptr)) {
        mError = "the driver lacks entry points the renderer needs";
        // The context exists but is unusable here; setting it to null makes IsValid report false
        // and keeps the destructor from deleting it twice.
        SDL_GL_DeleteContext(mContext);
        mContext = nullptr;
        return;
    }
    OpenGL::GL().Viewport(0, 0, width, height);
}

GLContext::~GLContext() {
    OpenGL::LoadGLApi(nullptr);
    OpenGL::ResetBindings();
    OpenGL::ResetDeviceInfo();
    if (mContext) SDL_GL_DeleteContext(mContext);
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}


std::vector<unsigned char> GLContext::ReadPixel(int x, int y) const {
    std::vector<unsigned char> rgba(4, 0);
    OpenGL::GL().PixelStorei(GL_PACK_ALIGNMENT, 1);
    OpenGL::GL().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

float GLContext::ReadDepth(int x, int y) const {
    // Lies outside 0...1, so a read that fails is not mistaken for a depth.
    float depth = -1.0f;
    OpenGL::GL().ReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

std::string GLContext::TakeErrors() const {
    std::string errors;
    // A lost context can keep reporting; a bounded loop cannot hang a test.
    for (int i = 0; i < 32; ++i) {
        // GetError hands out one pending error and clears it, hence the loop until none is left.
        GLenum error = OpenGL::GL().GetError();
        if (error == GL_NO_ERROR) break;
        errors += (errors.empty() ? "" : " ") + EnumName(error);
    }
    return errors;
}

}  // namespace Qx::Test
