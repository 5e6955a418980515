#pragma once

#include "ui/IUI.h"

namespace Qx {

class IGraphics;

namespace UI {

// The user interface of the engine, drawn through the graphics object it is
// given. It has no layers yet: it consumes no event and draws nothing.
class Engine : public IUI {
public:
    explicit Engine(IGraphics* graphics) : mGraphics(graphics) {}

    bool OnChar(byte character) override;
    bool OnKey(const Vector2i& position, uint key, bool isDown) override;
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    bool OnScroll(const Vector2i& position, short notches) override;

    bool Update() override;
    uint Draw() override;
    bool IsSerializable() const override { return mSerializable; }
    void SetSerializable(bool serializable) override { mSerializable = serializable; }
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& parent) const override;

    IGraphics* GetGraphics() const { return mGraphics; }

private:
    IGraphics* mGraphics;
    bool mSerializable = true;
};

}  // namespace UI
}  // namespace Qx
