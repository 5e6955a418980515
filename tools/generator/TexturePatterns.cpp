/*
 * Computes the demonstration's textures pixel by pixel. Each Make function passes a pattern to
 * PaintRgb or PaintGrey; Paint calls it with the pixel's column and row and stores the returned
 * colour or grey value. Noise comes from generators with fixed seeds, so the same pixels result on
 * each run. The stone colour picture and its normal map share Body and Vein, which keeps the dark
 * veins and the grooves in the same places.
 */
#include "tools/generator/TexturePatterns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/generator/TileableNoise.h"

namespace Qx {
namespace {

// Channels run from 0 to 1 when they reach SetPixel; MakeBrickTiles holds them as 0 to 255 until
// its final scaling.
struct Rgb {
    double r, g, b;
};

Rgb Scale(const Rgb& color, double factor) { return {color.r * factor, color.g * factor, color.b * factor}; }

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The overloads let Paint pick the pixel format from the pattern's return type. The picture must
// have as many channels as the overload passes bytes: three here, one for grey.
void SetPixel(Picture& picture, unsigned x, unsigned y, const Rgb& color) {
    const uint8_t bytes[3] = {ToByte(color.r), ToByte(color.g), ToByte(color.b)};
    picture.Set(x, y, bytes);
}

void SetPixel(Picture& picture, unsigned x, unsigned y, double grey) {
    const uint8_t byte = ToByte(grey);
    picture.Set(x, y, &byte);
}

// A square picture of `channels` channels whose pixels the pattern gives:
// an Rgb for colour pictures, one number for grey ones.
template <typename Pattern>
Picture Paint(unsigned size, unsigned channels, Pattern pattern) {
    Picture picture(size, size, channels);
    for (unsigned y = 0; y < size; ++y) {
        for (unsigned x = 0; x < size; ++x) SetPixel(picture, x, y, pattern(x, y));
    }
    return picture;
}

template <typename Pattern>
Picture PaintRgb(unsigned size, Pattern pattern) {
    return Paint(size, 3, pattern);
}

template <typename Pattern>
Picture PaintGrey(unsigned size, Pattern pattern) {
    return Paint(size, 1, pattern);
}

double Clamp01(double value) { return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value); }

// A number in [0, 1] for one tile or brick, from its row and column.
double CellShade(uint32_t seed, unsigned column, unsigned row) {
    // The shade depends only on seed, column and row, so all pixels of one tile or brick agree on
    // it.
    TileableNoise noise(seed);
    return noise.Value(column, row, 1 << 16, 0);
}

// Pixels from the nearest joint line of a cell `width` pixels wide (joints
// at multiples of the width).
unsigned DistanceToJoint(unsigned position, unsigned width) {
    // For width 64, position 63 gives 1, 64 gives 0 and 65 gives 1. A test for less than 2
    // therefore draws a joint 3 pixels wide, centred on the joint line.
    unsigned inside = position % width;
    return inside < width - inside ? inside : width - inside;
}

const unsigned kStoneSize = 256;

// The stone's heights for every pixel, computed once for both pictures.
std::vector<double> StoneHeights() {
    // Stored row by row. MakeStoneNormals reads four neighbours for each pixel, so the table
    // spares it computing the noise again each time.
    std::vector<double> heights(kStoneSize * kStoneSize);
    for (unsigned y = 0; y < kStoneSize; ++y) {
        for (unsigned x = 0; x < kStoneSize; ++x) {
            heights[y * kStoneSize + x] = StoneHeight((x + 0.5) / kStoneSize, (y + 0.5) / kStoneSize);
        }
    }
    return heights;
}

double Vein(double u, double v) {
    static const TileableNoise noise(0x51a7e5u);
    // Peaks at 1 where the noise crosses one half and falls off to both sides. The eighth power
    // below narrows that ridge to a thin line: noise 0.45 gives 0.9 and then 0.43, while noise
    // 0.25 gives 0.5 and then only 0.004.
    double ridge = 1.0 - std::fabs(2.0 * noise.Fractal(u, v, 3, 5) - 1.0);
    double square = ridge * ridge;
    double fourth = square * square;
    return fourth * fourth;
}

double Body(double u, double v) {
    static const TileableNoise noise(0x0570e5u);
    // Stretches the contrast 2.4 times about the middle: 0.6 becomes 0.74, and noise beyond
    // roughly 0.29 or 0.71 is clamped to 0 or 1.
    return Clamp01((noise.Fractal(u, v, 4, 6) - 0.5) * 2.4 + 0.5);
}

}  // namespace

