#pragma once

#include "foundation/Array.h"
#include "foundation/Color4ub.h"
#include "foundation/String.h"
#include "foundation/TreeNode.h"
#include "foundation/Vector2i.h"
#include "ui/IUI.h"
#include "ui/Region.h"

namespace Qx::UI {

class Queue;

// Where a face lies in its texture, in texture coordinates.
struct FaceCoords {
    float mLeft = 0.0f;
    float mRight = 0.0f;
    float mTop = 0.0f;
    float mBottom = 0.0f;
};

// A named rectangle of a skin's texture with an optional border: 0 draws it
// stretched as one quad; a positive border keeps corners of that many pixels
// inside the widget while the edges and the middle stretch; a negative one
// draws the edge pieces outside the widget, from the texture pixels just
// outside the face.
class Face {
public:
    explicit Face(const String& name) : mName(name) {}

    const String& GetName() const { return mName; }
    const Vector2i& GetPosition() const { return mPosition; }
    const Vector2i& GetSize() const { return mSize; }
    short GetBorder() const { return mBorder; }
    // A face of size 0 x 0 is undefined (made by a lookup, never written).
    bool IsDefined() const { return mSize.x != 0 || mSize.y != 0; }
    void Set(const Vector2i& position, const Vector2i& size, short border) {
        mPosition = position;
        mSize = size;
        mBorder = border;
    }

    // The face's rectangle in a texture of this size. Rows count from the
    // top of the image while the texture stores them bottom-up, so the top
    // of the face is at 1 - y / height.
    FaceCoords GetTexCoords(const Vector2i& textureSize) const;
    // Appends the face over the pixel rectangle: one quad, or nine pieces
    // with a border.
    void AddQuads(Queue& queue, const Vector2i& textureSize, const Sides<short>& rect, float depth,
                  const Color4ub& color) const;

    // Reads "Position", "Size" and "Border"; a value that does not parse
    // leaves its field as it was, and numbers are clamped to 16 bits.
    void SerializeFrom(const TreeNode& node);
    // Appends a "Face" node; nothing for an undefined face.
    void SerializeTo(TreeNode& parent) const;

private:
    String mName;
    Vector2i mPosition;
    Vector2i mSize;
    short mBorder = 0;
};

}  // namespace Qx::UI
