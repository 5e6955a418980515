#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/Window.h"
#include "scene/Core.h"
#include "viewer/ViewerApp.h"

namespace Qx {
namespace {

const std::string kModels = QX_ASSIMP_TEST_MODELS;

System::Window& WindowOf(Viewer::ViewerApp& app) {
    auto* window = dynamic_cast<System::Window*>(app.GetCore()->GetWindow());
    if (!window) throw std::runtime_error("the viewer has no system window");
    return *window;
}

// The caption the window shows (the window's own title stays the document's).
std::string Title(Viewer::ViewerApp& app) { return SDL_GetWindowTitle(WindowOf(app).GetHandle()); }

// Runs frames until `done` holds, for at most 60 s (the import's own limits
// end any load well before); false when the window closed or time ran out.
bool StepUntil(Viewer::ViewerApp& app, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (!app.Step() || std::chrono::steady_clock::now() > end) return false;
    }
    return true;
}

// The event the window system sends when a file is dropped on the window.
void Drop(Viewer::ViewerApp& app, const std::string& path) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(path.c_str());
    event.drop.windowID = SDL_GetWindowID(WindowOf(app).GetHandle());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The viewer opened on one model takes a second one dropped on its window
// (panel and title following the load), then refuses a hostile file dropped
// after it with the reason in both, and keeps running and loading.
TEST(ViewerDrop, LoadsADroppedModelAndRefusesABadOneWhileRunning) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the viewer needs a display";
    Viewer::ViewerApp app;
    std::string error;
    ASSERT_TRUE(app.Open(QX_RESOURCES_DIR, kModels + "/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", error))
        << error;
    ASSERT_TRUE(StepUntil(app, [&] { return !app.IsLoading(); }));
    EXPECT_EQ(Title(app), "qx_view: BoxTextured.glb (12 triangles)");
    app.Step();
    EXPECT_FALSE(app.GetLoadingPanel().IsShown());

    Drop(app, kModels + "/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb");
    ASSERT_TRUE(StepUntil(app, [&] { return app.IsLoading(); }));
    EXPECT_EQ(app.GetLoadingPanel().GetText().rfind("Loading 2CylinderEngine.glb ", 0), 0u)
        << app.GetLoadingPanel().GetText();
    ASSERT_TRUE(StepUntil(app, [&] { return !app.IsLoading(); }));
    // Every node's instance of the shared meshes is counted.
    EXPECT_EQ(Title(app), "qx_view: 2CylinderEngine.glb (121496 triangles)");
    app.Step();
    EXPECT_FALSE(app.GetLoadingPanel().IsShown());

    Drop(app, kModels + "/invalid/OutOfMemory.off");
    ASSERT_TRUE(StepUntil(app, [&] { return app.IsLoading(); }));
    ASSERT_TRUE(StepUntil(app, [&] { return !app.IsLoading(); }));
    const std::string refusal = "OutOfMemory.off refused: ";
    EXPECT_EQ(Title(app).rfind("qx_view: " + refusal, 0), 0u) << Title(app);
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(app.Step());
    EXPECT_TRUE(app.GetLoadingPanel().IsShown());
    EXPECT_EQ(app.GetLoadingPanel().GetText().rfind(refusal, 0), 0u) << app.GetLoadingPanel().GetText();

    // The viewer goes on loading after the refusal: the refused import
    // ended its helper, and a new one serves the next file.
    Drop(app, kModels + "/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
    ASSERT_TRUE(StepUntil(app, [&] { return app.IsLoading(); }));
    ASSERT_TRUE(StepUntil(app, [&] { return !app.IsLoading(); }));
    EXPECT_EQ(Title(app), "qx_view: BoxTextured.glb (12 triangles)");
}

}  // namespace
}  // namespace Qx
