/*
 * Reads textures from parsed documents and writes them back, comparing the result as flat lines of
 * text. SerializeFrom loads the named pictures and settings, the getters show what was kept, and
 * SerializeTo either appends an entry in standard spelling or refuses. The cases are a full cube
 * map, a face that does not fit, a texture already loaded by its own name, and a source that
 * cannot be found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/TreeNode.h"
#include "gl/GLTexture.h"
#include "tests/render/ImageFiles.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using Lines = std::vector<std::string>;
using OpenGL::GLTexture;

// Reading and writing the document form loads images on the CPU only: no
// device is needed. Each test works in its own folder holding a few pictures.
class GLTextureDocumentTest : public testing::Test {
protected:
    // A fatal ASSERT returns from the enclosing function, which a constructor does not allow,
    // hence SetUp. Only wide.png differs in size, which makes it the face that cannot join a cube
    // with the others.
    void SetUp() override {
        ASSERT_TRUE(WriteSolidPng("a.png", 4, 4, 255, 0, 0));
        ASSERT_TRUE(WriteSolidPng("b.png", 4, 4, 0, 255, 0));
        ASSERT_TRUE(WriteSolidPng("wide.png", 8, 4, 0, 0, 255));
    }

    // The document's first entry.
    const TreeNode& Parse(const char* text) {
        // The result refers into mDocument, so it should not be used after the document is loaded
        // again.
        EXPECT_TRUE(mDocument.Load(text, uint(std::string(text).size())));
        return mDocument.mChildren[0];
    }

    // Every child below `node` as "name = value" lines, depth first.
    static Lines Flatten(const TreeNode& node) {
        Lines lines;
        for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
            const TreeNode& child = node.mChildren[i];
            lines.push_back(std::string(child.mName.GetBuffer()) + " = " + child.mValue.GetBuffer());
            // Each level of recursion adds two spaces to the lines it receives, so depth shows as
            // indentation.
            for (const std::string& line : Flatten(child))
                lines.push_back("  " + line);
        }
        return lines;
    }

    LogCapture mLog;
    TreeNode mDocument;
};

TEST_F(GLTextureDocumentTest, CubeMapIsReadAndWrittenBack) {
    const TreeNode& entry = Parse(
        "Texture = Sky\n{\n"
        "    Positive X = a.png\n    Negative X = b.png\n    Positive Y = a.png\n"
        "    Negative Y = b.png\n    Positive Z = a.png\n    negative z = b.png\n"
        "    Format = rgba\n    Filtering = Linear\n    Unknown = 1\n}\n");
    GLTexture sky("Sky");
    ASSERT_TRUE(sky.SerializeFrom(entry));
    EXPECT_EQ(sky.GetType(), ITexture::Type::EnvironmentCubeMap);
    EXPECT_EQ(sky.GetFormat(), ITexture::Format::RGBA);
    EXPECT_EQ(sky.GetFiltering(), ITexture::Filter::Linear);
    EXPECT_EQ(sky.GetSize(), Vector2i(4, 4));

    TreeNode root;
    ASSERT_TRUE(sky.SerializeTo(root));
    // Lower-case names and values come back in their standard spelling, the unknown key is gone,
    // and the wrap mode that the document left out is written as Default.
    EXPECT_EQ(Flatten(root),
              (Lines{"Texture = Sky", "  Positive X = a.png", "  Negative X = b.png",
                     "  Positive Y = a.png", "  Negative Y = b.png", "  Positive Z = a.png",
                     "  Negative Z = b.png", "  Format = RGBA", "  Filtering = Linear",
                     "  Wrap Mode = Default"}));
    EXPECT_EQ(mLog.Lines(), Lines());
}

TEST_F(GLTextureDocumentTest, FaceOfAnotherSizeIsDroppedLeavingATwoDimensionalTexture) {
    const TreeNode& entry = Parse(
        "Texture = Patchy\n{\n"
        "    Source = a.png\n    Negative X = wide.png\n    Positive Y = b.png\n"
        "    Negative Y = a.png\n    Positive Z = b.png\n    Negative Z = a.png\n}\n");
    GLTexture texture("Patchy");
    // Negative X is 8 × 4 while the source is 4 × 4. The read still succeeds with a warning, and
    // the four faces that do fit are dropped as well, as the written form shows.
    ASSERT_TRUE(texture.SerializeFrom(entry));
    EXPECT_EQ(texture.GetType(), ITexture::Type::TwoDimensional);
    EXPECT_EQ(texture.GetFormat(), ITexture::Format::RGB);
    EXPECT_EQ(mLog.Lines(), (Lines{"[WARNING] Width and height parameters didn't match on a "
                                   "potential cube map texture 'Patchy'"}));
    TreeNode root;
    ASSERT_TRUE(texture.SerializeTo(root));
    EXPECT_EQ(Flatten(root), (Lines{"Texture = Patchy", "  Source = a.png", "  Format = Default",
                                    "  Filtering = Default", "  Wrap Mode = Default"}));
}

TEST_F(GLTextureDocumentTest, TextureLoadedByItsNameIgnoresTheDocument) {
    ASSERT_TRUE(std::filesystem::create_directory("Textures"));
    ASSERT_TRUE(WriteSolidPng("Textures/stone.png", 2, 2, 9, 9, 9));
    // The constructor finds Textures/stone.png by the bare name, so the file has to be there
    // before this line.
    GLTexture stone("stone.png");
    ASSERT_TRUE(stone.IsValid());
    EXPECT_FALSE(stone.IsSerializable());
    const TreeNode& entry = Parse(
        "Texture = stone.png\n{\n    Source = wide.png\n    Format = Alpha\n"
        "    Filtering = Nearest\n    Wrap Mode = Mirror\n}\n");
    // Returns true although nothing is taken over: the size stays 2 × 2 instead of the 8 × 4 of
    // wide.png.
    EXPECT_TRUE(stone.SerializeFrom(entry));
    EXPECT_EQ(stone.GetSize(), Vector2i(2, 2));
    EXPECT_EQ(stone.GetFormat(), ITexture::Format::RGB);
    EXPECT_EQ(stone.GetFiltering(), ITexture::Filter::Default);
    EXPECT_EQ(stone.GetWrapMode(), ITexture::WrapMode::Default);
    TreeNode root;
    EXPECT_FALSE(stone.SerializeTo(root));
    EXPECT_EQ(root.mChildren.GetCount(), 0u);
}

TEST_F(GLTextureDocumentTest, MissingSourceLeavesAnEmptyTextureThatIsNotWritten) {
    const TreeNode& entry = Parse(
        "Texture = Lost\n{\n    Source = nowhere.png\n    Wrap Mode = Clamp to Zero\n"
        "    Serializable = false\n}\n");
    GLTexture lost("Lost");
    // The failed picture does not stop the rest from being read: the wrap mode and the
    // serializable flag still come from the document.
    EXPECT_FALSE(lost.SerializeFrom(entry));
    EXPECT_FALSE(lost.IsValid());
    EXPECT_FALSE(lost.IsSerializable());
    EXPECT_EQ(lost.GetWrapMode(), ITexture::WrapMode::ClampToZero);
    TreeNode root;
    EXPECT_FALSE(lost.SerializeTo(root));

    // Loading by path keeps the path for writing; Load has no folder fallback.
    EXPECT_FALSE(lost.Load("Textures/a.png", ITexture::Format::Invalid));
    ASSERT_TRUE(lost.Load("a.png", ITexture::Format::Luminance));
    EXPECT_EQ(lost.GetFormat(), ITexture::Format::Luminance);
    // The load overrides the false read from the document. It also puts the wrap mode back to
    // Default, as the last comparison shows.
    EXPECT_TRUE(lost.IsSerializable());
    ASSERT_TRUE(lost.SerializeTo(root));
    EXPECT_EQ(Flatten(root), (Lines{"Texture = Lost", "  Source = a.png", "  Format = Luminance",
                                    "  Filtering = Default", "  Wrap Mode = Default"}));
}

}  // namespace
}  // namespace Qx::Test
