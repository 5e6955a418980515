#include <assimp/material.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include "import/worker/AssimpConversion.h"

namespace Qx {
namespace {

// One triangle drawn with one material carrying the given colour and
// metallic-roughness factors (negative: the file does not give it).
struct OneMaterialScene {
    aiScene scene;
    OneMaterialScene(const aiColor4D& base, float metallic, float roughness) {
        auto* mesh = new aiMesh();
        mesh->mNumVertices = 3;
        mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->mNumFaces = 1;
        mesh->mFaces = new aiFace[1];
        mesh->mFaces[0].mNumIndices = 3;
        mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
        scene.mNumMeshes = 1;
        scene.mMeshes = new aiMesh*[1]{mesh};
        auto* material = new aiMaterial();
        material->AddProperty(&base, 1, AI_MATKEY_BASE_COLOR);
        if (metallic >= 0) material->AddProperty(&metallic, 1, AI_MATKEY_METALLIC_FACTOR);
        if (roughness >= 0) material->AddProperty(&roughness, 1, AI_MATKEY_ROUGHNESS_FACTOR);
        scene.mNumMaterials = 1;
        scene.mMaterials = new aiMaterial*[1]{material};
        scene.mRootNode = new aiNode("root");
        scene.mRootNode->mNumMeshes = 1;
        scene.mRootNode->mMeshes = new unsigned[1]{0};
    }
};

// glTF's metallic-roughness in the engine's Blinn-Phong terms: dielectrics
// keep their colour and reflect 4 % white, metals reflect their colour and
// keep half of it as diffuse; rough surfaces get a wide highlight (low
// exponent), smooth ones the engine's sharpest (128).
TEST(ImportedMaterials, MapMetallicRoughnessToBlinnPhong) {
    const struct {
        const char* name;
        float metallic, roughness;
        float diffuse, specular, shininess;
    } cases[] = {
        {"rough plastic", 0.0f, 1.0f, 0.8f, 0.04f, 1.0f},
        {"smooth plastic", 0.0f, 0.5f, 0.8f, 0.04f, 2.0f / (0.5f * 0.5f * 0.5f * 0.5f) - 2.0f},
        {"polished metal", 1.0f, 0.05f, 0.4f, 0.8f, 128.0f},
        {"no factors given: glTF's defaults, a rough metal", -1.0f, -1.0f, 0.4f, 0.8f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneMaterialScene source(aiColor4D(0.8f, 0.8f, 0.8f, 0.5f), c.metallic, c.roughness);
        if (c.metallic < 0) {
            // Without any factor the material is read as Phong: give it one
            // factor so the metallic-roughness reading applies.
            float one = 1.0f;
            source.scene.mMaterials[0]->AddProperty(&one, 1, AI_MATKEY_METALLIC_FACTOR);
        }
        Import::ImportedScene scene;
        std::string error;
        ASSERT_TRUE(Import::ConvertScene(source.scene, scene, error)) << error;
        const Import::ImportedScene::Material& material = scene.mMaterials.at(0);
        EXPECT_NEAR(material.mDiffuse[0], c.diffuse, 1e-4f);
        EXPECT_EQ(material.mDiffuse[3], 1.0f);  // imported surfaces are opaque
        EXPECT_NEAR(material.mSpecular[0], c.specular, 1e-4f);
        EXPECT_NEAR(material.mShininess, c.shininess, 1e-2f);
    }
}

// A Phong material (OBJ, 3DS, ...) keeps its specular colour, scaled by its
// strength, and its exponent up to the engine's 128.
TEST(ImportedMaterials, KeepPhongTermsWithinTheEnginesRange) {
    OneMaterialScene source(aiColor4D(1, 1, 1, 1), -1.0f, -1.0f);
    aiMaterial& material = *source.scene.mMaterials[0];
    aiColor3D specular(0.5f, 0.25f, 1.0f);
    float strength = 0.5f, shininess = 400.0f;
    material.AddProperty(&specular, 1, AI_MATKEY_COLOR_SPECULAR);
    material.AddProperty(&strength, 1, AI_MATKEY_SHININESS_STRENGTH);
    material.AddProperty(&shininess, 1, AI_MATKEY_SHININESS);
    Import::ImportedScene scene;
    std::string error;
    ASSERT_TRUE(Import::ConvertScene(source.scene, scene, error)) << error;
    EXPECT_FLOAT_EQ(scene.mMaterials[0].mSpecular[0], 0.25f);
    EXPECT_FLOAT_EQ(scene.mMaterials[0].mSpecular[1], 0.125f);
    EXPECT_FLOAT_EQ(scene.mMaterials[0].mSpecular[2], 0.5f);
    EXPECT_FLOAT_EQ(scene.mMaterials[0].mShininess, 128.0f);
}

}  // namespace
}  // namespace Qx
