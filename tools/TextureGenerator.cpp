// Writes the small textures of the demonstration as PNG files:
//   Textures/checker.png  64 x 64 grey checker board of 8-pixel squares
//   Textures/tiles.png    128 x 128 tiles of four shades between mortar lines
// Usage: qx_texture_generator [resources folder]   (default "Resources")
// The pictures are computed from their pixel position alone and written with
// fixed compression settings and no time stamp, so every run reproduces the
// same bytes.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Qx {
namespace {

struct Rgb {
    unsigned char r, g, b;
};

using Pattern = Rgb (*)(unsigned x, unsigned y);

Rgb Checker(unsigned x, unsigned y) {
    bool light = ((x / 8) + (y / 8)) % 2 == 0;
    return light ? Rgb{200, 200, 200} : Rgb{60, 60, 60};
}

// Bricks of 32 x 16 pixels, every other row shifted by half a brick, with a
// 2-pixel mortar line; each brick takes one of four warm shades.
Rgb Tiles(unsigned x, unsigned y) {
    unsigned row = y / 16;
    unsigned shifted = x + (row % 2) * 16;
    if (y % 16 < 2 || shifted % 32 < 2) return Rgb{90, 85, 80};
    static const Rgb kShades[4] = {{170, 80, 60}, {150, 70, 55}, {185, 95, 70}, {160, 88, 62}};
    unsigned brick = (shifted / 32) * 7 + row * 3;
    return kShades[brick % 4];
}

bool WritePng(const std::string& path, unsigned width, unsigned height, Pattern pattern) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(width * 3);
    bool written = false;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_compression_level(png, 9);
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                Rgb color = pattern(x, y);
                row[x * 3] = color.r;
                row[x * 3 + 1] = color.g;
                row[x * 3 + 2] = color.b;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

}  // namespace
}  // namespace Qx

int main(int argc, char** argv) {
    std::filesystem::path folder =
        std::filesystem::path(argc > 1 ? argv[1] : "Resources") / "Textures";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    struct Texture {
        const char* name;
        unsigned width, height;
        Qx::Pattern pattern;
    };
    const Texture textures[] = {{"checker.png", 64, 64, &Qx::Checker},
                                {"tiles.png", 128, 128, &Qx::Tiles}};
    int status = 0;
    for (const Texture& texture : textures) {
        std::string path = (folder / texture.name).string();
        if (Qx::WritePng(path, texture.width, texture.height, texture.pattern)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "Cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
