/*
 * Computes seamless value noise: Fractal adds up octaves of Value, which blends the hashed Lattice
 * values at the four corners of a cell. Opposite edges meet because the corner indices wrap at the
 * period, so each octave passes its own cell count as that period.
 */
#include "tools/generator/TileableNoise.h"

#include <cmath>

#include "foundation/IntegerHash.h"

namespace Qx {
namespace {

int Wrap(int value, int period) {
    // The remainder takes the sign of the value: -1 % 8 is -1, which becomes 7 here. The period
    // must be positive.
    int wrapped = value % period;
    return wrapped < 0 ? wrapped + period : wrapped;
}

// Quintic fade: the interpolated surface has continuous slopes, so the
// normal map derived from it shows no lattice creases.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

double TileableNoise::Lattice(int x, int y, uint32_t octave) const {
    // The octave goes into the row's hash, so the same corner gets an unrelated value in each
    // layer.
    const uint32_t row = HashBits(uint32_t(y) * 0xd8163841u + octave);
    const uint32_t h = HashBits(mSeed ^ HashBits(uint32_t(x) * 0x8da6b343u ^ row));
    return double(h) / 4294967295.0;
}

double TileableNoise::Value(double x, double y, int period, uint32_t octave) const {
    double cellX = std::floor(x);
    double cellY = std::floor(y);
    double tx = Fade(x - cellX);
    double ty = Fade(y - cellY);
    int x0 = Wrap(int(cellX), period);
    int y0 = Wrap(int(cellY), period);
    // The last cell blends back into the first: with a period of 8, x0 = 7 gives x1 = 0.
    int x1 = Wrap(x0 + 1, period);
    int y1 = Wrap(y0 + 1, period);
    double bottom = Lerp(Lattice(x0, y0, octave), Lattice(x1, y0, octave), tx);
    double top = Lerp(Lattice(x0, y1, octave), Lattice(x1, y1, octave), tx);
    return Lerp(bottom, top, ty);
}

double TileableNoise::Fractal(double u, double v, int cells, int octaves) const {
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * Value(u * cells, v * cells, cells, uint32_t(octave));
        total += weight;
        weight *= 0.5;
        cells *= 2;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, so the division brings the sum back into [0, 1].
    // It needs at least one octave, or this is 0 / 0.
    return sum / total;
}

}  // namespace Qx
