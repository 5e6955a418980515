#pragma once

#include <cstdint>

namespace Qx {

// Value noise on an integer lattice that wraps around, so a texture made
// from it repeats without a seam. Lattice values come from an integer hash
// of the cell and the seed: no random generator, the same on every machine.
class TileableNoise {
public:
    explicit TileableNoise(uint32_t seed) : mSeed(seed) {}

    // Smoothly interpolated noise in [0, 1] at (x, y) in lattice cells; the
    // lattice repeats every `period` cells in both directions.
    double Value(double x, double y, int period, uint32_t octave) const;
    // Sum of `octaves` layers, each with twice the cells and half the weight
    // of the one before, at texture position (u, v) in [0, 1); the first
    // layer has `cells` cells across. Scaled back into [0, 1].
    double Fractal(double u, double v, int cells, int octaves) const;

private:
    double Lattice(int x, int y, uint32_t octave) const;

    uint32_t mSeed;
};

}  // namespace Qx
