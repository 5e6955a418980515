#pragma once

#include "foundation/Types.h"
#include "foundation/Vector2i.h"

namespace Qx {

// Receives the input of a window. Positions are client pixels with the origin
// at the top left; key codes are those of platform/Key.h. The boolean results
// tell a chain of handlers whether the event was consumed; the window itself
// ignores them.
class IEventHandler {
public:
    // A typed character, 32 to 127.
    virtual bool OnChar(byte character) = 0;
    virtual bool OnKey(const Vector2i& position, uint key, bool isDown) = 0;
    // `delta` is the movement since the previous mouse event.
    virtual bool OnMouseMove(const Vector2i& position, const Vector2i& delta) = 0;
    // Whole wheel notches; positive when the wheel is turned away from the user.
    virtual bool OnScroll(const Vector2i& position, short notches) = 0;
    // The new client size.
    virtual void OnResize(const Vector2i& size) = 0;
    // The window needs repainting.
    virtual void OnDraw() = 0;
    virtual ~IEventHandler() = default;
};

}  // namespace Qx
