/*
 * A font for tests whose measurements can be worked out by hand, since the advance is fixed and no
 * file is loaded. GetLength, CountChars and Print share the half-open range from start to end and
 * cut end down to the text's length, so a caller may pass a very large end.
 */
#pragma once

#include <algorithm>

#include "render/IFont.h"
#include "tests/support/FakeResources.h"

namespace Qx::Test {

// A font whose every character is kAdvance pixels wide, printed as one
// cell of its size per character, with an atlas texture of its own.
class FakeFont : public IFont {
public:
    static constexpr uint kAdvance = 8;

    FakeFont(const String& name, uint size, uint textureID)
        : mName(name), mSize(size), mTexture(ITexture::Type::TwoDimensional, textureID) {
        mTexture.mName = String("%s atlas", name.GetBuffer());
        mTexture.mSize = Vector2i(128, 128);
    }

    void Release() override {}
    const String& GetName() const override { return mName; }
    bool IsValid() const override { return mTexture.IsValid(); }
    uint GetSize() const override { return mSize; }
    uint GetSizeInMemory() const override { return 0; }
    ITexture* GetTexture() override { return &mTexture; }
    bool Load(const void*, uint, uint) override { return false; }
    bool Load(const String&, uint) override { return false; }
    // For "abc" from 1 to 100 the end becomes 3, and two characters make 16 pixels. The comparison
    // keeps the unsigned subtraction from wrapping when start lies past the end.
    uint GetLength(const String& text, uint start, uint end) override {
        end = std::min(end, text.GetLength());
        return start < end ? (end - start) * kAdvance : 0;
    }
    // As the glyph atlas counts: whole characters, or with rounding one
    // more that sticks out by no more than half its advance.
    uint CountChars(const String& text, uint width, uint start, uint end, bool, bool roundToNearest) override {
        end = std::min(end, text.GetLength());
        if (start >= end) return 0;
        uint fitting = std::min(width / kAdvance, end - start);
        // A width of 20 holds two whole characters with 4 pixels left, which is half an advance,
        // so rounding makes it three. A width of 19 leaves 3 and stays at two.
        if (roundToNearest && fitting < end - start && width % kAdvance >= kAdvance / 2) ++fitting;
        return fitting;
    }
    bool Print(Array<UIVertex>& vertices, const Vector3f& position, const Color4ub& color, const String& text,
               uint start, uint end) override {
        end = std::min(end, text.GetLength());
        if (start >= end) return false;
        float x = position.x, y = position.y, z = position.z, size = float(mSize);
        // Cells are mSize wide but only kAdvance apart, so they overlap when the size is above 8.
        // Each character adds four vertices that span the whole atlas.
        for (uint i = start; i < end; ++i, x += float(kAdvance)) {
            vertices.Add(UIVertex(Vector3f(x, y, z), Vector2f(0, 0), color));
            vertices.Add(UIVertex(Vector3f(x, y + size, z), Vector2f(0, 1), color));
            vertices.Add(UIVertex(Vector3f(x + size, y + size, z), Vector2f(1, 1), color));
            vertices.Add(UIVertex(Vector3f(x + size, y, z), Vector2f(1, 0), color));
        }
        return true;
    }
    bool IsSerializable() const override { return false; }
    void SetSerializable(bool) override {}
    bool SerializeFrom(const TreeNode&) override { return false; }
    bool SerializeTo(TreeNode&) const override { return false; }

    String mName;
    uint mSize;
    FakeTexture mTexture;
};

}  // namespace Qx::Test
