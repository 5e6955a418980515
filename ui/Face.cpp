/*
 * Maps a rectangle of a texture, given in pixels, onto a rectangle on the screen. AddQuads asks
 * GetTexCoords for the outer coordinates, then emits one quad, or nine when there is a border, so
 * that the corners keep their size while the middle stretches. The serializers read and write the
 * same pixel values.
 */
#include "ui/Face.h"

#include "ui/Queue.h"
#include "ui/Values.h"

namespace Qx::UI {

FaceCoords Face::GetTexCoords(const Vector2i& textureSize) const {
    float width = float(textureSize.x);
    float height = float(textureSize.y);
    if (width <= 0.0f || height <= 0.0f) return FaceCoords();
    FaceCoords coords;
    coords.mLeft = float(mPosition.x) / width;
    coords.mRight = float(mPosition.x + mSize.x) / width;
    // Pixel rows count from the top while v counts from the bottom, hence the subtraction. In a
    // 256 by 128 texture a 32 by 32 face at (64, 32) gets u from 0.25 to 0.375 and v from 0.75
    // down to 0.5.
    coords.mTop = 1.0f - float(mPosition.y) / height;
    coords.mBottom = 1.0f - float(mPosition.y + mSize.y) / height;
    return coords;
}

void Face::AddQuads(Queue& queue, const Vector2i& textureSize, const Sides<short>& rect, float depth,
                    const Color4ub& color) const {
    FaceCoords uv = GetTexCoords(textureSize);
    float left = rect.mLeft, top = rect.mTop, right = rect.mRight, bottom = rect.mBottom;
    float border = mBorder;
    float x[4], y[4], u[4], v[4];
    // A texture without a size also takes the single quad, as the border's share of it would
    // divide by zero.
    if (mBorder == 0 || textureSize.x <= 0 || textureSize.y <= 0) {
        x[0] = left, x[1] = right, y[0] = top, y[1] = bottom;
        u[0] = uv.mLeft, u[1] = uv.mRight, v[0] = uv.mTop, v[1] = uv.mBottom;
    } else {
        float du = border / float(textureSize.x);
        float dv = border / float(textureSize.y);
        if (mBorder > 0) {
            // A positive border is cut from the inside: 10 on a rectangle from 0 to 100 gives
            // columns at 0, 10, 90 and 100.
            float xs[4] = {left, left + border, right - border, right};
            float ys[4] = {top, top + border, bottom - border, bottom};
            float us[4] = {uv.mLeft, uv.mLeft + du, uv.mRight - du, uv.mRight};
            float vs[4] = {uv.mTop, uv.mTop - dv, uv.mBottom + dv, uv.mBottom};
            for (int i = 0; i < 4; ++i) x[i] = xs[i], y[i] = ys[i], u[i] = us[i], v[i] = vs[i];
        } else {
            // A negative border lies outside: -10 on the same rectangle gives -10, 0, 100 and 110.
            // As du and dv are negative too, the texture coordinates also reach beyond the face.
            float xs[4] = {left + border, left, right, right - border};
            float ys[4] = {top + border, top, bottom, bottom - border};
            float us[4] = {uv.mLeft + du, uv.mLeft, uv.mRight, uv.mRight - du};
            float vs[4] = {uv.mTop - dv, uv.mTop, uv.mBottom, uv.mBottom + dv};
            for (int i = 0; i < 4; ++i) x[i] = xs[i], y[i] = ys[i], u[i] = us[i], v[i] = vs[i];
        }
    }
    int pieces = mBorder == 0 || textureSize.x <= 0 || textureSize.y <= 0 ? 1 : 3;
    for (int row = 0; row < pieces; ++row) {
        for (int column = 0; column < pieces; ++column) {
            auto corner = [&](int c, int r) {
                return IUI::Vertex(Vector3f(x[c], y[r], depth), Vector2f(u[c], v[r]), color);
            };
            queue.AddQuad(corner(column, row), corner(column, row + 1), corner(column + 1, row + 1),
                          corner(column + 1, row));
        }
    }
}

void Face::SerializeFrom(const TreeNode& node) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& key = node.mChildren[i];
        int values[2];
        // The limits make the casts to short lossless. A value that cannot be read leaves the
        // field as it was, as does a missing key.
        if (key.mName == "Position" && ReadIntegers(key.mValue, 2, -32768, 32767, values)) {
            mPosition = Vector2i(short(values[0]), short(values[1]));
        } else if (key.mName == "Size" && ReadIntegers(key.mValue, 2, -32768, 32767, values)) {
            mSize = Vector2i(short(values[0]), short(values[1]));
        } else if (key.mName == "Border" && ReadInteger(key.mValue, -32768, 32767, values[0])) {
            mBorder = short(values[0]);
        }
    }
}

void Face::SerializeTo(TreeNode& parent) const {
    if (!IsDefined()) return;
    TreeNode& node = parent.AddChild("Face");
    node.mValue = mName;
    node.AddChild("Position").mValue.Set("%d %d", mPosition.x, mPosition.y);
    node.AddChild("Size").mValue.Set("%d %d", mSize.x, mSize.y);
    if (mBorder) node.AddChild("Border").mValue.Set("%d", mBorder);
}

}  // namespace Qx::UI
