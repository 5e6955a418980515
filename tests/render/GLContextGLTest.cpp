/*
 * Checks the test context itself and the device detection on top of it, so that other device tests
 * can rely on both. Each test makes its own context, asserts that it is valid before touching the
 * function table, and ends by expecting no pending errors.
 */
#include "tests/render/GLContext.h"

#include <gtest/gtest.h>

#include <vector>

#include "gl/DeviceInfo.h"
#include "gl/GLApi.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::GL;

TEST(GLContextOnDevice, ClearsAndReadsBackExactColours) {
    GLContext context(32, 16);
    ASSERT_TRUE(context.IsValid()) << context.Error();
    GL().ClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    GL().Clear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(context.ReadPixel(0, 0), (std::vector<unsigned char>{255, 0, 0, 255}));
    // The corner opposite (0, 0) in a 32 x 16 window, which shows that the clear covered the full
    // size.
    EXPECT_EQ(context.ReadPixel(31, 15), (std::vector<unsigned char>{255, 0, 0, 255}));
    GL().ClearDepth(0.25);
    GL().Clear(GL_DEPTH_BUFFER_BIT);
    EXPECT_FLOAT_EQ(context.ReadDepth(3, 3), 0.25f);
    EXPECT_EQ(context.TakeErrors(), "");
}

TEST(GLContextOnDevice, ReportsDeviceErrors) {
    GLContext context;
    ASSERT_TRUE(context.IsValid()) << context.Error();
    GL().Enable(0x1234);
    EXPECT_EQ(context.TakeErrors(), "GL_INVALID_ENUM");
    // The first call took the error out of the queue, so a second one finds nothing.
    EXPECT_EQ(context.TakeErrors(), "");
}

// The software rasterizer this engine is tested on offers everything level
// 2.0 needs, including the mixed-format framebuffer.
TEST(DeviceInfoOnDevice, SoftwareRasterizerReachesLevel20) {
    LogCapture log;
    GLContext context;
    ASSERT_TRUE(context.IsValid()) << context.Error();
    // Has to come before the checks of the fields, since making the context has reset the device
    // info.
    EXPECT_TRUE(OpenGL::CheckCapabilities(2.0f));
    EXPECT_FLOAT_EQ(OpenGL::DeviceInfo::mVersion, 2.0f);
    EXPECT_TRUE(OpenGL::DeviceInfo::mShaders);
    EXPECT_TRUE(OpenGL::DeviceInfo::mBuffers);
    EXPECT_TRUE(OpenGL::DeviceInfo::mMixedFormats);
    EXPECT_TRUE(OpenGL::DeviceInfo::mOcclusionQueries);
    EXPECT_GE(OpenGL::DeviceInfo::mMaxLights, 8);
    EXPECT_GE(OpenGL::DeviceInfo::mMaxColorAttachments, 4);
    EXPECT_NE(GL().SwapInterval, nullptr);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(context.TakeErrors(), "");
}

}  // namespace
}  // namespace Qx::Test
