/*
 * Checks the engine's fonts: lookup by name, creation from a name or a settings tree, writing
 * back, and release. A font is made on the first request for its name and the same object is
 * returned afterwards, whatever the letter case. The fixture supplies a real font file and a
 * recorded device, and the last test has two threads ask for one name at once.
 */
#include "gl/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "foundation/TreeNode.h"
#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "tests/assets/FontData.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::Engine;

// An engine initialised on a recorded level-2.0 device, in a folder whose
// "Fonts" holds DejaVu Sans.
class EngineFontsTest : public testing::Test {
protected:
    EngineFontsTest() {
        // The members are built before this body, so the engine already exists when the folder and
        // the device strings are set up. It needs them only from the first GetFont or Init. The
        // paths are relative to the working folder.
        std::filesystem::create_directory("Fonts");
        Qx::Test::WriteFile("Fonts/DejaVuSans.ttf", DejaVuSans());
        // The device record and the bindings outlive an engine, so what an earlier test left there
        // would otherwise decide this one.
        OpenGL::ResetDeviceInfo();
        OpenGL::ResetBindings();
        mDevice.SetString(GL_VERSION, "2.1 Test");
        mDevice.SetString(GL_SHADING_LANGUAGE_VERSION, "1.20");
        mDevice.SetString(GL_EXTENSIONS,
                          "GL_ARB_depth_texture GL_EXT_framebuffer_object "
                          "GL_ARB_vertex_buffer_object GL_ARB_shader_objects "
                          "GL_ARB_fragment_shader GL_ARB_vertex_shader");
        mDevice.SetInteger(GL_MAX_TEXTURE_UNITS, 2);
        mDevice.SetInteger(GL_MAX_TEXTURE_IMAGE_UNITS, 2);
    }
    ~EngineFontsTest() override { OpenGL::ResetDeviceInfo(); }

    // Members are destroyed in reverse order: the engine goes first, while the recorder and the
    // log can still take its calls.
    LogCapture mLog;
    GLRecorder mDevice;
    Engine mEngine;
};

TEST_F(EngineFontsTest, FontsAreFoundByNameIgnoringCase) {
    // The name carries the file name and the size, so "DejaVuSans 14" is another font from the
    // same file.
    IFont* font = mEngine.GetFont(String("DejaVuSans 12"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSize(), 12u);
    EXPECT_EQ(mEngine.GetFont(String("dejavusans 12")), font);
    EXPECT_NE(mEngine.GetFont(String("DejaVuSans 14")), font);

    // Deleting frees the atlas but keeps the font under its name.
    mEngine.DeleteFont(font);
    mEngine.DeleteFont(nullptr);
    // The pointer stays valid after DeleteFont. Only the texture is gone, and the same object is
    // returned for the name.
    EXPECT_EQ(font->GetTexture()->GetType(), ITexture::Type::Invalid);
    EXPECT_EQ(mEngine.GetFont(String("DEJAVUSANS 12")), font);
}

TEST_F(EngineFontsTest, TheGraphicsSectionDescribesFontsAndGetsThemBack) {
    ASSERT_TRUE(mEngine.Init());
    TreeNode document;
    TreeNode& graphics = document.AddChild("Graphics");
    TreeNode& entry = graphics.AddChild("Font");
    entry.mValue = "Small";
    // The source is given without folder or extension. It is written back below as the path that
    // was found, "Fonts/DejaVuSans.ttf".
    entry.AddChild("Source").mValue = "DejaVuSans";
    entry.AddChild("Size").mValue = "20";
    ASSERT_TRUE(mEngine.SerializeFrom(document));
    IFont* small = mEngine.GetFont(String("small"));
    EXPECT_EQ(small->GetSize(), 20u);
    // Fonts their name alone recreates are not written.
    mEngine.GetFont(String("DejaVuSans 12"));

    TreeNode written;
    ASSERT_TRUE(mEngine.SerializeTo(written));
    const TreeNode& out = written.mChildren[0];
    std::vector<std::string> fonts;
    for (uint i = 0; i < out.mChildren.GetCount(); ++i) {
        const TreeNode& child = out.mChildren[i];
        // The section holds other settings beside the fonts, so only the "Font" entries are
        // gathered.
        if (!(child.mName == "Font")) continue;
        fonts.push_back(child.mValue.GetBuffer());
        ASSERT_EQ(child.mChildren.GetCount(), 2u);
        EXPECT_STREQ(child.mChildren[0].mName.GetBuffer(), "Source");
        EXPECT_STREQ(child.mChildren[0].mValue.GetBuffer(), "Fonts/DejaVuSans.ttf");
        EXPECT_STREQ(child.mChildren[1].mName.GetBuffer(), "Size");
        EXPECT_STREQ(child.mChildren[1].mValue.GetBuffer(), "20");
    }
    EXPECT_EQ(fonts, std::vector<std::string>{"Small"});

    // Release destroys the fonts: the name now makes a new, empty one.
    mEngine.Release();
    // A name that gives neither file nor size still yields a font, with size 0. The old size of 20
    // would mean that the released one was found.
    EXPECT_EQ(mEngine.GetFont(String("Small"))->GetSize(), 0u);
}

TEST(ThreadFontRegistry, TwoThreadsAskingForOneNameGetOneFont) {
    // Declared before the engine, so it is in force when "Fonts" is created and lasts until the
    // engine is gone.
    Qx::Test::ScopedWorkingFolder folder;
    std::filesystem::create_directory("Fonts");
    Qx::Test::WriteFile("Fonts/DejaVuSans.ttf", DejaVuSans());
    Engine engine;
    IFont* fonts[2] = {};
    std::thread first([&] { fonts[0] = engine.GetFont(String("DejaVuSans 15")); });
    // One spelling: which thread wins decides the file name looked up, and
    // file names keep their letter case here.
    std::thread second([&] { fonts[1] = engine.GetFont(String("DejaVuSans 15")); });
    // Both threads must have ended before the results are read, since each writes its own element
    // without a lock.
    first.join();
    second.join();
    ASSERT_NE(fonts[0], nullptr);
    EXPECT_EQ(fonts[0], fonts[1]);
    EXPECT_EQ(fonts[0]->GetSize(), 15u);
}

}  // namespace
}  // namespace Qx::Test
