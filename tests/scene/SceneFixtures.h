#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/Frustum.h"
#include "foundation/TreeNode.h"
#include "foundation/Vector3f.h"
#include "scene/IObject.h"

// Small helpers the scene object tests share: reading a document into an
// object, writing one back as a single comparable line, and a frustum whose
// edges are easy to reason about.
namespace Qx::Fixture {

inline void Read(Scene::IObject& object, const char* text) {
    TreeNode document;
    ASSERT_TRUE(document.Load(text, uint(std::strlen(text))));
    object.SerializeFrom(document);
}

// The names and values of a document, depth first, as "name=value{...}".
inline String Outline(const TreeNode& node) {
    String text;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        text += String("%s=%s{", child.mName.GetBuffer(), child.mValue.GetBuffer());
        text += Outline(child);
        text += "}";
    }
    return text;
}

// Writes `object`'s tree and reads it into a fresh object of the same kind
// (`reread`), whose own write must come out the same.
template <typename T>
void ExpectRoundTrip(const T& object, T& reread, const char* expected) {
    TreeNode written;
    object.SerializeTo(written);
    EXPECT_STREQ(Outline(written).GetBuffer(), expected);
    if (written.mChildren.GetCount() == 0) return;
    reread.SerializeFrom(written.mChildren[0]);
    TreeNode rewritten;
    reread.SerializeTo(rewritten);
    EXPECT_STREQ(Outline(rewritten).GetBuffer(), expected);
}

inline void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The box |x|, |y|, |z| <= halfSize: a sphere is in view while it reaches into it.
inline Frustum BoxFrustum(float halfSize = 10.0f) {
    Frustum frustum;
    const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i) {
        frustum.planes[i].a = normals[i][0];
        frustum.planes[i].b = normals[i][1];
        frustum.planes[i].c = normals[i][2];
        frustum.planes[i].d = halfSize;
    }
    return frustum;
}

}  // namespace Qx::Fixture
