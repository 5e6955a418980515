#pragma once

#include <string>
#include <vector>

#include "tests/rendering/compare/RgbPicture.h"

namespace Qx::Test {

// How far a picture made on another device may stray from its reference.
// On the device the reference was made with, pictures must match exactly.
struct Tolerance {
    // A pixel whose largest channel difference exceeds this counts as changed.
    unsigned mThreshold = 24;
    // Changed pixels allowed, as a percentage of all pixels.
    double mMaxChangedPercent = 1.0;
    // Largest mean channel difference allowed.
    double mMaxMeanDifference = 2.0;
};

// A rectangle of pixels left out of a comparison: a part of the picture
// that changes from run to run by design (a frame-rate label).
struct ExcludedArea {
    unsigned mX = 0;
    unsigned mY = 0;
    unsigned mWidth = 0;
    unsigned mHeight = 0;

    bool Contains(unsigned x, unsigned y) const {
        return x >= mX && x - mX < mWidth && y >= mY && y - mY < mHeight;
    }
};

// The per-channel differences between a picture and its reference.
struct ImageComparison {
    bool mSizesMatch = false;
    // Largest absolute difference of any channel of any pixel.
    unsigned mMaxDifference = 0;
    // Mean absolute difference over every channel of every pixel.
    double mMeanDifference = 0.0;
    // Pixels whose largest channel difference exceeds the threshold.
    unsigned mChangedPixels = 0;
    unsigned mPixelCount = 0;

    // Pixels in an excluded area count as equal.
    static ImageComparison Compare(const RgbPicture& actual, const RgbPicture& reference,
                                   unsigned threshold, const std::vector<ExcludedArea>& excluded = {});
    // Exact match when `exact`, else within the tolerance. Sizes must match.
    bool Passes(bool exact, const Tolerance& tolerance) const;
    // One line with the figures, for the test's output.
    std::string Describe() const;

    // Each channel's absolute difference, times four so that small
    // differences show; black where the pictures agree. Same-size pictures only.
    static RgbPicture MakeDifferencePicture(const RgbPicture& actual, const RgbPicture& reference,
                                            const std::vector<ExcludedArea>& excluded = {});
};

}  // namespace Qx::Test
