/*
 * Lays the reference and the methods out as two rows of equal panels in one RGB buffer and writes
 * it as a PNG. Compose sizes the buffer, then fills it panel by panel through one lambda that asks
 * a colour function about each source pixel. Save writes what Compose left, so Compose comes
 * first. The reference's size and coverage govern all panels, so the methods and masks must have
 * its dimensions.
 */
#include "tools/occlusion/ComparisonPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "assets/PngCodec.h"
#include "foundation/String.h"

namespace Qx::Occlusion {
namespace {

struct Rgb {
    float r, g, b;
};

const Rgb kUncovered{0.15f, 0.15f, 0.15f};
constexpr float kErrorScale = 2.0f;

Rgb Grey(float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    return {v, v, v};
}

Rgb Error(float difference) {
    const float strength = std::clamp(std::fabs(difference) * kErrorScale, 0.0f, 1.0f);
    return difference < 0.0f ? Rgb{strength, 0.0f, 0.0f} : Rgb{0.0f, 0.0f, strength};
}

unsigned char Byte(float value) {
    // Clamping first keeps the product within a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void ComparisonPicture::Compose(const ScalarImage& reference,
                                const std::vector<const ScalarImage*>& methods,
                                const PixelMask& band, const PixelMask& openFloor, int maxWidth) {
    const int columns = 1 + int(methods.size());
    // Rounded up, so the columns together stay within maxWidth: seven columns of 1024 pixels are
    // 7168 wide, (7168 + 2047) / 2048 gives 4, and the panels of 256 make a picture of 1792.
    const int shrink = std::max(1, (reference.mWidth * columns + maxWidth - 1) / maxWidth);
    // Rounding down drops an incomplete last block, so x * shrink and y * shrink stay inside the
    // source image.
    const int panelWidth = reference.mWidth / shrink, panelHeight = reference.mHeight / shrink;
    mWidth = panelWidth * columns;
    mHeight = panelHeight * 2;
    mPixels.assign(size_t(mWidth) * size_t(mHeight) * 3, 0);
    // Each panel pixel shows the source pixel at its lower-left corner.
    auto paint = [&](int column, int row, const std::function<Rgb(size_t)>& colour) {
        for (int y = 0; y < panelHeight; ++y)
            for (int x = 0; x < panelWidth; ++x) {
                const size_t source = reference.Index(x * shrink, y * shrink);
                const Rgb c = reference.mCovered[source] ? colour(source) : kUncovered;
                const size_t target =
                    (size_t(row * panelHeight + y) * size_t(mWidth) + size_t(column * panelWidth + x)) * 3;
                mPixels[target] = Byte(c.r);
                mPixels[target + 1] = Byte(c.g);
                mPixels[target + 2] = Byte(c.b);
            }
    };
    // Rows are stored bottom first: row 1 is the top of the picture.
    paint(0, 1, [&](size_t i) { return Grey(reference.mValues[i]); });
    // The band is tested first and wins where both masks are set; other pixels show the reference
    // at half brightness, so the marks stand out.
    paint(0, 0, [&](size_t i) {
        const float v = reference.mValues[i] * 0.5f;
        if (band[i]) return Rgb{1.0f, 0.55f, 0.1f};
        if (openFloor[i]) return Rgb{0.2f, 0.8f, 0.3f};
        return Rgb{v, v, v};
    });
    for (size_t m = 0; m < methods.size(); ++m) {
        const ScalarImage& method = *methods[m];
        paint(int(m) + 1, 1, [&](size_t i) { return Grey(method.mValues[i]); });
        // The order of the subtraction picks the colour: 0.4 against a reference of 0.6 gives
        // -0.2, which Error paints red at strength 0.4.
        paint(int(m) + 1, 0, [&](size_t i) { return Error(method.mValues[i] - reference.mValues[i]); });
    }
}

bool ComparisonPicture::Save(const std::string& path) const {
    return Codec::SavePng(String("%s", path.c_str()), mPixels.data(), uint(mWidth), uint(mHeight), 3);
}

}  // namespace Qx::Occlusion
