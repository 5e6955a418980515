/*
 * Checks how a GLFont gets its face, size and atlas, from its name, from memory or from a document
 * entry, and what is left after a refused load or a release. The fixture writes one face into a
 * folder of its own, and each test then builds its own font, so the tests share nothing but that
 * folder. No GL context is made: textures are judged by the type, format and size they report.
 * Expected atlas sides come from a separate GlyphAtlas loaded from the same bytes.
 */
#include "gl/GLFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/TreeNode.h"
#include "tests/assets/FontData.h"
#include "tests/support/TestFiles.h"

namespace Qx::Test {
namespace {

using OpenGL::GLFont;

// Runs in a folder whose "Fonts" holds DejaVu Sans, so that a font named
// "DejaVuSans" finds it as the engine's resources do.
class GLFontTest : public testing::Test {
protected:
    // Members are built before this body runs, so mFolder is in place when these relative paths
    // are written.
    GLFontTest() {
        std::filesystem::create_directory("Fonts");
        Qx::Test::WriteFile("Fonts/DejaVuSans.ttf", DejaVuSans());
    }

    // The side of the atlas the face makes at that size.
    static uint AtlasSide(byte pixelSize) {
        // A second atlas, independent of the font under test, gives the expected side; 0 stands
        // for a failed load.
        GlyphAtlas atlas;
        const std::string& font = DejaVuSans();
        return atlas.Load(font.data(), uint(font.size()), pixelSize) ? atlas.GetTextureSize() : 0;
    }

