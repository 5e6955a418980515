#pragma once

#include <vector>

namespace Qx {

// Where each face of the demonstration's skin lies in Textures/skin.png
// (256 x 128, rows from the top), with its border: the table the picture is
// painted from and the "Skin" sections of the documents must agree with.
struct SkinFace {
    const char* mName;
    int mX, mY, mWidth, mHeight;
    int mBorder;
};

constexpr unsigned kSkinWidth = 256;
constexpr unsigned kSkinHeight = 128;

const std::vector<SkinFace>& GetSkinFaces();

}  // namespace Qx
