/*
 * Builds parametric solids by appending vertices and triangles to a caller's MeshBuilder, so
 * several shapes can share one mesh. The shapes that index vertices themselves first note the
 * current vertex count and lay out regular rows, then address corners as first + row number * row
 * length + column, which relies on nothing else being added in between. Corners are listed
 * counter-clockwise as seen from outside the solid, matching the outward normals. Vertices are
 * repeated wherever a normal or a texture coordinate has to jump, as at creases and at the seam
 * where a round shape closes.
 */
#include "tools/generator/Shapes.h"

#include <cmath>

#include "tools/generator/Trig.h"

namespace Qx {
namespace {

// The small subtraction absorbs rounding: a quotient of 3.0000000000000004 gives 3 cells instead
// of 4, while 3.5 still gives 4. The result is at least 1, even for zero length, because
// AddCylinder divides by it.
unsigned Cells(double length, double cellSize) {
    unsigned cells = unsigned(std::ceil(length / cellSize - 1e-9));
    return cells == 0 ? 1 : cells;
}

// Unit vector in the horizontal plane at `angle` radians, used both as a direction from the axis
// and as a normal.
Vector3d Around(double angle) { return {Cosine(angle), Sine(angle), 0.0}; }

// Outward normal of the outline edge from a to b (the outline runs
// counter-clockwise, so the outside is on the right).
Vector3d EdgeNormal(const Vector3d& a, const Vector3d& b) { return Normalized({b.y - a.y, a.x - b.x, 0.0}); }

// The outline moved inwards by `distance` (edges parallel to the original
// ones), corner by corner along the bisector of the two edge normals.
std::vector<Vector3d> Inset(const std::vector<Vector3d>& outline, double distance) {
    // The result keeps the number and order of the points, so AddBand can pair corner i of one
    // ring with corner i of the other.
    size_t count = outline.size();
    std::vector<Vector3d> inset(count);
    for (size_t i = 0; i < count; ++i) {
        // Adding `count` before subtracting 1 keeps the unsigned index from going below zero at i
        // = 0.
        const Vector3d& previous = outline[(i + count - 1) % count];
        const Vector3d& next = outline[(i + 1) % count];
        Vector3d before = EdgeNormal(previous, outline[i]);
        Vector3d after = EdgeNormal(outline[i], next);
        Vector3d bisector = Normalized(before + after);
        // Dividing by the cosine between bisector and edge normal makes the edges, not the
        // corners, move by `distance`. At a square corner the cosine is 0.707, so the corner
        // travels 1.414 times the distance, which is exactly `distance` along x and along y.
        inset[i] = outline[i] - bisector * (distance / Dot(bisector, after));
    }
    return inset;
}

// One flat band of a prism: edge by edge from the lower ring to the upper
// ring, its normal the edge normal tilted by `tilt` (-1 down, 0 level, +1 up).
void AddBand(MeshBuilder& mesh, const std::vector<Vector3d>& lower, double lowerZ, const std::vector<Vector3d>& upper,
             double upperZ, const std::vector<Vector3d>& edgeNormals, double tilt, double repeat) {
    size_t count = lower.size();
    double along = 0.0;
    for (size_t i = 0; i < count; ++i) {
        size_t next = (i + 1) % count;
        // With a unit edge normal, a tilt of 1 gives a 45 degree slope, which fits a bevel as wide
        // as it is high. The four corners of a quad share this normal, so the band is shaded flat.
        Vector3d normal = Normalized(edgeNormals[i] + Vector3d(0.0, 0.0, tilt));
        // Texture u advances by the edge length of the upper ring, and both rings use the same u,
        // so the texture does not shear between them. At the last edge u runs on to the full
        // perimeter instead of returning to 0.
        double length = (upper[next] - upper[i]).Length();
        double u0 = along / repeat;
        double u1 = (along + length) / repeat;
        along += length;
        Vector3d a(lower[i].x, lower[i].y, lowerZ);
        Vector3d b(lower[next].x, lower[next].y, lowerZ);
        Vector3d c(upper[next].x, upper[next].y, upperZ);
        Vector3d d(upper[i].x, upper[i].y, upperZ);
        // The negated height makes v depend on z alone, so bands stacked on each other continue
        // the same texture rows.
        mesh.AddQuad(MeshVertex{a, normal, u0, -lowerZ / repeat}, MeshVertex{b, normal, u1, -lowerZ / repeat},
                     MeshVertex{c, normal, u1, -upperZ / repeat}, MeshVertex{d, normal, u0, -upperZ / repeat});
    }
}

}  // namespace

void AddBox(MeshBuilder& mesh, const Vector3d& min, const Vector3d& max, double cellSize, double repeat,
            unsigned faces) {
    Vector3d x(max.x - min.x, 0.0, 0.0);
    Vector3d y(0.0, max.y - min.y, 0.0);
    Vector3d z(0.0, 0.0, max.z - min.z);
    // Subtracting from `none` reverses an edge. In each call below the cross product of the two
    // edges points out of the box: for kMinX, -y cross z gives -x, and for kMinZ, y cross x gives
    // -z. Swapping the two edges would turn the face inside out.
    Vector3d none;
    if (faces & kMinX) mesh.AddGrid(min + y, none - y, z, cellSize, repeat);
    if (faces & kMaxX) mesh.AddGrid(min + x, y, z, cellSize, repeat);
    if (faces & kMinY) mesh.AddGrid(min, x, z, cellSize, repeat);
    if (faces & kMaxY) mesh.AddGrid(min + x + y, none - x, z, cellSize, repeat);
    if (faces & kMinZ) mesh.AddGrid(min, y, x, cellSize, repeat);
    if (faces & kMaxZ) mesh.AddGrid(min + z, x, y, cellSize, repeat);
}

// The side is a grid of rings + 1 rows with segments + 1 vertices each. The extra column lies
// where the first one does but carries the u of the full circumference; sharing column 0 would
// squeeze the whole texture backwards into the last segment. `segments` must not be 0, as the
// angles are divided by it.
void AddCylinder(MeshBuilder& mesh, const Vector3d& base, double radius, double height, unsigned segments,
                 double cellSize, double repeat) {
    unsigned rings = Cells(height, cellSize);
    double circumference = 2.0 * kPi * radius;
    unsigned first = unsigned(mesh.GetVertices().size());
    for (unsigned j = 0; j <= rings; ++j) {
        double z = base.z + height * j / rings;
        for (unsigned k = 0; k <= segments; ++k) {
            Vector3d direction = Around(2.0 * kPi * k / segments);
            Vector3d position = base + direction * radius;
            position.z = z;
            mesh.AddVertex(position, direction, circumference * k / segments / repeat, -z / repeat);
        }
    }
    unsigned row = segments + 1;
    for (unsigned j = 0; j < rings; ++j) {
        for (unsigned k = 0; k < segments; ++k) {
            unsigned corner = first + j * row + k;
            mesh.AddQuad(corner, corner + 1, corner + row + 1, corner + row);
        }
    }
    // The cap has its own vertices because its normal points up while the side's points outwards,
    // which keeps the rim sharp.
    Vector3d up(0.0, 0.0, 1.0);
    Vector3d top(base.x, base.y, base.z + height);
    double u, v;
    BoxMap(top, up, repeat, u, v);
    unsigned centre = mesh.AddVertex(top, up, u, v);
    for (unsigned k = 0; k <= segments; ++k) {
        Vector3d rim = top + Around(2.0 * kPi * k / segments) * radius;
        BoxMap(rim, up, repeat, u, v);
        mesh.AddVertex(rim, up, u, v);
        // Rim vertex k has index centre + 1 + k, so a triangle can be added once its second rim
        // vertex exists: k = 1 joins the centre with rim vertices 0 and 1.
        if (k > 0) mesh.AddTriangle(centre, centre + k, centre + k + 1);
    }
}

void AddSphere(MeshBuilder& mesh, const Vector3d& centre, double radius, unsigned slices, unsigned stacks) {
    // Rings from the top pole down; the poles get one vertex per slice so
    // each pole triangle has its own texture u.
    unsigned first = unsigned(mesh.GetVertices().size());
    // Pole rows have as many vertices as the others, so one row length serves for indexing. At
    // least 2 stacks are needed for a ring between the poles.
    unsigned row = slices + 1;
    for (unsigned j = 0; j <= stacks; ++j) {
        double latitude = kPi / 2.0 - kPi * j / stacks;
        double ringRadius = Cosine(latitude);
        double height = Sine(latitude);
        // Set exactly, so that rounding in the cosine cannot spread a pole's vertices apart.
        if (j == 0 || j == stacks) ringRadius = 0.0;
        for (unsigned k = 0; k <= slices; ++k) {
            // A pole vertex takes the u midway between the two ring vertices of its triangle: with
            // 4 slices, slice 1 gets 0.375 between 0.25 and 0.5.
            double u = (j == 0 || j == stacks) ? (k + 0.5) / slices : double(k) / slices;
            Vector3d normal = Around(2.0 * kPi * u) * ringRadius;
            normal.z = (j == 0) ? 1.0 : (j == stacks ? -1.0 : height);
            mesh.AddVertex(centre + normal * radius, normal, u, double(j) / stacks);
        }
    }
    for (unsigned j = 0; j < stacks; ++j) {
        for (unsigned k = 0; k < slices; ++k) {
            unsigned corner = first + j * row + k;
            // A quad touching a pole would have one edge of zero length, so the first and last
            // stacks get a single triangle per slice.
            if (j == 0) {
                mesh.AddTriangle(corner, corner + row, corner + row + 1);
            } else if (j == stacks - 1) {
                mesh.AddTriangle(corner, corner + row, corner + 1);
            } else {
                mesh.AddQuad(corner, corner + row, corner + row + 1, corner + 1);
            }
        }
    }
}

// Each row of vertices is one circle around the tube, and the rows follow each other around the
// ring. The repeat counts are whole numbers, so the texture meets itself at both seams: radii 1
// and 0.3 give 6 repeats around the ring and 2 around the tube. `centre` is the middle of the
// ring, so the lowest point lies minorRadius beneath it.
void AddTorus(MeshBuilder& mesh, const Vector3d& centre, double majorRadius, double minorRadius,
              unsigned segments, unsigned sides) {
    unsigned first = unsigned(mesh.GetVertices().size());
    unsigned row = sides + 1;
    // Texture repeats chosen so its squares keep roughly square around the
    // ring and around the tube.
    double repeatsAround = std::floor(majorRadius / minorRadius + 0.5) * 2.0;
    for (unsigned k = 0; k <= segments; ++k) {
        Vector3d outward = Around(2.0 * kPi * k / segments);
        for (unsigned j = 0; j <= sides; ++j) {
            double tube = 2.0 * kPi * j / sides;
            Vector3d normal = outward * Cosine(tube);
            normal.z = Sine(tube);
            Vector3d position = centre + outward * majorRadius + normal * minorRadius;
            mesh.AddVertex(position, normal, repeatsAround * k / segments, 2.0 * j / sides);
        }
    }
    for (unsigned k = 0; k < segments; ++k) {
        for (unsigned j = 0; j < sides; ++j) {
            unsigned corner = first + k * row + j;
            mesh.AddQuad(corner, corner + row, corner + row + 1, corner + 1);
        }
    }
}

void AddBevelledPrism(MeshBuilder& mesh, const std::vector<Vector3d>& outline, const Vector3d& base,
                      double height, double bevel, double repeat) {
    std::vector<Vector3d> full;
    for (const Vector3d& point : outline) full.push_back(Vector3d(base.x + point.x, base.y + point.y, 0.0));
    std::vector<Vector3d> inset = Inset(full, bevel);
    std::vector<Vector3d> edgeNormals;
    // The inset edges are parallel to the full ones, so one set of normals serves all three bands.
    for (size_t i = 0; i < full.size(); ++i) edgeNormals.push_back(EdgeNormal(full[i], full[(i + 1) % full.size()]));
    double bottom = base.z;
    double top = base.z + height;
    // With base z 0, height 1 and bevel 0.1 the bands span 0 to 0.1, 0.1 to 0.9 and 0.9 to 1. The
    // height must exceed twice the bevel for the middle band to stand upright.
    AddBand(mesh, inset, bottom, full, bottom + bevel, edgeNormals, -1.0, repeat);
    AddBand(mesh, full, bottom + bevel, full, top - bevel, edgeNormals, 0.0, repeat);
    AddBand(mesh, full, top - bevel, inset, top, edgeNormals, 1.0, repeat);

    Vector3d up(0.0, 0.0, 1.0);
    Vector3d centre(base.x, base.y, top);
    double u, v;
    BoxMap(centre, up, repeat, u, v);
    unsigned hub = mesh.AddVertex(centre, up, u, v);
    for (const Vector3d& point : inset) {
        Vector3d rim(point.x, point.y, top);
        BoxMap(rim, up, repeat, u, v);
        mesh.AddVertex(rim, up, u, v);
    }
    unsigned count = unsigned(inset.size());
    // A fan from the hub, which is why the outline must be star-shaped around `base`. The modulus
    // closes it: with 6 points the last triangle joins rim points 5 and 0.
    for (unsigned i = 0; i < count; ++i) mesh.AddTriangle(hub, hub + 1 + i, hub + 1 + (i + 1) % count);
}

void AddSweep(MeshBuilder& mesh, const std::vector<std::vector<ProfilePoint>>& strips, double z0, double z1,
              unsigned rings, double repeatV) {
    for (const std::vector<ProfilePoint>& strip : strips) {
        // Taken anew for each strip, so no quad joins two strips and the crease between them stays
        // sharp.
        unsigned first = unsigned(mesh.GetVertices().size());
        unsigned row = unsigned(strip.size());
        for (unsigned j = 0; j <= rings; ++j) {
            double z = z0 + (z1 - z0) * j / rings;
            for (const ProfilePoint& point : strip) {
                mesh.AddVertex({point.mX, point.mY, z}, {point.mNormalX, point.mNormalY, 0.0}, point.mU, -z / repeatV);
            }
        }
        for (unsigned j = 0; j < rings; ++j) {
            // Written as i + 1 < row because row - 1 would wrap around for an empty strip; strips
            // of fewer than two points give no quads. Faces point outwards when the strip runs
            // counter-clockwise seen from above and z1 lies above z0.
            for (unsigned i = 0; i + 1 < row; ++i) {
                unsigned corner = first + j * row + i;
                mesh.AddQuad(corner, corner + 1, corner + row + 1, corner + row);
            }
        }
    }
}

}  // namespace Qx
