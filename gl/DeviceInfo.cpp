/*
 * Finds out what the device can do and keeps the result in DeviceInfo. The first CheckCapabilities
 * runs the detection: strings and limits are read, then the feature levels are tried in rising
 * order until one fails or the required level is reached. Entry points are loaded before the
 * levels that use them, and the framebuffer test runs only once framebuffers are known to exist.
 * Later calls just compare the stored version, until ResetDeviceInfo makes the next one detect
 * again. All of it talks to the device, so a context has to be current.
 */
#include "gl/DeviceInfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/Log.h"
#include "foundation/Message.h"
#include "gl/BufferBindings.h"

namespace Qx::OpenGL {

namespace {

// Set until the first CheckCapabilities, and again by ResetDeviceInfo.
bool gDetectionPending = true;
// Copy of the device's extension list, filled by the first HasExtension; empty means not read yet.
std::string gExtensions;

// The device strings may be null (no context, or a driver without GLSL).
const char* DeviceString(GLenum name) {
    const GLubyte* text = GL().GetString(name);
    // An empty string in place of null lets the callers search, parse and print the result without
    // checks.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Reads the number a version string starts with: "2.1 Mesa" gives 2.1. Text that is empty or
// starts with a word gives 0, which as a shading language version fails the test for level 2.0.
float LeadingNumber(const char* text) {
    float value = 0.0f;
    return std::sscanf(text, "%f", &value) == 1 ? value : 0.0f;
}

void LogMissingEntryPoint(const char* name) {
    Log("[OPENGL]  ERROR! Function not supported: '%s'", name);
}

// Looks at the loaded function pointers, so it tells something only after LoadExtensions has run.
bool HasQueryEntryPoints() {
    const GLApi& gl = GL();
    return gl.GenQueries && gl.BeginQuery && gl.EndQuery && gl.GetQueryObjectuiv &&
           gl.DeleteQueries;
}

// Holds the driver's own strings without copying them; it lives only as long as one Detect call.
struct DeviceStrings {
    const char* mRenderer;
    const char* mVendor;
    const char* mVersion;
    float mReportedVersion;
    float mShadingLanguage;
};

void ReadLimits() {
    DeviceInfo::mFixedTextureUnits = GetInteger(GL_MAX_TEXTURE_UNITS);
    DeviceInfo::mShaderTextureUnits = GetInteger(GL_MAX_TEXTURE_IMAGE_UNITS);
    DeviceInfo::mTextureCoordinates = GetInteger(GL_MAX_TEXTURE_COORDS);
    DeviceInfo::mMaxTextureSize = GetInteger(GL_MAX_TEXTURE_SIZE);
    DeviceInfo::mMaxLights = GetInteger(GL_MAX_LIGHTS);
    DeviceInfo::mMaxColorAttachments = GetInteger(GL_MAX_COLOR_ATTACHMENTS_EXT);
    // The limit is asked for only when the extension is present, because the name is otherwise
    // unknown to the device and the query would raise an error.
    DeviceInfo::mMaxAnisotropy = HasExtension("GL_EXT_texture_filter_anisotropic", false)
                                     ? GetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT)
                                     : 0;
}

// Level 1.5: buffers and frame buffer objects. Returns whether it was reached;
// `full` tells whether every optional part of it is present.
bool DetectLevel15(bool& full) {
    DeviceInfo::mHalfFloat = HasExtension("GL_ARB_half_float_pixel", false);
    DeviceInfo::mFloatTextures = HasExtension("GL_ARB_texture_float", false);
    bool framebuffers = HasExtension("GL_EXT_framebuffer_object", true);
    bool vertexBuffers = HasExtension("GL_ARB_vertex_buffer_object", true);
    DeviceInfo::mBuffers = framebuffers && vertexBuffers;
    DeviceInfo::mDrawBuffers = HasExtension("GL_ARB_draw_buffers", true);
    DeviceInfo::mPackedDepthStencil = HasExtension("GL_EXT_packed_depth_stencil", true);
    bool occlusion = HasExtension("GL_ARB_occlusion", false);
    // The extension alone is not enough: the query entry points are optional,
    // and without them a query would call through null.
    DeviceInfo::mOcclusionQueries = occlusion && HasQueryEntryPoints();
    // Stops with the version still at 1.3, since this level rests on both kinds of buffer; the
    // other features only decide between full and partial.
    if (!DeviceInfo::mBuffers) return false;
    DeviceInfo::mVersion = 1.5f;
    // Occlusion counts by its extension alone here, so a device can be reported as full while
    // mOcclusionQueries is false.
    full = DeviceInfo::mHalfFloat && DeviceInfo::mFloatTextures && DeviceInfo::mDrawBuffers &&
           occlusion;
    // The test attaches two colour textures, so it runs only where drawing to several buffers is
    // offered, and only after framebuffers were found above.
    if (DeviceInfo::mDrawBuffers) DeviceInfo::mMixedFormats = TestMixedFormats();
    return true;
}

// Level 2.0: shader objects with shading language 1.1 or later.
bool DetectLevel20(float shadingLanguage) {
    // Each extension is looked up before the results are combined, so that every missing one
    // reaches the log rather than just the first.
    bool objects = HasExtension("GL_ARB_shader_objects", true);
    bool fragment = HasExtension("GL_ARB_fragment_shader", true);
    bool vertex = HasExtension("GL_ARB_vertex_shader", true);
    // A language version of "1.10" reads as 1.1 and passes, while "1.05" does not.
    DeviceInfo::mShaders = objects && fragment && vertex && shadingLanguage >= 1.1f;
    if (DeviceInfo::mShaders) DeviceInfo::mVersion = 2.0f;
    return DeviceInfo::mShaders;
}

// Runs the levels up to the required one; returns the verdict on the device.
bool DetectLevels(float required, float shadingLanguage, bool& full) {
    bool ok = LoadExtensions();
    if (required < 1.3f) return ok;
    // Looked up before the load result is tested, so a missing extension is logged even when entry
    // points are missing too.
    bool depthTextures = HasExtension("GL_ARB_depth_texture", true);
    if (!depthTextures || !ok) return false;
    DeviceInfo::mVersion = 1.3f;
    if (required < 1.5f) return true;
    if (!DetectLevel15(full)) return false;
    if (required < 2.0f) return true;
    return DetectLevel20(shadingLanguage);
}

const char* Supported(bool supported) { return supported ? "Supported" : "Not supported"; }

void LogReport(const DeviceStrings& strings, bool full) {
    Log("[OPENGL]  Device driver information:");
    Log("          - Videocard:             %s", strings.mRenderer);
    Log("          - Vendor Brand:          %s", strings.mVendor);
    Log("          - Reported Version:      %.1f (%s)", strings.mReportedVersion, strings.mVersion);
    Log("          - Detected Version:      %.1f (%s)", DeviceInfo::mVersion, full ? "full" : "partial");
    Log("          - Shader Version:        %.1f", strings.mShadingLanguage);
    Log("          - FFP Texture Units:     %d", DeviceInfo::mFixedTextureUnits);
    Log("          - Shader Texture Units:  %d", DeviceInfo::mShaderTextureUnits);
    Log("          - Texture Width Limit:   %d", DeviceInfo::mMaxTextureSize);
    Log("          - Texture Coordinates:   %d", DeviceInfo::mTextureCoordinates);
    Log("          - Hardware Lights:       %d", DeviceInfo::mMaxLights);
    Log("          - FBO Attachments:       %d", DeviceInfo::mMaxColorAttachments);
    Log("          - FBO Mixed Formats:     %s", Supported(DeviceInfo::mMixedFormats));
    Log("          - FBO Packed Stencil:    %s", Supported(DeviceInfo::mPackedDepthStencil));
}

void Detect(float required) {
    // Cleared before the work starts, so a device that falls short is neither probed again nor
    // announced by a second message box.
    gDetectionPending = false;
    // Only DetectLevel15 changes this, so a run that ends below that level counts as full.
    bool full = true;
    DeviceStrings strings;
    strings.mRenderer = DeviceString(GL_RENDERER);
    DeviceInfo::mSoftwareRasterizer = std::strstr(strings.mRenderer, "llvmpipe") != nullptr ||
                                      std::strstr(strings.mRenderer, "softpipe") != nullptr;
    strings.mVendor = DeviceString(GL_VENDOR);
    strings.mVersion = DeviceString(GL_VERSION);
    const char* shadingLanguage = DeviceString(GL_SHADING_LANGUAGE_VERSION);
    ReadLimits();
    strings.mReportedVersion = LeadingNumber(strings.mVersion);
    strings.mShadingLanguage = LeadingNumber(shadingLanguage);
    bool ok = DetectLevels(required, strings.mShadingLanguage, full);
    // A device that reaches 2.0 with every optional part gets no report; anything less leaves its
    // details in the log, which the message below refers to.
    if (!ok || DeviceInfo::mVersion < 2.0f || !full) LogReport(strings, full);
    if (!ok) {
        ShowMessage("Your videocard driver does not support one or more of the required "
                    "features.\nCheck 'log.txt' for more information.");
    }
}

}  // namespace

bool LoadExtensions() { return LoadExtensionEntryPoints(&LogMissingEntryPoint); }

bool HasExtension(const char* name, bool required) {
    // Read once and copied, as this is called for many names. While the device gives no string the
    // copy stays empty, and the next call asks again.
    if (gExtensions.empty()) gExtensions = DeviceString(GL_EXTENSIONS);
    if (gExtensions.find(name) != std::string::npos) return true;
    Log("[OPENGL]  %s! Functionality not supported: '%s'", required ? "ERROR" : "WARNING", name);
    return false;
}

bool TestMixedFormats() {
    GLuint textures[2] = {0, 0};
    const GLint formats[2] = {GL_RGBA, GL_RGB10_A2};
    GL().GenTextures(2, textures);
    for (int i = 0; i < 2; ++i) {
        GL().BindTexture(GL_TEXTURE_2D, textures[i]);
        // One texel without data is enough, since completeness depends on the formats and sizes
        // and not on the contents.
        GL().TexImage2D(GL_TEXTURE_2D, 0, formats[i], 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    }
    GL().BindTexture(GL_TEXTURE_2D, 0);
    GLuint framebuffer = 0;
    GL().GenFramebuffers(1, &framebuffer);
    // Stays 0 when no framebuffer could be created. That is not the complete status, so the test
    // then answers false.
    GLenum status = 0;
    if (framebuffer) {
        BindFramebuffer(framebuffer);
        GL().FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  textures[0], 0);
        GL().FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT1_EXT, GL_TEXTURE_2D,
                                  textures[1], 0);
        status = GL().CheckFramebufferStatus(GL_FRAMEBUFFER_EXT);
        // The test does not restore earlier bindings: it leaves framebuffer 0 bound, and no 2D
        // texture on the selected unit.
        BindFramebuffer(0);
        GL().DeleteFramebuffers(1, &framebuffer);
    }
    // Freed on the failure path too, so a refused framebuffer leaks nothing.
    GL().DeleteTextures(2, textures);
    return status == GL_FRAMEBUFFER_COMPLETE_EXT;
}

