#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/occlusion/QualityMetrics.h"

namespace Qx::Occlusion {
namespace {

// A deterministic, busy picture with values in 0..1.
ScalarImage Pattern(int width, int height) {
    ScalarImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = 0.5f + 0.5f * std::sin(0.7f * float(x) + 1.3f * float(y * y % 7));
    return image;
}

TEST(QualityMetricsTest, MeanSquaredErrorCountsMaskedPixelsOnly) {
    ScalarImage a(2, 2, 0.5f), b(2, 2, 0.5f);
    b.At(0, 0) = 0.0f;   // difference 0.5
    b.At(1, 1) = 0.75f;  // difference 0.25
    EXPECT_DOUBLE_EQ(MeanSquaredError(a, b, PixelMask(4, 1)), (0.25 + 0.0625) / 4.0);
    EXPECT_DOUBLE_EQ(MeanSquaredError(a, b, PixelMask{0, 1, 1, 1}), 0.0625 / 3.0);
    EXPECT_EQ(MeanSquaredError(a, b, PixelMask(4, 0)), 0.0);
}

TEST(QualityMetricsTest, SimilarityOfAnImageWithItselfIsOne) {
    const ScalarImage image = Pattern(40, 30);
    EXPECT_NEAR(StructuralSimilarity(image, image), 1.0, 1e-12);
}

// Two flat images have no variance, so only the luminance term is left:
// (2 · 0.5 · 0.25 + C1) / (0.5² + 0.25² + C1) with C1 = 0.0001, which is
// 0.2501 / 0.3126.
TEST(QualityMetricsTest, SimilarityOfTwoFlatImagesIsTheLuminanceTerm) {
    EXPECT_NEAR(StructuralSimilarity(ScalarImage(20, 20, 0.5f), ScalarImage(20, 20, 0.25f)),
                0.2501 / 0.3126, 1e-9);
}

// A shift keeps the structure (the contrast-structure term stays 1) but
// changes every local mean; inverting the picture keeps the variance and
// turns the covariance negative.
TEST(QualityMetricsTest, SimilarityFallsWithBrightnessAndStructureChanges) {
    const ScalarImage image = Pattern(40, 30);
    ScalarImage inverted = image, darker = image;
    for (float& value : inverted.mValues) value = 1.0f - value;
    for (float& value : darker.mValues) value *= 0.8f;
    const double darkerSimilarity = StructuralSimilarity(image, darker);
    EXPECT_LT(darkerSimilarity, 1.0);
    EXPECT_GT(darkerSimilarity, 0.8);
    EXPECT_LT(StructuralSimilarity(image, inverted), 0.0);
}

// Pixels either image leaves uncovered are no part of any window: whatever
// they hold, the figure is that of the covered ones.
TEST(QualityMetricsTest, UncoveredPixelsDoNotChangeTheFigures) {
    const ScalarImage image = Pattern(30, 30);
    ScalarImage other = image;
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            other.mCovered[other.Index(x, y)] = 0;
            other.At(x, y) = 0.0f;
        }
    EXPECT_NEAR(StructuralSimilarity(image, other), 1.0, 1e-12);
    EXPECT_EQ(MeanSquaredError(image, other, Coverage(other)), 0.0);
    ScalarImage nothing = image;
    std::fill(nothing.mCovered.begin(), nothing.mCovered.end(), 0);
    EXPECT_EQ(StructuralSimilarity(image, nothing), 1.0);
}

// A near wall (distance 2) left of x = 5 and a far one (distance 10) right
// of it, with one uncovered pixel: the pixels on both sides of the jump and
// the hole's four neighbours are edges, and the band reaches two pixels
// further (three pixels wide on each side); the rest is interior.
TEST(QualityMetricsTest, BandFollowsDepthJumpsAndHoles) {
    ScalarImage distance(16, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)  // the far wall's gentle slope is no discontinuity
            distance.At(x, y) = x < 5 ? 2.0f : 10.0f + 0.1f * float(x);
    distance.mCovered[distance.Index(12, 8)] = 0;
    const PixelMask band = DiscontinuityBand(distance, 3);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool nearJump = x >= 2 && x <= 7;
            bool nearHole = false;
            for (const auto& edge : {std::pair{11, 8}, std::pair{13, 8}, std::pair{12, 7}, std::pair{12, 9}})
                nearHole |= std::abs(x - edge.first) <= 2 && std::abs(y - edge.second) <= 2;
            nearHole &= !(x == 12 && y == 8);
            EXPECT_EQ(band[distance.Index(x, y)] != 0, nearJump || nearHole) << x << ", " << y;
        }
    const PixelMask interior = Interior(distance, band);
    EXPECT_EQ(CountSet(band) + CountSet(interior), CountSet(Coverage(distance)));
}

TEST(QualityMetricsTest, MaskedMeanAveragesTheSelectedPixels) {
    ScalarImage image(3, 1);
    image.mValues = {1.0f, 0.5f, 0.0f};
    EXPECT_DOUBLE_EQ(MaskedMean(image, PixelMask{1, 1, 0}), 0.75);
    EXPECT_EQ(MaskedMean(image, PixelMask(3, 0)), 0.0);
}

}  // namespace
}  // namespace Qx::Occlusion