Picture MakeChecker() {
    return PaintRgb(64, [](unsigned x, unsigned y) {
        // Eight squares across, an even number, so the pattern continues when the picture is
        // repeated.
        bool light = ((x / 8) + (y / 8)) % 2 == 0;
        double value = light ? 200.0 / 255.0 : 60.0 / 255.0;
        return Rgb{value, value, value};
    });
}

// Bricks of 32 x 16 pixels, every other row shifted by half a brick, with a
// 2-pixel mortar line; each brick takes one of four warm shades.
Picture MakeBrickTiles() {
    return PaintRgb(128, [](unsigned x, unsigned y) {
        static const Rgb kShades[4] = {{170, 80, 60}, {150, 70, 55}, {185, 95, 70}, {160, 88, 62}};
        unsigned row = y / 16;
        unsigned shifted = x + (row % 2) * 16;
        Rgb color = {90, 85, 80};
        // The first two pixels of each cell are mortar. In odd rows the last half brick has column
        // 4 and the first half has column 0, yet both get the same shade because 4 * 7 is a
        // multiple of 4: in row 1 the index is 3 for both. The brick thus stays whole across the
        // picture's edge.
        if (y % 16 >= 2 && shifted % 32 >= 2) color = kShades[((shifted / 32) * 7 + row * 3) % 4];
        return Scale(color, 1.0 / 255.0);
    });
}

Picture MakeFloorTiles() {
    static const TileableNoise speckle(0xf1007u);
    return PaintRgb(256, [](unsigned x, unsigned y) {
        double u = (x + 0.5) / 256.0;
        double v = (y + 0.5) / 256.0;
        double grain = speckle.Fractal(u, v, 32, 3) - 0.5;
        unsigned joint = std::min(DistanceToJoint(x, 64), DistanceToJoint(y, 64));
        if (joint < 2) return Scale(Rgb{0.40, 0.38, 0.35}, 1.0 + grain * 0.3);
        double shade = CellShade(0x7113u, x / 64, y / 64);
        Rgb tile = Mix(Rgb{0.74, 0.70, 0.62}, Rgb{0.86, 0.82, 0.74}, shade);
        // Darkens the rim of a tile in steps: 0.925, 0.95 and 0.975 at distances 2, 3 and 4, then
        // full brightness. The early return for the joint guarantees that the unsigned `joint - 1`
        // cannot wrap.
        double edge = joint < 5 ? 0.9 + 0.025 * (joint - 1) : 1.0;
        return Scale(tile, edge * (1.0 + grain * 0.16));
    });
}

Picture MakeBricks() {
    static const TileableNoise grain(0xb41c5u);
    return PaintRgb(256, [](unsigned x, unsigned y) {
        double u = (x + 0.5) / 256.0;
        double v = (y + 0.5) / 256.0;
        double rough = grain.Fractal(u, v, 16, 4) - 0.5;
        unsigned row = y / 32;
        // The shift wraps at the picture's width, so in odd rows the half bricks at the left and
        // right edges both fall into column 0 and share a shade. Without the wrap the right half
        // would be column 4 with a shade of its own.
        unsigned shifted = (x + (row % 2) * 32) % 256;
        unsigned joint = std::min(DistanceToJoint(y, 32), DistanceToJoint(shifted, 64));
        if (joint < 2) return Scale(Rgb{0.62, 0.60, 0.56}, 1.0 + rough * 0.25);
        double shade = CellShade(0xb41cu, shifted / 64, row);
        Rgb brick = Mix(Rgb{0.50, 0.22, 0.16}, Rgb{0.70, 0.34, 0.22}, shade);
        // Gives 0.895 and 0.93 at distances 2 and 3 from the joint line.
        double edge = joint < 4 ? 0.86 + 0.035 * (joint - 1) : 1.0;
        return Scale(brick, edge * (1.0 + rough * 0.35));
    });
}

// The body spans 0.15 to 1 and a vein cuts up to 0.5 out of it; where a full vein crosses the
// lowest body the sum is -0.35, which the clamp raises to 0.
double StoneHeight(double u, double v) { return Clamp01(Body(u, v) * 0.85 + 0.15 - 0.5 * Vein(u, v)); }

