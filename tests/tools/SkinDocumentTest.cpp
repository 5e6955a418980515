/*
 * Compares the skin faces listed in the UI documents with the generator's own table, and checks
 * that table against the picture's size. The documents hold text, so the expected numbers are
 * turned into the same text, and spacing or number format matters as well as the value.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/TreeNode.h"
#include "tools/generator/SkinLayout.h"

namespace Qx::Test {
namespace {

const std::string kResources = QX_RESOURCES_DIR;

const TreeNode* FindChild(const TreeNode& node, const char* name) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        if (node.mChildren[i].mName == name) return &node.mChildren[i];
    }
    return nullptr;
}

// A missing key and an empty value both give "", which the border check below relies on.
std::string Value(const TreeNode& node, const char* key) {
    const TreeNode* child = FindChild(node, key);
    return child ? child->mValue.GetBuffer() : "";
}

// Every document that uses the generated skin lists its faces exactly as
// the generator paints them: a face moved in one place and not the other
// would show the wrong pixels.
TEST(SkinDocuments, FacesMatchThePaintedSkin) {
    for (const char* document : {"SSAO.txt", "Gallery.txt"}) {
        SCOPED_TRACE(document);
        TreeNode root;
        ASSERT_TRUE(root.Load(String("%s/%s", kResources.c_str(), document)));
        const TreeNode* ui = FindChild(root, "UI");
        ASSERT_NE(ui, nullptr);
        const TreeNode* skin = FindChild(*ui, "Skin");
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(Value(*skin, "Texture"), "Textures/skin.png");
        // The pointers lead into root, so the map must not outlive this document's turn of the
        // loop.
        std::map<std::string, const TreeNode*> faces;
        for (uint i = 0; i < skin->mChildren.GetCount(); ++i) {
            const TreeNode& face = skin->mChildren[i];
            if (face.mName == "Face") faces[face.mValue.GetBuffer()] = &face;
        }
        // The lookups below find missing faces; the equal count shows up extra ones, as long as
        // the generator's names are distinct.
        EXPECT_EQ(faces.size(), GetSkinFaces().size());
        for (const SkinFace& expected : GetSkinFaces()) {
            SCOPED_TRACE(expected.mName);
            auto found = faces.find(expected.mName);
            ASSERT_NE(found, faces.end());
            EXPECT_EQ(Value(*found->second, "Position"),
                      std::to_string(expected.mX) + " " + std::to_string(expected.mY));
            EXPECT_EQ(Value(*found->second, "Size"),
                      std::to_string(expected.mWidth) + " " + std::to_string(expected.mHeight));
            // A border of 0 has to be left out of the document: writing "Border = 0" would fail.
            EXPECT_EQ(Value(*found->second, "Border"), expected.mBorder ? std::to_string(expected.mBorder) : "");
        }
    }
}

// The faces lie inside the picture, a negative border's outer ring too.
TEST(SkinDocuments, FacesLieInsideTheSkinPicture) {
    for (const SkinFace& face : GetSkinFaces()) {
        SCOPED_TRACE(face.mName);
        // A border of -2 on a face at x 10 with width 20 makes it cover 8 to 32; a positive border
        // adds nothing outside.
        int ring = face.mBorder < 0 ? -face.mBorder : 0;
        EXPECT_GE(face.mX - ring, 0);
        EXPECT_GE(face.mY - ring, 0);
        // The right edge is exclusive, so a face may end exactly at the picture's width. The cast
        // keeps the comparison signed.
        EXPECT_LE(face.mX + face.mWidth + ring, int(kSkinWidth));
        EXPECT_LE(face.mY + face.mHeight + ring, int(kSkinHeight));
    }
}

}  // namespace
}  // namespace Qx::Test
