/*
 * Checks how a font name becomes a file path and how a glyph atlas reacts to good, damaged and
 * unusable input. The lookup test places dummy files in a private folder and watches which path
 * comes back. The loading tests pass DejaVu Sans, whole or damaged, through a file or straight
 * from memory. Two pieces of atlas state are followed across failures: the pixels are dropped,
 * while a path resolved earlier stays. The last test loads the same font on four threads and
 * compares the results byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "assets/GlyphAtlas.h"
#include "tests/assets/FontData.h"
#include "tests/support/TestFiles.h"

namespace Qx {
namespace {

// Each test runs in an empty folder with "Fonts" and "Resources/Fonts".
class FontFileTest : public testing::Test {
protected:
    // The member mFolder is constructed before this body runs, so these relative paths land in its
    // folder and not where the tests were started.
    FontFileTest() {
        std::filesystem::create_directories("Fonts");
        std::filesystem::create_directories("Resources/Fonts");
    }

    Qx::Test::ScopedWorkingFolder mFolder;
};

TEST_F(FontFileTest, LookupTriesTheNameThenFontsThenResources) {
    struct Case {
        const char* asked;
        std::vector<std::string> present;
        bool found;
        const char* path;
    };
    // The first four rows each leave out the winner of the row before, so the next candidate has
    // to be taken. Under Resources/Fonts a name without the extension is not accepted, and after
    // that miss the path holds the last candidate. The extension is appended even to a name that
    // already has one, so "Sans.ttf" finds "Fonts/Sans.ttf.ttf". An empty name fails and stays
    // empty.
    const Case cases[] = {
        {"Sans", {"Sans", "Fonts/Sans", "Fonts/Sans.ttf", "Resources/Fonts/Sans.ttf"}, true, "Sans"},
        {"Sans", {"Fonts/Sans", "Fonts/Sans.ttf", "Resources/Fonts/Sans.ttf"}, true, "Fonts/Sans"},
        {"Sans", {"Fonts/Sans.ttf", "Resources/Fonts/Sans.ttf"}, true, "Fonts/Sans.ttf"},
        {"Sans", {"Resources/Fonts/Sans.ttf", "Resources/Fonts/Sans"}, true,
         "Resources/Fonts/Sans.ttf"},
        {"Sans", {"Resources/Fonts/Sans"}, false, "Resources/Fonts/Sans.ttf"},
        // Folders of the name are dropped before "Fonts/" is tried.
        {"Some/Where/Sans", {"Fonts/Sans.ttf"}, true, "Fonts/Sans.ttf"},
        {"Fonts/Sans.ttf", {"Fonts/Sans.ttf"}, true, "Fonts/Sans.ttf"},
        {"Sans.ttf", {"Fonts/Sans.ttf.ttf"}, true, "Fonts/Sans.ttf.ttf"},
        {"", {"Fonts/.ttf"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (const std::string& file : c.present) Qx::Test::WriteFile(file, "font");
        String path(c.asked);
        EXPECT_EQ(FindFontFile(path), c.found);
        EXPECT_STREQ(path.GetBuffer(), c.path);
        // The rows share one folder, so a "Sans" left behind by the first row would win the lookup
        // in the second.
        for (const std::string& file : c.present) std::filesystem::remove(file);
    }
}

TEST_F(FontFileTest, LoadByNameKeepsTheResolvedPath) {
    Qx::Test::WriteFile("Fonts/Sans.ttf", Qx::Test::DejaVuSans());
    GlyphAtlas atlas;
    ASSERT_TRUE(atlas.Load(String("Sans"), 15));
    EXPECT_STREQ(atlas.GetPath().GetBuffer(), "Fonts/Sans.ttf");
    EXPECT_EQ(atlas.GetCellSize(), 18);
    EXPECT_NE(atlas.GetPixels(), nullptr);

    // A failed load leaves the last good path alone.
    EXPECT_FALSE(atlas.Load(String("Serif"), 15));
    EXPECT_STREQ(atlas.GetPath().GetBuffer(), "Fonts/Sans.ttf");
}

TEST_F(FontFileTest, BadFontFilesAreRefused) {
    const std::string& font = Qx::Test::DejaVuSans();
    std::string scrambled = font;
    // Overwrite the table directory: offsets and lengths point anywhere.
    for (size_t i = 12; i < 400 && i < scrambled.size(); ++i) scrambled[i] = char(0xA5 ^ i);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The four-byte row gives its length explicitly because its first byte is zero, where a plain
    // literal would end.
    const Case cases[] = {
        {"empty", ""},
        {"four bytes", std::string("\0\1\0\0", 4)},
        {"text", std::string(200, 'x')},
        {"truncated", font.substr(0, 2000)},
        {"scrambled tables", scrambled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx::Test::WriteFile("Fonts/Bad.ttf", c.bytes);
        GlyphAtlas atlas;
        EXPECT_FALSE(atlas.Load(String("Bad"), 15));
        EXPECT_EQ(atlas.GetPixels(), nullptr);
        EXPECT_STREQ(atlas.GetPath().GetBuffer(), "");
        // The same bytes are loaded again from memory, which shows that the refusal comes from the
        // content and not from the file lookup.
        EXPECT_FALSE(atlas.Load(c.bytes.data(), uint(c.bytes.size()), 15));
        EXPECT_EQ(atlas.GetPixels(), nullptr);
    }
}

TEST_F(FontFileTest, SizesThatGiveNoUsableAtlasAreRefused) {
    const std::string& font = Qx::Test::DejaVuSans();
    GlyphAtlas atlas;
    EXPECT_FALSE(atlas.Load(nullptr, 1000, 15));
    EXPECT_FALSE(atlas.Load(font.data(), 3, 15));
    EXPECT_FALSE(atlas.Load(font.data(), uint(font.size()), 0));
    // At 255 pixels the cell would need more than the 255 a byte holds.
    EXPECT_FALSE(atlas.Load(font.data(), uint(font.size()), 255));
    EXPECT_EQ(atlas.GetPixels(), nullptr);
    // A failed load frees the atlas a good one made.
    ASSERT_TRUE(atlas.Load(font.data(), uint(font.size()), 200));
    // Ten cells of 207 pixels need 2070, just over 2048, so the texture side goes up to 4096.
    EXPECT_EQ(atlas.GetCellSize(), 207);
    EXPECT_EQ(atlas.GetTextureSize(), 4096u);
    EXPECT_FALSE(atlas.Load(font.data(), uint(font.size()), 255));
    EXPECT_EQ(atlas.GetPixels(), nullptr);
}

// Threads share the one FreeType library; each atlas must come out as if it
// had been made alone.
TEST(ThreadGlyphAtlas, AtlasesRasterisedTogetherMatchOneMadeAlone) {
    const std::string& font = Qx::Test::DejaVuSans();
    GlyphAtlas alone;
    ASSERT_TRUE(alone.Load(font.data(), uint(font.size()), 15));
    const size_t bytes = size_t(alone.GetTextureSize()) * alone.GetTextureSize() * 2;

    GlyphAtlas atlases[4];
    bool loaded[4] = {};
    std::vector<std::thread> threads;
    // Each thread writes its own atlas and its own element of the plain bool array, so the threads
    // share no result. The index is captured by value because the loop changes it while they run.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] { loaded[i] = atlases[i].Load(font.data(), uint(font.size()), 15); });
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(loaded[i]);
        // The byte count for the comparison comes from the atlas made alone, so the sizes must
        // agree before the pixels are compared.
        ASSERT_EQ(atlases[i].GetTextureSize(), alone.GetTextureSize());
        EXPECT_EQ(std::memcmp(atlases[i].GetPixels(), alone.GetPixels(), bytes), 0);
    }
}

}  // namespace
}  // namespace Qx
