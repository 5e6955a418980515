#pragma once

#include <vector>

#include "tools/occlusion/ScalarImage.h"

namespace Qx::Occlusion {

// Which pixels a figure is taken over: non-zero entries count.
using PixelMask = std::vector<unsigned char>;

// Mean squared difference over the pixels set in `mask`; 0 for an empty
// mask. The images must have the mask's number of pixels.
double MeanSquaredError(const ScalarImage& a, const ScalarImage& b, const PixelMask& mask);

// Structural similarity of two images with values in 0..1, over the pixels
// both cover: local means, variances and covariance are weighted by an
// 11 × 11 Gaussian window (sigma 1.5) renormalised over the covered pixels
// inside it, with the usual stabilising constants (0.01)² and (0.03)².
// The result is the mean of the per-pixel index over the covered pixels;
// 1 for identical images, 1 too when no pixel is covered.
double StructuralSimilarity(const ScalarImage& a, const ScalarImage& b);

// The covered pixels within `width` pixels (Chebyshev distance below it) of
// a depth discontinuity: two neighbours whose view distances differ by more
// than `relativeJump` of the nearer one, or a covered pixel beside an
// uncovered one. Halos of screen-space occlusion live in this band.
PixelMask DiscontinuityBand(const ScalarImage& viewDistance, int width = 3,
                            float relativeJump = 0.05f);

// The covered pixels that are not in `band`.
PixelMask Interior(const ScalarImage& image, const PixelMask& band);

// The covered pixels, as a mask.
PixelMask Coverage(const ScalarImage& image);

// The mean of the values over the pixels set in `mask`; 0 for an empty mask.
double MaskedMean(const ScalarImage& image, const PixelMask& mask);

size_t CountSet(const PixelMask& mask);

}  // namespace Qx::Occlusion
