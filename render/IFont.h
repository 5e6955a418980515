#pragma once

#include "assets/UIVertex.h"
#include "foundation/Array.h"
#include "foundation/Color4ub.h"
#include "foundation/String.h"
#include "foundation/Thread.h"
#include "foundation/TreeNode.h"
#include "foundation/Types.h"
#include "foundation/Vector3f.h"
#include "render/ITexture.h"

namespace Qx {

// A rasterised font: glyphs packed into one atlas texture.
class IFont : public Thread::Lockable {
public:
    virtual ~IFont() = default;
    virtual void Release() = 0;
    virtual const String& GetName() const = 0;
    // The atlas texture is valid.
    virtual bool IsValid() const = 0;
    // Pixel size of the font.
    virtual uint GetSize() const = 0;
    virtual uint GetSizeInMemory() const = 0;
    // The atlas.
    virtual ITexture* GetTexture() = 0;
    virtual bool Load(const void* fontFileBytes, uint byteCount, uint pixelSize) = 0;
    virtual bool Load(const String& name, uint pixelSize) = 0;
    // Pixel width of the characters from start up to, not including, end.
    virtual uint GetLength(const String& text, uint start, uint end) = 0;
    // How many characters fit into the width.
    virtual uint CountChars(const String& text, uint width, uint start, uint end, bool backwards,
                            bool roundToNearest) = 0;
    // Appends four vertices (one cell-sized quad) per character of
    // [start, end); false when that range is empty.
    virtual bool Print(Array<UIVertex>& vertices, const Vector3f& position, const Color4ub& color,
                       const String& text, uint start, uint end) = 0;
    virtual bool IsSerializable() const = 0;
    virtual void SetSerializable(bool serializable) = 0;
    virtual bool SerializeFrom(const TreeNode& node) = 0;
    virtual bool SerializeTo(TreeNode& node) const = 0;
};

}  // namespace Qx
