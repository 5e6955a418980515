/*
 * Checks when an OpenGL window creates, keeps and releases its context, mostly by asking SDL which
 * context is current. A context needs both an open window and attached graphics, and whichever
 * comes second creates it and initialises the graphics. The fake graphics count those
 * initialisations and record the viewports, and can be told to fail. Detaching the graphics,
 * closing the window or destroying it gives the context up.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GLContext.h"
#include "gl/DeviceInfo.h"
#include "gl/GLApi.h"
#include "gl/Window.h"
#include "tests/support/FakeGraphics.h"
#include "tests/platform/WindowTestSupport.h"

namespace Qx::Testing {
namespace {

// Makes CreateContext public, so a test can ask for a second context directly instead of going
// through opening or attaching.
class TestGLWindow : public OpenGL::Window {
public:
    using OpenGL::Window::CreateContext;
};

class OpenGLWindowTest : public DisplayTest {
protected:
    // The size matters to the tests: the first one expects exactly these 320 by 240 pixels as the
    // viewport.
    bool OpenWindow(TestGLWindow& window) {
        return Open(window, IWindow::Normal, Vector2i(0, 0), Vector2i(320, 240));
    }

    // Belongs to the fixture while each window is local to its test body, so the graphics outlive
    // a window that is destroyed with them still attached.
    Qx::Test::FakeGraphics mGraphics;
};

TEST_F(OpenGLWindowTest, AttachedGraphicsAreInitialisedWhenTheWindowOpens) {
    TestGLWindow window;
    ASSERT_TRUE(window.SetGraphics(&mGraphics));
    // Attaching to a closed window only remembers the graphics; initialising them waits for a
    // context, which opening brings.
    EXPECT_EQ(mGraphics.mInitCalls, 0);
    ASSERT_TRUE(OpenWindow(window));
    EXPECT_EQ(mGraphics.mInitCalls, 1);
    // Comparing the whole list also proves that the viewport was set once, not merely that its
    // last value is right.
    EXPECT_EQ(mGraphics.mViewports, std::vector<Vector2i>{Vector2i(320, 240)});
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), window.GetHandle());
}

TEST_F(OpenGLWindowTest, GraphicsAttachedToAnOpenWindowGetAContextAtOnce) {
    TestGLWindow window;
    ASSERT_TRUE(OpenWindow(window));
    // Without graphics an open window has no context at all.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    ASSERT_TRUE(window.SetGraphics(&mGraphics));
    EXPECT_EQ(mGraphics.mInitCalls, 1);
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);

    Qx::Test::FakeGraphics other;  // a second controller does not replace the first
    // The call returns true although the second controller is ignored, so the result alone does
    // not tell a caller that its graphics were taken; the untouched count of the second one does.
    EXPECT_TRUE(window.SetGraphics(&other));
    EXPECT_EQ(other.mInitCalls, 0);
}

TEST_F(OpenGLWindowTest, TheContextHasTheRequestedSurface) {
    TestGLWindow window;
    ASSERT_TRUE(window.SetGraphics(&mGraphics));
    ASSERT_TRUE(OpenWindow(window));
    struct Expected {
        SDL_GLattr attribute;
        int value;
    };
    // These are compared for equality, so a driver that grants more than was asked, such as 32
    // bits of depth, fails here too.
    for (Expected expected : {Expected{SDL_GL_RED_SIZE, 8}, Expected{SDL_GL_GREEN_SIZE, 8},
                              Expected{SDL_GL_BLUE_SIZE, 8}, Expected{SDL_GL_ALPHA_SIZE, 8},
                              Expected{SDL_GL_DEPTH_SIZE, 24}, Expected{SDL_GL_STENCIL_SIZE, 8},
                              Expected{SDL_GL_DOUBLEBUFFER, 1}}) {
        // No expected value is -1, so a query that leaves the variable untouched cannot pass by
        // accident.
        int value = -1;
        ASSERT_EQ(SDL_GL_GetAttribute(expected.attribute, &value), 0) << SDL_GetError();
        EXPECT_EQ(value, expected.value) << "attribute " << expected.attribute;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up through the engine's own loader rather than SDL's, so the test also covers the
    // loader for a basic entry point. The call needs the context that opening has just made
    // current.
    auto getString = reinterpret_cast<GetString>(System::GetGLProcAddress("glGetString"));
    ASSERT_NE(getString, nullptr);
    std::string version = reinterpret_cast<const char*>(getString(0x1F02));  // GL_VERSION
    // Drivers such as Mesa write "Core Profile" into the version string of a core context, so
    // finding the word would mean that the older fixed functions are gone.
    EXPECT_EQ(version.find("Core"), std::string::npos) << version;
}

TEST_F(OpenGLWindowTest, CreatingTheContextTwiceKeepsTheFirst) {
    TestGLWindow window;
    ASSERT_TRUE(window.SetGraphics(&mGraphics));
    ASSERT_TRUE(OpenWindow(window));
    SDL_GLContext first = SDL_GL_GetCurrentContext();
    // A refused second call returns false and must leave no trace: the same context stays current
    // and the graphics are not initialised again.
    EXPECT_FALSE(window.CreateContext());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), first);
    EXPECT_EQ(mGraphics.mInitCalls, 1);
    // BeginFrame makes current whatever context the window holds, so this shows that the window
    // still stores the first one, not just that SDL had it current.
    window.BeginFrame();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), first);
}

TEST_F(OpenGLWindowTest, DetachingTheGraphicsReleasesTheContext) {
    TestGLWindow window;
    ASSERT_TRUE(window.SetGraphics(&mGraphics));
    ASSERT_TRUE(OpenWindow(window));
    EXPECT_TRUE(window.SetGraphics(nullptr));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    window.BeginFrame();  // no context: nothing to make current
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    window.EndFrame();

    ASSERT_TRUE(window.SetGraphics(&mGraphics));  // a new context for the new attachment
    // The same object is initialised a second time, because initialisation goes with each new
    // context and not with the object.
    EXPECT_EQ(mGraphics.mInitCalls, 2);
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
}

// A second context in the same process loads its own entry points: the
// extension ones come with the device's detection, which must run again for
// it (drawing into a framebuffer with a null entry point crashed).
TEST_F(OpenGLWindowTest, ANewContextHasTheDeviceDetectedAgain) {
    TestGLWindow window;
    ASSERT_TRUE(window.SetGraphics(&mGraphics));
    ASSERT_TRUE(OpenWindow(window));
    for (int context = 0; context < 2; ++context) {
        SCOPED_TRACE(context);
        // The first pass uses the context from opening; the second swaps it for a new one by
        // detaching and attaching again.
        if (context > 0) {
            ASSERT_TRUE(window.SetGraphics(nullptr));
            ASSERT_TRUE(window.SetGraphics(&mGraphics));
        }
        EXPECT_TRUE(OpenGL::CheckCapabilities(2.0f));
        EXPECT_NE(OpenGL::GL().GenFramebuffers, nullptr);
    }
    // What was detected is kept outside the window, so it is cleared here rather than left
    // describing a context that is about to go.
    OpenGL::ResetDeviceInfo();
}

TEST_F(OpenGLWindowTest, BeginFrameMakesTheContextCurrentAgain) {
    TestGLWindow window;
    ASSERT_TRUE(window.SetGraphics(&mGraphics));
    ASSERT_TRUE(OpenWindow(window));
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    // Takes the context away behind the window's back, while the window still holds it. BeginFrame
    // must bring back that same handle, not create another.
    System::ClearCurrentGLContext();
    ASSERT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    window.BeginFrame();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
    window.EndFrame();
}

TEST_F(OpenGLWindowTest, FailingGraphicsAreReportedOnceAndTheWindowDestroyed) {
    // Set before opening, since that is when the graphics are initialised; attaching to the closed
    // window below therefore still succeeds.
    mGraphics.mInitResult = false;
    TestGLWindow window;
    ASSERT_TRUE(window.SetGraphics(&mGraphics));
    EXPECT_FALSE(OpenWindow(window));
    EXPECT_EQ(RecordedMessages(),
              std::vector<std::string>{"Failed to initialize the graphics controller. Shutting down."});
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_FALSE(window.Update());
    // The viewport is set only after a successful initialisation, so a failed one records none.
    EXPECT_TRUE(mGraphics.mViewports.empty());

    // The failed attempt leaves the window closed, so it can be opened again.
    mGraphics.mInitResult = true;
    ASSERT_TRUE(OpenWindow(window));
    ASSERT_TRUE(window.SetGraphics(&mGraphics));
    // One failed call and one successful call, whether the second came from reopening or from
    // attaching.
    EXPECT_EQ(mGraphics.mInitCalls, 2);
    EXPECT_EQ(RecordedMessages().size(), 1u);
}

TEST_F(OpenGLWindowTest, ClosingOrDestroyingReleasesTheContext) {
    {
        TestGLWindow window;
        ASSERT_TRUE(window.SetGraphics(&mGraphics));
        ASSERT_TRUE(OpenWindow(window));
        window.Close();
        EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
        ASSERT_TRUE(OpenWindow(window));  // the graphics were detached by closing
        // Still the one call from the first opening: reopening alone initialises nothing until the
        // graphics are attached again.
        EXPECT_EQ(mGraphics.mInitCalls, 1);
        EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
        ASSERT_TRUE(window.SetGraphics(&mGraphics));
        // Leaves a live context as the scope ends, so the check after it covers the destructor
        // rather than Close.
        EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    }
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(OpenGLWindowTest, SwapIntervalIsReachedThroughItsWglNameAndReportsTheOutcome) {
    TestGLWindow window;
    ASSERT_TRUE(window.SetGraphics(&mGraphics));
    ASSERT_TRUE(OpenWindow(window));
    using SwapInterval = int (*)(int);
    auto swapInterval = reinterpret_cast<SwapInterval>(System::GetGLProcAddress("wglSwapIntervalEXT"));
    ASSERT_NE(swapInterval, nullptr);
    // Not every driver lets the interval change (Xvfb's does not): the result
    // says whether it did.
    int changed = swapInterval(1);
    // The answer is compared with what SDL reports afterwards: 1 if the interval is now 1, and 0
    // if the driver kept another value.
    EXPECT_EQ(changed, SDL_GL_GetSwapInterval() == 1 ? 1 : 0);
}

}  // namespace
}  // namespace Qx::Testing
