/*
 * Scores an estimated occlusion image against a reference through pixel masks. MakeFigureMasks
 * first sorts the pixels by the reference and the surface: a band along jumps in view distance,
 * the interior away from it, and the open floor. Measure then applies those masks to an estimate
 * and gathers the figures. The masks do not depend on the estimate, so one set can serve several
 * estimates of the same view. Images, surface and masks must share one pixel grid, since they are
 * walked with the same index and no sizes are compared.
 */
#include "tools/occlusion/QualityMetrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace Qx::Occlusion {
namespace {

// A surface that every reference ray found open and that faces up.
constexpr float kOpen = 0.999f;
// For a unit normal, z above 0.9 means a tilt of less than about 26 degrees from the z axis.
constexpr float kFacingUp = 0.9f;

constexpr int kWindowRadius = 5;  // an 11 × 11 window
constexpr double kWindowSigma = 1.5;
// The usual SSIM constants for values ranging from 0 to 1. They keep the quotient defined where
// the means or variances are close to zero.
constexpr double kLuminanceConstant = 0.01 * 0.01;
constexpr double kContrastConstant = 0.03 * 0.03;

using Kernel = std::array<double, 2 * kWindowRadius + 1>;

// The weights are not normalised: the centre is 1 and the ends, at i = ±5, are exp(-25 / 4.5),
// about 0.004. StructuralSimilarity divides by the summed weights instead, which also allows for
// cut windows and uncovered pixels.
Kernel GaussianKernel() {
    Kernel kernel;
    for (int i = -kWindowRadius; i <= kWindowRadius; ++i)
        kernel[size_t(i + kWindowRadius)] = std::exp(-0.5 * i * i / (kWindowSigma * kWindowSigma));
    return kernel;
}

// Gaussian-weighted sums of `values` around every pixel; the window is cut
// at the image's borders. Separable: rows, then columns.
std::vector<double> WindowSums(const std::vector<double>& values, int width, int height,
                               const Kernel& kernel) {
    std::vector<double> rows(values.size(), 0.0), sums(values.size(), 0.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0.0;
            for (int i = std::max(-kWindowRadius, -x); i <= std::min(kWindowRadius, width - 1 - x); ++i)
                sum += kernel[size_t(i + kWindowRadius)] * values[size_t(y) * width + x + i];
            rows[size_t(y) * width + x] = sum;
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0.0;
            for (int i = std::max(-kWindowRadius, -y); i <= std::min(kWindowRadius, height - 1 - y); ++i)
                sum += kernel[size_t(i + kWindowRadius)] * rows[size_t(y + i) * width + x];
            sums[size_t(y) * width + x] = sum;
        }
    return sums;
}

// The jump is relative to the nearer distance, so the threshold grows with depth: with
// relativeJump 0.1, 10 and 10.9 belong together while 10 and 11.5 do not. A pixel without coverage
// counts as a jump, which marks silhouettes.
bool IsDiscontinuity(const ScalarImage& distance, size_t a, size_t b, float relativeJump) {
    if (!distance.mCovered[a] || !distance.mCovered[b]) return true;
    const float near = std::min(distance.mValues[a], distance.mValues[b]);
    return std::fabs(distance.mValues[a] - distance.mValues[b]) > relativeJump * near;
}

}  // namespace

// An empty mask gives 0, the same result as a perfect match.
double MeanSquaredError(const ScalarImage& a, const ScalarImage& b, const PixelMask& mask) {
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        if (!mask[i]) continue;
        const double difference = double(a.mValues[i]) - double(b.mValues[i]);
        sum += difference * difference;
        ++count;
    }
    return count ? sum / double(count) : 0.0;
}

