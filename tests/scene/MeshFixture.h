#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TreeNode.h"
#include "scene/Mesh.h"
#include "tests/support/FakeResources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingGraphics.h"

namespace Qx::Fixture {

using Lines = std::vector<std::string>;

// A mesh drawn with recording graphics and a material that has visible
// parameters for one technique; every test runs with its own log.
class MeshTest : public testing::Test {
protected:
    MeshTest() {
        mMaterial.mName = "Stone";
        mMaterial.mTechnique = &mTechnique;
    }

    // Reads the first section of the document given as text into `mesh`.
    bool Read(Mesh& mesh, const std::string& text) {
        TreeNode document;
        EXPECT_TRUE(document.Load(text.data(), uint(text.size())));
        if (document.mChildren.GetCount() == 0) return false;
        return mesh.SerializeFrom(document.mChildren[0]);
    }
    uint Draw(Mesh& mesh) { return mesh.Draw(&mGraphics, &mMaterial, &mTechnique, false); }

    Qx::Test::LogCapture mLog;
    Qx::Test::RecordingGraphics mGraphics;
    Qx::Test::FakeTechnique mTechnique;
    Qx::Test::FakeMaterial mMaterial;
};

// Four corners of a unit square facing +Z, with texture coordinates.
constexpr const char* kSquareVertices =
    "Vertices\n{\n"
    "0 0 0  0 0 1  0 0\n"
    "1 0 0  0 0 1  1 0\n"
    "1 1 0  0 0 1  1 1\n"
    "0 1 0  0 0 1  0 1\n"
    "}\n";

}  // namespace Qx::Fixture
