/*
 * Checks the matrices the controller derives from the camera, the viewport and the render target,
 * and when it loads them into the device. Expected matrices are built with Matrix44 from the same
 * inputs and compared in two ways: by value through the getters, and as recorded text through
 * Load(). After a camera or size change, a getter or an update comes first and the device calls
 * are read after it.
 */
#include "tests/render/RecordedController.h"
#include "tests/support/FakeResources.h"
#include "tests/support/GLRecording.h"

namespace Qx::Test {
namespace {

// Writes a matrix as the line the recording makes of a load call. The text has to match exactly,
// so this suits matrices built by the same steps as the controller's own.
std::string Load(const Matrix44& matrix) {
    return "LoadMatrixf(" + Recording::Floats(matrix.m, 16) + ")";
}

// The tolerance is needed because a matrix multiplied by its inverse comes back with rounding
// errors. The loop goes on after a mismatch, so all differing elements are reported.
void ExpectNear(const Matrix44& actual, const Matrix44& expected) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

// A 200 × 100 window seen from (1, 2, 3) looking along +Y with +Z up.
class ControllerMatrixTest : public ControllerTest {
protected:
    // mView and mProjection repeat what the controller should derive from the settings before
    // them. The aspect 2 is 200 / 100.
    ControllerMatrixTest() {
        mController.SetViewport(Vector2i(200, 100));
        mController.SetCameraRange(Vector2f(1, 100));
        mController.SetCameraFOV(90);
        mController.SetCameraOrientation(mEye, mForward, mUp);
        mView.SetLookAt(mEye, mForward, mUp);
        mProjection.SetPerspective(90, 2.0f, 1, 100);
        mDevice.ClearCalls();
    }

