#pragma once

#include "foundation/String.h"
#include "foundation/Thread.h"
#include "foundation/Types.h"
#include "foundation/Vector2i.h"

namespace Qx {

class IEventHandler;
class IGraphics;
class TreeNode;

// The engine's operating-system window. Its lock is held while the window is
// created or restyled and, by the engine core, around every frame.
class IWindow : public Thread::Lockable {
public:
    enum Style : uint {
        Undefined = 0,  // the window is not open
        Normal = 2,     // framed, resizable
        Fixed = 3,      // framed, fixed size
        Child = 4,      // frameless, over the parent's client area
        FullScreen = 5  // covers the whole display
    };

    virtual ~IWindow() = default;

    // Opens the window; `parent` is only used by Child windows and must be an
    // open window of this process. Icon and cursor ids of 0 mean none.
    virtual bool Create(const String& title, short x, short y, short width, short height,
                        Style style, ushort iconId, ushort cursorId, IWindow* parent) = 0;
    virtual void SetTitle(const String& title) = 0;
    virtual void SetEventHandler(IEventHandler* handler) = 0;
    virtual bool SetGraphics(IGraphics* graphics) = 0;
    virtual void SetFocus() = 0;
    virtual bool SetPosition(const Vector2i& position) = 0;
    // Sets the client size.
    virtual bool SetSize(const Vector2i& size) = 0;
    virtual bool SetStyle(Style style) = 0;
    virtual String GetTitle() const = 0;
    virtual Vector2i GetPosition() const = 0;
    virtual Vector2i GetSize() const = 0;
    virtual Style GetStyle() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void Close() = 0;
    // Delivers the waiting events; false once the window is closed.
    virtual bool Update() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Reads a "Window" section.
    virtual bool SerializeFrom(const TreeNode& node) = 0;
    // Adds a "Window" section below `parent`.
    virtual bool SerializeTo(TreeNode& parent) const = 0;
};

}  // namespace Qx
