/*
 * Feeds mesh sections to Mesh::SerializeFrom, as parsed text or as hand-built nodes, and checks
 * what is kept. What a mesh took in shows in its bounds, in the captured log and, after Draw, in
 * the buffers and calls kept by the recording graphics. Drawing uploads the vertices as buffer 1
 * and the indices as buffer 2. Sections add to a mesh until it has primitives, so table cases
 * start with a new Mesh.
 */
#include <string>
#include <vector>

#include "tests/scene/MeshFixture.h"

namespace Qx {
namespace {

using Fixture::Lines;
using Fixture::MeshTest;
using Qx::Test::RecordingGraphics;

// Incomplete primitives are dropped, so 8 triangle indices give 2. Quad strips are counted in
// triangles: 6 indices make two quads, hence 4. Strips need leading indices before the first
// primitive, and lists as short as 0 or 1 must give 0 instead of wrapping round in unsigned
// arithmetic. Values past the last type, 7, also give 0.
TEST(MeshPrimitives, CountFollowsThePrimitiveType) {
    const struct {
        uint count;
        Primitive primitive;
        uint expected;
    } cases[] = {
        {7, Primitive::Lines, 3},          {7, Primitive::Quads, 3},
        {0, Primitive::LineStrip, 0},      {1, Primitive::LineStrip, 0},
        {5, Primitive::LineStrip, 4},      {8, Primitive::Triangles, 2},
        {9, Primitive::Triangles, 3},      {4, Primitive::Points, 4},
        {5, Primitive::TriangleFan, 3},    {1, Primitive::TriangleStrip, 0},
        {2, Primitive::TriangleStrip, 0},  {6, Primitive::QuadStrip, 4},
        {9, Primitive(8), 0},              {9, Primitive(0xFFFFFFFFu), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " indices of primitive " << uint(c.primitive));
        EXPECT_EQ(GetPrimitiveCount(c.count, c.primitive), c.expected);
    }
}

// A "Vertices" node of `count` lines, all well formed except line `bad`
// (when below `count`), which has only seven numbers.
void MakeVertexSection(TreeNode& section, uint count, uint bad) {
    section.mName = "Mesh";
    section.mValue = "Grid";
    TreeNode& vertices = section.AddChild("Vertices");
    // Vertex i lies at (i, 0, i % 7), so the highest x is count - 1 and the caller can work out
    // the bounds.
    for (uint i = 0; i < count; ++i)
        vertices.AddChild(i == bad ? String("%u 0 0  0 0 1  0", i) : String("%u 0 %u  0 0 1  0 0", i, i % 7));
    TreeNode& indices = section.AddChild("Indices");
    indices.AddChild("0 1 2");
}

TEST_F(MeshTest, VertexListsAreTakenOrRefusedWhole) {
    const uint kNone = 0xFFFFFFFFu;
    const std::string kParseWarning = "[WARNING] An error has occured while parsing vertices for mesh 'Grid'";
    const struct {
        const char* name;
        uint count;
        uint bad;
        bool accepted;
        Lines log;
    } cases[] = {
        {"three lines", 3, kNone, true, {}},
        {"the most a mesh holds", 65534, kNone, true, {}},
        {"one vertex too many", 65535, kNone, false,
         {"[WARNING] Too many vertices in a mesh! Limit is 65535!", kParseWarning}},
        {"seven numbers on the last line", 3, 2, false, {kParseWarning}},
        {"seven numbers on the first line", 3, 0, false, {kParseWarning}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::LogCapture log;
        RecordingGraphics graphics;
        Mesh mesh("Grid");
        TreeNode section;
        MakeVertexSection(section, c.count, c.bad);
        EXPECT_EQ(mesh.SerializeFrom(section), c.accepted);
        // Going over the limit logs its own warning before the general one; a short line logs only
        // the general one.
        EXPECT_EQ(log.Lines(), c.log);
        mesh.Draw(&graphics, &mMaterial, &mTechnique, false);
        // A refused list leaves no vertices behind: nothing is uploaded.
        ASSERT_EQ(graphics.mBuffers.size(), c.accepted ? 2u : 0u);
        if (c.accepted) {
            EXPECT_EQ(graphics.Buffer(1).mBytes.size(), c.count * 44u);
            EXPECT_TRUE(mesh.GetBounds().valid);
            // The z values repeat 0 to 6, so 6 is first reached by the seventh vertex; three
            // vertices give a maximum of (2, 0, 2).
            float highestZ = c.count >= 7 ? 6.0f : float(c.count - 1);
            EXPECT_EQ(mesh.GetBounds().max, Vector3f(float(c.count - 1), 0.0f, highestZ));
        }
    }
}

TEST_F(MeshTest, ABadVertexLineAlsoDiscardsTheVerticesOfEarlierSections) {
    Mesh mesh("Square");
    ASSERT_TRUE(Read(mesh, std::string("Mesh = Square\n{\n") + Fixture::kSquareVertices + "}\n"));
    EXPECT_FALSE(Read(mesh, "Mesh = Square\n{\nVertices\n{\n1 2 3 4 5 6 7\n}\n}\n"));
    // The mesh still reads this section because it has no primitives yet. Had the square's four
    // vertices outlived the refused line, these indices would now draw a triangle.
    ASSERT_TRUE(Read(mesh, "Mesh = Square\n{\nIndices\n{\n0 1 2\n}\n}\n"));
    EXPECT_EQ(Draw(mesh), 0u);
    EXPECT_EQ(mGraphics.TakeCalls(), Lines{});
}

// Spaces in a name count, so "TriangleFan" is unknown. An unknown or absent name falls back to
// triangles, value 2, and the section is still accepted. "Faces" works as another word for
// "Indices".
TEST_F(MeshTest, PrimitiveNamesAreReadIgnoringCase) {
    const struct {
        const char* entry;
        uint primitive;
    } cases[] = {
        {"Indices = Lines", 0},           {"Indices = line strip", 1},
        {"Indices = Triangles", 2},       {"Indices = TRIANGLE STRIP", 3},
        {"Faces = Triangle Fan", 4},      {"Indices = Quads", 5},
        {"Indices = Quad Strip", 6},      {"Faces = Points", 7},
        {"Indices = Hexagons", 2},        {"Indices", 2},
        {"Indices = TriangleFan", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        RecordingGraphics graphics;
        Mesh mesh("Square");
        ASSERT_TRUE(Read(mesh, std::string("Mesh = Square\n{\n") + Fixture::kSquareVertices + c.entry +
                                   "\n{\n0 1 2 0 2 3\n}\n}\n"));
        EXPECT_EQ(mesh.Draw(&graphics, &mMaterial, &mTechnique, false), graphics.mPrimitivesPerDraw);
        EXPECT_EQ(graphics.TakeCalls().back(),
                  "draw vbo2 primitive " + std::to_string(c.primitive) + " count 6");
    }
}

// Each line is read up to its eighth number or its first word, and the lines are joined in order.
// Numbers are kept modulo 65536: 131074 is 2 * 65536 + 2 and becomes 2. A line such as "x 1 2"
// adds nothing but does not fail the list.
TEST_F(MeshTest, IndexLinesKeepTheLow16BitsOfAtMostEightNumbers) {
    const struct {
        const char* name;
        const char* lines;
        std::vector<ushort> expected;
    } cases[] = {
        {"plain", "0 1 2 3", {0, 1, 2, 3}},
        {"wrapped past 65535", "65536 65537 131074 65539", {0, 1, 2, 3}},
        {"ninth number ignored", "0 1 2 3 3 2 1 0 2", {0, 1, 2, 3, 3, 2, 1, 0}},
        {"words stop a line", "3 2 x 1\nx 1 2\n0", {3, 2, 0}},
        {"lines add up", "1\n2 3\n0", {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGraphics graphics;
        Mesh mesh("Cloud");
        ASSERT_TRUE(Read(mesh, std::string("Mesh = Cloud\n{\n") + Fixture::kSquareVertices +
                                   "Indices = Points\n{\n" + c.lines + "\n}\n}\n"));
        mesh.Draw(&graphics, &mMaterial, &mTechnique, false);
        ASSERT_EQ(graphics.mBuffers.size(), 2u);
        EXPECT_EQ(graphics.Buffer(2).As<ushort>(), c.expected);
        EXPECT_EQ(graphics.Buffer(2).mType, IVBO::BufferType::Index);
    }
    EXPECT_EQ(mLog.Lines(), Lines{});
}

// One line without numbers among others is skipped, but a list that ends up with no index at all
// fails the read.
TEST_F(MeshTest, AnIndexListWithoutNumbersIsRefused) {
    Mesh mesh("Square");
    EXPECT_FALSE(Read(mesh, std::string("Mesh = Square\n{\n") + Fixture::kSquareVertices +
                                "Indices = Triangles\n{\nnone here\n}\nIndices = Lines\n{\n0 1\n}\n}\n"));
    EXPECT_EQ(mLog.Lines(), Lines{"[WARNING] An error has occured while parsing indices for mesh 'Square'"});
    // The section stopped at the refused list: the later one was not read.
    EXPECT_EQ(Draw(mesh), 0u);
}

TEST_F(MeshTest, ASectionForAMeshThatHasPrimitivesChangesNothing) {
    // If this section were taken in, the bounds would reach (6, 6, 5) and the draw call would use
    // lines.
    const std::string kOther =
        "Mesh = Square\n{\nVertices\n{\n5 5 5 0 0 1 0 0\n6 5 5 0 0 1 0 0\n5 6 5 0 0 1 0 0\n}\n"
        "Indices = Lines\n{\n0 1\n}\n}\n";
    Mesh mesh("Square");
    ASSERT_TRUE(Read(mesh, std::string("Mesh = Square\n{\n") + Fixture::kSquareVertices +
                               "Indices\n{\n0 1 2\n0 2 3\n}\n}\n"));
    // Once before the first draw (lists on the CPU), once after (in buffers).
    EXPECT_TRUE(Read(mesh, kOther));
    EXPECT_EQ(mesh.GetBounds().max, Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Draw(mesh), mGraphics.mPrimitivesPerDraw);
    EXPECT_TRUE(Read(mesh, kOther));
    Draw(mesh);
    // One fill after two draws: the ignored section has not caused another upload.
    EXPECT_EQ(mGraphics.Buffer(1).mSets, 1);
    EXPECT_EQ(mGraphics.Buffer(2).As<ushort>(), (std::vector<ushort>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mGraphics.TakeCalls().back(), "draw vbo2 primitive 2 count 6");
    EXPECT_EQ(mLog.Lines(), Lines{});
}

// Each vertex supplies one minimum and one maximum, such as -2 in y and 3 in z from the first, so
// skipping one changes the result.
TEST_F(MeshTest, BoundsCoverEveryPosition) {
    Mesh mesh("Tetra");
    EXPECT_FALSE(mesh.GetBounds().valid);
    ASSERT_TRUE(Read(mesh, "Mesh = Tetra\n{\nVertices\n{\n1 -2 3 0 0 1 0 0\n-4 5 0.5 0 0 1 0 0\n"
                           "2 0 -6 0 0 1 0 0\n}\n}\n"));
    const Bounds bounds = mesh.GetBounds();
    EXPECT_TRUE(bounds.valid);
    EXPECT_EQ(bounds.min, Vector3f(-4.0f, -2.0f, -6.0f));
    EXPECT_EQ(bounds.max, Vector3f(2.0f, 5.0f, 3.0f));
}

}  // namespace
}  // namespace Qx
