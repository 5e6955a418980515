/*
 * Checks the model files in the resources folder as data, without drawing them. Each test loads
 * the files into TreeNode documents; the mesh test turns the text lines into numbers and vertices,
 * then checks the triangles against those vertices. The last test follows mesh names from the
 * sections to the limbs that use them, and across files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/TreeNode.h"
#include "foundation/Vector3d.h"
#include "tests/support/TestFiles.h"

namespace Qx::Test {
namespace {

const std::string kModels = std::string(QX_RESOURCES_DIR) + "/Models";

// The directory's order is unspecified; sorting makes failures come out in the same order on each
// run.
std::vector<std::string> ModelFiles() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(kModels)) paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Reading stops at the first token that isn't a number: "0 1 x 2" gives two numbers, so such a
// line fails the caller's size check.
std::vector<double> Numbers(const String& line) {
    std::istringstream stream(line.GetBuffer());
    std::vector<double> numbers;
    double number;
    while (stream >> number) numbers.push_back(number);
    return numbers;
}

// Right-handed: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). The length is twice the area of the
// triangle the two edges span.
Vector3d Cross(const Vector3d& a, const Vector3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Holds the first six of a line's eight numbers; the last two are counted but not kept.
struct Vertex {
    Vector3d mPosition;
    Vector3d mNormal;
};

// Reads a "Vertices" node the way meshes do, line by line, requiring
// exactly eight numbers and a unit normal.
std::vector<Vertex> ReadVertices(const TreeNode& node) {
    std::vector<Vertex> vertices;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& line = node.mChildren[i];
        std::vector<double> n = Numbers(line.mName);
        EXPECT_EQ(n.size(), 8u) << "vertex " << i << ": " << line.mName.GetBuffer();
        EXPECT_FALSE(line.mValue.IsValid() || line.mChildren.GetCount()) << "vertex " << i;
        // Returns before the missing numbers would be read. gtest's ASSERT macros need a void
        // function, hence the EXPECT above with a plain return; the empty result then stops the
        // calling test.
        if (n.size() != 8) return {};
        Vertex vertex{{n[0], n[1], n[2]}, {n[3], n[4], n[5]}};
        EXPECT_NEAR(vertex.mNormal.Length(), 1.0, 1e-3) << "vertex " << i;
        vertices.push_back(vertex);
    }
    return vertices;
}

// Checks one triangle list against its vertices: complete triangles,
// indices in range, no degenerate triangle, and every triangle wound
// counter-clockwise seen from where its normals point (so culling the
// back faces keeps it).
void CheckTriangles(const TreeNode& node, const std::vector<Vertex>& vertices) {
    EXPECT_TRUE(node.mValue == "Triangles");
    std::vector<unsigned long> indices;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        std::vector<double> n = Numbers(node.mChildren[i].mName);
        EXPECT_EQ(n.size(), 3u) << "line " << i;
        for (double index : n) {
            // The cast below would cut a fraction off unnoticed, so whole numbers are checked
            // first.
            EXPECT_EQ(index, std::floor(index));
            EXPECT_GE(index, 0.0);
            indices.push_back((unsigned long)index);
        }
    }
    // An ASSERT leaves only this function, so the calling test still goes on to the next mesh.
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(indices.size() % 3, 0u);
    for (size_t t = 0; t < indices.size(); t += 3) {
        // Must come before the lookups below, because operator[] doesn't check its range.
        for (size_t k = 0; k < 3; ++k) ASSERT_LT(indices[t + k], vertices.size()) << "triangle " << t / 3;
        const Vertex& a = vertices[indices[t]];
        const Vertex& b = vertices[indices[t + 1]];
        const Vertex& c = vertices[indices[t + 2]];
        // With corners (0, 0, 0), (1, 0, 0), (0, 1, 0) this is (0, 0, 1). Three normals of (0, 0,
        // 1) sum to (0, 0, 3) and the dot product is 3; swapping the last two corners makes it -3
        // and fails.
        Vector3d facing = Cross(b.mPosition - a.mPosition, c.mPosition - a.mPosition);
        ASSERT_GT(facing.Length(), 1e-9) << "triangle " << t / 3 << " is degenerate";
        ASSERT_GT(Dot(facing, a.mNormal + b.mNormal + c.mNormal), 0.0) << "triangle " << t / 3 << " faces inwards";
    }
}

TEST(ModelFiles, EveryFileStartsWithACommentAndLoads) {
    std::vector<std::string> paths = ModelFiles();
    ASSERT_EQ(paths.size(), 7u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // With start position 0, rfind can match only at the very beginning and gives npos
        // otherwise.
        EXPECT_EQ(Qx::Test::ReadFile(path).rfind("// ", 0), 0u);
        TreeNode document;
        EXPECT_TRUE(document.Load(String("%s", path.c_str())));
    }
}

TEST(ModelFiles, MeshesHoldValidTrianglesWithinTheIndexLimit) {
    for (const std::string& path : ModelFiles()) {
        TreeNode document;
        ASSERT_TRUE(document.Load(String("%s", path.c_str())));
        for (uint m = 0; m < document.mChildren.GetCount(); ++m) {
            const TreeNode& mesh = document.mChildren[m];
            if (!(mesh.mName == "Mesh")) continue;
            SCOPED_TRACE(path + ": " + mesh.mValue.GetBuffer());
            ASSERT_EQ(mesh.mChildren.GetCount(), 2u);
            ASSERT_TRUE(mesh.mChildren[0].mName == "Vertices");
            ASSERT_TRUE(mesh.mChildren[1].mName == "Indices");
            std::vector<Vertex> vertices = ReadVertices(mesh.mChildren[0]);
            ASSERT_GT(vertices.size(), 0u);
            // At most 65534 vertices pass, so the highest index is 65533: it fits 16 bits and
            // leaves 65535 unused.
            ASSERT_LT(vertices.size(), 65535u);
            CheckTriangles(mesh.mChildren[1], vertices);
        }
    }
}

// Meshes are registered by name for the whole engine, so a name used twice
// would silently give the second file the first one's mesh.
TEST(ModelFiles, LimbsPairTheirFilesMeshesWithMaterialsAndMeshNamesAreUnique) {
    // Lives across all files to catch repeated names, while the use counts below start afresh for
    // each file.
    std::map<std::string, std::string> meshFiles;
    for (const std::string& path : ModelFiles()) {
        SCOPED_TRACE(path);
        TreeNode document;
        ASSERT_TRUE(document.Load(String("%s", path.c_str())));
        std::map<std::string, int> uses;
        // Points into this iteration's document and must not outlive it.
        const TreeNode* model = nullptr;
        for (uint i = 0; i < document.mChildren.GetCount(); ++i) {
            const TreeNode& section = document.mChildren[i];
            if (section.mName == "Model") model = &section;
            if (!(section.mName == "Mesh")) continue;
            std::string name = section.mValue.GetBuffer();
            EXPECT_EQ(meshFiles.count(name), 0u) << name << " also in " << meshFiles[name];
            meshFiles[name] = path;
            // Starting at 0 lets the last loop report a mesh that no limb draws.
            uses[name] = 0;
        }
        ASSERT_NE(model, nullptr);
        for (uint i = 0; i < model->mChildren.GetCount(); ++i) {
            const TreeNode& limb = model->mChildren[i];
            ASSERT_TRUE(limb.mName == "Limb");
            ASSERT_EQ(limb.mChildren.GetCount(), 2u);
            EXPECT_TRUE(limb.mChildren[0].mName == "Mesh");
            EXPECT_TRUE(limb.mChildren[1].mName == "Material");
            EXPECT_TRUE(limb.mChildren[1].mValue.IsValid());
            std::string mesh = limb.mChildren[0].mValue.GetBuffer();
            // A limb may name only meshes of its own file. Stopping here also keeps the increment
            // from adding an unknown name.
            ASSERT_EQ(uses.count(mesh), 1u) << mesh;
            ++uses[mesh];
        }
        for (const auto& [mesh, count] : uses) EXPECT_EQ(count, 1) << mesh << " is drawn by one limb";
    }
}

}  // namespace
}  // namespace Qx::Test