    Vector3f mEye{1, 2, 3};
    Vector3f mForward{0, 1, 0};
    Vector3f mUp{0, 0, 1};
    Matrix44 mView;
    Matrix44 mProjection;
};

TEST_F(ControllerMatrixTest, PerspectiveLoadsProjectionAndView) {
    mController.SetActiveProjection(true);
    EXPECT_EQ(Take(), (Lines{"MatrixMode(GL_PROJECTION)", Load(mProjection),
                             "MatrixMode(GL_MODELVIEW)", Load(mView)}));
    ExpectNear(mController.GetViewMatrix(), mView);
    ExpectNear(mController.GetProjectionMatrix(), mProjection);
    EXPECT_EQ(Take(), Lines());

    // Forced again with nothing changed: the device holds both already.
    mController.SetActiveProjection(true);
    EXPECT_EQ(Take(), Lines());
    // Back from the screen projection both are loaded again.
    mController.SetActiveProjection(false);
    // Drops the loads of the screen projection, which have their own test.
    Take();
    mController.SetActiveProjection(true);
    EXPECT_EQ(Take(), (Lines{"MatrixMode(GL_PROJECTION)", Load(mProjection),
                             "MatrixMode(GL_MODELVIEW)", Load(mView)}));
}

TEST_F(ControllerMatrixTest, MatricesAreRebuiltOnlyFromChangedInputs) {
    mController.SetActiveProjection(true);
    mDevice.ClearCalls();

    // A tiny move is no move.
    mController.SetCameraOrientation(mEye + Vector3f(0, 0, 1e-7f), mForward, mUp);
    mController.UpdateMatrices(false);
    EXPECT_EQ(Take(), Lines());

    // The view is not loaded again. The matrix mode returns to modelview after the projection,
    // which is why the later view change needs no mode call.
    mController.SetCameraFOV(60);
    Matrix44 narrower;
    narrower.SetPerspective(60, 2.0f, 1, 100);
    ExpectNear(mController.GetProjectionMatrix(), narrower);
    EXPECT_EQ(Take(),
              (Lines{"MatrixMode(GL_PROJECTION)", Load(narrower), "MatrixMode(GL_MODELVIEW)"}));

    Vector3f eye(5, 5, 5);
    mController.SetCameraOrientation(eye, mForward, mUp);
    Matrix44 moved;
    moved.SetLookAt(eye, mForward, mUp);
    ExpectNear(mController.GetViewMatrix(), moved);
    EXPECT_EQ(Take(), (Lines{Load(moved)}));
}

TEST_F(ControllerMatrixTest, CombinedAndInverseMatricesFollowTheirSources) {
    mController.SetActiveProjection(true);
    // These reads also build the derived matrices once, so one left stale would show after the
    // camera moves. A default Matrix44 is the identity.
    ExpectNear(mController.GetViewProjMatrix(), Matrix44::Product(mProjection, mView));
    ExpectNear(Matrix44::Product(mController.GetInverseViewMatrix(), mView), Matrix44());
    ExpectNear(Matrix44::Product(mController.GetInverseProjMatrix(), mProjection), Matrix44());
    ExpectNear(Matrix44::Product(mController.GetInverseViewProjMatrix(),
                                 Matrix44::Product(mProjection, mView)),
               Matrix44());

    // After a change every derived matrix follows.
    Vector3f eye(-4, 0, 2);
    // Moving the eye leaves the projection as it was, so its inverse is not checked again.
    mController.SetCameraOrientation(eye, mForward, mUp);
    Matrix44 view;
    view.SetLookAt(eye, mForward, mUp);
    ExpectNear(mController.GetViewProjMatrix(), Matrix44::Product(mProjection, view));
    ExpectNear(Matrix44::Product(mController.GetInverseViewProjMatrix(),
                                 Matrix44::Product(mProjection, view)),
               Matrix44());
    ExpectNear(Matrix44::Product(mController.GetInverseViewMatrix(), view), Matrix44());
}

TEST_F(ControllerMatrixTest, ScreenProjectionMapsPixels) {
    // Pixels need no camera, so the modelview matrix is the identity instead of the view.
    mController.SetActiveProjection(false);
    Matrix44 screen;
    screen.SetOrtho2D(200, 100);
    EXPECT_EQ(Take(), (Lines{"MatrixMode(GL_PROJECTION)", Load(screen), "MatrixMode(GL_MODELVIEW)",
                             "LoadIdentity()"}));
    // Without force nothing is reloaded in screen projection.
    mController.UpdateMatrices(false);
    EXPECT_EQ(Take(), Lines());
}

TEST_F(ControllerMatrixTest, ModelMatricesCombineWithTheLastView) {
    mController.SetActiveProjection(true);
    mDevice.ClearCalls();
    Matrix44 model;
    model.Translate(Vector3f(3, 0, 0));

    // SetModelMatrix() loads the view times the model, while SetModelViewMatrix() loads its
    // argument as it is. Both resets go back to the plain view.
    mController.SetModelMatrix(model);
    mController.ResetModelMatrix();
    mController.SetModelViewMatrix(model);
    mController.ResetModelViewMatrix();
    EXPECT_EQ(Take(), (Lines{Load(Matrix44::Product(mView, model)), Load(mView), Load(model),
                             Load(mView)}));
}

// The aspect follows the active size: 64 / 64 = 1 on the target, and 200 / 100 = 2 again on the
// window without a new SetViewport().
TEST_F(ControllerMatrixTest, ActiveSizeSetsTheAspect) {
    FakeTarget square(Vector2i(64, 64), true, true, false);
    mController.SetActiveProjection(true);
    mController.SetActiveRenderTarget(&square);
    Matrix44 squareProjection;
    squareProjection.SetPerspective(90, 1.0f, 1, 100);
    ExpectNear(mController.GetProjectionMatrix(), squareProjection);

    mController.SetActiveRenderTarget(nullptr);
    ExpectNear(mController.GetProjectionMatrix(), mProjection);
}

// A minimised window reports an empty size; its projection must stay usable
// rather than fill with infinities.
TEST_F(ControllerMatrixTest, EmptyWindowKeepsAFiniteProjection) {
    mController.SetViewport(Vector2i(0, 0));
    mController.SetActiveProjection(true);
    // 0 / 0 has no value, so an aspect of 1 is expected in its place.
    Matrix44 square;
    square.SetPerspective(90, 1.0f, 1, 100);
    ExpectNear(mController.GetProjectionMatrix(), square);
}

}  // namespace
}  // namespace Qx::Test