Picture MakeStone() {
    return PaintRgb(kStoneSize, [](unsigned x, unsigned y) {
        double u = (x + 0.5) / kStoneSize;
        double v = (y + 0.5) / kStoneSize;
        Rgb stone = Mix(Rgb{0.46, 0.44, 0.41}, Rgb{0.80, 0.77, 0.71}, Body(u, v));
        return Scale(stone, 1.0 - 0.45 * Vein(u, v));
    });
}

Picture MakeStoneNormals() {
    // Slopes are taken in pixels with the height spanning this many pixels,
    // which gives the grooves a visible but not exaggerated relief.
    const double relief = 10.0;
    std::vector<double> heights = StoneHeights();
    auto height = [&heights](unsigned x, unsigned y) {
        // Wrapping the coordinates makes the slopes at one edge use the heights of the opposite
        // edge, so the normal map repeats without a seam.
        return heights[(y % kStoneSize) * kStoneSize + (x % kStoneSize)];
    };
    return PaintRgb(kStoneSize, [&](unsigned x, unsigned y) {
        // Central difference; x + kStoneSize - 1 stands for x - 1 without going below zero.
        // Neighbours of 0.5 and 0.7 give a slope of 1.
        double slopeU = (height(x + 1, y) - height(x + kStoneSize - 1, y)) * 0.5 * relief;
        double slopeV = (height(x, y + 1) - height(x, y + kStoneSize - 1)) * 0.5 * relief;
        double length = std::sqrt(slopeU * slopeU + slopeV * slopeV + 1.0);
        // The normal leans away from rising height and is moved from -1..1 to 0..1. Level stone
        // gives (0.5, 0.5, 1); a slope of 1 along x gives red 0.146 and blue 0.854.
        return Rgb{-slopeU / length * 0.5 + 0.5, -slopeV / length * 0.5 + 0.5, 1.0 / length * 0.5 + 0.5};
    });
}

Picture MakeGlow() {
    return PaintGrey(128, [](unsigned x, unsigned y) {
        double dx = (x + 0.5) / 64.0 - 1.0;
        double dy = (y + 0.5) / 64.0 - 1.0;
        double squared = dx * dx + dy * dy;
        // Outside the inscribed circle the value is exactly 0, so the picture's corners stay
        // black.
        if (squared >= 1.0) return 0.0;
        double r = std::sqrt(squared);
        double soft = (1.0 - r) * (1.0 - r);
        double core = 1.0 - squared;
        // Two squarings here and one in the return raise the core to the eighth power. At half the
        // radius, soft is 0.25 and the core 0.1, giving 0.19; at the very centre the weights add
        // up to 1.
        core *= core;
        core *= core;
        return 0.6 * soft + 0.4 * core * core;
    });
}

Picture MakeGlare() {
    // Brightness is halved at `width` away from the ray's line and fades to 0 at `length` from the
    // centre.
    auto ray = [](double across, double along, double length, double width) {
        if (along >= length) return 0.0;
        double t = across / width;
        double fade = 1.0 - along / length;
        return fade * fade / (1.0 + t * t);
    };
    return PaintGrey(128, [&](unsigned x, unsigned y) {
        double dx = (x + 0.5) / 64.0 - 1.0;
        double dy = (y + 0.5) / 64.0 - 1.0;
        double r = std::sqrt(dx * dx + dy * dy);
        double diagonalA = std::fabs(dx - dy) / std::sqrt(2.0);
        double diagonalB = std::fabs(dx + dy) / std::sqrt(2.0);
        double core = r < 0.3 ? (1.0 - r / 0.3) * (1.0 - r / 0.3) : 0.0;
        // A horizontal ray is measured across by |dy| and a vertical one by |dx|; the diagonals
        // are shorter, thinner and half as bright. Near the centre the core and the four rays add
        // up to almost 4, hence the clamp.
        double rays = ray(std::fabs(dy), r, 1.0, 0.02) + ray(std::fabs(dx), r, 1.0, 0.02) +
                      0.5 * ray(diagonalA, r, 0.6, 0.015) + 0.5 * ray(diagonalB, r, 0.6, 0.015);
        return Clamp01(core + rays);
    });
}

}  // namespace Qx
