#pragma once

#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "tests/support/GLRecorder.h"

namespace Qx::Test {

// Makes the recording device table pass for a level-two device, as the
// benchmarks that measure the engine's own work without a driver need it:
// the device details are read afresh, and the texture units and lights are
// set when given (zero keeps the recorder's own).
inline void PrepareBenchDevice(GLRecorder& device, int textureUnits = 0, int lights = 0) {
    OpenGL::ResetDeviceInfo();
    OpenGL::ResetBindings();
    device.SetString(GL_RENDERER, "Bench Renderer");
    device.SetString(GL_VENDOR, "Bench Vendor");
    device.OfferFeatureLevelTwo();
    if (textureUnits) device.SetInteger(GL_MAX_TEXTURE_UNITS, textureUnits);
    if (lights) device.SetInteger(GL_MAX_LIGHTS, lights);
    OpenGL::CheckCapabilities(2.0f);
}

}  // namespace Qx::Test
