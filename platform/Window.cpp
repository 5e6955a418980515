#include "platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/ScopedLock.h"
#include "foundation/TreeNode.h"
#include "platform/Display.h"
#include "platform/GLContext.h"
#include "platform/IEventHandler.h"
#include "platform/ThreadId.h"
#include "platform/WindowTable.h"

namespace Qx::System {
namespace {

// Left to itself, SDL tries every video driver it has and ends with the
// offscreen one, whose windows nobody can see or close; on the way its
// Wayland driver prints a line about XDG_RUNTIME_DIR that explains nothing.
// So unless a driver is named, only the drivers of the displays the
// environment names are tried, and without one no window opens.
bool InitVideo() {
    if (IsVideoDriverNamed()) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    std::string drivers = DesktopVideoDrivers();
    if (drivers.empty()) {
        SDL_SetError("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

// Video stays initialised for the rest of the process once a window has
// been made: the renderer's entry points come from the GL library SDL loads,
// and they must outlive any one window. SDL is shut down at exit, which also
// closes the system services it opened on the way.
bool StartVideo() {
    static bool shutdownRegistered = false;
    if (!shutdownRegistered) shutdownRegistered = std::atexit(SDL_Quit) == 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (InitVideo()) return true;
    Log("[WARNING] Could not start the video system: %s", SDL_GetError());
    return false;
}

bool IsFramed(IWindow::Style style) { return style == IWindow::Normal || style == IWindow::Fixed; }

Uint32 StyleFlags(IWindow::Style style) {
    switch (style) {
    case IWindow::Normal: return SDL_WINDOW_RESIZABLE;
    case IWindow::Fixed: return 0;
    case IWindow::Child: return SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    default: return SDL_WINDOW_BORDERLESS;
    }
}

Vector2i ClientSize(SDL_Window* window) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return Vector2i(short(width), short(height));
}

// The system refuses windows without area; one pixel is the least it makes.
int AtLeastOne(short value) { return value < 1 ? 1 : value; }

}  // namespace

Window::~Window() { Close(); }

bool Window::Create(const String& title, short x, short y, short width, short height, Style style,
                    ushort, ushort, IWindow* parent) {
    if (mStyle != Undefined || !title.IsValid()) return false;
    if (style == Child && !WindowTable::FindOpen(parent)) return false;

    Thread::ScopedLock hold(*this);
    mChanging = true;
    mParent = parent;
    mTitle = title;
    mStyle = style;
    mPosition = Vector2i(x, y);
    mSize = Vector2i(width, height);
    bool created = OpenSystemWindow() && FinishCreate();
    if (!mHWnd) mStyle = Undefined;
    mChanging = false;
    return created;
}

bool Window::OpenSystemWindow() {
    if (!StartVideo()) return false;
    RequestGLSurface();
    Vector2i origin = IsFramed(mStyle) ? mPosition : ClientOrigin(mStyle, Vector2i());
    mHWnd = SDL_CreateWindow(mTitle.GetBuffer(), origin.x, origin.y, AtLeastOne(mSize.x),
                             AtLeastOne(mSize.y),
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | StyleFlags(mStyle));
    if (!mHWnd) {
        Log("[WARNING] Could not create the window \"%s\": %s", mTitle.GetBuffer(), SDL_GetError());
        return false;
    }
    AdoptClientSize();
    WindowTable::Add(SDL_GetWindowID(mHWnd), this);
    mThreadId = GetCurrentThreadId();
    return true;
}

// Steps after the system window exists: full-screen size, the rendering
// context, then showing the window.
bool Window::FinishCreate() {
    if (mStyle == FullScreen) EnterFullScreen();
    if (mGraphics && !CreateContext()) {
        ShowMessage("Failed to initialize the graphics controller. Shutting down.");
        // A context that failed to initialise must not outlive its window,
        // and the object ends up closed, so Create may be tried again.
        ReleaseContext();
        DestroySystemWindow();
        mPrevStyle = mStyle;
        mStyle = Undefined;
        return false;
    }
    if (mHandler) mHandler->OnResize(GetSize());
    SDL_ShowWindow(mHWnd);
    SDL_RaiseWindow(mHWnd);
    AbsorbOwnChanges();
    return true;
}

void Window::DestroySystemWindow() {
    if (!mHWnd) return;
    WindowTable::Remove(this);
    // Destroying a full-screen window also gives the display back.
    SDL_DestroyWindow(mHWnd);
    mHWnd = nullptr;
    mThreadId = 0;
}

void Window::Close() {
    if (mStyle == Undefined) return;
    mPrevStyle = mStyle;
    mStyle = Undefined;
    mHandler = nullptr;
    ShowCursor(true);
    ReleaseContext();
    DestroySystemWindow();
}

bool Window::IsOwnThread() const { return mThreadId != 0 && mThreadId == GetCurrentThreadId(); }

void Window::SetTitle(const String& title) {
    if (mHWnd) SDL_SetWindowTitle(mHWnd, title.GetBuffer());
}

bool Window::SetGraphics(IGraphics* graphics) {
    if (!mHWnd) {
        mGraphics = graphics;
        return true;
    }
    if (!mGraphics && graphics) {
        mGraphics = graphics;
        return CreateContext();
    }
    if (mGraphics && !graphics) {
        ReleaseContext();
        mGraphics = nullptr;
    }
    return true;
}

void Window::SetFocus() {
    if (!mHWnd || !IsOwnThread()) return;
    SDL_RaiseWindow(mHWnd);
    SDL_SetWindowInputFocus(mHWnd);
}

bool Window::SetPosition(const Vector2i& position) {
    if (mStyle == FullScreen || position == mPosition) {
        mPosition = position;
        return true;
    }
    if (!IsOwnThread()) return false;
    Thread::ScopedLock hold(*this);
    mChanging = true;
    Apply(mStyle, position, mSize);
    mChanging = false;
    return true;
}

bool Window::SetSize(const Vector2i& size) {
    if (mStyle == FullScreen || size == mSize) {
        mSize = size;
        return true;
    }
    if (!IsOwnThread()) return false;
    {
        Thread::ScopedLock hold(*this);
        mChanging = true;
        Apply(mStyle, mPosition, size);
        mChanging = false;
    }
    if (mHandler) mHandler->OnResize(GetSize());
    return true;
}

bool Window::SetStyle(Style style) {
    if (style == mStyle) return true;
    // Undefined means "not open": an open window restyled to it would report
    // itself closed while its system window lived on, never to be destroyed.
    if (style == Undefined || !IsOwnThread()) return false;
    {
        Thread::ScopedLock hold(*this);
        mChanging = true;
        Apply(style, mPosition, mSize);
        mChanging = false;
    }
    if (mHandler) mHandler->OnResize(GetSize());
    return true;
}

void Window::Apply(Style style, const Vector2i& position, const Vector2i& size) {
    if (style == FullScreen) {
        EnterFullScreen();
    } else {
        mPosition = position;
        mSize = size;
        PlaceWindowed(style);
    }
    mStyle = style;
    SDL_ShowWindow(mHWnd);
    AbsorbOwnChanges();
}

// Desktop full screen is only a request to the window manager, and without
// one (or with one that ignores it) the window would keep its windowed place.
// So the window is first made a frameless window over the whole display.
void Window::EnterFullScreen() {
    SDL_Rect display{0, 0, 0, 0};
    int index = SDL_GetWindowDisplayIndex(mHWnd);
    SDL_GetDisplayBounds(index < 0 ? 0 : index, &display);
    mFullScreenSize = DisplaySize();
    SDL_SetWindowBordered(mHWnd, SDL_FALSE);
    SDL_SetWindowResizable(mHWnd, SDL_FALSE);
    SDL_SetWindowPosition(mHWnd, display.x, display.y);
    SDL_SetWindowSize(mHWnd, AtLeastOne(mFullScreenSize.x), AtLeastOne(mFullScreenSize.y));
    SDL_SetWindowFullscreen(mHWnd, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::PlaceWindowed(Style style) {
    if (SDL_GetWindowFlags(mHWnd) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(mHWnd, 0);
    SDL_SetWindowBordered(mHWnd, IsFramed(style) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(mHWnd, style == Normal ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(mHWnd, AtLeastOne(mSize.x), AtLeastOne(mSize.y));
    Vector2i origin = ClientOrigin(style, mPosition);
    SDL_SetWindowPosition(mHWnd, origin.x, origin.y);
    AdoptClientSize();
}

// When the system could not give the size asked for, the size it gave is
// the one the engine works with.
void Window::AdoptClientSize() {
    Vector2i client = ClientSize(mHWnd);
    if (client.x < mSize.x || client.y < mSize.y || mSize.x < 1 || mSize.y < 1) mSize = client;
}

// The screen position of the client area for a window whose top-left (frame
// included, or relative to the parent for a child) is `offset`.
Vector2i Window::ClientOrigin(Style style, const Vector2i& offset) const {
    if (IsFramed(style)) return offset + FrameOffset();
    if (style != Child) return offset;
    Window* parent = WindowTable::FindOpen(mParent);
    if (!parent) return offset;
    int x = 0, y = 0;
    SDL_GetWindowPosition(parent->mHWnd, &x, &y);
    return offset + Vector2i(short(x), short(y));
}

Vector2i Window::DisplaySize() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(mHWnd);
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return ClientSize(mHWnd);
    return Vector2i(short(mode.w), short(mode.h));
}

// The system reports the engine's own moves and resizes as events; they are
// read now, while the change is under way, so that they are not mistaken for
// the user's when they are delivered.
void Window::AbsorbOwnChanges() { WindowTable::Collect(); }

// Where the frame puts the client area relative to the window's top-left.
// Window managers that do not report their frames are taken to draw none.
Vector2i Window::FrameOffset() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!mHWnd || SDL_GetWindowBordersSize(mHWnd, &top, &left, &bottom, &right) != 0)
        return Vector2i();
    return Vector2i(short(left), short(top));
}

Vector2i Window::GetPosition() const { return mStyle == FullScreen ? Vector2i() : mPosition; }

Vector2i Window::GetSize() const { return mStyle == FullScreen ? mFullScreenSize : mSize; }

void Window::ShowCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool Window::SerializeFrom(const TreeNode& node) {
    return mHWnd ? ChangeFromSection(node) : CreateFromSection(node);
}

bool Window::CreateFromSection(const TreeNode& node) {
    String title;
    Vector2i position(0, 0);
    Vector2i size(1024, 768);
    bool fullScreen = false;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        if (child.mName == "Name" || child.mName == "Title")
            title = child.mValue;
        else if (child.mName == "Size")
            child.mValue >> size;
        else if (child.mName == "Position")
            child.mValue >> position;
        else if (child.mName == "Full Screen")
            child.mValue >> fullScreen;
    }
    if (!title.IsValid()) return false;
    return Create(title, position.x, position.y, size.x, size.y, fullScreen ? FullScreen : Normal,
                  0, 0, nullptr);
}

// A key the section leaves out keeps the window's current value.
bool Window::ChangeFromSection(const TreeNode& node) {
    Vector2i size = mSize;
    Style style = mStyle;
    bool given = false;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        if (child.mName == "Size") {
            child.mValue >> size;
            given = true;
        } else if (child.mName == "Full Screen") {
            bool fullScreen = false;
            if (child.mValue >> fullScreen) style = fullScreen ? FullScreen : Normal;
            given = true;
        }
    }
    return given && SetSize(size) && SetStyle(style);
}

bool Window::SerializeTo(TreeNode& parent) const {
    if (!mTitle.IsValid()) return false;
    TreeNode& section = parent.AddChild("Window");
    section.AddChild("Title").mValue = mTitle;
    section.AddChild("Position").mValue.Set("%d %d", mPosition.x, mPosition.y);
    section.AddChild("Size").mValue.Set("%d %d", mSize.x, mSize.y);
    section.AddChild("Full Screen").mValue = GetStyle() == FullScreen ? "true" : "false";
    return true;
}

}  // namespace Qx::System
