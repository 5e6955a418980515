#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/BufferBindings.h"
#include "render/Controller.h"
#include "render/DeviceInfo.h"
#include "tests/render/GLRecorder.h"

namespace Qx::Test {

using Lines = std::vector<std::string>;

// The controller alone: the manager half of the graphics interface belongs
// to the engine and is not exercised by the controller's tests.
class RecordedController : public OpenGL::Controller {
public:
    bool IsPointVisible(const Vector3f&) override { return false; }
    Vector3f ConvertTo3D(const Vector2i&) override { return Vector3f(); }
    Vector2i ConvertTo2D(const Vector3f&) override { return Vector2i(); }
    bool Init() override { return true; }
    void Release() override {}
    void Clear(bool, bool, bool) override {}
    void BeginFrame() override {}
    void EndFrame() override {}
    uint Draw(Drawable) override { return 0; }
    IVBO* CreateVBO() override { return nullptr; }
    IRenderTarget* CreateRenderTarget() override { return nullptr; }
    ITexture* GetTexture(const String&) override { return nullptr; }
    IFont* GetFont(const String&) override { return nullptr; }
    void DeleteVBO(IVBO*) override {}
    ITechnique* GetTechnique(const String&) override { return nullptr; }
    IMaterial* GetMaterial(const String&) override { return nullptr; }
    IShader* GetShader(const String&) override { return nullptr; }
    void DeleteTechnique(ITechnique*) override {}
    void DeleteMaterial(IMaterial*) override {}
    void DeleteShader(IShader*) override {}
    void DeleteRenderTarget(IRenderTarget*) override {}
    void DeleteTexture(ITexture*) override {}
    void DeleteFont(IFont*) override {}
    bool SerializeFrom(const TreeNode&) override { return false; }
    bool SerializeTo(TreeNode&) override { return false; }

    using Controller::ReleaseBindings;
};

// A fresh controller on a recorded device with four shader texture units,
// two fixed-function units, two lights and anisotropy up to 8.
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

    // Reads the unit counts so that later calls record only what they change.
    void ReadUnitCounts() {
        mController.ActivateTextureUnit(0);
        mDevice.ClearCalls();
    }

    Lines Take() { return mDevice.TakeCalls(); }

    // Declared first: the device outlives the controller.
    GLRecorder mDevice;
    RecordedController mController;
};

}  // namespace Qx::Test
