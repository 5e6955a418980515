#pragma once

#include <string>
#include <vector>

#include "foundation/Vector3d.h"

namespace Qx {

inline Vector3d Cross(const Vector3d& a, const Vector3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline Vector3d Normalized(Vector3d v) { return v.Normalize(); }

// Texture coordinates of a point on a face by projecting it onto the
// world plane the face is closest to, one texture every `repeat` units, as
// seen from outside the face (textures upright on walls, not mirrored), so
// neighbouring faces of boxes and walls continue each other's pattern.
void BoxMap(const Vector3d& position, const Vector3d& normal, double repeat, double& u, double& v);

// One vertex of a generated mesh: the eight numbers of a vertex line.
struct MeshVertex {
    Vector3d mPosition;
    Vector3d mNormal;
    double mU = 0.0;
    double mV = 0.0;
};

// A named indexed triangle mesh under construction. Triangles are wound
// counter-clockwise as seen from the side their vertex normals point to,
// whatever order the caller lists the corners in: the builders give the
// normals, and the winding that back-face culling needs follows from them.
class MeshBuilder {
public:
    // Meshes are limited to 16-bit indices, and one value is kept free.
    static constexpr unsigned kMaxVertices = 65534;

    explicit MeshBuilder(std::string name) : mName(std::move(name)) {}

    const std::string& GetName() const { return mName; }
    const std::vector<MeshVertex>& GetVertices() const { return mVertices; }
    const std::vector<unsigned>& GetIndices() const { return mIndices; }
    unsigned GetTriangleCount() const { return unsigned(mIndices.size() / 3); }

    unsigned AddVertex(const Vector3d& position, const Vector3d& normal, double u, double v);
    void AddTriangle(unsigned a, unsigned b, unsigned c);
    // Two triangles over the corners a, b, c, d taken in order around the quad.
    void AddQuad(unsigned a, unsigned b, unsigned c, unsigned d);
    // The same over four new vertices, added in the order given (so the
    // file does not depend on the order a compiler evaluates arguments in).
    void AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d);
    // A flat rectangle from `origin` along `edgeU` and `edgeV`, split into
    // cells of at most `cellSize` so that lighting computed per vertex still
    // shows on large faces. Its normal is `edgeU` x `edgeV`; its texture
    // coordinates come from BoxMap.
    void AddGrid(const Vector3d& origin, const Vector3d& edgeU, const Vector3d& edgeV, double cellSize,
                 double repeat);
    // A quad with one flat normal and BoxMap texture coordinates.
    void AddFlatQuad(const Vector3d& p0, const Vector3d& p1, const Vector3d& p2, const Vector3d& p3,
                     const Vector3d& normal, double repeat);

private:
    std::string mName;
    std::vector<MeshVertex> mVertices;
    std::vector<unsigned> mIndices;
};

}  // namespace Qx
