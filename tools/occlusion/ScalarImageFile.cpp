/*
 * Writes scalar images to a raw float file, reads them back, and exports them as grey pictures.
 * The raw form has no separate mask: saving turns uncovered pixels into NaN and loading turns NaN
 * back into the mask.
 */
#include "tools/occlusion/ScalarImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

#include "assets/PngCodec.h"
#include "foundation/String.h"

namespace Qx::Occlusion {
namespace {

constexpr char kMagic[4] = {'Q', 'X', 'A', 'O'};
// Far more than any window the tools open; refuses sizes that cannot be real.
constexpr int32_t kMaxSide = 1 << 15;

}  // namespace

bool SaveScalarImage(const std::string& path, const ScalarImage& image) {
    std::ofstream file(path, std::ios::binary);
    const int32_t size[2] = {image.mWidth, image.mHeight};
    file.write(kMagic, sizeof(kMagic));
    file.write(reinterpret_cast<const char*>(size), sizeof(size));
    for (size_t i = 0; i < image.GetPixelCount(); ++i) {
        const float value =
            image.mCovered[i] ? image.mValues[i] : std::numeric_limits<float>::quiet_NaN();
        file.write(reinterpret_cast<const char*>(&value), sizeof(value));
    }
    // Flushing brings out errors still held in the buffer; a failed open or write also makes this
    // false.
    return bool(file.flush());
}

bool LoadScalarImage(const std::string& path, ScalarImage& image) {
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    int32_t size[2] = {};
    file.read(magic, sizeof(magic));
    file.read(reinterpret_cast<char*>(size), sizeof(size));
    // The header is checked before its sizes are used to allocate the image.
    if (!file || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 || size[0] < 1 || size[1] < 1 ||
        size[0] > kMaxSide || size[1] > kMaxSide)
        return false;
    ScalarImage loaded(size[0], size[1]);
    file.read(reinterpret_cast<char*>(loaded.mValues.data()),
              std::streamsize(loaded.mValues.size() * sizeof(float)));
    if (!file) return false;
    for (size_t i = 0; i < loaded.GetPixelCount(); ++i) {
        loaded.mCovered[i] = std::isnan(loaded.mValues[i]) ? 0 : 1;
        // Replaces the NaN so that it cannot spread into sums by code that ignores the mask.
        if (!loaded.mCovered[i]) loaded.mValues[i] = 1.0f;
    }
    // The caller's image is replaced only once everything has been read; a failed load leaves it
    // as it was.
    image = std::move(loaded);
    return true;
}

bool SaveGreyPicture(const std::string& path, const ScalarImage& image) {
    std::vector<ushort> grey(image.GetPixelCount());
    for (size_t i = 0; i < grey.size(); ++i) {
        // Clamping keeps the product within 16 bits; 0.5 becomes 32767.5 and rounds to 32768.
        const float value = image.mCovered[i] ? std::clamp(image.mValues[i], 0.0f, 1.0f) : 1.0f;
        grey[i] = ushort(std::lround(value * 65535.0f));
    }
    return Codec::SavePngGrey16(String("%s", path.c_str()), grey.data(), uint(image.mWidth),
                                uint(image.mHeight));
}

}  // namespace Qx::Occlusion
