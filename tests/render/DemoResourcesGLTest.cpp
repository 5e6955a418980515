#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/TreeNode.h"
#include "gl/Engine.h"
#include "tests/render/GLContext.h"

namespace Qx::Test {
namespace {

// The demonstration's own document, read from the repository's Resources
// folder as the program reads it: every texture, material and font it names
// must load.
class DemoResourcesOnDevice : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mContext.IsValid()) << mContext.Error();
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(QX_RESOURCES_DIR);
        ASSERT_TRUE(mEngine.Init());
    }
    void TearDown() override {
        mEngine.Release();
        std::filesystem::current_path(mPrevious);
    }

    String Name(const char* text) {
        String name;
        name = text;
        return name;
    }

    GLContext mContext{64, 64};
    OpenGL::Engine mEngine;
    std::filesystem::path mPrevious;
};

TEST_F(DemoResourcesOnDevice, EveryDeclaredTextureMaterialAndFontLoads) {
    TreeNode document;
    ASSERT_TRUE(document.Load(Name("SSAO.txt")));
    ASSERT_TRUE(mEngine.SerializeFrom(document));

    for (const char* path : {"Textures/checker.png", "Textures/tiles.png"}) {
        SCOPED_TRACE(path);
        ITexture* texture = mEngine.GetTexture(Name(path));
        EXPECT_TRUE(texture->IsValid());
        EXPECT_NE(texture->GetTextureID(), 0u);
        EXPECT_GT(texture->GetSize().x, 0);
    }

    const ITechnique* opaque = mEngine.GetTechnique(Name("Opaque"));
    for (const char* name : {"Floor", "Checker"}) {
        SCOPED_TRACE(name);
        IMaterial* material = mEngine.GetMaterial(Name(name));
        ITechniqueParams* params = material->GetVisibleParams(opaque);
        ASSERT_NE(params, nullptr);
        ASSERT_NE(params->GetTexture(0), nullptr);
        EXPECT_TRUE(params->GetTexture(0)->IsValid());
    }

    IFont* font = mEngine.GetFont(Name("Label"));
    EXPECT_EQ(font->GetSize(), 15u);
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_NE(font->GetTexture()->GetTextureID(), 0u);
    EXPECT_TRUE(font->IsValid());
    EXPECT_GT(font->GetLength(Name("FPS: 60"), 0, 7), 0u);
}

}  // namespace
}  // namespace Qx::Test
