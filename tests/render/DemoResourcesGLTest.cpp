#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/TreeNode.h"
#include "gl/Engine.h"
#include "render/IShader.h"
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

// The deferred frame's light programs in their three forms (into the light
// textures; writing the picture; writing it from the half-size occlusion),
// with the upsample and the combine that share their files, build on the
// device: the full-screen pass for no light, one light and the eight a pass
// takes (its light block repeated), the others once.
TEST_F(DemoResourcesOnDevice, EveryFormOfTheLightProgramsBuilds) {
    const struct {
        const char* name;
        bool perLight;
    } programs[] = {
        {"Deferred/directionalLightSSAO", true},  {"Deferred/directionalLightPicture", true},
        {"Deferred/directionalLightPictureHalf", true}, {"Deferred/pointLightSSAO", false},
        {"Deferred/pointLightPicture", false},    {"Deferred/pointLightPictureHalf", false},
        {"Blur/upsample", false},                 {"Deferred/combine", false},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        const IShader* shader = mEngine.GetShader(Name(program.name));
        ASSERT_NE(shader, nullptr);
        for (int lights : {0, 1, 8})
            EXPECT_EQ(shader->Activate(uint(lights), true), program.perLight ? lights : 0)
                << lights << " lights";
        shader->Deactivate();
    }
}

}  // namespace
}  // namespace Qx::Test
