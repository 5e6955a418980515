/*
 * Turns a value between 0 and 1 into three quads, and mouse positions back into that value. Mouse
 * and document input both pass through SetValue, which clamps, stores, marks the queue and then
 * reports the change. Nothing is drawn at that moment: SetDirty marks the queue of the skin's
 * texture on this layer, and OnFill adds the quads when that queue is filled. Input and drawing
 * choose the direction by the same width and height test.
 */
#include "ui/Slider.h"

#include <cmath>

#include "platform/Key.h"
#include "render/ITexture.h"
#include "ui/Face.h"
#include "ui/Queue.h"
#include "ui/Root.h"
#include "ui/Skin.h"
#include "ui/SubPicture.h"
#include "ui/Values.h"

namespace Qx::UI {
namespace {

// One quad from (left, top) to (right, bottom) with its texture rectangle.
void AddQuad(Queue& queue, float left, float top, float right, float bottom, float z, const FaceCoords& uv,
             const Color4ub& color) {
    queue.AddQuad(IUI::Vertex(Vector3f(left, top, z), Vector2f(uv.mLeft, uv.mTop), color),
                  IUI::Vertex(Vector3f(left, bottom, z), Vector2f(uv.mLeft, uv.mBottom), color),
                  IUI::Vertex(Vector3f(right, bottom, z), Vector2f(uv.mRight, uv.mBottom), color),
                  IUI::Vertex(Vector3f(right, top, z), Vector2f(uv.mRight, uv.mTop), color));
}

}  // namespace

void Slider::SetDirty() {
    if (mSkin && mSkin->GetTexture()) MarkQueue(mSkin->GetTexture(), mLayer);
}

void Slider::OnTextureChanged(const ITexture* texture) {
    if (mSkin && mSkin->GetTexture() == texture) SetDirty();
}

void Slider::SetSkin(Skin* skin) {
    if (skin == mSkin) return;
    // The first call marks the old texture's queue so it drops these quads, the one at the end
    // marks the new skin's queue.
    SetDirty();
    mSkin = skin;
    // With `create` set a face comes back even when undefined, so a slider with a skin has all
    // three faces and the fill methods use them unchecked.
    mFull = skin ? skin->GetFace("Slider: Full", true) : nullptr;
    mEmpty = skin ? skin->GetFace("Slider: Empty", true) : nullptr;
    mKnob = skin ? skin->GetFace("Slider: Knob", true) : nullptr;
    SetDirty();
}

void Slider::SetColor(const Color3f& color) {
    if (color.r == mColor.r && color.g == mColor.g && color.b == mColor.b) return;
    mColor = color;
    SetDirty();
}

float Slider::Clamp(float value) {
    if (!(value > 0.0f)) return 0.0f;  // also NaN
    return value < 1.0f ? value : 1.0f;
}

void Slider::SetValue(float value) {
    value = Clamp(value);
    // Differences up to a millionth count as no change: no redraw and no report.
    if (std::fabs(value - mValue) <= 0.000001f) return;
    mValue = value;
    SetDirty();
    RaiseValueChange();
}

// Across the width when wider than tall, else upwards from the bottom.
void Slider::SetValueFromMouse(const Vector2i& position) {
    const Sides<short>& rect = mRegion.mPixels;
    float width = mRegion.GetPixelWidth();
    float height = mRegion.GetPixelHeight();
    if (width <= 0.0f || height <= 0.0f) return;
    if (height < width) {
        // With the left edge at 10 and a width of 200, a mouse at x = 60 gives 0.25; positions
        // outside the bar are clamped by SetValue.
        SetValue(float(position.x - rect.mLeft) / width);
    } else {
        SetValue(float(rect.mBottom - position.y) / height);
    }
}

bool Slider::OnMouseMove(const Vector2i& position, const Vector2i& delta) {
    if (IsKeyDown(Key::MouseLeft)) SetValueFromMouse(position);
    mOnMouseMove(this, position, delta);
    return true;
}

bool Slider::OnKey(const Vector2i& position, byte key, bool down) {
    // Other keys are left to the handler's answer; the left button is consumed on press and
    // release alike, and only the press moves the value.
    if (key != Key::MouseLeft) return mOnKey(this, position, key, down);
    if (down) SetValueFromMouse(position);
    mOnKey(this, position, key, down);
    return true;
}

void Slider::OnFill(Queue& queue) {
    if (!mSkin || !mSkin->GetTexture() || !queue.Holds(mSkin->GetTexture(), mLayer)) return;
    if (mRegion.GetPixelWidth() <= 0 || mRegion.GetPixelHeight() <= 0) return;
    if (mRegion.GetPixelHeight() < mRegion.GetPixelWidth()) {
        FillHorizontal(queue);
    } else {
        FillVertical(queue);
    }
}

// Full face up to the split, empty face after it (each showing the part of
// its face that lies there), the whole knob centred on the split.
void Slider::FillHorizontal(Queue& queue) {
    const Vector2i& size = mSkin->GetTexture()->GetSize();
    const Sides<short>& rect = mRegion.mPixels;
    float width = mRegion.GetPixelWidth(), height = mRegion.GetPixelHeight(), z = mRegion.mDepth;
    Color4ub color = ToColor(mColor, mRegion.mEffectiveAlpha);
    // Rounded to whole pixels first, and the texture is cut by the same rounded share, so both
    // stay in step. Width 200, value 0.25 and left edge 10 give filled 50, split 60 and fraction
    // 0.25; a full face spanning 0 to 0.4 then ends at 0.1.
    short filled = RoundHalfUp(width * mValue);
    float split = float(rect.mLeft + filled);
    float fraction = float(filled) / width;
    FaceCoords full = mFull->GetTexCoords(size);
    full.mRight = full.mLeft + (full.mRight - full.mLeft) * fraction;
    AddQuad(queue, rect.mLeft, rect.mTop, split, rect.mBottom, z, full, color);
    FaceCoords empty = mEmpty->GetTexCoords(size);
    empty.mLeft = empty.mLeft + (empty.mRight - empty.mLeft) * fraction;
    AddQuad(queue, split, rect.mTop, rect.mRight, rect.mBottom, z, empty, color);
    // The knob is as wide as the bar is tall: height 16 and split 60 put it from 52 to 68. At
    // value 0 or 1 about half of it lies outside the bar.
    float knob = split - float(RoundHalfUp(height / 2.0f));
    AddQuad(queue, knob, rect.mTop, knob + height, rect.mBottom, z, mKnob->GetTexCoords(size), color);
}

void Slider::FillVertical(Queue& queue) {
    const Vector2i& size = mSkin->GetTexture()->GetSize();
    const Sides<short>& rect = mRegion.mPixels;
    float width = mRegion.GetPixelWidth(), height = mRegion.GetPixelHeight(), z = mRegion.mDepth;
    Color4ub color = ToColor(mColor, mRegion.mEffectiveAlpha);
    // Pixel rows grow downwards, so the filled part is taken off the bottom edge: bottom 110,
    // height 100 and value 0.25 give filled 25 and split 85.
    short filled = RoundHalfUp(height * mValue);
    float split = float(rect.mBottom - filled);
    float fraction = float(filled) / height;
    FaceCoords full = mFull->GetTexCoords(size);
    full.mTop = full.mBottom - (full.mBottom - full.mTop) * fraction;
    AddQuad(queue, rect.mLeft, split, rect.mRight, rect.mBottom, z, full, color);
    FaceCoords empty = mEmpty->GetTexCoords(size);
    empty.mBottom = empty.mTop + (empty.mBottom - empty.mTop) * (1.0f - fraction);
    AddQuad(queue, rect.mLeft, rect.mTop, rect.mRight, split, z, empty, color);
    float knob = split - float(RoundHalfUp(width / 2.0f));
    AddQuad(queue, rect.mLeft, knob, rect.mRight, knob + width, z, mKnob->GetTexCoords(size), color);
}

bool Slider::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Skin") {
        SetSkin(key.mValue == SubPicture::kUndefined || !mUI ? nullptr : mUI->GetSkin(key.mValue));
    } else if (key.mName == "Value") {
        float value = 0.0f;
        if (ReadFloat(key.mValue, value)) SetValue(value);
    } else if (key.mName == "Color") {
        Color3f color = mColor;
        if (key.mValue >> color) SetColor(color);
    } else {
        return false;
    }
    return true;
}

void Slider::OnSerializeTo(TreeNode& node) const {
    if (mSkin) node.AddChild("Skin").mValue = mSkin->GetName();
    // The value it is gliding to: written mid-glide (or before the first
    // frame after reading), the value shown would lose what was set.
    node.AddChild("Value").mValue.Set("%f", GetValue());
    node.AddChild("Color").mValue.Set("%.3f %.3f %.3f", mColor.r, mColor.g, mColor.b);
}

}  // namespace Qx::UI
