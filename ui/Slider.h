#pragma once

#include "foundation/Color3f.h"
#include "ui/Area.h"

namespace Qx::UI {

class Face;
class Skin;

// A bar drawn from two faces of a skin, full up to the value and empty
// beyond it, with a knob at the split. Wider than tall it runs left to
// right, otherwise bottom to top. The left mouse button sets the value.
class Slider : public Area {
public:
    const char* GetTypeName() const override { return "Slider"; }
    void SetDirty() override;
    void OnTextureChanged(const ITexture* texture) override;
    void OnFill(Queue& queue) override;
    // "Skin", "Value", "Color"
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;
    // While the left button is held, the value follows the mouse.
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    // A left click moves the value to the mouse.
    bool OnKey(const Vector2i& position, byte key, bool down) override;
    bool OnFocus(bool) override { return true; }
    // The value the slider is set to, 0...1.
    virtual float GetValue() const { return mValue; }
    // Clamped to 0...1; the change is reported through OnValueChange.
    virtual void SetValue(float value);

    // The value drawn.
    float GetShownValue() const { return mValue; }
    Skin* GetSkin() const { return mSkin; }
    void SetSkin(Skin* skin);
    const Color3f& GetColor() const { return mColor; }
    void SetColor(const Color3f& color);

protected:
    static float Clamp(float value);
    void SetValueFromMouse(const Vector2i& position);

    Skin* mSkin = nullptr;
    Face* mFull = nullptr;
    Face* mEmpty = nullptr;
    Face* mKnob = nullptr;
    float mValue = 0.0f;
    Color3f mColor{1.0f, 1.0f, 1.0f};

private:
    void FillHorizontal(Queue& queue);
    void FillVertical(Queue& queue);
};

}  // namespace Qx::UI
