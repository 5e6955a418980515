/*
 * Measures how far a picture strays from its reference and turns the figures into a verdict, a
 * line of text or a picture of the differences. Compare gathers the figures in one pass over the
 * pixels, and Passes and Describe work from those stored figures. MakeDifferencePicture walks the
 * pixels again by itself, using the same channel difference and the same exclusion test.
 */
#include "tests/rendering/compare/ImageComparison.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Qx::Test {
namespace {

// Subtracts as signed integers, so 10 against 30 gives 20 instead of wrapping round.
unsigned ChannelDifference(const byte* a, const byte* b, unsigned channel) {
    return unsigned(std::abs(int(a[channel]) - int(b[channel])));
}

bool IsExcluded(const std::vector<ExcludedArea>& excluded, unsigned x, unsigned y) {
    for (const ExcludedArea& area : excluded) {
        if (area.Contains(x, y)) return true;
    }
    return false;
}

}  // namespace

ImageComparison ImageComparison::Compare(const RgbPicture& actual, const RgbPicture& reference,
                                         unsigned threshold, const std::vector<ExcludedArea>& excluded) {
    ImageComparison result;
    result.mSizesMatch = actual.GetWidth() == reference.GetWidth() &&
                         actual.GetHeight() == reference.GetHeight();
    // The loops below read both pictures at the same positions, so they must not run on different
    // sizes. The other figures stay 0, which is why Passes checks the sizes first.
    if (!result.mSizesMatch) return result;
    // Excluded pixels stay in this count and so act as equal ones, lowering the mean and the
    // changed percentage.
    result.mPixelCount = actual.GetWidth() * actual.GetHeight();
    double sum = 0.0;
    for (unsigned y = 0; y < actual.GetHeight(); ++y) {
        for (unsigned x = 0; x < actual.GetWidth(); ++x) {
            if (IsExcluded(excluded, x, y)) continue;
            unsigned largest = 0;
            for (unsigned channel = 0; channel < 3; ++channel) {
                unsigned difference = ChannelDifference(actual.At(x, y), reference.At(x, y), channel);
                largest = std::max(largest, difference);
                sum += difference;
            }
            result.mMaxDifference = std::max(result.mMaxDifference, largest);
            // Strictly greater: with a threshold of 24, a difference of 24 is not counted and 25
            // is. A pixel counts once, however many channels differ.
            if (largest > threshold) ++result.mChangedPixels;
        }
    }
    // Each pixel adds three channel differences to the sum. An empty picture keeps a mean of 0
    // instead of dividing by zero.
    if (result.mPixelCount != 0) result.mMeanDifference = sum / (3.0 * result.mPixelCount);
    return result;
}

bool ImageComparison::Passes(bool exact, const Tolerance& tolerance) const {
    if (!mSizesMatch) return false;
    // An exact match ignores the tolerance altogether.
    if (exact) return mMaxDifference == 0;
    double changedPercent = mPixelCount ? 100.0 * mChangedPixels / mPixelCount : 0.0;
    return changedPercent <= tolerance.mMaxChangedPercent &&
           mMeanDifference <= tolerance.mMaxMeanDifference;
}

std::string ImageComparison::Describe() const {
    if (!mSizesMatch) return "the picture and the reference differ in size";
    char line[160];
    std::snprintf(line, sizeof line,
                  "max channel difference %u, mean %.4f, %u of %u pixels over the threshold",
                  mMaxDifference, mMeanDifference, mChangedPixels, mPixelCount);
    return line;
}

RgbPicture ImageComparison::MakeDifferencePicture(const RgbPicture& actual, const RgbPicture& reference,
                                                  const std::vector<ExcludedArea>& excluded) {
    RgbPicture difference(actual.GetWidth(), actual.GetHeight());
    for (unsigned y = 0; y < actual.GetHeight(); ++y) {
        for (unsigned x = 0; x < actual.GetWidth(); ++x) {
            if (IsExcluded(excluded, x, y)) continue;
            for (unsigned channel = 0; channel < 3; ++channel) {
                // Clamped before the cast to a byte: a difference of 100 gives 400, which would
                // otherwise wrap to 144 and look smaller than it is.
                unsigned amplified = 4 * ChannelDifference(actual.At(x, y), reference.At(x, y), channel);
                difference.At(x, y)[channel] = byte(std::min(amplified, 255u));
            }
        }
    }
    return difference;
}

}  // namespace Qx::Test
