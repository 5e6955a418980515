#include "gl/Window.h"

#include "gl/DeviceInfo.h"
#include "gl/GLApi.h"
#include "platform/ThreadId.h"
#include "render/IGraphics.h"

namespace Qx::OpenGL {

void Window::BeginFrame() {
    if (mHGLRC) System::MakeGLContextCurrent(*this, mHGLRC);
}

void Window::EndFrame() {
    if (GetHandle()) System::SwapGLBuffers(*this);
}

// A context that exists already is kept: a second one would orphan the
// graphics resources made on the first.
bool Window::CreateContext() {
    if (mHGLRC) return false;
    mContextThreadId = System::GetCurrentThreadId();
    mHGLRC = System::CreateGLContext(*this);
    if (!mHGLRC) return false;
    System::MakeGLContextCurrent(*this, mHGLRC);
    if (!LoadGLApi(System::GetGLProcAddress)) return false;
    // The table now holds the new context's core entry points alone: what
    // the device offers beyond them (the extension entry points among it)
    // is detected again for this context, as for the first.
    ResetDeviceInfo();
    if (!mGraphics) return true;
    if (!mGraphics->Init()) return false;
    mGraphics->SetViewport(GetSize());
    return true;
}

void Window::ReleaseContext() {
    if (!mHGLRC) return;
    System::ClearCurrentGLContext();
    System::DeleteGLContext(mHGLRC);
    mContextThreadId = 0;
    mGraphics = nullptr;
    mHGLRC = nullptr;
}

}  // namespace Qx::OpenGL
