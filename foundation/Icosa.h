#pragma once

#include "foundation/Array.h"
#include "foundation/Types.h"
#include "foundation/Vector3f.h"

namespace Qx::Icosa {

constexpr uint kNone = 0xFFFFFFFFu;

// An undirected edge between two vertices, stored with the smaller index
// first, and the vertex made at its middle once a split needs it.
struct Edge {
    uint mFirst = kNone;
    uint mSecond = kNone;
    uint mMidpoint = kNone;
};

// A triangle (A, B, C) as its directed edges A→B, B→C, C→A. An edge is
// reversed when the triangle runs along it from its larger to its smaller
// vertex.
struct Triangle {
    uint mEdges[3] = {kNone, kNone, kNone};
    bool mReversed[3] = {false, false, false};
};

// Builds a closed unit sphere from a twenty-sided start shape, splitting
// every triangle into four per subdivision. Both outputs are cleared first;
// triangles are counter-clockwise seen from outside. Indices are 16-bit, so
// a request that would need more than 65536 vertices leaves both outputs
// empty.
void Build(uint subdivisions, Array<Vector3f>& vertices, Array<ushort>& indices);

}  // namespace Qx::Icosa
