#pragma once

#include "foundation/Color4ub.h"
#include "foundation/Vector2f.h"
#include "foundation/Vector3f.h"

namespace Qx {

// One corner of a textured, coloured UI quad, laid out exactly as the UI's
// vertex buffers hold it (position at byte 0, texture coordinate at 12,
// colour at 20). It lives below the renderer because the glyph atlas writes
// text quads in this form; the UI knows it as IUI::Vertex.
struct UIVertex {
    Vector3f mPosition;
    Vector2f mTexCoord;
    Color4ub mColor;

    UIVertex() = default;
    UIVertex(const Vector3f& position, const Vector2f& texCoord, const Color4ub& color)
        : mPosition(position), mTexCoord(texCoord), mColor(color) {}
};

static_assert(sizeof(UIVertex) == 24, "UI vertex buffers use a 24-byte stride");

}  // namespace Qx
