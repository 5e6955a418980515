#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnostics/DeviceCallCounter.h"
#include "gl/BufferBindings.h"
#include "gl/Controller.h"
#include "gl/DeviceInfo.h"
#include "tests/render/CallCounting.h"
#include "tests/render/DeviceState.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/WithoutResources.h"

namespace Qx::Test {

using Lines = std::vector<std::string>;

// The controller alone: the manager half of the graphics interface belongs
// to the engine and is not exercised by the controller's tests.
class RecordedController : public WithoutResources<OpenGL::Controller> {
public:
    using Controller::ReleaseBindings;
};

// A fresh controller on a recorded device with four shader texture units,
// two fixed-function units, two lights and anisotropy up to 8. The calls
// reaching the device are counted as well, and no test may make one that
// sets what the device already holds.
class ControllerTest : public testing::Test {
protected:
    ControllerTest() {
        OpenGL::ResetDeviceInfo();
        OpenGL::ResetBindings();
        mDevice.SetInteger(GL_MAX_TEXTURE_IMAGE_UNITS, 4);
        mDevice.SetInteger(GL_MAX_TEXTURE_UNITS, 2);
        OpenGL::DeviceInfo::mMaxLights = 2;
        OpenGL::DeviceInfo::mMaxAnisotropy = 8;
    }
    ~ControllerTest() override { OpenGL::ResetDeviceInfo(); }
    void TearDown() override {
        EXPECT_EQ(mCalls.GetRedundant(), 0u)
            << "calls that set what the device already held:" << mCalls.GetRedundantNames();
    }

    // Reads the unit counts so that later calls record only what they change.
    void ReadUnitCounts() {
        mController.ActivateTextureUnit(0);
        Forget();
    }

    Lines Take() { return mDevice.TakeCalls(); }
    // The calls that reached the device since the last look.
    unsigned CallCount() { return mCalls.Count(); }
    // Forgets the calls made so far, recorded and counted.
    void Forget() {
        mDevice.ClearCalls();
        mCalls.Count();
    }
    // For a test that starts another controller on the device.
    void StartAgain() {
        mDevice.ClearCalls();
        mCalls.StartAgain();
    }

    // Declared first: the device outlives the controller.
    GLRecorder mDevice;
    CallCounting mCalls;
    RecordedController mController;
};

}  // namespace Qx::Test
