#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "foundation/Time.h"
#include "foundation/TreeNode.h"
#include "scene/Camera.h"
#include "scene/Root.h"
#include "tests/scene/SceneFixtures.h"
#include "tests/support/SteppedClock.h"

namespace Qx::Scene {
namespace {

using Fixture::Read;
using Fixture::ExpectNear;

constexpr float kPi = 3.14159265f;
constexpr float kHalfSqrt2 = 0.70710678f;

using Qx::Test::SteppedClock;

// The point the camera orbits: the dolly distance in front of it.
Vector3f Pivot(const Camera& camera) {
    return camera.GetAbsolutePosition() + camera.GetAbsoluteDirection() * camera.GetDolly().y;
}

// The value a camera writes for one of its keys.
String Written(const Camera& camera, const char* key) {
    TreeNode parent;
    camera.SerializeTo(parent);
    const TreeNode& section = parent.mChildren[0];
    for (uint i = 0; i < section.mChildren.GetCount(); ++i)
        if (section.mChildren[i].mName == key) return section.mChildren[i].mValue;
    return String("(no %s)", key);
}

// Cameras live in a root and are moved by root updates, as the core does it,
// with a clock the test steps exactly.
class CameraTest : public testing::Test {
protected:
    // A camera of the root configured with the keys of `settings`.
    Camera* AddCamera(const char* settings = "", Root* root = nullptr, const char* name = "Default Camera") {
        root = root ? root : &mRoot;
        auto* camera = dynamic_cast<Camera*>(root->AddObject("Camera", name));
        if (camera && *settings) Read(*camera, settings);
        return camera;
    }
    static void Update(Root& root) { root.Update(Vector3f(), 1.0f, Quaternion(), false); }
    void Update() { Update(mRoot); }
    void Step(uint milliseconds) {
        mClock.Advance(milliseconds);
        Update();
    }

