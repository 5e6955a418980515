#include "gl/GLFont.h"

#include "foundation/ScopedLock.h"

namespace Qx::OpenGL {

namespace {

constexpr uint kDefaultSize = 15;
// The atlas keeps its pixel size in one byte; a larger size would wrap.
constexpr uint kLargestSize = 255;

bool IsUsableSize(uint size) { return size != 0 && size <= kLargestSize; }

// The size word of a font name: its value, or the default when it is not a
// number.
uint SizeFromWord(const String& word) {
    if (!word.IsValid()) return kDefaultSize;
    int size = 0;
    if (!(word >> size)) return kDefaultSize;
    return size < 0 ? 0 : uint(size);
}

}  // namespace

GLFont::GLFont(const String& name) : mName(name), mTexture(name) {
    if (!name.IsValid()) return;
    String source;
    String sizeWord;
    uint next = name.GetWord(source, 0, name.GetLength());
    name.GetWord(sizeWord, next, name.GetLength());
    uint size = SizeFromWord(sizeWord);
    if (size == 0) return;
    // A font its name alone recreates is not written back.
    mSerializable = !Load(source, size);
}

void GLFont::Release() {
    Thread::ScopedLock<Thread::Lockable> hold(*this);
    mSerializable = false;
    mGlyphs.ReleasePixels();
    mTexture.Release();
}

bool GLFont::Load(const void* fontFileBytes, uint byteCount, uint pixelSize) {
    if (!IsUsableSize(pixelSize)) return false;
    Thread::ScopedLock<Thread::Lockable> hold(*this);
    return mGlyphs.Load(fontFileBytes, byteCount, byte(pixelSize)) && Upload();
}

bool GLFont::Load(const String& name, uint pixelSize) {
    if (!IsUsableSize(pixelSize)) return false;
    Thread::ScopedLock<Thread::Lockable> hold(*this);
    return mGlyphs.Load(name, byte(pixelSize)) && Upload();
}

bool GLFont::Upload() {
    const byte* pixels = mGlyphs.GetPixels();
    if (!pixels) return false;
    mSerializable = true;
    uint side = mGlyphs.GetTextureSize();
    bool set = mTexture.Set(pixels, side, side, 1, ITexture::Format::Luminance,
                            ITexture::Format::Invalid);
    mGlyphs.ReleasePixels();
    return set;
}

bool GLFont::SerializeFrom(const TreeNode& node) {
    Thread::ScopedLock<Thread::Lockable> hold(*this);
    String source;
    int size = 0;
    bool serializable = true;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        if (child.mName == "Source") {
            source = child.mValue;
        } else if (child.mName == "Size") {
            child.mValue >> size;
        } else if (child.mName == "Serializable") {
            child.mValue >> serializable;
        }
    }
    if (source.IsValid() && size > 0 && IsUsableSize(uint(size)) &&
        mGlyphs.Load(source, byte(size)))
        Upload();
    // The document's own word on being written back outlasts the upload.
    mSerializable = serializable;
    return true;
}

bool GLFont::SerializeTo(TreeNode& node) const {
    if (!IsValid() || !mSerializable || !mGlyphs.GetPath().IsValid() || GetSize() == 0)
        return false;
    // Writing does not change the font, but it must not overlap a load.
    Thread::ScopedLock<Thread::Lockable> hold(const_cast<GLFont&>(*this));
    TreeNode& font = node.AddChild("Font");
    font.mValue = mName;
    font.AddChild("Source").mValue = mGlyphs.GetPath();
    font.AddChild("Size").mValue.Set("%d", int(GetSize()));
    return true;
}

}  // namespace Qx::OpenGL
