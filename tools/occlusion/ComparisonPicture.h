#pragma once

#include <string>
#include <vector>

#include "tools/occlusion/QualityMetrics.h"
#include "tools/occlusion/ScalarImage.h"

namespace Qx::Occlusion {

// One picture that shows where the methods differ from the reference. Top
// row: the reference, then each method's occlusion, in grey. Bottom row:
// the pixels the figures single out over the reference (the discontinuity
// band in orange, the open floor in green), then each method's error:
// red where it is darker than the reference, blue where it is brighter,
// full strength at a difference of 0.5. Pixels no surface covers are dark
// grey. Panels are shrunk by an integer factor so the picture stays at most
// `maxWidth` wide.
struct ComparisonPicture {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<unsigned char> mPixels;  // RGB, bottom row first

    void Compose(const ScalarImage& reference, const std::vector<const ScalarImage*>& methods,
                 const PixelMask& band, const PixelMask& openFloor, int maxWidth = 2048);
    bool Save(const std::string& path) const;
};

}  // namespace Qx::Occlusion
