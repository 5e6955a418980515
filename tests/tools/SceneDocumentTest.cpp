/*
 * Checks that the demonstration's scene document is consistent with itself and with the files it
 * names. The fixture loads the document before each test and collects the declared textures, the
 * opaque materials and the textures those use. The tests then walk the scene's models, camera and
 * lights and look each reference up in these sets. The expected totals are fixed numbers, so
 * adding or removing a texture, model or light means changing them here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "foundation/TreeNode.h"

namespace Qx::Test {
namespace {

const std::string kResources = QX_RESOURCES_DIR;

std::string Text(const String& text) { return text.GetBuffer(); }

// Paths in the documents are relative to the resources folder; a directory of that name doesn't
// count.
bool Exists(const String& path) { return std::filesystem::is_regular_file(kResources + "/" + Text(path)); }

// Looks at direct children only and returns the first match, or null. The pointer is into the
// node's own tree and lasts no longer than that.
const TreeNode* FindChild(const TreeNode& node, const char* name) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        if (node.mChildren[i].mName == name) return &node.mChildren[i];
    }
    return nullptr;
}

// What the demonstration's document declares and places, gathered once.
class SceneDocument : public testing::Test {
protected:
    // When an ASSERT fails here, gtest skips the test body, so the tests can use mScene without
    // checking it for null.
    void SetUp() override {
        ASSERT_TRUE(mDocument.Load(String("%s/SSAO.txt", kResources.c_str())));
        const TreeNode* graphics = FindChild(mDocument, "Graphics");
        const TreeNode* scene = FindChild(mDocument, "Scene");
        ASSERT_NE(graphics, nullptr);
        ASSERT_NE(scene, nullptr);
        mScene = scene;
        for (uint i = 0; i < graphics->mChildren.GetCount(); ++i) {
            const TreeNode& entry = graphics->mChildren[i];
            // Textures and materials may come in any order, since they are compared only after
            // both are gathered.
            if (entry.mName == "Texture") mTextures.insert(Text(entry.mValue));
            if (entry.mName == "Material") ReadMaterial(entry);
        }
    }

    void ReadMaterial(const TreeNode& material) {
        for (uint i = 0; i < material.mChildren.GetCount(); ++i) {
            const TreeNode& key = material.mChildren[i];
            // A material without an opaque technique never enters the set, so a model using it
            // fails even though the document declares it.
            if (!(key.mName == "Technique" && key.mValue == "Opaque")) continue;
            mOpaqueMaterials.insert(Text(material.mValue));
            // The value of every child is taken as a texture path, whatever the child's key is.
            for (uint t = 0; t < key.mChildren.GetCount(); ++t) {
                mMaterialTextures.insert(Text(key.mChildren[t].mValue));
            }
        }
    }

    // The materials a model's limbs use: those of its file, then the limbs
    // its scene entry sets itself.
    std::set<std::string> LimbMaterials(const TreeNode& model) {
        // The result is a union: where the scene entry gives a limb another material, the one from
        // the file stays in the set and must be declared as well.
        std::set<std::string> materials;
        auto addLimbs = [&materials](const TreeNode& node) {
            for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
                if (!(node.mChildren[i].mName == "Limb")) continue;
                const TreeNode* material = FindChild(node.mChildren[i], "Material");
                if (material) materials.insert(Text(material->mValue));
            }
        };
        const TreeNode* source = FindChild(model, "Source");
        if (source) {
            // This tree ends with the block; the set keeps copies of the names, not pointers into
            // it.
            TreeNode file;
            EXPECT_TRUE(file.Load(String("%s/%s", kResources.c_str(), source->mValue.GetBuffer())));
            const TreeNode* limbs = FindChild(file, "Model");
            if (limbs) addLimbs(*limbs);
        }
        addLimbs(model);
        return materials;
    }

    TreeNode mDocument;
    // Points into mDocument, so it is valid only while that tree stays unchanged.
    const TreeNode* mScene = nullptr;
    std::set<std::string> mTextures;
    std::set<std::string> mOpaqueMaterials;
    std::set<std::string> mMaterialTextures;
};

TEST_F(SceneDocument, DeclaredTexturesExistAndMaterialsUseOnlyThose) {
    // A set counts a texture declared twice once, so this is the number of different paths.
    EXPECT_EQ(mTextures.size(), 8u);
    for (const std::string& texture : mTextures) EXPECT_TRUE(Exists(String("%s", texture.c_str()))) << texture;
    for (const std::string& texture : mMaterialTextures) EXPECT_EQ(mTextures.count(texture), 1u) << texture;
}

TEST_F(SceneDocument, ModelsComeFromFilesAndDrawWithDeclaredOpaqueMaterials) {
    unsigned models = 0;
    for (uint i = 0; i < mScene->mChildren.GetCount(); ++i) {
        const TreeNode& model = mScene->mChildren[i];
        if (!(model.mName == "Model")) continue;
        SCOPED_TRACE(Text(model.mValue));
        ++models;
        const TreeNode* source = FindChild(model, "Source");
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(Exists(source->mValue)) << Text(source->mValue);
        std::set<std::string> materials = LimbMaterials(model);
        EXPECT_FALSE(materials.empty());
        for (const std::string& material : materials) EXPECT_EQ(mOpaqueMaterials.count(material), 1u) << material;
    }
    EXPECT_EQ(models, 13u);
}

TEST_F(SceneDocument, HasTheDefaultCameraLightsAndAGlowOnALight) {
    // Takes the first camera in the scene, so the default one has to come before any other.
    const TreeNode* camera = FindChild(*mScene, "Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->mValue == "Default Camera");
    for (const char* key : {"Position", "Rotation", "Dolly", "Range", "FOV"}) {
        EXPECT_NE(FindChild(*camera, key), nullptr) << key;
    }
    unsigned directional = 0, point = 0, glows = 0;
    for (uint i = 0; i < mScene->mChildren.GetCount(); ++i) {
        const TreeNode& object = mScene->mChildren[i];
        // The comparison adds 1 or 0.
        directional += object.mName == "Directional Light";
        if (!(object.mName == "Point Light")) continue;
        ++point;
        for (const char* key : {"Position", "Diffuse", "Range", "Power", "Brightness"}) {
            EXPECT_NE(FindChild(object, key), nullptr) << Text(object.mValue) << ": " << key;
        }
        const TreeNode* glow = FindChild(object, "Glow");
        // A glow is optional, but one that is present needs both its textures, each declared under
        // Graphics.
        if (!glow) continue;
        ++glows;
        for (const char* key : {"Background", "Foreground"}) {
            const TreeNode* texture = FindChild(*glow, key);
            ASSERT_NE(texture, nullptr) << key;
            EXPECT_EQ(mTextures.count(Text(texture->mValue)), 1u) << Text(texture->mValue);
        }
    }
    EXPECT_EQ(directional, 2u);
    EXPECT_EQ(point, 5u);
    EXPECT_EQ(glows, 1u);
}

}  // namespace
}  // namespace Qx::Test
