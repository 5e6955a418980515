#pragma once

#include "foundation/Types.h"
#include "foundation/Vector2i.h"
#include "ui/Delegate.h"

namespace Qx::UI {

class Area;

// The six places where an application hooks into an area's events. Each is
// called with the area first and answers whether the event was consumed.
struct EventHandler {
    Delegate<bool(Area* area, bool inside)> mOnMouseOver;
    Delegate<bool(Area* area, const Vector2i& position, const Vector2i& delta)> mOnMouseMove;
    Delegate<bool(Area* area, const Vector2i& position, byte key, bool down)> mOnKey;
    Delegate<bool(Area* area, const Vector2i& position, short delta)> mOnScroll;
    Delegate<bool(Area* area, bool gained)> mOnFocus;
    // Called by widgets whose value or state changes.
    Delegate<bool(Area* area)> mOnValueChange;

    // Every delegate that `other` sets replaces this one's; the others stay.
    void TakeHandlers(const EventHandler& other) {
        if (!other.mOnMouseOver.IsEmpty()) mOnMouseOver = other.mOnMouseOver;
        if (!other.mOnMouseMove.IsEmpty()) mOnMouseMove = other.mOnMouseMove;
        if (!other.mOnKey.IsEmpty()) mOnKey = other.mOnKey;
        if (!other.mOnScroll.IsEmpty()) mOnScroll = other.mOnScroll;
        if (!other.mOnFocus.IsEmpty()) mOnFocus = other.mOnFocus;
        if (!other.mOnValueChange.IsEmpty()) mOnValueChange = other.mOnValueChange;
    }
};

}  // namespace Qx::UI
