/*
 * Builds indexed triangles from corners, quads and grids. The shape functions add their vertices
 * through AddVertex, then pass the indices down through AddQuad to AddTriangle, the one place that
 * appends indices and settles the winding. BoxMap supplies texture coordinates for the grids and
 * flat quads.
 */
#include "tools/generator/MeshBuilder.h"

#include <cmath>
#include <utility>

namespace Qx {

void BoxMap(const Vector3d& position, const Vector3d& normal, double repeat, double& u, double& v) {
    double ax = std::fabs(normal.x);
    double ay = std::fabs(normal.y);
    double az = std::fabs(normal.z);
    // The largest normal component picks the plane. Ties go to z, then x, so a 45 degree slope is
    // mapped like a floor. For normal (1, 0, 0), position (3, 2, 1) and repeat 2, u is 2 / 2 = 1
    // and v is -1 / 2 = -0.5.
    if (az >= ax && az >= ay) {
        u = normal.z >= 0.0 ? position.x : -position.x;
        v = -position.y;
    } else if (ax >= ay) {
        u = normal.x >= 0.0 ? position.y : -position.y;
        v = -position.z;
    } else {
        u = normal.y >= 0.0 ? -position.x : position.x;
        v = -position.z;
    }
    u /= repeat;
    v /= repeat;
}

unsigned MeshBuilder::AddVertex(const Vector3d& position, const Vector3d& normal, double u, double v) {
    mVertices.push_back({position, Normalized(normal), u, v});
    return unsigned(mVertices.size() - 1);
}

void MeshBuilder::AddTriangle(unsigned a, unsigned b, unsigned c) {
    const Vector3d& pa = mVertices[a].mPosition;
    Vector3d facing = Cross(mVertices[b].mPosition - pa, mVertices[c].mPosition - pa);
    Vector3d normals = mVertices[a].mNormal + mVertices[b].mNormal + mVertices[c].mNormal;
    // Corners (0,0,0), (0,1,0), (1,0,0) with normals (0,0,1) face (0,0,-1); the product is -3, so
    // b and c change places. The indices must name vertices already added.
    if (Dot(facing, normals) < 0.0) std::swap(b, c);
    mIndices.insert(mIndices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(unsigned a, unsigned b, unsigned c, unsigned d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// The corners must not refer into this builder's own vertices, as adding one can move the rest.
void MeshBuilder::AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
    unsigned first = AddVertex(a.mPosition, a.mNormal, a.mU, a.mV);
    AddVertex(b.mPosition, b.mNormal, b.mU, b.mV);
    AddVertex(c.mPosition, c.mNormal, c.mU, c.mV);
    AddVertex(d.mPosition, d.mNormal, d.mU, d.mV);
    AddQuad(first, first + 1, first + 2, first + 3);
}

void MeshBuilder::AddGrid(const Vector3d& origin, const Vector3d& edgeU, const Vector3d& edgeV, double cellSize,
                          double repeat) {
    // Rounds up so cells stay within `cellSize`: length 5 with cells of 2 gives 3. The small
    // subtraction absorbs rounding noise, so a ratio of 3.0000000001 gives 3 cells, not 4.
    unsigned cellsU = unsigned(std::ceil(edgeU.Length() / cellSize - 1e-9));
    unsigned cellsV = unsigned(std::ceil(edgeV.Length() / cellSize - 1e-9));
    // An edge of no length comes out as 0 cells, which would divide by zero below.
    if (cellsU == 0) cellsU = 1;
    if (cellsV == 0) cellsV = 1;
    Vector3d normal = Normalized(Cross(edgeU, edgeV));
    unsigned first = unsigned(mVertices.size());
    for (unsigned j = 0; j <= cellsV; ++j) {
        for (unsigned i = 0; i <= cellsU; ++i) {
            Vector3d position = origin + edgeU * (double(i) / cellsU) + edgeV * (double(j) / cellsV);
            double u, v;
            BoxMap(position, normal, repeat, u, v);
            AddVertex(position, normal, u, v);
        }
    }
    unsigned row = cellsU + 1;
    for (unsigned j = 0; j < cellsV; ++j) {
        for (unsigned i = 0; i < cellsU; ++i) {
            // Vertices lie row by row. With 3 cells along U a row has 4, so cell i = 1, j = 1 of a
            // first grid has corners 5, 6, 10, 9.
            unsigned corner = first + j * row + i;
            AddQuad(corner, corner + 1, corner + row + 1, corner + row);
        }
    }
}

void MeshBuilder::AddFlatQuad(const Vector3d& p0, const Vector3d& p1, const Vector3d& p2, const Vector3d& p3,
                              const Vector3d& normal, double repeat) {
    unsigned corners[4];
    const Vector3d* points[4] = {&p0, &p1, &p2, &p3};
    for (int k = 0; k < 4; ++k) {
        double u, v;
        BoxMap(*points[k], normal, repeat, u, v);
        corners[k] = AddVertex(*points[k], normal, u, v);
    }
    AddQuad(corners[0], corners[1], corners[2], corners[3]);
}

}  // namespace Qx
