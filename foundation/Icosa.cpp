#include "foundation/Icosa.h"

#include <cmath>
#include <utility>

#include "foundation/Vector3d.h"

namespace Qx::Icosa {

namespace {

constexpr uint kMaxVertices = 65536;

constexpr uint kStartTriangles[20][3] = {
    {1, 0, 3},  {3, 0, 5},  {5, 0, 7},  {7, 0, 9},   {9, 0, 1},   {3, 2, 1},   {2, 3, 4},
    {5, 4, 3},  {4, 5, 6},  {7, 6, 5},  {6, 7, 8},   {9, 8, 7},   {8, 9, 10},  {1, 10, 9},
    {10, 1, 2}, {4, 11, 2}, {6, 11, 4}, {8, 11, 6},  {10, 11, 8}, {2, 11, 10}};

// The work state of one build. Besides the edge list it keeps, per vertex, a
// chain of the edges whose smaller end that vertex is, so finding an edge
// looks at a handful of entries instead of the whole list.
class Builder {
public:
    void AddStartShape();
    bool Subdivide();
    void Output(Array<Vector3f>& vertices, Array<ushort>& indices) const;

private:
    uint AddVertex(const Vector3d& v);
    uint FindOrAddEdge(uint a, uint b, bool& reversed);
    uint Midpoint(uint edge);
    uint Start(const Triangle& triangle, int side) const;
    Triangle MakeTriangle(uint a, uint b, uint c);
    void Split(uint triangle);

    Array<Vector3d> mVertices;
    Array<Edge> mEdges;
    Array<Triangle> mTriangles;
    Array<uint> mFirstEdgeOfVertex;
    Array<uint> mNextEdge;
};

uint Builder::AddVertex(const Vector3d& v) {
    mVertices.Add(v);
    mFirstEdgeOfVertex.Add(kNone);
    return mVertices.GetCount() - 1;
}

void Builder::AddStartShape() {
    const double pi = 3.14159265358979323846;
    const double ringRadius = std::sin(pi / 3.0);
    AddVertex(Vector3d(0.0, 0.0, 1.0));
    // Two rings of five at 60° from the poles, alternating up and down.
    for (int i = 0; i < 10; ++i) {
        double z = i % 2 == 0 ? std::cos(pi / 3.0) : -std::cos(pi / 3.0);
        AddVertex(Vector3d(std::sin(i * pi / 5.0) * ringRadius, std::cos(i * pi / 5.0) * ringRadius, z));
    }
    AddVertex(Vector3d(0.0, 0.0, -1.0));
    for (const uint* corners : kStartTriangles)
        mTriangles.Add(MakeTriangle(corners[0], corners[1], corners[2]));
}

uint Builder::FindOrAddEdge(uint a, uint b, bool& reversed) {
    reversed = b < a;
    if (reversed) std::swap(a, b);
    for (uint e = mFirstEdgeOfVertex[a]; e != kNone; e = mNextEdge[e])
        if (mEdges[e].mSecond == b) return e;
    Edge edge;
    edge.mFirst = a;
    edge.mSecond = b;
    mEdges.Add(edge);
    uint index = mEdges.GetCount() - 1;
    mNextEdge.Add(mFirstEdgeOfVertex[a]);
    mFirstEdgeOfVertex[a] = index;
    return index;
}

uint Builder::Midpoint(uint edge) {
    if (mEdges[edge].mMidpoint == kNone) {
        const Vector3d& a = mVertices[mEdges[edge].mFirst];
        const Vector3d& b = mVertices[mEdges[edge].mSecond];
        Vector3d middle = (a + b) * 0.5;
        uint index = AddVertex(middle.Normalize());
        mEdges[edge].mMidpoint = index;
    }
    return mEdges[edge].mMidpoint;
}

// The vertex the triangle's side begins at, following its winding.
uint Builder::Start(const Triangle& triangle, int side) const {
    const Edge& edge = mEdges[triangle.mEdges[side]];
    return triangle.mReversed[side] ? edge.mSecond : edge.mFirst;
}

Triangle Builder::MakeTriangle(uint a, uint b, uint c) {
    Triangle triangle;
    triangle.mEdges[0] = FindOrAddEdge(a, b, triangle.mReversed[0]);
    triangle.mEdges[1] = FindOrAddEdge(b, c, triangle.mReversed[1]);
    triangle.mEdges[2] = FindOrAddEdge(c, a, triangle.mReversed[2]);
    return triangle;
}

void Builder::Split(uint index) {
    Triangle old = mTriangles[index];
    uint a = Start(old, 0);
    uint b = Start(old, 1);
    uint c = Start(old, 2);
    uint p = Midpoint(old.mEdges[0]);
    uint q = Midpoint(old.mEdges[1]);
    uint r = Midpoint(old.mEdges[2]);
    mTriangles[index] = MakeTriangle(p, q, r);
    mTriangles.Add(MakeTriangle(p, b, q));
    mTriangles.Add(MakeTriangle(q, c, r));
    mTriangles.Add(MakeTriangle(r, a, p));
}

// Every edge gets one midpoint per pass; a pass that would outgrow the
// 16-bit indices is refused.
bool Builder::Subdivide() {
    if (std::uint64_t(mVertices.GetCount()) + mEdges.GetCount() > kMaxVertices) return false;
    uint count = mTriangles.GetCount();
    for (uint i = 0; i < count; ++i) Split(i);
    return true;
}

void Builder::Output(Array<Vector3f>& vertices, Array<ushort>& indices) const {
    for (uint i = 0; i < mVertices.GetCount(); ++i) vertices.Add(Vector3f(mVertices[i]));
    for (uint i = 0; i < mTriangles.GetCount(); ++i) {
        // Starting from the end of the first side: (B, C, A).
        for (int side : {1, 2, 0}) indices.Add(ushort(Start(mTriangles[i], side)));
    }
}

}  // namespace

void Build(uint subdivisions, Array<Vector3f>& vertices, Array<ushort>& indices) {
    vertices.Clear();
    indices.Clear();
    Builder builder;
    builder.AddStartShape();
    for (uint pass = 0; pass < subdivisions; ++pass)
        if (!builder.Subdivide()) return;
    builder.Output(vertices, indices);
}

}  // namespace Qx::Icosa
