#pragma once

#include "foundation/String.h"
#include "foundation/Types.h"
#include "foundation/Vector2i.h"
#include "platform/IWindow.h"

struct SDL_Window;
union SDL_Event;
struct SDL_WindowEvent;

namespace Qx::System {

// The engine's desktop window. It keeps its own copy of position, client
// size and style, so that leaving full screen restores the windowed place,
// and turns the system's input events into calls on one event handler. It
// makes no rendering context itself: it calls CreateContext once a window
// exists and graphics are attached, and ReleaseContext before the window
// goes away.
//
// A window belongs to the thread that created it: restyling, moving,
// resizing, focusing and pumping from any other thread do nothing.
class Window : public IWindow {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    bool Create(const String& title, short x, short y, short width, short height, Style style,
                ushort iconId, ushort cursorId, IWindow* parent) override;
    void SetTitle(const String& title) override;
    void SetEventHandler(IEventHandler* handler) override { mHandler = handler; }
    bool SetGraphics(IGraphics* graphics) override;
    void SetFocus() override;
    bool SetPosition(const Vector2i& position) override;
    bool SetSize(const Vector2i& size) override;
    bool SetStyle(Style style) override;
    String GetTitle() const override { return mTitle; }
    Vector2i GetPosition() const override;
    Vector2i GetSize() const override;
    Style GetStyle() const override { return mStyle != Undefined ? mStyle : mPrevStyle; }
    bool IsMinimized() const override { return mMinimized; }
    void ShowCursor(bool show) override;
    void Close() override;
    bool Update() override;
    void BeginFrame() override {}
    void EndFrame() override {}
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& parent) const override;

    // The system window; null while the window is not open.
    SDL_Window* GetHandle() const { return mHWnd; }
    // True while the engine itself creates or restyles the window: the size
    // and position the system reports meanwhile are not the user's doing.
    bool IsChanging() const { return mChanging; }

protected:
    // Makes the rendering context for the attached graphics.
    virtual bool CreateContext() { return true; }
    virtual void ReleaseContext() {}

    bool IsOwnThread() const;

    IGraphics* mGraphics = nullptr;

private:
    bool OpenSystemWindow();
    void DestroySystemWindow();
    bool FinishCreate();
    void Apply(Style style, const Vector2i& position, const Vector2i& size);
    void EnterFullScreen();
    void PlaceWindowed(Style style);
    void AdoptClientSize();
    Vector2i ClientOrigin(Style style, const Vector2i& offset) const;
    Vector2i DisplaySize() const;
    Vector2i FrameOffset() const;
    void AbsorbOwnChanges();
    bool CreateFromSection(const TreeNode& node);
    bool ChangeFromSection(const TreeNode& node);

    void HandleEvent(const SDL_Event& event, bool duringChange);
    void HandleWindowEvent(const SDL_WindowEvent& event, bool duringChange);
    void HandleText(const char* text);
    void HandleMouseMove(int x, int y);

    SDL_Window* mHWnd = nullptr;  // the system window
    IWindow* mParent = nullptr;   // only followed while it is an open window
    uint mThreadId = 0;
    String mTitle;
    Style mStyle = Undefined;
    Style mPrevStyle = Undefined;
    bool mMinimized = false;
    bool mChanging = false;
    Vector2i mPosition;  // top-left of the whole window, frame included
    Vector2i mSize;      // client size in the windowed styles
    Vector2i mFullScreenSize;
    IEventHandler* mHandler = nullptr;
};

}  // namespace Qx::System