    // Declared first so the cameras read the stepped clock when they are made.
    SteppedClock mClock;
    Root mRoot{nullptr};
};

// Looking along +Y at the origin; friction 0 lets a velocity act for exactly
// one millisecond.
const char* const kLevelOneStep = "Rotation = 0 0 0 1\nFriction = 0 0 0 0\n";

TEST_F(CameraTest, NewCameraLooksStraightDown) {
    Camera* camera = AddCamera();
    ASSERT_NE(camera, nullptr);
    Update();
    EXPECT_STREQ(camera->GetTypeName(), "Camera");
    const ICamera& view = *camera;
    ExpectNear(view.GetAbsolutePosition(), Vector3f(0, 0, 0));
    ExpectNear(view.GetAbsoluteDirection(), Vector3f(0, 0, -1));
    ExpectNear(view.GetAbsoluteUp(), Vector3f(0, 1, 0));
    EXPECT_EQ(view.GetFOV(), 90.0f);
    EXPECT_EQ(view.GetRange(), Vector2f(1, 100));
    EXPECT_EQ(camera->GetDolly(), Vector3f(0, 0, 50));
    EXPECT_FALSE(camera->IsMoving());
}

TEST_F(CameraTest, YawOrbitsThePointTheDollyDistanceAhead) {
    struct Case {
        const char* dolly;
        Vector3f position;
    };
    const Case cases[] = {
        {"Dolly = 0 0 50", Vector3f(0, 0, 0)},   // turns in place
        {"Dolly = 0 10 50", Vector3f(10, 10, 0)},  // circles (0, 10, 0)
    };
    for (const Case& c : cases) {
        Root root(nullptr);
        Camera* camera = AddCamera(kLevelOneStep, &root);
        Read(*camera, c.dolly);
        Update(root);
        Vector3f pivot = Pivot(*camera);
        camera->Rotate(Vector2f(kPi / 2, 0));
        mClock.Advance(1);
        Update(root);
        SCOPED_TRACE(c.dolly);
        ExpectNear(camera->GetAbsolutePosition(), c.position);
        ExpectNear(camera->GetAbsoluteDirection(), Vector3f(-1, 0, 0));
        ExpectNear(camera->GetAbsoluteUp(), Vector3f(0, 0, 1));
        ExpectNear(Pivot(*camera), pivot);
    }
}

// With the default friction, frame after frame: the pivot never drifts and
// the heading turns by the integrated velocity.
TEST_F(CameraTest, YawOverManyFramesKeepsThePivotFixed) {
    Camera* camera = AddCamera("Rotation = 0 0 0 1\nDolly = 0 10 50\n");
    Update();
    const float velocity = 0.002f;
    camera->Rotate(Vector2f(velocity, 0));
    for (int frame = 0; frame < 10; ++frame) {
        Step(16);
        ExpectNear(Pivot(*camera), Vector3f(0, 10, 0), 1e-4f);
    }
    float turned = 0.0f;
    float v = velocity;
    for (uint k = 0; k < 160; ++k, v *= 0.97f) turned += v;
    Vector3f direction = camera->GetAbsoluteDirection();
    EXPECT_NEAR(std::atan2(-direction.x, direction.y), turned, 1e-5f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-6f);
}

// Pitch turns about the camera's own right axis, whichever way it faces.
TEST_F(CameraTest, PitchTurnsAboutTheCamerasRightAxis) {
    struct Case {
        const char* settings;
        Vector3f direction;
        Vector3f position;
    };
    const Case cases[] = {
        {"Dolly = 0 0 50", Vector3f(0, kHalfSqrt2, kHalfSqrt2), Vector3f(0, 0, 0)},
        {"Dolly = 0 10 50", Vector3f(0, kHalfSqrt2, kHalfSqrt2),
         Vector3f(0, 10 - 10 * kHalfSqrt2, -10 * kHalfSqrt2)},
        // Facing -X after a quarter turn about Z: the right axis is +Y.
        {"Rotation = 0 0 0.70710678 0.70710678\nDolly = 0 0 50", Vector3f(-kHalfSqrt2, 0, kHalfSqrt2),
         Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases) {
        Root root(nullptr);
        Camera* camera = AddCamera(kLevelOneStep, &root);
        Read(*camera, c.settings);
        Update(root);
        Vector3f right = camera->GetAbsoluteRotation() * Vector3f(1, 0, 0);
        camera->Rotate(Vector2f(0, kPi / 4));
        mClock.Advance(1);
        Update(root);
        SCOPED_TRACE(c.settings);
        ExpectNear(camera->GetAbsoluteDirection(), c.direction);
        ExpectNear(camera->GetAbsolutePosition(), c.position);
        ExpectNear(camera->GetAbsoluteRotation() * Vector3f(1, 0, 0), right);
    }
}

// The camera backs away from (positive) or closes in on the pivot, within
// the dolly limits.
TEST_F(CameraTest, DollyStaysWithinItsLimits) {
    struct Case {
        const char* dolly;
        float velocity;
        float distance;
        Vector3f position;
    };
    const Case cases[] = {
        {"Dolly = 0 10 50", 5, 15, Vector3f(0, -5, 0)},
        {"Dolly = 0 10 50", 100, 50, Vector3f(0, -40, 0)},  // stops at the maximum
        {"Dolly = 0 10 50", -30, 0, Vector3f(0, 10, 0)},    // stops at the minimum
        {"Dolly = 0 0 50", -5, 0, Vector3f(0, 0, 0)},       // already at the minimum
    };
    for (const Case& c : cases) {
        Root root(nullptr);
        Camera* camera = AddCamera(kLevelOneStep, &root);
        Read(*camera, c.dolly);
        Update(root);
        camera->Dolly(c.velocity);
        mClock.Advance(1);
        Update(root);
        SCOPED_TRACE(testing::Message() << c.dolly << " velocity " << c.velocity);
        EXPECT_EQ(camera->GetDolly(), Vector3f(0, c.distance, 50));
        EXPECT_EQ(camera->GetAbsolutePosition(), c.position);
        EXPECT_EQ(camera->GetAbsoluteDirection(), Vector3f(0, 1, 0));
    }
}

// A velocity v added once moves by v + v f + v f^2 + ... one term per
// millisecond, however many milliseconds one update covers.
TEST_F(CameraTest, FrictionDecaysVelocityEveryMillisecond) {
    enum class Channel { Move, Dolly };
    struct Case {
        Channel channel;
        float friction;
        uint milliseconds;
    };
    const Case cases[] = {
        {Channel::Move, 0.97f, 1},   {Channel::Move, 0.97f, 2},   {Channel::Move, 0.97f, 500},
        {Channel::Dolly, 0.99f, 1},  {Channel::Dolly, 0.99f, 2},  {Channel::Dolly, 0.99f, 500},
    };
    const float velocity = 0.01f;
    for (const Case& c : cases) {
        Root root(nullptr);
        Camera* camera = AddCamera("Rotation = 0 0 0 1\nDolly = 0 0 1000\n", &root);
        Update(root);
        if (c.channel == Channel::Move)
            camera->MoveRelative(Vector3f(0, velocity, 0));
        else
            camera->Dolly(velocity);
        mClock.Advance(c.milliseconds);
        Update(root);

        float sum = 0.0f;
        float v = velocity;
        for (uint k = 0; k < c.milliseconds; ++k, v *= c.friction) sum += v;
        SCOPED_TRACE(testing::Message() << int(c.channel) << " over " << c.milliseconds << " ms");
        // Moving forward and backing away go opposite ways along +Y.
        float expected = c.channel == Channel::Move ? sum : -sum;
        EXPECT_EQ(camera->GetAbsolutePosition(), Vector3f(0, expected, 0));
        float closedForm = velocity * (1.0f - std::pow(c.friction, float(c.milliseconds))) / (1.0f - c.friction);
        EXPECT_NEAR(std::fabs(expected), closedForm, closedForm * 1e-4f);
        EXPECT_EQ(camera->GetDolly().y, c.channel == Channel::Dolly ? sum : 0.0f);
    }
}

TEST_F(CameraTest, FrictionOfOneKeepsTheVelocityForever) {
    Camera* camera = AddCamera("Rotation = 0 0 0 1\nFriction = 1 1 1 1\n");
    Update();
    camera->MoveRelative(Vector3f(0, 0.5f, 0));
    Step(1000);
    EXPECT_EQ(camera->GetAbsolutePosition(), Vector3f(0, 500, 0));
    Step(1000);
    EXPECT_EQ(camera->GetAbsolutePosition(), Vector3f(0, 1000, 0));
    EXPECT_TRUE(camera->IsMoving());
}

// Input that arrives between two updates of the same millisecond waits for
// the next millisecond.
TEST_F(CameraTest, SecondUpdateInTheSameMillisecondDoesNothing) {
    Camera* camera = AddCamera("Rotation = 0 0 0 1\nFriction = 1 1 1 1\n");
    Update();
    camera->MoveRelative(Vector3f(0, 1, 0));
    Step(3);
    EXPECT_EQ(camera->GetAbsolutePosition(), Vector3f(0, 3, 0));
    camera->MoveRelative(Vector3f(0, 1, 0));
    Update();
    EXPECT_EQ(camera->GetAbsolutePosition(), Vector3f(0, 3, 0));
    Step(1);
    EXPECT_EQ(camera->GetAbsolutePosition(), Vector3f(0, 5, 0));
}

// One 500 ms update runs the same 500 steps as 500 one-millisecond updates.
// Yaw about the parent's up axis and pitch about the camera's right axis
// commute, and the pivot is fixed under every turn and dolly step, so both
// ways end at the same place. They differ only by float rounding: one large
// turn against 500 small, each renormalised turn (an error the 10-unit orbit
// scales up), and 500 small dolly steps each rounded when added to a
// distance of about 10 against one sum added once.
TEST_F(CameraTest, LongFrameRunsEveryMillisecond) {
    // Friction 0.99 keeps every per-millisecond change above the threshold
    // that would stop the one-millisecond camera early.
    const char* settings = "Rotation = 0 0 0 1\nDolly = 0 10 50\nFriction = 0.99 0.99 0.99 0.99\n";
    Root longRoot(nullptr);
    Camera* longFrame = AddCamera(settings, &longRoot);
    Camera* shortFrames = AddCamera(settings);
    for (Camera* camera : {longFrame, shortFrames}) {
        camera->Rotate(Vector2f(0.001f, 0.0005f));
        camera->MoveRelative(Vector3f(0.01f, 0.02f, 0.005f));
        camera->Dolly(0.01f);
    }
    for (int i = 0; i < 500; ++i) Step(1);
    Update(longRoot);

    EXPECT_TRUE(longFrame->IsMoving());
    EXPECT_TRUE(shortFrames->IsMoving());
    EXPECT_NEAR(longFrame->GetDolly().y, shortFrames->GetDolly().y, 1e-4f);
    ExpectNear(longFrame->GetAbsolutePosition(), shortFrames->GetAbsolutePosition(), 1e-4f);
    ExpectNear(longFrame->GetAbsoluteDirection(), shortFrames->GetAbsoluteDirection(), 1e-5f);
    ExpectNear(longFrame->GetAbsoluteUp(), shortFrames->GetAbsoluteUp(), 1e-5f);
    // The long frame added all 500 dolly steps at once.
    float dolly = 0.0f;
    float v = 0.01f;
    for (int k = 0; k < 500; ++k, v *= 0.99f) dolly += v;
    EXPECT_EQ(longFrame->GetDolly().y, 10.0f + dolly);
}

// A camera facing -X and tilted 45 degrees down: horizontal movement stays
// in the ground plane, relative movement follows the tilt.
TEST_F(CameraTest, HorizontalMovementIgnoresPitchRelativeFollowsIt) {
    struct Case {
        bool horizontal;
        Vector3f input;
        Vector3f displacement;
    };
    const Case cases[] = {
        {true, Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {true, Vector3f(0, 1, 0), Vector3f(-1, 0, 0)},
        {true, Vector3f(0, 0, 1), Vector3f(0, 0, 1)},
        {false, Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {false, Vector3f(0, 1, 0), Vector3f(-kHalfSqrt2, 0, -kHalfSqrt2)},
        {false, Vector3f(0, 0, 1), Vector3f(-kHalfSqrt2, 0, kHalfSqrt2)},
    };
    for (const Case& c : cases) {
        Root root(nullptr);
        Camera* camera = AddCamera("Friction = 0 0 0 0\nPosition = 1 2 3\nRotation = -1 0 -1\n", &root);
        Update(root);
        ExpectNear(camera->GetAbsoluteDirection(), Vector3f(-kHalfSqrt2, 0, -kHalfSqrt2));
        if (c.horizontal)
            camera->MoveHorizontal(c.input);
        else
            camera->MoveRelative(c.input);
        mClock.Advance(1);
        Update(root);
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "relative ") << c.input.x << " "
                                        << c.input.y << " " << c.input.z);
        ExpectNear(camera->GetAbsolutePosition() - Vector3f(1, 2, 3), c.displacement);
    }
}

// Once every change of an update is negligible the camera rests: later
// updates leave it exactly where it is.
TEST_F(CameraTest, ComesToRestWhenEveryChangeIsNegligible) {
    Camera* camera = AddCamera("Rotation = 0 0 0 1\nDolly = 0 10 50\n");
    Update();
    camera->MoveRelative(Vector3f(0.01f, 0.01f, 0));
    camera->Rotate(Vector2f(0.001f, 0.001f));
    camera->Dolly(0.01f);
    for (int frame = 0; frame < 500 && camera->IsMoving(); ++frame) Step(16);
    ASSERT_FALSE(camera->IsMoving());
    Vector3f position = camera->GetAbsolutePosition();
    Quaternion rotation = camera->GetAbsoluteRotation();
    Vector3f dolly = camera->GetDolly();
    Step(1000);
    Step(16);
    EXPECT_EQ(camera->GetAbsolutePosition(), position);
    EXPECT_EQ(camera->GetAbsoluteRotation(), rotation);
    EXPECT_EQ(camera->GetDolly(), dolly);
}

TEST_F(CameraTest, InputBelowTheThresholdMovesNothing) {
    Camera* camera = AddCamera("Rotation = 0 0 0 1\n");
    Update();
    camera->MoveRelative(Vector3f(0, 1e-7f, 0));
    camera->Rotate(Vector2f(1e-7f, 1e-7f));
    camera->Dolly(1e-7f);
    Step(1);
    EXPECT_FALSE(camera->IsMoving());
    EXPECT_EQ(camera->GetAbsolutePosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(camera->GetAbsoluteRotation(), Quaternion());
    EXPECT_EQ(camera->GetDolly(), Vector3f(0, 0, 50));
}

// The update in which the camera comes to rest must not drop a transform
// change made through a setter since the last update.
TEST_F(CameraTest, SetterChangeSurvivesTheUpdateThatComesToRest) {
    Camera* camera = AddCamera();
    Update();
    camera->MoveRelative(Vector3f(0, 1e-7f, 0));
    camera->SetRelativePosition(Vector3f(5, 0, 0));
    Step(1);
    EXPECT_FALSE(camera->IsMoving());
    EXPECT_EQ(camera->GetAbsolutePosition(), Vector3f(5, 0, 0));
}

TEST_F(CameraTest, DocumentRoundTripKeepsTheCameraKeys) {
    Read(mRoot,
         "Camera = View\n{\n Position = 1 2 3\n Rotation = 0 0 0 1\n FOV = 20 60 120\n"
         " Dolly = 1 5 30\n Range = 0.5 500\n Friction = 0.9 0.8 0.7 0.6\n}\n");
    auto* camera = dynamic_cast<Camera*>(mRoot.FindObject("View"));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetFOV(), 60.0f);
    EXPECT_EQ(camera->GetRange(), Vector2f(0.5f, 500));
    EXPECT_EQ(camera->GetDolly(), Vector3f(1, 5, 30));

    const char* expected =
        "Scene={Camera=View{Position=1.000000 2.000000 3.000000{}Scale=1.000000{}"
        "Rotation=0.000000 0.000000 0.000000 1.000000{}FOV=20.000000 60.000000 120.000000{}"
        "Dolly=1.000000 5.000000 30.000000{}Range=0.500000 500.000000{}"
        "Friction=0.900000 0.800000 0.700000 0.600000{}}}";
    Root reread(nullptr);
    Fixture::ExpectRoundTrip(mRoot, reread, expected);
}

// A value that does not parse leaves the key's setting as it was.
TEST_F(CameraTest, MalformedValuesKeepTheSettings) {
    struct Case {
        const char* text;
        const char* key;
        const char* kept;
    };
    const Case cases[] = {
        {"FOV = 30", "FOV", "10.000000 90.000000 180.000000"},
        {"Dolly = far", "Dolly", "0.000000 0.000000 50.000000"},
        {"Range = 5", "Range", "1.000000 100.000000"},
        {"Friction = 0.5 0.5", "Friction", "0.970000 0.970000 0.990000 0.990000"},
    };
    for (const Case& c : cases) {
        Root root(nullptr);
        Camera* camera = AddCamera(c.text, &root);
        EXPECT_STREQ(Written(*camera, c.key).GetBuffer(), c.kept) << c.text;
    }
}

}  // namespace
}  // namespace Qx::Scene
