// Faces cut from a skin's texture, drawn in one or nine pieces, and skins
// read from the document.
#include <gtest/gtest.h>

#include "tests/ui/UIFixture.h"
#include "ui/Face.h"
#include "ui/Frame.h"
#include "ui/Queue.h"
#include "ui/Skin.h"
#include "ui/SubPicture.h"

namespace Qx::Test {
namespace {

using UI::Face;
using UI::Queue;
using UI::Sides;

Face MakeFace(short x, short y, short width, short height, short border) {
    Face face("Test");
    face.Set(Vector2i(x, y), Vector2i(width, height), border);
    return face;
}

// Rows count from the top of the picture; the texture holds them bottom-up.
// The coordinates stay within 0...1, so a texture that clamps instead of
// repeating (any texture whose sides are not powers of two) shows the same
// texels.
TEST(UIFace, TextureCoordinatesCountRowsFromTheTop) {
    UI::FaceCoords uv = MakeFace(16, 32, 16, 8, 0).GetTexCoords(Vector2i(256, 128));
    EXPECT_FLOAT_EQ(uv.mLeft, 0.0625f);
    EXPECT_FLOAT_EQ(uv.mRight, 0.125f);
    EXPECT_FLOAT_EQ(uv.mTop, 0.75f);
    EXPECT_FLOAT_EQ(uv.mBottom, 0.6875f);
    UI::FaceCoords whole = MakeFace(0, 0, 300, 100, 0).GetTexCoords(Vector2i(300, 100));
    EXPECT_FLOAT_EQ(whole.mTop, 1.0f);
    EXPECT_FLOAT_EQ(whole.mBottom, 0.0f);
    EXPECT_FLOAT_EQ(whole.mRight, 1.0f);
}

struct Piece {
    float left, top, right, bottom;
};

std::vector<Piece> Pieces(const Queue& queue) {
    std::vector<Piece> pieces;
    for (uint i = 0; i + 3 < queue.mVertices.GetCount(); i += 4) {
        const Vector3f& topLeft = queue.mVertices[i].mPosition;
        const Vector3f& bottomRight = queue.mVertices[i + 2].mPosition;
        pieces.push_back({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    }
    return pieces;
}

// A 100 x 20 button at (10, 10): a border keeps its corners at their pixel
// size; a negative border draws the edges outside, the middle exactly over
// the button.
TEST(UIFace, BordersCutTheFaceIntoNinePieces) {
    struct Case {
        const char* what;
        short border;
        size_t pieces;
        Piece first, middle, last;
    };
    const Case cases[] = {
        {"no border: one stretched quad", 0, 1, {10, 10, 110, 30}, {10, 10, 110, 30}, {10, 10, 110, 30}},
        {"border 4", 4, 9, {10, 10, 14, 14}, {14, 14, 106, 26}, {106, 26, 110, 30}},
        {"border -4", -4, 9, {6, 6, 10, 10}, {10, 10, 110, 30}, {110, 30, 114, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Queue queue;
        MakeFace(0, 0, 16, 16, c.border).AddQuads(queue, Vector2i(64, 64), Sides<short>{10, 10, 110, 30}, 0.5f,
                                                   Color4ub(255, 255, 255, 128));
        std::vector<Piece> pieces = Pieces(queue);
        ASSERT_EQ(pieces.size(), c.pieces);
        for (const auto& [actual, expected] : {std::pair{pieces.front(), c.first},
                                               std::pair{pieces[pieces.size() / 2], c.middle},
                                               std::pair{pieces.back(), c.last}}) {
            EXPECT_FLOAT_EQ(actual.left, expected.left);
            EXPECT_FLOAT_EQ(actual.top, expected.top);
            EXPECT_FLOAT_EQ(actual.right, expected.right);
            EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
        }
    }
}

// The corner pieces show the face's corner texels; with a negative border
// the outer pieces come from the texels around the face.
TEST(UIFace, PiecesSampleTheMatchingTexels) {
    Queue inside, outside;
    Sides<short> rect{0, 0, 100, 20};
    MakeFace(16, 16, 16, 16, 4).AddQuads(inside, Vector2i(64, 64), rect, 0.0f, Color4ub());
    MakeFace(16, 16, 16, 16, -4).AddQuads(outside, Vector2i(64, 64), rect, 0.0f, Color4ub());
    // Top-left piece, top-left and bottom-right corners.
    EXPECT_FLOAT_EQ(inside.mVertices[0].mTexCoord.x, 16.0f / 64);
    EXPECT_FLOAT_EQ(inside.mVertices[0].mTexCoord.y, 1.0f - 16.0f / 64);
    EXPECT_FLOAT_EQ(inside.mVertices[2].mTexCoord.x, 20.0f / 64);
    EXPECT_FLOAT_EQ(inside.mVertices[2].mTexCoord.y, 1.0f - 20.0f / 64);
    EXPECT_FLOAT_EQ(outside.mVertices[0].mTexCoord.x, 12.0f / 64);
    EXPECT_FLOAT_EQ(outside.mVertices[0].mTexCoord.y, 1.0f - 12.0f / 64);
    EXPECT_FLOAT_EQ(outside.mVertices[2].mTexCoord.x, 16.0f / 64);
}

TEST_F(UITest, FacesAreFoundIgnoringCaseAndOnlyDefinedOnesWritten) {
    Load(TestSkin());
    UI::Skin* skin = mUI.GetSkin("test");
    ASSERT_NE(skin->FindFace("button: pressed"), nullptr);
    EXPECT_EQ(skin->FindFace("Nothing"), nullptr);
    UI::Face* made = skin->GetFace("Nothing", true);
    EXPECT_FALSE(made->IsDefined());
    TreeNode written;
    skin->SerializeTo(written);
    std::string text;
    for (uint i = 0; i < written.mChildren[0].mChildren.GetCount(); ++i)
        text += std::string(written.mChildren[0].mChildren[i].mValue.GetBuffer()) + ";";
    EXPECT_EQ(text.find("Nothing"), std::string::npos);
    EXPECT_EQ(text.rfind("skin;", 0), 0u);
}

// Each reading starts serializable: a "false" lasts until the next one.
TEST_F(UITest, SkinSerializableHoldsForOneReading) {
    Load("Skin = S\n{\nSerializable = false\n}\n");
    EXPECT_FALSE(mUI.GetSkin("S")->IsSerializable());
    Load("Skin = S\n{\nTexture = skin\n}\n");
    EXPECT_TRUE(mUI.GetSkin("S")->IsSerializable());
}

// Replacing a skin's texture rebuilds the widgets that drew with the old
// texture and those drawing with the new one (of any skin).
TEST_F(UITest, ReplacingASkinTextureRebuildsBothTexturesQueues) {
    mGraphics.TakeCalls();
    Load(TestSkin() + "Skin = Other\n{\nTexture = second\nFace = F\n{\nSize = 4 4\n}\n}\nLayout\n{\nFrame = Main\n{\n" +
         "SubPicture = A\n{\nSkin = Test\nFace = List\n}\nSubPicture = B\n{\nSkin = Other\nFace = F\n}\n}\n}\n");
    auto& main = Get<UI::Frame>("Main");
    Frame(200);
    ASSERT_EQ(main.GetQueueCount(), 2u);
    for (uint i = 0; i < 2; ++i) ASSERT_FALSE(main.GetQueue(i)->mDirty);
    mGraphics.TakeCalls();
    Load("Skin = Test\n{\nTexture = second\n}\n");
    // That frame rebuilt both; the queue of the old texture is now empty
    // but stays, being the first.
    EXPECT_EQ(main.GetQueueCount(), 2u);
    EXPECT_EQ(main.GetQueue(0)->mTexture, mGraphics.GetTexture("skin"));
    EXPECT_EQ(Get<UI::SubPicture>("A").GetSkin()->GetTexture(), mGraphics.GetTexture("second"));
    // Both sub-pictures in one draw: A's nine pieces and B's one quad.
    std::vector<std::string> draws;
    for (const std::string& call : mGraphics.TakeCalls()) {
        if (call.rfind("draw ", 0) == 0) draws.push_back(call);
    }
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back(), "draw 40 quad corners");
}

}  // namespace
}  // namespace Qx::Test
