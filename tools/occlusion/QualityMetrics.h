#pragma once

#include <vector>

#include "tools/occlusion/ScalarImage.h"
#include "tools/occlusion/SurfaceReconstruction.h"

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

// The pixels of one frame that the figures single out: the discontinuity
// band, the covered pixels outside it, and the open floor (surfaces facing
// up that every reference ray found open).
struct FigureMasks {
    PixelMask mBand;
    PixelMask mInterior;
    PixelMask mOpenFloor;
};
FigureMasks MakeFigureMasks(const ScalarImage& reference, const Surface& surface);

// One estimate against the reference: structural similarity and squared
// error over the covered pixels, the squared error in the band over the
// error outside it (NaN when the outside has none), and the mean of the
// estimate over the open floor (NaN without open floor).
struct Figures {
    double mSimilarity;
    double mError;
    double mBandRatio;
    double mOpenFloor;
};
Figures Measure(const ScalarImage& reference, const ScalarImage& estimate, const FigureMasks& masks);

}  // namespace Qx::Occlusion
