#pragma once

#include "tools/generator/ModelDocument.h"

namespace Qx {

// The demonstration's models, each in its own coordinates with z up; the
// scene document places them. Measures are in scene units (about a metre).

// A 12 x 12 floor slab (top at z = 0, centred on the origin) and three walls
// 4 high around its back (+y) and sides, meeting it and each other in
// corners; the front (-y) stays open.
ModelDocument MakeRoom();
// A column 3.5 high on a chamfered plinth: fluted shaft between round
// mouldings, a capital and a square abacus; centred on the origin.
ModelDocument MakeColumn();
// Five steps rising towards x = 0 (where a wall stands), 3 wide along +y.
ModelDocument MakeSteps();
// A round arch on two piers, its opening along x and centred on the origin.
ModelDocument MakeArch();
// A sphere of radius 1 resting on the origin (scaled in the scene).
ModelDocument MakeSphere();
// A torus lying flat on the origin.
ModelDocument MakeTorus();
// Three chamfered gears stacked on each other, a hexagonal nut and an
// axle: thousands of triangles with sharp creases and tight corners.
ModelDocument MakeGearStack();

}  // namespace Qx
