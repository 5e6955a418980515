// Fonts from memory through the glyph atlas. The pixel size comes from the
// input's length, so one font file is tried at many sizes. A font that loads
// gives a square atlas of ten cells a side, measures text by its advances
// and prints four vertices a character.
#include "assets/GlyphAtlas.h"
#include "foundation/Array.h"
#include "foundation/Color4ub.h"
#include "foundation/Vector3f.h"
#include "tests/fuzz/FuzzTarget.h"

QX_FUZZ_TARGET(FontAtlas) {
    const Qx::byte pixelSize = Qx::byte(4 + size % 45);
    Qx::GlyphAtlas atlas;
    if (!atlas.Load(data, Qx::uint(size), pixelSize)) return 0;
    const Qx::uint side = atlas.GetTextureSize();
    QX_FUZZ_CHECK(atlas.GetCellSize() > 0);
    QX_FUZZ_CHECK(side >= 16 && (side & (side - 1)) == 0 && side >= 10u * atlas.GetCellSize());
    QX_FUZZ_CHECK(atlas.GetPixels() != nullptr);
    Qx::String text;
    text = "Fuzz \x01\xFF~";
    Qx::uint sum = 0;
    for (Qx::uint i = 0; i < text.GetLength(); ++i)
        sum += Qx::uint(atlas.GetGlyph(Qx::byte(text.GetBuffer()[i])).mAdvance & 0xFF);
    QX_FUZZ_CHECK(atlas.GetLength(text, 0, text.GetLength()) == sum);
    Qx::Array<Qx::UIVertex> vertices;
    QX_FUZZ_CHECK(atlas.Print(vertices, Qx::Vector3f(), Qx::Color4ub(), text, 0, text.GetLength()));
    QX_FUZZ_CHECK(vertices.GetCount() == 4 * text.GetLength());
    return 0;
}
