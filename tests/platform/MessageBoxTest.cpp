#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/MessageBox.h"

namespace Qx {
namespace {

// Without a display the text cannot be shown in a box and must not be lost.
TEST(MessageBoxTest, WithoutADisplayTheTextGoesToStandardError) {
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");

    ::testing::internal::CaptureStderr();
    System::ShowMessageBox("Failed to initialize the graphics controller. Shutting down.");
    std::string written = ::testing::internal::GetCapturedStderr();

    if (display) setenv("DISPLAY", saved.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    EXPECT_EQ(written, "Information: Failed to initialize the graphics controller. Shutting down.\n");
}

}  // namespace
}  // namespace Qx
