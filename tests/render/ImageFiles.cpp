/*
 * Fills a tightly packed RGB buffer with one colour and hands it to libpng's simplified write API.
 */
#include "tests/render/ImageFiles.h"

#include <png.h>

#include <vector>

namespace Qx::Test {

bool WriteSolidPng(const std::string& path, int width, int height, unsigned char red,
                   unsigned char green, unsigned char blue) {
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = red;
        pixels[i + 1] = green;
        pixels[i + 2] = blue;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that rows are packed, width * 3 bytes each, as filled above.
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

}  // namespace Qx::Test
