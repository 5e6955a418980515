/*
 * Pins down the layout, metrics and text output of a glyph atlas made from DejaVu Sans. The
 * fixture loads an atlas on first use and keeps it for later tests, which read it through a const
 * reference. Layout tests look at texture coordinates and raw pixels, with a helper that measures
 * the ink inside one cell. Text tests then measure strings, fit characters into a width and print
 * quads, with expected numbers worked out from the 18-pixel cell and the advances at size 15. A
 * change to the font or the rasteriser can therefore shift many expected values at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "assets/GlyphAtlas.h"
#include "tests/assets/FontData.h"

namespace Qx {
namespace {

// Columns and rows of a glyph's ink inside its cell, ends exclusive.
struct InkBox {
    int mLeft;
    int mTop;
    int mRight;
    int mBottom;
    bool operator==(const InkBox& o) const {
        return mLeft == o.mLeft && mTop == o.mTop && mRight == o.mRight && mBottom == o.mBottom;
    }
};

// Lets a failed comparison print the four edges instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const InkBox& box) {
    return out << "{" << box.mLeft << ", " << box.mTop << ", " << box.mRight << ", " << box.mBottom
               << "}";
}

// DejaVu Sans rasterised once per pixel size for the whole program.
class GlyphAtlasTest : public testing::Test {
protected:
    // Slot 0 belongs to size 15 and slot 1 to whichever other size is asked for first. These tests
    // use 48 as the one other size; a third would be handed the atlas already in slot 1. Null
    // pixels mark a slot as not loaded yet.
    static const GlyphAtlas& Atlas(byte pixelSize) {
        static GlyphAtlas atlases[2];
        GlyphAtlas& atlas = atlases[pixelSize == 15 ? 0 : 1];
        if (!atlas.GetPixels()) {
            const std::string& font = Qx::Test::DejaVuSans();
            EXPECT_TRUE(atlas.Load(font.data(), uint(font.size()), pixelSize));
        }
        return atlas;
    }

    // A pixel takes two bytes, with colour first and alpha second, and rows follow each other
    // without padding.
    static const byte* Pixel(const GlyphAtlas& atlas, uint x, uint y) {
        return atlas.GetPixels() + (y * atlas.GetTextureSize() + x) * 2;
    }

    // Finds the cell from the character code, ten cells to a row starting at code 32: 'H' is 72,
    // so glyph 40, whose cell starts at x 0, y 72 when cells are 18 wide. Codes below 32 have no
    // cell and must not be passed.
    static InkBox Ink(const GlyphAtlas& atlas, char character) {
        uint g = uint(character) - 32;
        uint cell = atlas.GetCellSize();
        uint cellX = g % 10 * cell;
        uint cellY = g / 10 * cell;
        // The box starts inside out, so the first inked pixel sets all four edges through min and
        // max.
        InkBox box{int(cell), int(cell), -1, -1};
        for (uint y = 0; y < cell; ++y) {
            for (uint x = 0; x < cell; ++x) {
                if (Pixel(atlas, cellX + x, cellY + y)[1] == 0) continue;
                box.mLeft = std::min(box.mLeft, int(x));
                box.mTop = std::min(box.mTop, int(y));
                box.mRight = std::max(box.mRight, int(x) + 1);
                box.mBottom = std::max(box.mBottom, int(y) + 1);
            }
        }
        return box;
    }
};

TEST_F(GlyphAtlasTest, CellAndTextureSizeFollowThePixelSize) {
    struct Case {
        byte pixelSize;
        uint cell;
        uint texture;
    };
    // The grid is ten cells wide and the texture side is a power of two that holds it: 10 x 18 =
    // 180 fits 256, and 10 x 50 = 500 fits 512.
    for (const Case& c : {Case{15, 18, 256}, Case{48, 50, 512}}) {
        SCOPED_TRACE(int(c.pixelSize));
        const GlyphAtlas& atlas = Atlas(c.pixelSize);
        EXPECT_EQ(atlas.GetSize(), c.pixelSize);
        EXPECT_EQ(atlas.GetCellSize(), c.cell);
        EXPECT_EQ(atlas.GetTextureSize(), c.texture);
        ASSERT_NE(atlas.GetPixels(), nullptr);
    }
}

TEST_F(GlyphAtlasTest, EveryGlyphOwnsItsGridCell) {
    const GlyphAtlas& atlas = Atlas(15);
    const float k = 18.0f / 256.0f;
    // The 95 glyphs are codes 32 to 126. Glyph 73, for instance, sits in column 3 of row 7, so its
    // left edge is 54 / 256 and its top 126 / 256.
    for (uint g = 0; g < 95; ++g) {
        SCOPED_TRACE(g);
        const GlyphAtlas::Glyph& glyph = atlas.GetGlyph(byte(g + 32));
        EXPECT_FLOAT_EQ(glyph.mLeft, float(g % 10) * k);
        EXPECT_FLOAT_EQ(glyph.mRight, float(g % 10 + 1) * k);
        EXPECT_FLOAT_EQ(glyph.mTop, float(g / 10) * k);
        EXPECT_FLOAT_EQ(glyph.mBottom, float(g / 10 + 1) * k);
    }
}

TEST_F(GlyphAtlasTest, PixelsAreWhiteWithCoverageAsAlpha) {
    const GlyphAtlas& atlas = Atlas(15);
    uint covered = 0;
    for (uint y = 0; y < 256; ++y) {
        for (uint x = 0; x < 256; ++x) {
            const byte* pixel = Pixel(atlas, x, y);
            ASSERT_EQ(pixel[0], pixel[1] ? 255 : 0) << x << ", " << y;
            // Nothing outside the 10 x 10 grid of 18-pixel cells.
            if (pixel[1]) {
                ASSERT_TRUE(x < 180 && y < 180) << x << ", " << y;
            }
            covered += pixel[1] != 0;
        }
    }
    // An entirely empty atlas would pass the pixel checks above, so a minimum of inked pixels is
    // required as well.
    EXPECT_GT(covered, 1000u);
    EXPECT_EQ(Ink(atlas, ' '), (InkBox{18, 18, -1, -1}));
}

TEST_F(GlyphAtlasTest, GlyphsSitOnOneBaselineInTheirCells) {
    const GlyphAtlas& atlas = Atlas(15);
    // The baseline is row 13 of every cell: the capital and the full stop
    // end there, the bar and the underscore hang below it, and the bar
    // starts level with the capital.
    EXPECT_EQ(Ink(atlas, 'H'), (InkBox{2, 1, 12, 13}));
    EXPECT_EQ(Ink(atlas, '.'), (InkBox{2, 11, 5, 13}));
    // The bottom edge of 18 equals the cell size, so the underscore reaches the last row of its
    // cell without being cut off.
    EXPECT_EQ(Ink(atlas, '_'), (InkBox{1, 15, 9, 18}));
    EXPECT_EQ(Ink(atlas, '|'), (InkBox{2, 1, 5, 17}));
}

TEST_F(GlyphAtlasTest, GetLengthAddsTheAdvances) {
    const GlyphAtlas& atlas = Atlas(15);
    // The expected lengths below are sums of these four advances, so the test stops here if one
    // differs.
    ASSERT_EQ(atlas.GetGlyph('H').mAdvance, 12);
    ASSERT_EQ(atlas.GetGlyph('i').mAdvance, 5);
    ASSERT_EQ(atlas.GetGlyph('a').mAdvance, 9);
    ASSERT_EQ(atlas.GetGlyph(' ').mAdvance, 5);
    struct Case {
        const char* text;
        uint start;
        uint end;
        uint length;
    };
    // "Hia" gives 12 + 5 + 9 = 26, and from index 1 it gives 5 + 9 = 14. An end past the text is
    // cut to its length, and a start at or after the end measures 0. In the last row the letter
    // adds 9 and the four other bytes 5 each, making 29.
    const Case cases[] = {
        {"Hia", 0, String::kEnd, 26},
        {"Hia", 1, 3, 14},
        {"Hia", 0, 1, 12},
        {"Hia", 2, 2, 0},
        {"Hia", 3, 1, 0},
        {"Hia", 1, 99, 14},
        // Tabs, controls and bytes above 126 all measure as the space.
        {"a\tH", 0, String::kEnd, 26},
        {"a\x01\x7f\x80\xff", 0, String::kEnd, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.start << "-" << c.end);
        EXPECT_EQ(atlas.GetLength(String(c.text), c.start, c.end), c.length);
    }
}

TEST_F(GlyphAtlasTest, CountCharsFitsCharactersIntoAWidth) {
    const GlyphAtlas& atlas = Atlas(15);
    struct Case {
        const char* text;
        uint width;
        uint start;
        uint end;
        bool backwards;
        bool round;
        uint count;
    };
    // Advances: H 12, i 5.
    const Case cases[] = {
        {"iii", 12, 0, String::kEnd, false, false, 2},
        {"iii", 12, 0, String::kEnd, false, true, 2},   // 12 < 15 - 2
        {"iii", 13, 0, String::kEnd, false, true, 3},   // 13 >= 15 - 2
        {"iii", 15, 0, String::kEnd, false, false, 3},
        {"iii", 0, 0, String::kEnd, false, true, 0},
        {"Hii", 10, 0, String::kEnd, false, false, 0},
        {"Hii", 10, 0, String::kEnd, false, true, 1},   // 10 >= 12 - 6
        {"Hii", 10, 0, String::kEnd, true, false, 2},
        {"Hii", 16, 0, String::kEnd, true, false, 2},
        {"Hii", 16, 0, String::kEnd, true, true, 3},    // 16 >= 22 - 6
        {"Hii", 11, 0, 2, true, false, 1},
        {"iHi", 13, 1, 9, false, false, 1},
        {"iHi", 99, 1, 9, true, false, 2},
        {"iHi", 99, 2, 2, false, false, 0},
        {"iHi", 99, 3, 1, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " width " << c.width << " " << c.start << "-"
                                        << c.end << (c.backwards ? " backwards" : "")
                                        << (c.round ? " rounded" : ""));
        EXPECT_EQ(atlas.CountChars(String(c.text), c.width, c.start, c.end, c.backwards, c.round),
                  c.count);
    }
}

// Depth and colour are fixed here, so callers must print with z 0.5 and the colour 10, 20, 30, 40.
void ExpectVertex(const UIVertex& v, float x, float y, float u, float tv) {
    EXPECT_FLOAT_EQ(v.mPosition.x, x);
    EXPECT_FLOAT_EQ(v.mPosition.y, y);
    EXPECT_FLOAT_EQ(v.mPosition.z, 0.5f);
    EXPECT_FLOAT_EQ(v.mTexCoord.x, u);
    EXPECT_FLOAT_EQ(v.mTexCoord.y, tv);
    EXPECT_EQ(v.mColor, Color4ub(10, 20, 30, 40));
}

TEST_F(GlyphAtlasTest, PrintAppendsOneCellQuadPerCharacter) {
    const GlyphAtlas& atlas = Atlas(15);
    Array<UIVertex> vertices;
    // One vertex is put in first to show that printing appends and does not clear the array. Two
    // characters with four corners each then bring the count to 9.
    vertices.Add(UIVertex());
    const Color4ub color(10, 20, 30, 40);
    ASSERT_TRUE(atlas.Print(vertices, Vector3f(10, 20, 0.5f), color, String("xHi"), 1, 99));
    ASSERT_EQ(vertices.GetCount(), 9u);
    // H is glyph 40 (row 4, column 0), i glyph 73 (row 7, column 3); cells
    // are 18 / 256 of the atlas. Corners: top left, bottom left, bottom
    // right, top right.
    const float k = 18.0f / 256.0f;
    ExpectVertex(vertices[1], 10, 20, 0, 4 * k);
    ExpectVertex(vertices[2], 10, 38, 0, 5 * k);
    ExpectVertex(vertices[3], 28, 38, k, 5 * k);
    ExpectVertex(vertices[4], 28, 20, k, 4 * k);
    // The pen moved on by the advance of H (12), not by the cell.
    ExpectVertex(vertices[5], 22, 20, 3 * k, 7 * k);
    // The second quad spans x 22 to 40 and so overlaps the first, which ends at 28: quads are as
    // wide as the cell, while the pen moves by the smaller advance.
    ExpectVertex(vertices[6], 22, 38, 3 * k, 8 * k);
    ExpectVertex(vertices[7], 40, 38, 4 * k, 8 * k);
    ExpectVertex(vertices[8], 40, 20, 4 * k, 7 * k);
}

TEST_F(GlyphAtlasTest, PrintDrawsOtherBytesAsSpacesAndRefusesEmptyRanges) {
    const GlyphAtlas& atlas = Atlas(15);
    Array<UIVertex> vertices;
    ASSERT_TRUE(atlas.Print(vertices, Vector3f(0, 0, 0.5f), Color4ub(10, 20, 30, 40),
                            String("\xe9\t"), 0, String::kEnd));
    ASSERT_EQ(vertices.GetCount(), 8u);
    // Both bytes use the cell of the space, the first in the grid, so this bottom right corner
    // lies one cell from the atlas origin. The next quad starts at x 5, the advance of the space.
    ExpectVertex(vertices[2], 18, 18, 18.0f / 256.0f, 18.0f / 256.0f);
    ExpectVertex(vertices[4], 5, 0, 0, 0);
    // Start 2 equals the end of the range and start 3 lies beyond it. Both are refused, and the
    // count afterwards shows that nothing was appended.
    for (uint start : {2u, 3u})
        EXPECT_FALSE(atlas.Print(vertices, Vector3f(), Color4ub(), String("ab"), start, 2));
    EXPECT_EQ(vertices.GetCount(), 8u);
}

}  // namespace
}  // namespace Qx
