#pragma once

#include "tools/generator/Picture.h"

namespace Qx {

// The demonstration's pictures. Each is computed from the pixel position
// alone (and the integer-hashed noise), and every repeating one tiles
// without a seam.

// 64 x 64 grey checker board of 8-pixel squares.
Picture MakeChecker();
// 128 x 128 small bricks of four warm shades between mortar lines.
Picture MakeBrickTiles();
// 256 x 256 cream floor tiles (4 x 4) with grout, each tile a little
// different, with a fine speckle.
Picture MakeFloorTiles();
// 256 x 256 red-brown bricks in running bond (8 rows of 4) with mortar.
Picture MakeBricks();
// 256 x 256 veined stone from a fractal height field ...
Picture MakeStone();
// ... and its tangent-space normal map, derived from the same height field:
// red along increasing columns (the texture's u), green along increasing
// rows (its v), blue out of the surface, each as n * 0.5 + 0.5.
Picture MakeStoneNormals();
// 128 x 128 grey soft radial glow, black at the border (drawn additively).
Picture MakeGlow();
// 128 x 128 grey star-shaped glare: a small core with four long and four
// short rays.
Picture MakeGlare();

// The stone's height in [0, 1] at texture position (u, v), repeating with
// period 1 in both directions; grooves along its veins are low.
double StoneHeight(double u, double v);

}  // namespace Qx
