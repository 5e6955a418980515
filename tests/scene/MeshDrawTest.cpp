/*
 * Draws small meshes, read from script text, on a recording device and compares the logged calls
 * and buffer contents with what is expected. The first draw that gets past its checks does the
 * one-time work: it drops faulty triangles, fills in normals and tangents and uploads vertices,
 * then indices. Later draws reuse those buffers. The upload frees the CPU lists, so a copy of the
 * triangles has to be taken before it. Recorded buffers are numbered from 1 in order of creation,
 * which makes 1 the vertex buffer and 2 the index buffer.
 */
#include <string>
#include <vector>

#include "tests/scene/MeshFixture.h"

namespace Qx {
namespace {

using Fixture::Lines;
using Fixture::MeshTest;
using Qx::Test::RecordingGraphics;
using Qx::Test::RecordingVBO;

// Two triangles that share the diagonal from vertex 0 to vertex 2, so four vertices serve six
// indices.
const std::string kSquare = std::string("Mesh = Square\n{\n") + Fixture::kSquareVertices +
                            "Indices = Triangles\n{\n0 1 2\n0 2 3\n}\n}\n";

TEST_F(MeshTest, FirstDrawUploadsOnceAndSetsTheArraysAtTheirOffsets) {
    Qx::Test::FakeShader shader(0);
    // The tangent call is the one that depends on the shader: without a shader the array is
    // switched off, with one it is bound like the others.
    const struct {
        const char* name;
        const IShader* shader;
        const char* tangentCall;
    } cases[] = {
        {"fixed function", nullptr, "tangent off"},
        {"with a shader", &shader, "tangent vbo1 32 44"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device starts numbering buffers at 1 again. It is declared outside the inner block
        // because it must outlive the mesh, whose deletions are read after that block ends.
        RecordingGraphics graphics;
        mMaterial.mParams.mShader = c.shader;
        {
            Mesh mesh("Square");
            ASSERT_TRUE(Read(mesh, kSquare));
            // The first two numbers after a buffer are offset and stride. A vertex is 11 floats,
            // or 44 bytes: position at 0, normal at 12, texture coordinate at 24 and tangent at
            // 32.
            const Lines drawCalls = {"material Stone",
                                     "color off",
                                     "normal vbo1 12 44",
                                     "texcoord vbo1 24 44 2 unit 0",
                                     c.tangentCall,
                                     "vertex vbo1 0 44 3",
                                     "draw vbo2 primitive 2 count 6"};
            Lines firstDraw = {"create vbo 1", "create vbo 2"};
            firstDraw.insert(firstDraw.end(), drawCalls.begin(), drawCalls.end());
            // Draw returns the count that the device reports. TakeCalls empties the record, so the
            // second comparison sees just the second draw: the same calls without the two
            // creations.
            EXPECT_EQ(mesh.Draw(&graphics, &mMaterial, &mTechnique, true), graphics.mPrimitivesPerDraw);
            EXPECT_EQ(graphics.TakeCalls(), firstDraw);
            EXPECT_EQ(mesh.Draw(&graphics, &mMaterial, &mTechnique, false), graphics.mPrimitivesPerDraw);
            EXPECT_EQ(graphics.TakeCalls(), drawCalls);

            RecordingVBO& vertices = graphics.Buffer(1);
            RecordingVBO& indices = graphics.Buffer(2);
            EXPECT_EQ(vertices.mSets, 1);
            EXPECT_EQ(vertices.mType, IVBO::BufferType::Vertex);
            EXPECT_FALSE(vertices.mDynamic);
            EXPECT_EQ(vertices.mBytes.size(), 4u * 44u);
            EXPECT_EQ(vertices.As<Mesh::Vertex>()[2].mPosition, Vector3f(1.0f, 1.0f, 0.0f));
            EXPECT_EQ(vertices.As<Mesh::Vertex>()[2].mTexCoord, Vector2f(1.0f, 1.0f));
            EXPECT_EQ(indices.mSets, 1);
            EXPECT_FALSE(indices.mDynamic);
            EXPECT_EQ(indices.As<ushort>(), (std::vector<ushort>{0, 1, 2, 0, 2, 3}));
        }
        // The buffers go with the mesh, the index buffer first.
        EXPECT_EQ(graphics.TakeCalls(), (Lines{"delete vbo vbo2", "delete vbo vbo1"}));
    }
}

TEST_F(MeshTest, NothingIsDrawnOrUploadedWithoutWhatTheDrawNeeds) {
    Qx::Test::FakeTechnique otherTechnique;
    Qx::Test::FakeMaterial invisible;
    // The technique matches here so that alpha 0 alone stops the draw; otherwise this case would
    // repeat the one with missing parameters.
    invisible.mTechnique = &mTechnique;
    invisible.mDiffuse = Color(Color4f(1.0f, 1.0f, 1.0f, 0.0f));
    const struct {
        const char* name;
        IGraphics* graphics;
        const IMaterial* material;
        const ITechnique* technique;
    } cases[] = {
        {"no graphics", nullptr, &mMaterial, &mTechnique},
        {"no material", &mGraphics, nullptr, &mTechnique},
        {"no technique", &mGraphics, &mMaterial, nullptr},
        {"material without parameters for the technique", &mGraphics, &mMaterial, &otherTechnique},
        {"transparent material", &mGraphics, &invisible, &mTechnique},
    };
    // Each mesh is destroyed inside the loop, so the call list read after it would show deletions
    // as well as uploads.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh("Square");
        ASSERT_TRUE(Read(mesh, kSquare));
        EXPECT_EQ(mesh.Draw(c.graphics, c.material, c.technique, false), 0u);
    }
    // A mesh that never reached the upload has no buffers to delete.
    EXPECT_EQ(mGraphics.TakeCalls(), Lines{});
}

struct TangentCase {
    const char* name;
    const char* mesh;
    std::vector<Vector3f> normals;
    std::vector<Vector3f> tangents;
};

// A zero normal counts as not given. In a triangle list it becomes the face normal; in a strip, or
// at a vertex without a triangle, it becomes z; points keep the zero.
TEST_F(MeshTest, NormalsAndTangentsAreComputedBeforeTheUpload) {
    const Vector3f x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f), zero;
    // A vertex row is position, normal, texture coordinate. In the first case the edges (2, 0, 0)
    // and (0, 2, 0) have a cross product along +z, and u rises from 0 to 1 along the first edge,
    // so the tangent is x. Equal texture coordinates give u no direction, and the tangent falls
    // back to z.
    const TangentCase cases[] = {
        {"zero normals take the face normal; u runs along x",
         "Vertices\n{\n0 0 0 0 0 0 0 0\n2 0 0 0 0 0 1 0\n0 2 0 0 0 0 0 1\n}\nIndices\n{\n0 1 2\n}\n",
         {z, z, z},
         {x, x, x}},
        {"given normals are kept; u runs along y",
         "Vertices\n{\n0 0 0 0 0 1 0 0\n0 3 0 0 0 1 1 0\n-3 0 0 0 0 1 0 1\n}\nIndices\n{\n0 1 2\n}\n",
         {z, z, z},
         {y, y, y}},
        {"equal texture coordinates give normals but no tangent",
         "Vertices\n{\n0 0 0 0 0 0 .5 .5\n0 1 0 0 0 0 .5 .5\n0 0 1 0 0 0 .5 .5\n}\nIndices\n{\n0 1 2\n}\n",
         {x, x, x},
         {z, z, z}},
        {"a vertex in no triangle gets the fallback directions",
         "Vertices\n{\n0 0 0 0 0 0 0 0\n2 0 0 0 0 0 1 0\n0 2 0 0 0 0 0 1\n7 7 7 0 0 0 0 0\n}\n"
         "Indices\n{\n0 1 2\n}\n",
         {z, z, z, z},
         {x, x, x, z}},
        {"strips keep their normals and get the fallback tangent",
         "Vertices\n{\n0 0 0 0 0 0 0 0\n1 0 0 0 1 0 1 0\n0 1 0 0 0 0 0 1\n}\n"
         "Indices = Triangle Strip\n{\n0 1 2\n}\n",
         {z, y, z},
         {z, z, z}},
        {"points are left alone",
         "Vertices\n{\n0 0 0 0 0 0 0 0\n1 0 0 0 1 0 1 0\n}\nIndices = Points\n{\n0 1\n}\n",
         {zero, y},
         {zero, zero}},
    };
    for (const TangentCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGraphics graphics;
        Mesh mesh("Piece");
        ASSERT_TRUE(Read(mesh, std::string("Mesh = Piece\n{\n") + c.mesh + "}\n"));
        // The computed vectors are read from the uploaded buffer, so the mesh has to be drawn
        // first.
        mesh.Draw(&graphics, &mMaterial, &mTechnique, false);
        // Stops the test before a missing buffer is read; the size check below likewise keeps the
        // loop inside the expected lists.
        ASSERT_EQ(graphics.mBuffers.size(), 2u);
        std::vector<Mesh::Vertex> uploaded = graphics.Buffer(1).As<Mesh::Vertex>();
        ASSERT_EQ(uploaded.size(), c.normals.size());
        for (size_t i = 0; i < uploaded.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(uploaded[i].mNormal, c.normals[i]);
            EXPECT_EQ(uploaded[i].mTangent, c.tangents[i]);
        }
    }
}

// Index lists that reach past the vertex list never reach the tangent pass
// or the device: faulty triangles are dropped, other primitives not drawn.
TEST_F(MeshTest, IndicesOutsideTheVertexListAreRefusedBeforeTheUpload) {
    const Vector3f x(1.0f, 0.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    const std::string kDrops = "[WARNING] Mesh 'Square' drops faulty triangles: ";
    // In the first case 9 lies outside 0 to 3, so its triangle goes, the last two indices form no
    // triangle, and 0 1 2 2 1 3 remains in the old order. The 7 is the device's count per draw,
    // not a number of triangles: one surviving triangle gives it as well as two.
    const struct {
        const char* name;
        const char* indices;
        uint drawn;
        std::vector<ushort> uploaded;
        Lines log;
        // An x comes from a surviving triangle at vertex 0; z is the fallback when a triangle list
        // ends up empty or the primitive is a fan.
        Vector3f firstTangent;
    } cases[] = {
        {"one faulty triangle and two trailing indices", "Indices\n{\n0 1 2\n0 2 9\n2 1 3\n0 1\n}\n", 7,
         {0, 1, 2, 2, 1, 3}, {kDrops + "1 reaching past its 4 vertices, 2 trailing indices"}, x},
        {"the index equal to the vertex count", "Indices\n{\n4 1 2\n0 1 2\n}\n", 7, {0, 1, 2},
         {kDrops + "1 reaching past its 4 vertices, 0 trailing indices"}, x},
        {"no complete triangle", "Indices\n{\n0 1\n}\n", 0, {},
         {kDrops + "0 reaching past its 4 vertices, 2 trailing indices"}, z},
        {"every triangle faulty", "Indices\n{\n0 1 70\n}\n", 0, {},
         {kDrops + "1 reaching past its 4 vertices, 0 trailing indices"}, z},
        {"a line strip reaching past the vertices", "Indices = Line Strip\n{\n0 1 2 3 8\n}\n", 0,
         {0, 1, 2, 3, 8}, {"[WARNING] Mesh 'Square' is not drawn: index 8 lies outside its 4 vertices"},
         Vector3f()},
        {"a fan inside the vertices", "Indices = Triangle Fan\n{\n3 2 1 0\n}\n", 7, {3, 2, 1, 0}, {}, z},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::LogCapture log;
        RecordingGraphics graphics;
        Mesh mesh("Square");
        ASSERT_TRUE(Read(mesh, std::string("Mesh = Square\n{\n") + Fixture::kSquareVertices + c.indices + "}\n"));
        EXPECT_EQ(mesh.Draw(&graphics, &mMaterial, &mTechnique, false), c.drawn);
        // The second draw works from the buffers already filled and must return the same count,
        // also when that is 0.
        EXPECT_EQ(mesh.Draw(&graphics, &mMaterial, &mTechnique, false), c.drawn);
        ASSERT_GE(graphics.mBuffers.size(), 1u);
        // With no triangle left there is no index buffer, just the vertex buffer, and an empty
        // list stands in for its contents.
        std::vector<ushort> uploaded =
            graphics.mBuffers.size() == 2 ? graphics.Buffer(2).As<ushort>() : std::vector<ushort>{};
        EXPECT_EQ(uploaded, c.uploaded);
        // Reported once, however often the mesh is drawn.
        EXPECT_EQ(log.Lines(), c.log);
        EXPECT_EQ(graphics.Buffer(1).As<Mesh::Vertex>()[0].mTangent, c.firstTangent);
    }
}

TEST_F(MeshTest, IndicesFromALaterSectionAreCheckedAgainstUploadedVertices) {
    Mesh mesh("Square");
    ASSERT_TRUE(Read(mesh, std::string("Mesh = Square\n{\n") + Fixture::kSquareVertices + "}\n"));
    // Without indices the draw uploads the vertices but returns 0.
    EXPECT_EQ(Draw(mesh), 0u);
    EXPECT_EQ(mGraphics.TakeCalls(), (Lines{"create vbo 1"}));
    // The second read adds indices to the same mesh after its vertices went to the device, so the
    // range check needs a vertex count that outlives the CPU list. With 4 vertices the last valid
    // index is 3, and triangle 3 4 0 is dropped.
    ASSERT_TRUE(Read(mesh, "Mesh = Square\n{\nIndices\n{\n0 1 2\n3 4 0\n}\n}\n"));
    EXPECT_EQ(Draw(mesh), mGraphics.mPrimitivesPerDraw);
    // Indices that arrive late must not cause the vertices to be sent again.
    EXPECT_EQ(mGraphics.Buffer(1).mSets, 1);
    EXPECT_EQ(mGraphics.Buffer(2).As<ushort>(), (std::vector<ushort>{0, 1, 2}));
    EXPECT_EQ(mLog.Lines(),
              (Lines{"[WARNING] Mesh 'Square' drops faulty triangles: 1 reaching past its 4 vertices, 0 trailing "
                     "indices"}));
}

// A tracer copies the triangles before the first draw frees the CPU lists;
// after it, or for another primitive, nothing is copied. Triangles reaching
// past the vertices are left out.
TEST_F(MeshTest, TrianglesAreCopiedOnlyWhileTheListsAreOnTheCpu) {
    struct Case {
        const char* name;
        const char* indices;
        bool drawnFirst;
        // The square's vertices have x = 0, 1, 1, 0, so indices 0 1 2 0 2 3 give 0, 1, 1, 0, 1, 0.
        std::vector<float> xs;  // the copied corners' x, in order
    };
    const Case cases[] = {
        {"two triangles", "Indices = Triangles\n{\n0 1 2\n0 2 3\n}\n", false, {0, 1, 1, 0, 1, 0}},
        {"one past the vertices", "Indices = Triangles\n{\n0 1 2\n0 2 9\n}\n", false, {0, 1, 1}},
        {"already drawn", "Indices = Triangles\n{\n0 1 2\n}\n", true, {}},
        {"a strip", "Indices = Triangle Strip\n{\n0 1 2 3\n}\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh("Square");
        ASSERT_TRUE(Read(mesh, std::string("Mesh = Square\n{\n") + Fixture::kSquareVertices +
                                   c.indices + "}\n"));
        if (c.drawnFirst) Draw(mesh);
        Array<Vector3f> corners;
        // The return value tells whether anything was copied, so it has to be false in the rows
        // with no expected corners.
        EXPECT_EQ(mesh.CopyTriangles(corners), !c.xs.empty());
        std::vector<float> xs;
        for (uint i = 0; i < corners.GetCount(); ++i) xs.push_back(corners[i].x);
        EXPECT_EQ(xs, c.xs);
    }
}

}  // namespace
}  // namespace Qx
