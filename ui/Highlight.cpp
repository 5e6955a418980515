/*
 * Draws a rectangle in one colour as a single untextured quad; changing the colour marks the
 * matching queue, whose next rebuild calls the fill again.
 */
#include "ui/Highlight.h"

#include "ui/Queue.h"
#include "ui/Values.h"

namespace Qx::UI {

void Highlight::SetColor(const Color3f& color) {
    mColor = color;
    SetDirty();
}

void Highlight::OnFill(Queue& queue) {
    // A rebuild offers its queue to areas of other textures and layers too, so without this test
    // the quad would be added to each of them.
    if (!queue.Holds(nullptr, mLayer)) return;
    const Sides<short>& rect = mRegion.mPixels;
    float z = mRegion.mDepth;
    Color4ub color = ToColor(mColor, mRegion.mEffectiveAlpha);
    queue.AddQuad(IUI::Vertex(Vector3f(rect.mLeft, rect.mTop, z), Vector2f(0, 0), color),
                  IUI::Vertex(Vector3f(rect.mLeft, rect.mBottom, z), Vector2f(0, 1), color),
                  IUI::Vertex(Vector3f(rect.mRight, rect.mBottom, z), Vector2f(1, 1), color),
                  IUI::Vertex(Vector3f(rect.mRight, rect.mTop, z), Vector2f(1, 0), color));
}

bool Highlight::OnSerializeFrom(const TreeNode& key) {
    if (!(key.mName == "Color")) return false;
    Color3f color = mColor;
    // A value that does not parse keeps the old colour, yet the key still counts as handled.
    if (key.mValue >> color) SetColor(color);
    return true;
}

void Highlight::OnSerializeTo(TreeNode& node) const {
    node.AddChild("Color").mValue.Set("%.3f %.3f %.3f", mColor.r, mColor.g, mColor.b);
}

}  // namespace Qx::UI
