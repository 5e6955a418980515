/*
 * Checks the sphere mesh that Icosa::Build makes by splitting triangles and pushing the new points
 * out to unit length. The tests pin the vertex and index order of the start shape and of the first
 * split, then check properties that hold at several levels: unit length, closed surface and
 * outward winding. The last ones cover reused output arrays and the limit that 16-bit indices put
 * on the subdivision count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "foundation/Icosa.h"
#include "tests/foundation/MathExpect.h"

namespace Qx {
namespace {

using Testing::ExpectNear;

constexpr float kTolerance = 1e-6f;

struct Mesh {
    Array<Vector3f> vertices;
    Array<ushort> indices;
};

// Each level turns a triangle into four and adds one vertex per edge. From 12 vertices, 30 edges
// and 20 triangles, level 1 has 12 + 30 = 42 vertices and 80 · 3 = 240 indices; midpoints
// duplicated per triangle would give more vertices.
TEST(Icosa, CountsPerSubdivision) {
    struct Case {
        uint subdivisions;
        uint vertices;
        uint indices;
    } cases[] = {{0, 12, 60}, {1, 42, 240}, {2, 162, 960}, {3, 642, 3840}};
    for (const Case& c : cases) {
        Mesh mesh;
        Icosa::Build(c.subdivisions, mesh.vertices, mesh.indices);
        EXPECT_EQ(mesh.vertices.GetCount(), c.vertices) << c.subdivisions;
        EXPECT_EQ(mesh.indices.GetCount(), c.indices) << c.subdivisions;
    }
}

TEST(Icosa, StartShapeHasRingsAtSixtyDegrees) {
    Mesh mesh;
    Icosa::Build(0, mesh.vertices, mesh.indices);
    const float pi = 3.14159265358979f;
    // A ring 60° from its pole has |z| = cos 60° = 0.5, so its radius must be sin 60° for the
    // vertices to keep unit length.
    const float ring = std::sqrt(3.0f) / 2;
    ExpectNear(mesh.vertices[0], Vector3f(0, 0, 1), 0.0f);
    ExpectNear(mesh.vertices[1], Vector3f(0, ring, 0.5f), kTolerance);
    ExpectNear(mesh.vertices[2], Vector3f(std::sin(pi / 5) * ring, std::cos(pi / 5) * ring, -0.5f), kTolerance);
    // Vertex 6 is five steps of 36° on from vertex 1, which brings it to -Y, on the lower ring.
    ExpectNear(mesh.vertices[6], Vector3f(0, -ring, -0.5f), kTolerance);
    ExpectNear(mesh.vertices[11], Vector3f(0, 0, -1), 0.0f);
    // Triangle (1, 0, 3) is written starting from its second corner.
    EXPECT_EQ(mesh.indices[0], 0);
    EXPECT_EQ(mesh.indices[1], 3);
    EXPECT_EQ(mesh.indices[2], 1);
    // The last, (2, 11, 10).
    EXPECT_EQ(mesh.indices[57], 11);
    EXPECT_EQ(mesh.indices[58], 10);
    EXPECT_EQ(mesh.indices[59], 2);
}

TEST(Icosa, SplitKeepsTheTriangleInPlaceAndAppendsItsCorners) {
    Mesh mesh;
    Icosa::Build(1, mesh.vertices, mesh.indices);
    // Triangle (1, 0, 3) gets midpoints P = 12 on 1→0, Q = 13 on 0→3 and
    // R = 14 on 3→1; it becomes (P, Q, R) and (P, 0, Q) is the 21st triangle.
    const ushort first[] = {13, 14, 12};
    // Both triangles are stored from their second corner, so (P, Q, R) reads 13, 14, 12 and (P, 0,
    // Q) reads 0, 13, 12. The appended one starts at index 60, right after the 20 original
    // triangles.
    const ushort appended[] = {0, 13, 12};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mesh.indices[i], first[i]);
        EXPECT_EQ(mesh.indices[60 + i], appended[i]);
    }
    // Normalising the sum gives the midpoint's direction, so halving it first is unnecessary.
    Vector3f p = mesh.vertices[1] + mesh.vertices[0];
    p.Normalize();
    ExpectNear(mesh.vertices[12], p, kTolerance);
}

TEST(Icosa, EveryVertexIsOnTheUnitSphere) {
    for (uint subdivisions : {0u, 1u, 2u, 3u}) {
        Mesh mesh;
        Icosa::Build(subdivisions, mesh.vertices, mesh.indices);
        for (uint i = 0; i < mesh.vertices.GetCount(); ++i)
            EXPECT_NEAR(mesh.vertices[i].Length(), 1.0f, kTolerance) << subdivisions << ": " << i;
    }
}

TEST(Icosa, MeshIsClosedAndWoundOutward) {
    for (uint subdivisions : {0u, 1u, 2u}) {
        SCOPED_TRACE(subdivisions);
        Mesh mesh;
        Icosa::Build(subdivisions, mesh.vertices, mesh.indices);
        std::map<std::pair<ushort, ushort>, int> directedEdges;
        for (uint t = 0; t < mesh.indices.GetCount(); t += 3) {
            ushort corner[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
            for (int side = 0; side < 3; ++side) {
                // Fatal, because the corner is used to index the vertices further down.
                ASSERT_LT(corner[side], mesh.vertices.GetCount());
                ++directedEdges[{corner[side], corner[(side + 1) % 3]}];
            }
            const Vector3f& a = mesh.vertices[corner[0]];
            // The sum of the corners points from the origin through the triangle's middle. A
            // positive dot product with the normal therefore means the winding faces outward.
            Vector3f normal = Cross(mesh.vertices[corner[1]] - a, mesh.vertices[corner[2]] - a);
            EXPECT_GT(Dot(normal, a + mesh.vertices[corner[1]] + mesh.vertices[corner[2]]), 0.0f) << t / 3;
        }
        // Each directed edge once, and its reverse once: every edge is shared
        // by exactly two triangles running along it in opposite directions.
        for (const auto& [edge, count] : directedEdges) {
            EXPECT_EQ(count, 1);
            auto reverse = directedEdges.find({edge.second, edge.first});
            ASSERT_NE(reverse, directedEdges.end());
            EXPECT_EQ(reverse->second, 1);
        }
        // Three distinct directed edges per triangle, 60 at level 0. Had neighbours kept separate
        // copies of a midpoint, their edges would find no reverse above.
        EXPECT_EQ(directedEdges.size(), mesh.indices.GetCount());
    }
}

// The 162 vertices of the first build must be gone, not followed by the 12 of the second.
TEST(Icosa, BuildReplacesEarlierOutput) {
    Mesh mesh;
    Icosa::Build(2, mesh.vertices, mesh.indices);
    Icosa::Build(0, mesh.vertices, mesh.indices);
    EXPECT_EQ(mesh.vertices.GetCount(), 12u);
    EXPECT_EQ(mesh.indices.GetCount(), 60u);
}

TEST(Icosa, LargestBuildThatFitsSixteenBitIndices) {
    Mesh mesh;
    // 10 · 4^6 + 2 = 40962 vertices still fit in ushort; one more level would need 163842.
    Icosa::Build(6, mesh.vertices, mesh.indices);
    EXPECT_EQ(mesh.vertices.GetCount(), 40962u);
    EXPECT_EQ(mesh.indices.GetCount(), 81920u * 3);
    ushort highest = 0;
    for (uint i = 0; i < mesh.indices.GetCount(); ++i) highest = std::max(highest, mesh.indices[i]);
    // The last vertex is used under its own number, so no index has wrapped.
    EXPECT_EQ(highest, 40961);
}

TEST(Icosa, RefusesBuildsBeyondSixteenBitIndices) {
    // The huge values matter because 10 · 4^n + 2 wraps in 32 bits: for n = 100 it comes to 2,
    // which would look like a small mesh.
    for (uint subdivisions : {7u, 100u, 0xFFFFFFFFu}) {
        Mesh mesh;
        // Filled beforehand to show that a refused build empties the arrays instead of leaving old
        // data.
        mesh.vertices.Add(Vector3f(1, 2, 3));
        mesh.indices.Add(5);
        Icosa::Build(subdivisions, mesh.vertices, mesh.indices);
        EXPECT_EQ(mesh.vertices.GetCount(), 0u) << subdivisions;
        EXPECT_EQ(mesh.indices.GetCount(), 0u) << subdivisions;
    }
}

}  // namespace
}  // namespace Qx
