#include "assets/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "foundation/File.h"
#include "foundation/ScopedLock.h"

namespace Qx {

namespace {

// FreeType keeps state in its library object that is not safe to share
// between threads, so the process has one, and every rasterisation holds
// its lock from opening the face to closing it.
struct FreeType {
    FreeType() {
        if (FT_Init_FreeType(&mLibrary) != 0) mLibrary = nullptr;
    }
    ~FreeType() {
        if (mLibrary) FT_Done_FreeType(mLibrary);
    }

    FT_Library mLibrary = nullptr;
    Thread::LockWord mLock{0};
};

FreeType& TheFreeType() {
    static FreeType freeType;
    return freeType;
}

// Render the glyph, and let the auto-hinter fit it to the pixel grid the
// same way for every face.
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT;
// A cell side is kept in one byte.
constexpr int kLargestCell = 255;

// Loads one character into the face's glyph slot. A glyph whose bitmap is
// not one coverage byte per pixel (an embedded 1-bit bitmap, say) counts as
// not loaded, since the atlas copy reads bytes.
bool LoadGlyph(FT_Face face, uint code) {
    if (FT_Load_Char(face, code, kLoadFlags) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    bool empty = bitmap.rows == 0 || bitmap.width == 0;
    return empty || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
}

int LeftBearing(FT_GlyphSlot slot) { return int(slot->metrics.horiBearingX >> 6); }

// Pixel bounds of every glyph around the pen origin and the baseline, both
// of which are always included.
struct Extents {
    int mMinLeft = 0;
    int mMaxRight = 0;
    int mMaxTop = 0;
    int mMinBottom = 0;

    int CellSize() const { return std::max(mMaxRight - mMinLeft, mMaxTop - mMinBottom); }
};

Extents MeasureGlyphs(FT_Face face) {
    Extents extents;
    for (uint code = GlyphAtlas::kFirstChar; code < GlyphAtlas::kFirstChar + GlyphAtlas::kGlyphCount;
         ++code) {
        if (!LoadGlyph(face, code)) continue;
        FT_GlyphSlot slot = face->glyph;
        int left = LeftBearing(slot);
        int top = slot->bitmap_top;
        extents.mMinLeft = std::min(extents.mMinLeft, left);
        extents.mMaxRight = std::max(extents.mMaxRight, left + int(slot->bitmap.width));
        extents.mMaxTop = std::max(extents.mMaxTop, top);
        extents.mMinBottom = std::min(extents.mMinBottom, top - int(slot->bitmap.rows));
    }
    return extents;
}

// Row `row` of a bitmap, whichever way its rows run in memory.
const byte* BitmapRow(const FT_Bitmap& bitmap, uint row) {
    if (bitmap.pitch >= 0) return bitmap.buffer + size_t(row) * size_t(bitmap.pitch);
    return bitmap.buffer + size_t(bitmap.rows - 1 - row) * size_t(-bitmap.pitch);
}

}  // namespace

bool FindFontFile(String& path) {
    if (!path.IsValid()) return false;
    if (FileExists(path.GetBuffer())) return true;
    String name = GetFilename(path);
    path.Set("Fonts/%s", name.GetBuffer());
    if (FileExists(path.GetBuffer())) return true;
    path += ".ttf";
    if (FileExists(path.GetBuffer())) return true;
    String inFonts = path;
    path.Set("Resources/%s", inFonts.GetBuffer());
    return FileExists(path.GetBuffer());
}

bool GlyphAtlas::Load(const String& name, byte pixelSize) {
    mLoadingPath = name;
    bool loaded = false;
    Memory file;
    // A file of four bytes or fewer cannot hold a font header.
    if (FindFontFile(mLoadingPath) && file.Load(mLoadingPath.GetBuffer()) && file.GetSize() > 4 &&
        Load(file.GetBuffer(), file.GetSize(), pixelSize)) {
        mPath = mLoadingPath;
        loaded = true;
    }
    mLoadingPath.Release();
    return loaded;
}

bool GlyphAtlas::Load(const void* bytes, uint size, byte pixelSize) {
    if (!bytes || size < 4 || pixelSize == 0) return false;
    FreeType& freeType = TheFreeType();
    Thread::ScopedLock hold(freeType.mLock);
    mPixels.Release();
    mSize = pixelSize;
    if (!freeType.mLibrary) return false;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(freeType.mLibrary, static_cast<const FT_Byte*>(bytes), FT_Long(size), 0,
                           &face) != 0)
        return false;
    bool rasterised = FT_Set_Pixel_Sizes(face, 0, pixelSize) == 0 && Rasterise(face);
    FT_Done_Face(face);
    return rasterised;
}

bool GlyphAtlas::Rasterise(FT_FaceRec_* face) {
    Extents extents = MeasureGlyphs(face);
    int cell = extents.CellSize();
    if (cell <= 0 || cell > kLargestCell) return false;
    uint textureSize = 16;
    while (textureSize < kCellsPerRow * uint(cell)) textureSize *= 2;
    // Zeroed pages from the system: the largest cells make a 32 MB atlas,
    // most of which only glyphs would write.
    byte* pixels = mPixels.ResizeZeroed(textureSize * textureSize * 2);
    if (!pixels) return false;
    mCellSize = byte(cell);
    mTextureSize = textureSize;
    for (uint g = 0; g < kGlyphCount; ++g) {
        if (!LoadGlyph(face, kFirstChar + g)) continue;
        PlaceGlyph(face->glyph, g, extents.mMinLeft, extents.mMaxTop);
    }
    return true;
}

void GlyphAtlas::PlaceGlyph(FT_GlyphSlotRec_* slot, uint g, int minLeft, int maxTop) {
    uint column = g % kCellsPerRow;
    uint row = g / kCellsPerRow;
    float k = float(mCellSize) / float(mTextureSize);
    Glyph& glyph = mGlyphs[g];
    glyph.mAdvance = int(slot->metrics.horiAdvance >> 6);
    glyph.mLeft = float(column) * k;
    glyph.mRight = float(column + 1) * k;
    glyph.mTop = float(row) * k;
    glyph.mBottom = float(row + 1) * k;

    const FT_Bitmap& bitmap = slot->bitmap;
    int cell = mCellSize;
    int offsetX = LeftBearing(slot) - minLeft;
    int offsetY = maxTop - slot->bitmap_top;
    byte* pixels = mPixels.GetBuffer();
    for (uint r = 0; r < bitmap.rows; ++r) {
        int y = offsetY + int(r);
        // The cell was measured from these same glyphs; the test only keeps
        // a glyph that rendered differently from writing outside its cell.
        if (y < 0 || y >= cell) continue;
        const byte* source = BitmapRow(bitmap, r);
        for (uint c = 0; c < bitmap.width; ++c) {
            int x = offsetX + int(c);
            byte coverage = source[c];
            if (coverage == 0 || x < 0 || x >= cell) continue;
            size_t atlasX = size_t(cell) * column + size_t(x);
            size_t atlasY = size_t(cell) * row + size_t(y);
            byte* pixel = pixels + (atlasY * mTextureSize + atlasX) * 2;
            pixel[0] = 255;
            pixel[1] = coverage;
        }
    }
}

uint GlyphAtlas::GetLength(const String& text, uint start, uint end) const {
    end = std::min(end, text.GetLength());
    uint length = 0;
    for (uint i = start; i < end; ++i) length += Advance(text, i);
    return length;
}

uint GlyphAtlas::CountChars(const String& text, uint width, uint start, uint end, bool backwards,
                            bool roundToNearest) const {
    end = std::min(end, text.GetLength());
    if (start >= end) return 0;
    uint sum = 0;
    uint count = end - start;
    for (uint step = 0; step < count; ++step) {
        uint advance = Advance(text, backwards ? end - 1 - step : start + step);
        sum += advance;
        if (sum <= width) continue;
        // sum - advance / 2 <= width, kept free of unsigned wrap-around.
        bool halfFits = roundToNearest && width + advance / 2 >= sum;
        return halfFits ? step + 1 : step;
    }
    return count;
}

bool GlyphAtlas::Print(Array<UIVertex>& vertices, const Vector3f& position, const Color4ub& color,
                       const String& text, uint start, uint end) const {
    end = std::min(end, text.GetLength());
    if (start >= end) return false;
    // One reservation for the whole text rather than growth per glyph.
    std::uint64_t needed = std::uint64_t(vertices.GetCount()) + std::uint64_t(end - start) * 4;
    if (needed > 0xFFFFFFFFull || !vertices.Reserve(uint(needed))) return false;
    float size = float(mCellSize);
    float x = position.x;
    float y = position.y;
    float z = position.z;
    for (uint i = start; i < end; ++i) {
        const Glyph& glyph = GetGlyph(byte(text[i]));
        vertices.Add(UIVertex(Vector3f(x, y, z), Vector2f(glyph.mLeft, glyph.mTop), color));
        vertices.Add(UIVertex(Vector3f(x, y + size, z), Vector2f(glyph.mLeft, glyph.mBottom), color));
        vertices.Add(
            UIVertex(Vector3f(x + size, y + size, z), Vector2f(glyph.mRight, glyph.mBottom), color));
        vertices.Add(UIVertex(Vector3f(x + size, y, z), Vector2f(glyph.mRight, glyph.mTop), color));
        x += float(glyph.mAdvance);
    }
    return true;
}

}  // namespace Qx
