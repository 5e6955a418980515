#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <set>

#include "foundation/Frustum.h"
#include "tests/import/ImportFixture.h"

namespace Qx {
namespace {

using ImportFixture::ImportBench;
using ImportFixture::TestModel;

// The file's own triangles, counted once per node that uses each mesh, as
// Assimp reads the file with nothing but polygons cut into triangles.
uint64_t TrianglesOfTheFile(const std::string& path) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    if (!scene || !scene->mRootNode) return 0;
    uint64_t triangles = 0;
    std::vector<const aiNode*> nodes{scene->mRootNode};
    while (!nodes.empty()) {
        const aiNode* node = nodes.back();
        nodes.pop_back();
        for (unsigned i = 0; i < node->mNumMeshes; ++i) {
            const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) triangles += mesh->mFaces[f].mNumIndices == 3;
        }
        for (unsigned i = 0; i < node->mNumChildren; ++i) nodes.push_back(node->mChildren[i]);
    }
    return triangles;
}

TEST(ImportedFiles, KeepEveryTriangleOfTheFileOncePerNode) {
    const char* const files[] = {
        "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb",
        "OBJ/spider.obj",  "PLY/Wuson.ply", "STL/Wuson.stl", "FBX/spider.fbx",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        ImportBench bench;
        Scene::Model& model = bench.NewModel();
        std::string error;
        Import::BuildReport report;
        ASSERT_TRUE(Import::ImportModelFile(TestModel(file), model, error, &report)) << error;
        uint64_t expected = TrianglesOfTheFile(TestModel(file));
        EXPECT_GT(expected, 0u);
        EXPECT_EQ(report.mTriangles, expected);
        EXPECT_EQ(ImportFixture::PlacedCorners(model).size(), expected * 3);
    }
}

// 2CylinderEngine places several meshes at more than one node: each such
// mesh has one pair of buffers, and every node draws it.
TEST(ImportedFiles, UploadSharedMeshesOnceAndDrawThemPerNode) {
    ImportBench bench;
    Scene::Model& model = bench.NewModel();
    std::string error;
    Import::BuildReport report;
    ASSERT_TRUE(Import::ImportModelFile(TestModel("glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb"), model,
                                        error, &report))
        << error;
    Array<const Scene::Model::Limb*> limbs;
    model.GetLimbs(limbs);
    std::set<const Mesh*> meshes;
    for (uint i = 0; i < limbs.GetCount(); ++i) meshes.insert(limbs[i]->mMesh);
    EXPECT_EQ(limbs.GetCount(), report.mLimbs);
    EXPECT_LT(meshes.size(), size_t(report.mLimbs));
    // The file's meshes hold 75 730 triangles (as its publisher counts
    // them), each mesh once.
    uint64_t uniqueTriangles = 0;
    for (const Mesh* mesh : meshes) {
        Array<Vector3f> corners;
        const_cast<Mesh*>(mesh)->CopyTriangles(corners);
        uniqueTriangles += corners.GetCount() / 3;
    }
    EXPECT_EQ(uniqueTriangles, 75730u);

    ASSERT_TRUE(bench.core->Update());
    Frustum everything;
    everything.Clear();
    bench.core->GetRoot()->Cull(everything);
    bench.graphics.TakeCalls();
    Fixture::MaskedTechnique opaque(1);
    model.OnDraw(&bench.graphics, &opaque, false);
    model.OnDraw(&bench.graphics, &opaque, false);
    uint64_t drawnIndices = 0, draws = 0, buffers = 0;
    for (const std::string& call : bench.graphics.TakeCalls()) {
        if (call.rfind("create vbo", 0) == 0) ++buffers;
        size_t count = call.find(" count ");
        if (call.rfind("draw ", 0) != 0 || count == std::string::npos) continue;
        ++draws;
        drawnIndices += std::stoull(call.substr(count + 7));
    }
    EXPECT_EQ(buffers, 2 * meshes.size());
    EXPECT_EQ(draws, 2 * uint64_t(report.mLimbs));
    EXPECT_EQ(drawnIndices, 2 * 3 * report.mTriangles);
}

// A file with +Y up (Assimp's convention, and glTF's and OBJ's) stands on the
// engine's +Z, keeping its size.
TEST(ImportedFiles, StandOnTheEnginesUpAxisAtTheirOwnSize) {
    ImportBench bench;
    Qx::Test::WriteFile("tall.obj", "v 0 0 0\nv 1 0 0\nv 0 5 -2\nf 1 2 3\n");
    Scene::Model& model = bench.NewModel();
    std::string error;
    ASSERT_TRUE(Import::ImportModelFile("tall.obj", model, error)) << error;
    std::vector<Vector3f> corners = ImportFixture::PlacedCorners(model);
    ASSERT_EQ(corners.size(), 3u);
    std::set<std::vector<float>> found;
    for (const Vector3f& p : corners) found.insert({p.x, p.y, p.z});
    EXPECT_EQ(found, (std::set<std::vector<float>>{{0, 0, 0}, {1, 0, 0}, {0, 2, 5}}));
}

TEST(ImportedFiles, BringTheirMaterialsAndTexturesForEveryPass) {
    const struct {
        const char* file;
        const char* material;  // part of the material's name
        const char* texture;   // end of the diffuse texture's name
        const char* shader;
    } cases[] = {
        // The box's picture is embedded in the .glb.
        {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", "Texture", ".glb*0", "Deferred/geometry"},
        // The spider's pictures are files beside it, named by spider.mtl.
        {"OBJ/spider.obj", "Skin", "OBJ/wal67ar_small.jpg", "Deferred/geometry"},
        {"OBJ/spider.obj", "HLeibTex", "OBJ/SpiderTex.jpg", "Deferred/geometry"},
        // No material at all: the importer's default, plain.
        {"PLY/Wuson.ply", "", "", "Deferred/geometryPlain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.material);
        ImportBench bench;
        Scene::Model& model = bench.NewModel();
        std::string error;
        ASSERT_TRUE(Import::ImportModelFile(TestModel(c.file), model, error)) << error;
        const ImportFixture::RecordingMaterial* found = nullptr;
        // Material names are the file's path, "|", the index and the file's name.
        for (auto& material : bench.graphics.mRecorded) {
            std::string name = material->mName.GetBuffer();
            if (name.substr(name.find('|')).find(c.material) != std::string::npos) found = material.get();
        }
        ASSERT_NE(found, nullptr);
        auto value = [&](const char* key) {
            auto entry = found->mValues.find(key);
            return entry == found->mValues.end() ? std::string("(none)") : entry->second;
        };
        EXPECT_EQ(value("Technique Opaque"), "");
        EXPECT_EQ(value("Deferred/Shader"), c.shader);
        std::string texture = value("Deferred/Texture 0");
        if (*c.texture) {
            ASSERT_GE(texture.size(), std::strlen(c.texture));
            EXPECT_EQ(texture.substr(texture.size() - std::strlen(c.texture)), c.texture);
            EXPECT_EQ(value("Opaque/Texture 0"), texture);
            ITexture* picture = bench.graphics.GetTexture(texture.c_str());
            EXPECT_TRUE(picture->IsValid());
            EXPECT_GT(picture->GetSize().x, 0);
        } else {
            EXPECT_EQ(texture, "(none)");
        }
    }
}

}  // namespace
}  // namespace Qx
