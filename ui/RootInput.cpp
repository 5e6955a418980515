// Input: the area under the mouse (hover), the focused area that gets keys
// and characters, the area a mouse button holds (pressed), and the tooltip
// that any input takes down.

#include "platform/Key.h"
#include "ui/Area.h"
#include "ui/Root.h"

namespace Qx::UI {
namespace {

// The six mouse buttons come after every keyboard code.
constexpr uint kFirstMouseButton = Key::MouseLeft;
constexpr uint kLastMouseButton = Key::MouseLeft + 5;

bool IsMouseButton(uint key) { return key >= kFirstMouseButton && key <= kLastMouseButton; }

}  // namespace

void Root::SetHoverArea(Area* area) {
    if (area == mHover) return;
    if (mHover) mHover->OnMouseOver(false);
    mHover = area;
    if (area) area->OnMouseOver(true);
}

// The new focus is brought forward only if it still has the focus once it
// has been told: an area that handed the focus on while being told (a list
// opening its pop-up) must not come back over what it opened.
void Root::SetFocusArea(Area* area) {
    if (area == mFocus) return;
    if (mFocus) mFocus->OnFocus(false);
    mFocus = area;
    if (!area) return;
    area->OnFocus(true);
    if (mFocus == area) area->BringToFront();
}

void Root::BeginInput() {
    mTooltipPending = false;
    mLastInputTime = GetCurrentTime();
    if (!mTooltipShown) return;
    mTooltipShown = false;
    mTooltip.SetAlpha(0.0f, 0.05f);
    SetFocusArea(nullptr);
    SetPressedArea(nullptr);
    SetHoverArea(nullptr);
}

bool Root::OnChar(byte character) {
    BeginInput();
    return mFocus ? mFocus->OnChar(character) : false;
}

// A press captures the area under the mouse and focuses it (empty space
// clears the focus); the release lets go and looks again at what is under
// the mouse. The key itself goes to the focus, after those changes.
bool Root::OnKey(const Vector2i& position, uint key, bool isDown) {
    BeginInput();
    if (key >= kKeyCount) return false;
    mKeys[key] = isDown ? 1 : 0;
    if (IsMouseButton(key)) {
        if (isDown) {
            mPressed = FindAreaAt(position);
            SetFocusArea(mPressed);
        } else {
            mPressed = nullptr;
            SetHoverArea(FindAreaAt(position));
        }
    }
    return mFocus ? mFocus->OnKey(position, byte(key), isDown) : false;
}

// While a button holds an area, moves go to it alone; a button held over
// empty space leaves the drag to the application.
bool Root::OnMouseMove(const Vector2i& position, const Vector2i& delta) {
    BeginInput();
    mMousePos = position;
    if (mPressed) return mPressed->OnMouseMove(position, delta);
    for (uint key = kFirstMouseButton; key <= kLastMouseButton; ++key) {
        if (mKeys[key]) return false;
    }
    SetHoverArea(FindAreaAt(position));
    mTooltipArea = mHover;
    mLastInputTime = GetCurrentTime();
    mTooltipPending = true;
    return mHover ? mHover->OnMouseMove(position, delta) : false;
}

bool Root::OnScroll(const Vector2i& position, short notches) {
    BeginInput();
    return mHover ? mHover->OnScroll(position, notches) : false;
}

}  // namespace Qx::UI
