/*
 * Lays out, draws and drags an area made of a background, a title bar, a title and a content
 * region. Layout runs from the outside in, as each part is placed inside the result of an earlier
 * one. A press of the left button picks the drag mode; until the release, mouse moves shift the
 * absolute offsets of the window's own region and flag it as changed. Keys and moves that do not
 * belong to a drag go to the window's callbacks.
 */
#include "ui/Window.h"

#include <algorithm>
#include <climits>

#include "platform/Key.h"
#include "ui/Face.h"
#include "ui/Root.h"
#include "ui/Skin.h"
#include "ui/Values.h"

namespace Qx::UI {

// The parts hang below the window, so their marks land in its own queues.
Window::Window() {
    mBackground.SetParent(this);
    mTitlebar.SetParent(this);
    mTitle.SetParent(this);
    // Starts the bar at zero height, in step with the initial mTitlebarHeight, since
    // SetTitlebarHeight returns early when the number is unchanged.
    mTitlebar.GetRegion().mBottom = Anchor(0.0f, 0.0f);
    mTitle.SetAlignment(Label::Center);
    mTitle.SetLayer(1, false);
}

void Window::SetUI(Root* root) {
    AnimatedFrame::SetUI(root);
    mBackground.SetUI(root);
    mTitlebar.SetUI(root);
    mTitle.SetUI(root);
}

void Window::SetDirty() {
    mBackground.SetDirty();
    mTitlebar.SetDirty();
    mTitle.SetDirty();
}

void Window::OnTextureChanged(const ITexture* texture) {
    mBackground.OnTextureChanged(texture);
    mTitlebar.OnTextureChanged(texture);
}

void Window::SetSkin(Skin* skin) {
    mBackground.SetSkinFace(skin, "Window: Background", true);
    mTitlebar.SetSkinFace(skin, "Window: Titlebar", true);
}

void Window::SetTitlebarHeight(byte height) {
    if (height == mTitlebarHeight) return;
    mTitlebarHeight = height;
    // The bottom is anchored to the window's top edge, so the bar keeps its pixel height when the
    // window is resized.
    mTitlebar.GetRegion().mBottom = Anchor(0.0f, height);
    mTitlebar.GetRegion().mRectChanged = true;
    mTitlebar.SetDirty();
}

short Window::GetBorder() const { return mBackground.GetFace() ? mBackground.GetFace()->GetBorder() : short(0); }

bool Window::OnLayout(bool changed) {
    // Update stands left of the || so that it runs even when `changed` is already true.
    bool moved = mBackground.Update(mRegion, changed) || changed;
    bool titlebarMoved = mTitlebar.Update(mRegion, moved);
    mTitle.Update(mTitlebar.GetSubRegion(), titlebarMoved);
    if (moved) {
        float border = GetBorder();
        // A 24 pixel title bar over a 6 pixel border starts the content at 24; without a title bar
        // it starts at 6.
        float top = std::max(float(mTitlebar.GetRegion().GetPixelHeight()), border);
        mContent.mLeft = Anchor(0.0f, border);
        mContent.mTop = Anchor(0.0f, top);
        mContent.mRight = Anchor(1.0f, -border);
        mContent.mBottom = Anchor(1.0f, -border);
    }
    mContent.Update(mRegion, moved);
    return moved;
}

void Window::OnFill(Queue& queue) {
    mBackground.OnFill(queue);
    if (mTitlebar.IsShown()) mTitlebar.OnFill(queue);
    if (mTitle.IsShown()) mTitle.OnFill(queue);
}

// Near the right or bottom edge the press resizes; elsewhere it moves the
// window when it lands on the title bar, or anywhere without one.
void Window::StartDrag(const Vector2i& position) {
    // A border of 4 still gives a grip of 8 pixels, while a border of 12 gives 12. With the right
    // edge at 200 and a margin of 8, a press at x = 192 or beyond resizes.
    short margin = std::max(GetBorder(), kResizeMargin);
    const Sides<short>& rect = mRegion.mPixels;
    mDragMode = NotDragging;
    if (position.x >= rect.mRight - margin) mDragMode |= ResizingRight;
    if (position.y >= rect.mBottom - margin) mDragMode |= ResizingBottom;
    // Moving is chosen only when no resize bit is set, so OnMouseMove can test it by equality. In
    // the corner both resize bits are set (2 + 4 = 6).
    if (mDragMode == NotDragging && (mTitlebarHeight == 0 || mTitlebar.GetRegion().Contains(position)))
        mDragMode = Moving;
}

bool Window::OnKey(const Vector2i& position, byte key, bool down) {
    if (key == Key::MouseLeft) {
        if (down) {
            StartDrag(position);
        } else {
            mDragMode = NotDragging;
        }
    }
    // The release has already cleared the mode here, so it reaches the callback, whereas the press
    // that began the drag, and other keys during it, are consumed.
    if (mDragMode != NotDragging) return true;
    return mOnKey(this, position, key, down);
}

void Window::Move(const Vector2i& delta) {
    mRegion.mLeft.mAbsolute += delta.x;
    mRegion.mRight.mAbsolute += delta.x;
    mRegion.mTop.mAbsolute += delta.y;
    mRegion.mBottom.mAbsolute += delta.y;
    mRegion.mRectChanged = true;
}

// The size never goes below the minimum width, nor below the title bar.
void Window::Resize(const Vector2i& delta) {
    int dx = 0, dy = 0;
    // The second operand is the change that lands exactly on the minimum: at width 120 a delta of
    // -50 becomes 100 - 120 = -20. A window narrower than the minimum grows to it.
    if (mDragMode & ResizingRight) dx = std::max(int(delta.x), kMinimumWidth - int(mRegion.GetPixelWidth()));
    if (mDragMode & ResizingBottom) {
        int minimum = std::max(int(mTitlebar.GetRegion().GetPixelHeight()), int(kMinimumHeight));
        dy = std::max(int(delta.y), minimum - int(mRegion.GetPixelHeight()));
    }
    if (dx == 0 && dy == 0) return;
    mRegion.mRight.mAbsolute += float(dx);
    mRegion.mBottom.mAbsolute += float(dy);
    mRegion.mRectChanged = true;
}

bool Window::OnMouseMove(const Vector2i& position, const Vector2i& delta) {
    if (mDragMode == Moving) {
        Move(delta);
        return true;
    }
    if (mDragMode != NotDragging) {
        Resize(delta);
        return true;
    }
    mOnMouseMove(this, position, delta);
    return true;
}

// A "Titlebar Height" beyond a byte is clamped to 255 rather than wrapped.
bool Window::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Skin") {
        // The skin is looked up through the root, so SetUI has to come before this key; without a
        // root the skin becomes null.
        SetSkin(key.mValue == SubPicture::kUndefined || !mUI ? nullptr : mUI->GetSkin(key.mValue));
    } else if (key.mName == "Titlebar Height") {
        int height = mTitlebarHeight;
        // Text without a number leaves the current height alone, and the key still counts as
        // handled.
        if (ReadInteger(key.mValue, 0, 255, height)) SetTitlebarHeight(byte(height));
    } else {
        return mTitle.OnSerializeFrom(key);
    }
    return true;
}

void Window::OnSerializeTo(TreeNode& node) const {
    node.AddChild("Skin").mValue = mBackground.GetSkin() ? mBackground.GetSkin()->GetName() : String();
    node.AddChild("Titlebar Height").mValue.Set("%d", mTitlebarHeight);
    mTitle.OnSerializeTo(node);
}

}  // namespace Qx::UI
