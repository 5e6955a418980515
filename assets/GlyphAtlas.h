#pragma once

#include "assets/UIVertex.h"
#include "foundation/Array.h"
#include "foundation/Memory.h"
#include "foundation/String.h"
#include "foundation/Types.h"

// FreeType's own types, named here without its headers.
struct FT_FaceRec_;
struct FT_GlyphSlotRec_;

namespace Qx {

// Resolves a font name to an existing file: the name as given, then
// "Fonts/" + its file name, the same with ".ttf", then "Resources/" + that.
// The path is left holding the last name tried; false when none exists.
bool FindFontFile(String& path);

// The printable ASCII characters (32 to 126) of one TrueType face at one
// pixel size, rendered into a square atlas of equal cells (ten to a row),
// with each character's advance and cell coordinates. Measures text and
// writes the quads that draw it; every other byte counts as a space.
class GlyphAtlas {
public:
    static constexpr uint kFirstChar = 32;
    static constexpr uint kGlyphCount = 95;
    static constexpr uint kCellsPerRow = 10;

    struct Glyph {
        int mAdvance = 0;
        float mLeft = 0.0f;
        float mRight = 0.0f;
        float mTop = 0.0f;
        float mBottom = 0.0f;
    };

    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Finds the font file by name and rasterises it.
    bool Load(const String& name, byte pixelSize);
    // Rasterises a font file held in memory.
    bool Load(const void* bytes, uint size, byte pixelSize);
    // Frees the atlas pixels; the metrics stay.
    void ReleasePixels() { mPixels.Release(); }

    // Pixel width of the characters in [start, end).
    uint GetLength(const String& text, uint start, uint end) const;
    // How many characters of [start, end), taken from the start or from the
    // end, fit into the width; with rounding, a character that sticks out by
    // no more than half its advance still counts.
    uint CountChars(const String& text, uint width, uint start, uint end, bool backwards,
                    bool roundToNearest) const;
    // Appends one quad (four vertices) per character of [start, end), the
    // first cell's top left corner at `position`. False when the range is
    // empty.
    bool Print(Array<UIVertex>& vertices, const Vector3f& position, const Color4ub& color,
               const String& text, uint start, uint end) const;

    const String& GetPath() const { return mPath; }
    byte GetSize() const { return mSize; }
    byte GetCellSize() const { return mCellSize; }
    uint GetTextureSize() const { return mTextureSize; }
    // Luminance and alpha bytes per pixel, rows from the top; null once released.
    const byte* GetPixels() const { return mPixels.GetBuffer(); }
    const Glyph& GetGlyph(byte character) const { return mGlyphs[GlyphIndex(character)]; }

private:
    static uint GlyphIndex(byte character) {
        uint index = uint(character) - kFirstChar;
        return index < kGlyphCount ? index : 0;
    }
    uint Advance(const String& text, uint index) const {
        return uint(mGlyphs[GlyphIndex(byte(text[index]))].mAdvance) & 0xFF;
    }
    // Measures every glyph, sizes the atlas and places the glyphs; false
    // when the face gives no usable cell.
    bool Rasterise(FT_FaceRec_* face);
    void PlaceGlyph(FT_GlyphSlotRec_* slot, uint g, int minLeft, int maxTop);

    String mPath;
    String mLoadingPath;
    byte mSize = 0;
    byte mCellSize = 0;
    Glyph mGlyphs[kGlyphCount];
    Memory mPixels;
    uint mTextureSize = 0;
};

}  // namespace Qx
