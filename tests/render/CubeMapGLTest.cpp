/*
 * Loads cube maps through the engine on a real GL context and reads the result back, both as
 * texels of the device faces and as pixels of the drawn sky box. The fixture writes six
 * differently coloured pictures before a test, so a colour alone tells which picture landed where.
 * Tests may overwrite a picture, since the next SetUp writes all six again. A GL error left
 * pending at the end fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/Engine.h"
#include "tests/render/GLContext.h"
#include "tests/render/ImageFiles.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::GL;
using Bytes = std::vector<unsigned char>;
using Lines = std::vector<std::string>;

// One solid 4 × 4 picture per face, each of its own colour, written into the
// test's folder as "<face>.png".
struct Face {
    const char* mFile;
    Bytes mColour;
};
// Listed in the order SetCubeMap takes its arguments, and kDeviceFaceOf is indexed the same way:
// px.png at index 3 maps to device face 0, +X. Reordering one list means reordering both.
const Face kFaces[6] = {
    {"pz.png", {255, 0, 0}},   {"nz.png", {0, 255, 0}},  {"py.png", {0, 0, 255}},
    {"px.png", {255, 255, 0}}, {"ny.png", {0, 255, 255}}, {"nx.png", {255, 0, 255}},
};
// Where each picture above ends up among the device faces +X, -X, +Y, -Y, +Z, -Z.
const int kDeviceFaceOf[6] = {4, 5, 2, 0, 3, 1};

class CubeMapOnDevice : public testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here ends SetUp and skips the test body, so no test runs without a
        // context.
        ASSERT_TRUE(mContext.IsValid()) << mContext.Error();
        ASSERT_TRUE(mEngine.Init());
        mEngine.SetViewport(Vector2i(64, 64));
        for (const Face& face : kFaces)
            ASSERT_TRUE(WriteSolidPng(face.mFile, 4, 4, face.mColour[0], face.mColour[1],
                                      face.mColour[2]));
    }
    void TearDown() override { EXPECT_EQ(mContext.TakeErrors(), ""); }

    bool SetFaces(ITexture* texture) {
        return texture->SetCubeMap(kFaces[0].mFile, kFaces[1].mFile, kFaces[2].mFile,
                                   kFaces[3].mFile, kFaces[4].mFile, kFaces[5].mFile,
                                   ITexture::Format::Invalid);
    }

    LogCapture mLog;
    // Declared before the engine and so destroyed after it: the context must outlive whatever uses
    // it.
    GLContext mContext{64, 64};
    OpenGL::Engine mEngine;
};

TEST_F(CubeMapOnDevice, SixImagesBecomeTheSixFaces) {
    ITexture* sky = mEngine.GetTexture("Sky");
    ASSERT_TRUE(SetFaces(sky));
    EXPECT_EQ(sky->GetType(), ITexture::Type::EnvironmentCubeMap);
    EXPECT_EQ(sky->GetSize(), Vector2i(4, 4));
    EXPECT_EQ(sky->GetFormat(), ITexture::Format::RGB);
    GLuint name = sky->GetTextureID();
    ASSERT_NE(name, 0u);
    EXPECT_EQ(sky->GetWrapMode(), ITexture::WrapMode::ClampToEdge);
    // Six faces of 4 × 4 × 3 bytes with their mip levels down to 2 × 2.
    EXPECT_EQ(sky->GetSizeInMemory(), 6u * (48 + 12));
    GL().BindTexture(GL_TEXTURE_CUBE_MAP, name);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kFaces[i].mFile);
        Bytes texels(4 * 4 * 3);
        // Rows are read without padding, so a face fills the 48-byte buffer exactly.
        GL().PixelStorei(GL_PACK_ALIGNMENT, 1);
        GL().GetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + kDeviceFaceOf[i], 0, GL_RGB,
                         GL_UNSIGNED_BYTE, texels.data());
        // The first and last texels are opposite corners of the face.
        EXPECT_EQ(Bytes(texels.begin(), texels.begin() + 3), kFaces[i].mColour);
        EXPECT_EQ(Bytes(texels.end() - 3, texels.end()), kFaces[i].mColour);
    }
    GL().BindTexture(GL_TEXTURE_CUBE_MAP, 0);
    EXPECT_EQ(mLog.Lines(), Lines());
}

TEST_F(CubeMapOnDevice, FaceOfAnotherSizeIsRefusedWithAWarning) {
    // Replaces the 4 × 4 picture from SetUp; SetFaces reads it by the same name.
    ASSERT_TRUE(WriteSolidPng("ny.png", 8, 8, 0, 0, 0));
    ITexture* sky = mEngine.GetTexture("Odd Sky");
    EXPECT_FALSE(SetFaces(sky));
    EXPECT_FALSE(sky->IsValid());
    EXPECT_EQ(sky->GetTextureID(), 0u);
    EXPECT_EQ(mLog.Lines(), (Lines{"[WARNING] Width and height parameters didn't match on a "
                                   "potential cube map texture 'Odd Sky'"}));

    // A +X face (the first in device order) that is not square is no cube
    // map either, and no warning is given.
    ASSERT_TRUE(WriteSolidPng("px.png", 4, 8, 0, 0, 0));
    EXPECT_FALSE(SetFaces(sky));
    // The one line is still the warning from the first attempt.
    EXPECT_EQ(mLog.Lines().size(), 1u);
}

TEST_F(CubeMapOnDevice, ClearDrawsTheSkyBoxAroundTheCamera) {
    ITexture* sky = mEngine.GetTexture("Sky");
    ASSERT_TRUE(SetFaces(sky));
    mEngine.SetActiveSkybox(sky);
    struct View {
        Vector3f mDirection;
        Vector3f mUp;
        // Refers into kFaces, which outlives the views.
        const Face& mFace;
    };
    // Looking along an axis must show the picture of that side. The last view needs +Y as its up
    // vector only because its direction changes; up must never be parallel to the direction, as +Z
    // would be here.
    const View views[] = {{{0, 1, 0}, {0, 0, 1}, kFaces[2]},
                          {{1, 0, 0}, {0, 0, 1}, kFaces[3]},
                          {{0, 0, -1}, {0, 1, 0}, kFaces[1]}};
    for (const View& view : views) {
        SCOPED_TRACE(view.mFace.mFile);
        // Far from the origin: the box follows the camera.
        mEngine.SetCameraOrientation(Vector3f(50, -20, 5), view.mDirection, view.mUp);
        mEngine.SetActiveProjection(true);
        // Clearing is what draws the sky box, so camera and projection have to be set before it.
        mEngine.Clear(true, true, true);
        Bytes centre = mContext.ReadPixel(32, 32);
        EXPECT_EQ(Bytes(centre.begin(), centre.begin() + 3), view.mFace.mColour);
        // The box leaves the depth at the far value, so that later geometry is not hidden behind
        // it.
        EXPECT_FLOAT_EQ(mContext.ReadDepth(32, 32), 1.0f);
        // Depth test and depth writing must be on again after the box, whatever drawing it needed.
        EXPECT_TRUE(mEngine.GetDepthTest());
        EXPECT_TRUE(mEngine.GetDepthWrite());
    }
}

}  // namespace
}  // namespace Qx::Test
