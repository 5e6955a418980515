#include <gtest/gtest.h>

#include <vector>

#include "app/TestApp.h"
#include "platform/Key.h"
#include "scene/Camera.h"
#include "scene/Core.h"
#include "scene/Root.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestFiles.h"

namespace Qx {
namespace {

// A scene whose camera stands 10 units up, looking along +Y, orbiting in
// place (dolly 0), so each mouse action moves either its place or its turn.
const char kDocument[] =
    "Scene\n{\n Camera = Default Camera\n {\n  Position = 0 0 10\n  Rotation = 0 1 0\n }\n}\n";

struct Motion {
    bool moved;
    bool turned;
    Vector3f position;
    Quaternion rotation;
};

// Loads the scene, holds `buttons`, moves the mouse by (50, 20) or scrolls
// `notches`, and lets the camera's controller run for 100 ms.
Motion Drive(const std::vector<uint>& buttons, short notches) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("Scene.txt", kDocument);
    Qx::Test::SteppedClock clock;
    TestApp app;
    EXPECT_TRUE(app.Load("Scene.txt"));
    Scene::Camera* camera = app.GetCamera();
    EXPECT_NE(camera, nullptr);
    if (!camera) return {};
    Scene::Root* root = app.GetCore()->GetRoot();
    root->Update(Vector3f(), 1.0f, Quaternion(), false);
    const Vector3f startPosition = camera->GetRelativePosition();
    const Quaternion startRotation = camera->GetRelativeRotation();
    for (uint button : buttons) app.GetCore()->OnKey(Vector2i(), button, true);
    if (notches != 0)
        EXPECT_TRUE(app.OnScroll(Vector2i(), notches));
    else
        EXPECT_TRUE(app.OnMouseMove(Vector2i(60, 30), Vector2i(50, 20)));
    clock.Advance(100);
    root->Update(Vector3f(), 1.0f, Quaternion(), false);
    Motion motion;
    motion.position = camera->GetRelativePosition() - startPosition;
    motion.rotation = camera->GetRelativeRotation();
    motion.moved = motion.position.Length() > 1e-4f;
    motion.turned = Dot(motion.rotation, startRotation) < 0.999999f;
    return motion;
}

TEST(TestAppCamera, MouseButtonsPickOneCameraMotion) {
    const struct {
        const char* what;
        std::vector<uint> buttons;
        short notches;
        bool moved;
        bool turned;
    } cases[] = {
        {"no button", {}, 0, false, false},
        {"left orbits", {Key::MouseLeft}, 0, false, true},
        {"right slides", {Key::MouseRight}, 0, true, false},
        {"middle moves", {Key::MouseMiddle}, 0, true, false},
        {"left wins over right", {Key::MouseRight, Key::MouseLeft}, 0, false, true},
        {"right wins over middle", {Key::MouseMiddle, Key::MouseRight}, 0, true, false},
        {"wheel dollies", {}, -3, true, false},
    };
    for (const auto& c : cases) {
        Motion motion = Drive(c.buttons, c.notches);
        EXPECT_EQ(motion.moved, c.moved) << c.what;
        EXPECT_EQ(motion.turned, c.turned) << c.what;
    }
}

TEST(TestAppCamera, DragsMoveAlongTheExpectedAxes) {
    // Right drag: screen x goes to the camera's right (+X), screen y down
    // means backwards (-Y), never up or down.
    Motion slide = Drive({Key::MouseRight}, 0);
    EXPECT_GT(slide.position.x, 0.0f);
    EXPECT_LT(slide.position.y, 0.0f);
    EXPECT_FLOAT_EQ(slide.position.z, 0.0f);
    // Middle drag: right and down in the view plane, no step forward.
    Motion pan = Drive({Key::MouseMiddle}, 0);
    EXPECT_GT(pan.position.x, 0.0f);
    EXPECT_NEAR(pan.position.y, 0.0f, 1e-6f);
    EXPECT_LT(pan.position.z, 0.0f);
    // The wheel pulled toward the user backs the camera away from its pivot.
    Motion back = Drive({}, -3);
    EXPECT_LT(back.position.y, 0.0f);
}

TEST(TestAppCamera, WithoutADefaultCameraTheMouseDoesNothing) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("Scene.txt", "Scene\n{\n Placeable = Default Camera\n}\n");
    TestApp app;
    EXPECT_TRUE(app.Load("Scene.txt"));
    EXPECT_EQ(app.GetCamera(), nullptr);
    app.GetCore()->OnKey(Vector2i(), Key::MouseLeft, true);
    EXPECT_TRUE(app.OnMouseMove(Vector2i(), Vector2i(5, 5)));
    EXPECT_TRUE(app.OnScroll(Vector2i(), 1));
}

}  // namespace
}  // namespace Qx
