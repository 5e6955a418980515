#pragma once

#include <vector>

#include "tools/generator/MeshBuilder.h"

namespace Qx {

// Solids added into a mesh. Z is up; shapes that stand on something are
// given by the point their base rests on, and their normals point out of
// the solid.

// Faces of an axis-aligned box, to leave out those that rest against
// another solid and can never be seen.
enum BoxFace : unsigned {
    kMinX = 1,
    kMaxX = 2,
    kMinY = 4,
    kMaxY = 8,
    kMinZ = 16,
    kMaxZ = 32,
    kAllFaces = 63,
};

void AddBox(MeshBuilder& mesh, const Vector3d& min, const Vector3d& max, double cellSize, double repeat,
            unsigned faces = kAllFaces);

// A smooth vertical cylinder standing on `base`, its side split every
// `cellSize` in height, with a flat top cap.
void AddCylinder(MeshBuilder& mesh, const Vector3d& base, double radius, double height, unsigned segments,
                 double cellSize, double repeat);

// A UV sphere: `slices` around the vertical axis, `stacks` from pole to
// pole; the texture wraps once around and once from top to bottom.
void AddSphere(MeshBuilder& mesh, const Vector3d& centre, double radius, unsigned slices, unsigned stacks);

// A torus lying flat around the vertical axis through `centre`.
void AddTorus(MeshBuilder& mesh, const Vector3d& centre, double majorRadius, double minorRadius,
              unsigned segments, unsigned sides);

// A flat-shaded vertical prism over `outline` (x and y of each point,
// counter-clockwise and star-shaped around `base`), `height` tall, whose
// top and bottom edges are chamfered at 45 degrees by `bevel`; a flat top
// cap closes it. The bottom is left open: it rests on something.
void AddBevelledPrism(MeshBuilder& mesh, const std::vector<Vector3d>& outline, const Vector3d& base,
                      double height, double bevel, double repeat);

// One point of a horizontal cross-section: position, outward normal and
// texture u.
struct ProfilePoint {
    double mX, mY;
    double mNormalX, mNormalY;
    double mU;
};

// A vertical surface swept from z0 to z1 (split into `rings` rows) along
// cross-section strips. Neighbouring points of a strip are joined, strips
// are not: a strip ends where the surface has a sharp crease, and the next
// one starts at the same place with its own normals.
void AddSweep(MeshBuilder& mesh, const std::vector<std::vector<ProfilePoint>>& strips, double z0, double z1,
              unsigned rings, double repeatV);

}  // namespace Qx
