#pragma once

#include "gl/GLApi.h"

namespace Qx::OpenGL {

// What the device offers, detected once per process by the first
// CheckCapabilities and read by the controller, textures, render targets,
// shaders and the engine.
struct DeviceInfo {
    // Detected feature level: 1.0, 1.3, 1.5 or 2.0.
    static inline float mVersion = 1.0f;
    static inline bool mHalfFloat = false;
    static inline bool mFloatTextures = false;
    // Frame buffer objects and vertex buffer objects both present.
    static inline bool mBuffers = false;
    static inline bool mDrawBuffers = false;
    static inline bool mPackedDepthStencil = false;
    // A framebuffer with an RGBA and an RGB10_A2 colour attachment is complete.
    static inline bool mMixedFormats = false;
    static inline bool mOcclusionQueries = false;
    static inline bool mShaders = false;
    static inline int mFixedTextureUnits = 0;
    static inline int mShaderTextureUnits = 0;
    static inline int mTextureCoordinates = 0;
    static inline int mMaxTextureSize = 0;
    static inline int mMaxLights = 0;
    static inline int mMaxColorAttachments = 0;
    // 0 when anisotropic filtering is not offered.
    static inline int mMaxAnisotropy = 0;
    // The device is Mesa's software rasterizer (llvmpipe or softpipe), where
    // every texel read costs processor time: anisotropic filtering there
    // costs about three times the whole frame.
    static inline bool mSoftwareRasterizer = false;
};

// Fetches the extension entry points; each missing one is logged. Returns
// true when every required one was found.
bool LoadExtensions();

// True when the name occurs anywhere in the device's extension string (a
// prefix of a longer name matches too). An absent name is logged as an error
// when required, else as a warning.
bool HasExtension(const char* name, bool required);

// Whether a framebuffer with one RGBA and one RGB10_A2 colour texture is complete.
bool TestMixedFormats();

// Detects the device on the first call (logging a report and showing a
// message box when it falls short); every call answers whether the detected
// level reaches the required one.
bool CheckCapabilities(float required);

// Reads the device's error code: null for none, else its description.
const char* GetErrorText();

// One integer limit of the device.
int GetInteger(GLenum name);

// Forgets the detection, the kept extension string and the record, as for a
// new device (every new context, a test's fresh one included).
void ResetDeviceInfo();

}  // namespace Qx::OpenGL
