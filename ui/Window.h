#pragma once

#include "ui/AnimatedFrame.h"
#include "ui/Label.h"
#include "ui/SubPicture.h"

namespace Qx::UI {

class Skin;

// A frame with a skinned background, a title bar with a centred title,
// content laid out inside the background's border and below the title bar,
// dragged by its title bar (anywhere without one) and resized from its right
// and bottom edges.
class Window : public AnimatedFrame {
public:
    // The edges grabbed for resizing are at least this wide.
    static constexpr short kResizeMargin = 8;
    static constexpr short kMinimumWidth = 100;
    static constexpr short kMinimumHeight = 10;

    Window();
    ~Window() override = default;

    const char* GetTypeName() const override { return "Window"; }
    void SetUI(Root* root) override;
    const Region& GetSubRegion() const override { return mContent; }
    // The background, title bar and title; the content marks its own queues.
    void SetDirty() override;
    void OnTextureChanged(const ITexture* texture) override;
    // The parts keep their layers whatever the window's.
    void OnLayerChanged() override {}
    bool OnLayout(bool changed) override;
    void OnFill(Queue& queue) override;
    // "Skin", "Titlebar Height", then the title's keys
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    bool OnKey(const Vector2i& position, byte key, bool down) override;

    void SetSkin(Skin* skin);
    Skin* GetSkin() const { return mBackground.GetSkin(); }
    byte GetTitlebarHeight() const { return mTitlebarHeight; }
    void SetTitlebarHeight(byte height);
    Label& GetTitle() { return mTitle; }
    bool IsDragging() const { return mDragMode != 0; }

private:
    enum DragMode : byte { NotDragging = 0, Moving = 1, ResizingRight = 2, ResizingBottom = 4 };

    // The background face's border, which insets the content.
    short GetBorder() const;
    void StartDrag(const Vector2i& position);
    void Move(const Vector2i& delta);
    void Resize(const Vector2i& delta);

    SubPicture mBackground;
    SubPicture mTitlebar;
    Label mTitle;
    Region mContent;
    byte mTitlebarHeight = 0;
    byte mDragMode = NotDragging;
};

}  // namespace Qx::UI
