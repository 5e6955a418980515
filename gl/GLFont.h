#pragma once

#include "assets/GlyphAtlas.h"
#include "gl/GLTexture.h"
#include "render/IFont.h"

namespace Qx::OpenGL {

// A font at one pixel size: the glyph atlas of a TrueType face, uploaded
// into a luminance-alpha texture of its own. A name such as "Sans 12" loads
// the face Sans at 12 pixels when the font is made; a plain name uses 15.
class GLFont : public IFont {
public:
    explicit GLFont(const String& name);
    GLFont(const GLFont&) = delete;
    GLFont& operator=(const GLFont&) = delete;

    // Frees the atlas and its texture; the metrics and source name stay.
    void Release() override;
    const String& GetName() const override { return mName; }
    bool IsValid() const override { return mTexture.IsValid(); }
    uint GetSize() const override { return mGlyphs.GetSize(); }
    uint GetSizeInMemory() const override { return mTexture.GetSizeInMemory(); }
    ITexture* GetTexture() override { return &mTexture; }
    bool Load(const void* fontFileBytes, uint byteCount, uint pixelSize) override;
    bool Load(const String& name, uint pixelSize) override;
    uint GetLength(const String& text, uint start, uint end) override {
        return mGlyphs.GetLength(text, start, end);
    }
    uint CountChars(const String& text, uint width, uint start, uint end, bool backwards,
                    bool roundToNearest) override {
        return mGlyphs.CountChars(text, width, start, end, backwards, roundToNearest);
    }
    bool Print(Array<UIVertex>& vertices, const Vector3f& position, const Color4ub& color,
               const String& text, uint start, uint end) override {
        return mGlyphs.Print(vertices, position, color, text, start, end);
    }
    bool IsSerializable() const override { return mSerializable; }
    void SetSerializable(bool serializable) override { mSerializable = serializable; }
    // Reads "Source", "Size" and "Serializable" and loads the face; always true.
    bool SerializeFrom(const TreeNode& node) override;
    // Adds a "Font" entry unless the font is invalid, not serializable or
    // has no source.
    bool SerializeTo(TreeNode& node) const override;

    const GlyphAtlas& GetGlyphs() const { return mGlyphs; }

private:
    // Hands the atlas pixels to the texture and frees the copy; false when
    // there were none.
    bool Upload();

    String mName;
    GlyphAtlas mGlyphs;
    GLTexture mTexture;
    bool mSerializable = false;
};

}  // namespace Qx::OpenGL