// Averages the local similarity over the pixels covered in both images. Values are multiplied by
// the mask before the window sums and divided by the mask's own sum after, so uncovered neighbours
// have no weight in a window's mean or variance.
double StructuralSimilarity(const ScalarImage& a, const ScalarImage& b) {
    const int width = a.mWidth, height = a.mHeight;
    const size_t count = a.GetPixelCount();
    std::vector<double> mask(count), ma(count), mb(count), maa(count), mbb(count), mab(count);
    for (size_t i = 0; i < count; ++i) {
        const double m = (a.mCovered[i] && b.mCovered[i]) ? 1.0 : 0.0;
        const double x = a.mValues[i], y = b.mValues[i];
        mask[i] = m;
        ma[i] = m * x;
        mb[i] = m * y;
        maa[i] = m * x * x;
        mbb[i] = m * y * y;
        mab[i] = m * x * y;
    }
    const Kernel kernel = GaussianKernel();
    const std::vector<double> weight = WindowSums(mask, width, height, kernel);
    const std::vector<double> sa = WindowSums(ma, width, height, kernel);
    const std::vector<double> sb = WindowSums(mb, width, height, kernel);
    const std::vector<double> saa = WindowSums(maa, width, height, kernel);
    const std::vector<double> sbb = WindowSums(mbb, width, height, kernel);
    const std::vector<double> sab = WindowSums(mab, width, height, kernel);
    double total = 0.0;
    size_t covered = 0;
    for (size_t i = 0; i < count; ++i) {
        if (mask[i] == 0.0) continue;
        // At least 1, as a covered pixel adds its own centre weight.
        const double w = weight[i];
        const double meanA = sa[i] / w, meanB = sb[i] / w;
        // Rounding can take the mean square slightly below the squared mean in flat areas, hence
        // the clamp.
        const double varianceA = std::max(0.0, saa[i] / w - meanA * meanA);
        const double varianceB = std::max(0.0, sbb[i] / w - meanB * meanB);
        const double covariance = sab[i] / w - meanA * meanB;
        total += (2.0 * meanA * meanB + kLuminanceConstant) * (2.0 * covariance + kContrastConstant) /
                 ((meanA * meanA + meanB * meanB + kLuminanceConstant) *
                  (varianceA + varianceB + kContrastConstant));
        ++covered;
    }
    return covered ? total / double(covered) : 1.0;
}

PixelMask DiscontinuityBand(const ScalarImage& viewDistance, int width, float relativeJump) {
    const int w = viewDistance.mWidth, h = viewDistance.mHeight;
    // Both pixels on either side of a jump are marked, then grown by width − 1.
    PixelMask edge(viewDistance.GetPixelCount(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = viewDistance.Index(x, y);
            if (x + 1 < w && IsDiscontinuity(viewDistance, i, i + 1, relativeJump))
                edge[i] = edge[i + 1] = 1;
            if (y + 1 < h && IsDiscontinuity(viewDistance, i, i + size_t(w), relativeJump))
                edge[i] = edge[i + size_t(w)] = 1;
        }
    // Growing writes to a second mask so that pixels just added do not grow in turn. With width 3,
    // grow is 2: a vertical jump between columns 4 and 5 marks columns 2 to 7, three on each side.
    PixelMask band(edge.size(), 0);
    const int grow = std::max(0, width - 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!edge[viewDistance.Index(x, y)]) continue;
            for (int dy = -grow; dy <= grow; ++dy)
                for (int dx = -grow; dx <= grow; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h) band[viewDistance.Index(nx, ny)] = 1;
                }
        }
    // The growth also spills onto the background, which has no surface to compare.
    for (size_t i = 0; i < band.size(); ++i) band[i] = band[i] && viewDistance.mCovered[i];
    return band;
}

PixelMask Interior(const ScalarImage& image, const PixelMask& band) {
    PixelMask interior(image.GetPixelCount(), 0);
    for (size_t i = 0; i < interior.size(); ++i) interior[i] = image.mCovered[i] && !band[i];
    return interior;
}

PixelMask Coverage(const ScalarImage& image) { return image.mCovered; }

double MaskedMean(const ScalarImage& image, const PixelMask& mask) {
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i]) {
            sum += image.mValues[i];
            ++count;
        }
    return count ? sum / double(count) : 0.0;
}

size_t CountSet(const PixelMask& mask) {
    return size_t(std::count_if(mask.begin(), mask.end(), [](unsigned char m) { return m != 0; }));
}

FigureMasks MakeFigureMasks(const ScalarImage& reference, const Surface& surface) {
    FigureMasks masks;
    masks.mBand = DiscontinuityBand(surface.mViewDistance);
    masks.mInterior = Interior(reference, masks.mBand);
    masks.mOpenFloor.assign(reference.GetPixelCount(), 0);
    for (size_t i = 0; i < masks.mOpenFloor.size(); ++i)
        masks.mOpenFloor[i] = reference.mCovered[i] && reference.mValues[i] >= kOpen &&
                              surface.mPoints[i].mNormal.z > kFacingUp;
    return masks;
}

Figures Measure(const ScalarImage& reference, const ScalarImage& estimate, const FigureMasks& masks) {
    const double bandError = MeanSquaredError(reference, estimate, masks.mBand);
    const double interiorError = MeanSquaredError(reference, estimate, masks.mInterior);
    // The values fill Figures by position, so their order must match its fields. A band error of
    // 0.02 over an interior error of 0.01 gives a ratio of 2. NaN marks a figure that cannot be
    // formed: the interior is empty or matches exactly, or the view has no open floor.
    return Figures{StructuralSimilarity(reference, estimate),
                   MeanSquaredError(reference, estimate, Coverage(reference)),
                   interiorError > 0.0 ? bandError / interiorError : NAN,
                   CountSet(masks.mOpenFloor) ? MaskedMean(estimate, masks.mOpenFloor) : NAN};
}

}  // namespace Qx::Occlusion