    Qx::Test::ScopedWorkingFolder mFolder;
};

TEST_F(GLFontTest, TheNameGivesFaceAndSize) {
    struct Case {
        const char* name;
        uint size;
        bool loaded;
        bool serializable;
    };
    // The number after the face name is the size: text after it is dropped ("20 px" gives 20), and
    // no number gives 15. A 300 cut to one byte would have loaded as 44. A font loaded by its name
    // is not serializable, while a named one that failed to load is, except for size 0.
    const Case cases[] = {
        {"DejaVuSans 12", 12, true, false},
        {"DejaVuSans", 15, true, false},
        {"DejaVuSans 20 px", 20, true, false},
        {"DejaVuSans big", 15, true, false},
        {"DejaVuSans 0", 0, false, false},
        // The atlas keeps its size in one byte: 300 is refused, not wrapped.
        {"DejaVuSans 300", 0, false, true},
        {"Missing 12", 0, false, true},
        {"", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLFont font{String(c.name)};
        EXPECT_STREQ(font.GetName().GetBuffer(), c.name);
        EXPECT_EQ(font.GetSize(), c.size);
        EXPECT_EQ(font.IsSerializable(), c.serializable);
        const ITexture* texture = font.GetTexture();
        if (c.loaded) {
            EXPECT_STREQ(font.GetGlyphs().GetPath().GetBuffer(), "Fonts/DejaVuSans.ttf");
            EXPECT_EQ(texture->GetType(), ITexture::Type::TwoDimensional);
            EXPECT_EQ(texture->GetFormat(), ITexture::Format::Luminance);
            int side = int(AtlasSide(byte(c.size)));
            EXPECT_EQ(texture->GetSize(), Vector2i(side, side));
            // The texture now holds the only copy of the pixels.
            EXPECT_EQ(font.GetGlyphs().GetPixels(), nullptr);
        } else {
            // The texture object exists even without a face, so callers get a non-null pointer
            // whose type is Invalid.
            EXPECT_EQ(texture->GetType(), ITexture::Type::Invalid);
        }
    }
}

TEST_F(GLFontTest, MeasuringAndPrintingUseTheAtlas) {
    GLFont font{String("DejaVuSans 15")};
    EXPECT_EQ(font.GetLength(String("Hia"), 0, String::kEnd), 26u);
    // Text and limit of 13 are the same in both calls; the last flag alone decides whether the
    // third "i" counts.
    EXPECT_EQ(font.CountChars(String("iii"), 13, 0, String::kEnd, false, true), 3u);
    EXPECT_EQ(font.CountChars(String("iii"), 13, 0, String::kEnd, false, false), 2u);
    Array<UIVertex> vertices;
    // The 9 runs past the two characters, and still only 2 × 4 vertices come out.
    ASSERT_TRUE(font.Print(vertices, Vector3f(1, 2, 0), Color4ub(1, 2, 3, 4), String("Hi"), 0, 9));
    ASSERT_EQ(vertices.GetCount(), 8u);
    // The corner opposite the start is one cell of 18 away: 1 + 18 = 19 and 2 + 18 = 20. The
    // second glyph starts 12 further right, the advance of "H": 1 + 12 = 13.
    EXPECT_EQ(vertices[2].mPosition, Vector3f(19, 20, 0));
    EXPECT_EQ(vertices[4].mPosition, Vector3f(13, 2, 0));
    // Starting at the end of the text leaves nothing to print, which is reported as false.
    EXPECT_FALSE(font.Print(vertices, Vector3f(), Color4ub(), String("Hi"), 2, 9));
}

TEST_F(GLFontTest, LoadRefusesSizesTheAtlasCannotHold) {
    GLFont font{String("Plain")};
    const std::string& bytes = DejaVuSans();
    // 256 is the first size that does not fit a byte; cut down it would be 0, and 1000 would be
    // 232.
    for (uint size : {0u, 256u, 1000u}) {
        EXPECT_FALSE(font.Load(String("DejaVuSans"), size));
        EXPECT_FALSE(font.Load(bytes.data(), uint(bytes.size()), size));
    }
    EXPECT_EQ(font.GetTexture()->GetType(), ITexture::Type::Invalid);
    // The same bytes load at 48, so the size alone caused the refusals, and a refused load does
    // not spoil the font for a later one.
    ASSERT_TRUE(font.Load(bytes.data(), uint(bytes.size()), 48));
    EXPECT_EQ(font.GetSize(), 48u);
    EXPECT_EQ(font.GetTexture()->GetSize(), Vector2i(512, 512));
    EXPECT_TRUE(font.IsSerializable());
}

TEST_F(GLFontTest, ReadsItsDocumentEntry) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> children;
        uint size;
        bool serializable;
    };
    // Keys match in any case ("source", "SIZE") and an unknown key such as "Other" does no harm.
    // Size stays 0 unless a face was really loaded, so "size only" ends at 0 and not 20.
    const Case cases[] = {
        {"source and size", {{"Source", "DejaVuSans"}, {"Size", "20"}}, 20, true},
        {"size only", {{"Size", "20"}}, 0, true},
        {"size 0", {{"Source", "DejaVuSans"}, {"Size", "0"}}, 0, true},
        {"size too large", {{"Source", "DejaVuSans"}, {"Size", "300"}}, 0, true},
        {"not serializable",
         {{"source", "DejaVuSans"}, {"SIZE", "20"}, {"Serializable", "false"}, {"Other", "1"}},
         20,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder has no face called "Small", so whatever is loaded afterwards comes from the
        // entry.
        GLFont font{String("Small")};
        TreeNode node;
        for (const auto& child : c.children) node.AddChild(child.first).mValue = child.second;
        // Reading succeeds even when the entry yields no usable face; only size and texture type
        // tell the difference.
        EXPECT_TRUE(font.SerializeFrom(node));
        EXPECT_EQ(font.GetSize(), c.size);
        EXPECT_EQ(font.IsSerializable(), c.serializable);
        EXPECT_EQ(font.GetTexture()->GetType(), c.size ? ITexture::Type::TwoDimensional
                                                       : ITexture::Type::Invalid);
    }
}

TEST_F(GLFontTest, ReleaseKeepsTheSizeButNotTheAtlas) {
    GLFont font{String("DejaVuSans 12")};
    // A font loaded by name starts out not serializable, so the flag is raised first to show that
    // Release clears it.
    font.SetSerializable(true);
    font.Release();
    EXPECT_FALSE(font.IsValid());
    EXPECT_EQ(font.GetSize(), 12u);
    EXPECT_FALSE(font.IsSerializable());
    EXPECT_EQ(font.GetTexture()->GetType(), ITexture::Type::Invalid);
    TreeNode root;
    EXPECT_FALSE(font.SerializeTo(root));
    EXPECT_EQ(root.mChildren.GetCount(), 0u);
}

}  // namespace
}  // namespace Qx::Test
