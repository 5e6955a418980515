#pragma once

#include <cstddef>
#include <vector>

namespace Qx::Occlusion {

// One float per pixel with a mask of the pixels that carry a value (the
// ones the scene's geometry covered). Rows are stored bottom row first, as
// the device reads them back, so pixel (x, y) counts from the lower left.
struct ScalarImage {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<float> mValues;
    std::vector<unsigned char> mCovered;

    ScalarImage() = default;
    // Every pixel covered and set to `value`.
    ScalarImage(int width, int height, float value = 0.0f)
        : mWidth(width),
          mHeight(height),
          mValues(size_t(width) * size_t(height), value),
          mCovered(size_t(width) * size_t(height), 1) {}

    size_t Index(int x, int y) const { return size_t(y) * size_t(mWidth) + size_t(x); }
    float At(int x, int y) const { return mValues[Index(x, y)]; }
    float& At(int x, int y) { return mValues[Index(x, y)]; }
    bool IsCovered(int x, int y) const { return mCovered[Index(x, y)] != 0; }
    size_t GetPixelCount() const { return mValues.size(); }
    bool HasSameShape(const ScalarImage& other) const {
        return mWidth == other.mWidth && mHeight == other.mHeight;
    }
};

}  // namespace Qx::Occlusion