// The required level shapes the detection only on the call that runs it; on later calls it is just
// compared with the stored version.
bool CheckCapabilities(float required) {
    if (gDetectionPending) Detect(required);
    return DeviceInfo::mVersion >= required;
}

const char* GetErrorText() {
    // Reading the error also clears it, so a second call does not return the same error again.
    GLenum code = GL().GetError();
    switch (code) {
        case GL_NO_ERROR: return nullptr;
        case GL_INVALID_ENUM: return "An unacceptable value is specified for an enumerated argument";
        case GL_INVALID_VALUE: return "A numeric argument is out of range";
        case GL_INVALID_OPERATION: return "The specified operation is not allowed in the current state";
        case GL_STACK_OVERFLOW: return "This command would cause a stack overflow";
        case GL_STACK_UNDERFLOW: return "This command would cause a stack underflow";
        case GL_OUT_OF_MEMORY: return "There is not enough memory left to execute the command";
        case GL_INVALID_FRAMEBUFFER_OPERATION_EXT: return "Invalid frame buffer operation";
        default:
            // The returned text is fixed, so the log is the only place where the actual code
            // appears.
            Log("[OPENGL]  Undocumented error: '0x%x'", code);
            return "Undocumented OpenGL error";
    }
}

int GetInteger(GLenum name) {
    // A failed query leaves the variable untouched, so a limit the device does not know reads as
    // 0.
    GLint value = 0;
    GL().GetIntegerv(name, &value);
    return value;
}

void ResetDeviceInfo() {
    gDetectionPending = true;
    // Without this HasExtension would go on answering from the previous device's list.
    gExtensions.clear();
    // Detection only ever raises the version from this starting value and skips the fields of
    // levels it does not reach, so each field has to return to its default here, including one
    // added later.
    DeviceInfo::mVersion = 1.0f;
    DeviceInfo::mHalfFloat = false;
    DeviceInfo::mFloatTextures = false;
    DeviceInfo::mBuffers = false;
    DeviceInfo::mDrawBuffers = false;
    DeviceInfo::mPackedDepthStencil = false;
    DeviceInfo::mMixedFormats = false;
    DeviceInfo::mOcclusionQueries = false;
    DeviceInfo::mShaders = false;
    DeviceInfo::mFixedTextureUnits = 0;
    DeviceInfo::mShaderTextureUnits = 0;
    DeviceInfo::mTextureCoordinates = 0;
    DeviceInfo::mMaxTextureSize = 0;
    DeviceInfo::mMaxLights = 0;
    DeviceInfo::mMaxColorAttachments = 0;
    DeviceInfo::mMaxAnisotropy = 0;
    DeviceInfo::mSoftwareRasterizer = false;
}

}  // namespace Qx::OpenGL
