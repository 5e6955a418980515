/*
 * Sets the device up and takes it down, clears the active render target or the screen, and reads
 * and writes the "Graphics" section of a document. mThread ties these together: Init sets it once
 * the device has passed the capability check, Release zeroes it, and SerializeFrom refuses to read
 * while it is 0. Clear works through the controller's setters and puts back what it changed of
 * colour write, depth write and depth test. Reading fetches named resources through getters that
 * create what is not there yet.
 */
#include "gl/Engine.h"

#include <functional>
#include <thread>

#include "gl/DebugOutput.h"
#include "gl/DeviceInfo.h"
#include "gl/GLApi.h"

namespace Qx::OpenGL {

namespace {

// Never 0, which marks an engine that is not initialised.
uint CurrentThreadId() {
    // The hash is cut to the width of uint, so even a real thread can come out as 0.
    uint id = uint(std::hash<std::thread::id>()(std::this_thread::get_id()));
    return id ? id : 1;
}

}  // namespace

bool Engine::Init() {
    if (mThread) return true;
    // Fails before mThread is set, so a later Init tries again from the start.
    if (!CheckCapabilities(2.0f)) return false;
    mThread = CurrentThreadId();
    LoadDiagnosticEntryPoints();
    if (InstallDebugOutput()) SetSwitch(PackedState::Switch::DebugOutput, true);
    SetDepthWrite(true);
    SetDepthTest(true);
    SetAlphaTest(true);
    SetAlphaCutoff(0.003921569f);
    SetBlending(Blending::Normal);
    // Stays off: the fog range is still empty here.
    SetFog(true);
    SetCulling(Culling::Back);
    SetFogRange(Vector2f(30.0f, 75.0f));
    SetCameraRange(Vector2f(1.0f, 100.0f));
    SetCameraFOV(90.0f);
    // A document's "Default AF" replaces this.
    SetDefaultAF(GetDeviceDefaultAF());
    // Starts from the state the setters above have left, so ApplyState adds to it and undoes none
    // of it.
    PackedState fixed = GetDeviceState();
    fixed.SetLinearFog(true);
    fixed.SetFastestFog(true);
    fixed.SetSeparateSpecular(true);
    // Only the lights light the scene.
    fixed.SetAmbientLight(0.0f, 0.0f, 0.0f, 1.0f);
    ApplyState(fixed);
    // Frames are not held back for the vertical retrace.
    if (GL().SwapInterval) GL().SwapInterval(0);
    return true;
}

void Engine::Release() {
    if (!mThread) return;
    mThread = 0;
    // The controller must not keep pointing at what is destroyed below.
    ReleaseBindings();
    mVBOs.DeleteAll();
    ReleaseShading();
    DestroyFonts();
    ReleaseTargetsAndTextures();
}

IVBO* Engine::CreateVBO() { return mVBOs.AddToFreeSlot(new VBO()); }

void Engine::DeleteVBO(IVBO* buffer) {
    if (!buffer) return;
    mVBOs.DeleteInSlot(buffer);
    ForgetBuffer(buffer);
}

// Planes the active target lacks are dropped from the request: with a target that has depth only,
// Clear(true, true, false) clears just depth, and the sky box is not drawn either.
void Engine::Clear(bool color, bool depth, bool stencil) {
    if (!color && !depth && !stencil) return;
    IRenderTarget* target = GetActiveRenderTarget();
    if (target) {
        color = color && target->HasColor();
        depth = depth && target->HasDepth();
        stencil = stencil && target->HasStencil();
    }
    bool depthWrite = GetDepthWrite();
    bool depthTest = GetDepthTest();
    bool colorWrite = GetColorWrite();
    if (ClearsWithSkybox()) {
        ClearBehindSkybox(color, depth, stencil);
    } else {
        // A GL clear obeys the write masks, so colour and depth writes are switched on for the
        // planes to be cleared.
        GLbitfield mask = 0;
        if (color) {
            SetColorWrite(true);
            SetClearColor(target ? target->GetBackgroundColor() : GetBackgroundColor());
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            mask |= GL_DEPTH_BUFFER_BIT;
            SetDepthWrite(true);
        }
        if (stencil) mask |= GL_STENCIL_BUFFER_BIT;
        if (mask) GL().Clear(mask);
    }
    if (GetColorWrite() != colorWrite) SetColorWrite(colorWrite);
    if (GetDepthWrite() != depthWrite) SetDepthWrite(depthWrite);
    if (GetDepthTest() != depthTest) SetDepthTest(depthTest);
}

// A "Graphics" child ends the reading of the outer node, so entries after it are passed over. A
// value that does not parse leaves its setting as it was.
bool Engine::SerializeFrom(const TreeNode& node) {
    if (!mThread) return false;
    String skybox;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        // Both a whole document and its "Graphics" section may be passed in.
        if (child.mName == "Graphics") return SerializeFrom(child);
        if (ReadTextureEntry(child, skybox)) continue;
        if (child.mName == "Default AF" || child.mName == "Anisotropic Filter") {
            int level = 0;
            if (child.mValue >> level) SetDefaultAF(uint(level));
        } else if (child.mName == "Background Color") {
            Color4f color;
            if (child.mValue >> color) SetBackgroundColor(color);
        } else if (child.mName == "Fog Range") {
            Vector2f range;
            if (child.mValue >> range) SetFogRange(range);
        } else if (child.mName == "Font") {
            GetFont(child.mValue)->SerializeFrom(child);
        } else {
            ReadShadingEntry(child);
        }
    }
    // Set after the loop, so the sky box may be named ahead of the "Texture" entry that describes
    // it.
    if (skybox.IsValid()) SetActiveSkybox(GetTexture(skybox));
    return true;
}

bool Engine::SerializeTo(TreeNode& node) {
    TreeNode& graphics = node.AddChild("Graphics");
    graphics.AddChild("Default AF").mValue.Set("%d", int(GetDefaultAF()));
    const Color4f& background = GetBackgroundColor();
    // Three decimals are kept: 0.12345 is written as 0.123.
    graphics.AddChild("Background Color")
        .mValue.Set("%.3f %.3f %.3f %.3f", background.r, background.g, background.b, background.a);
    const Vector2f& fog = GetFogRange();
    graphics.AddChild("Fog Range").mValue.Set("%f %f", fog.x, fog.y);
    // A sky box that is no cube map is never drawn, so it is not written either.
    const ITexture* skybox = GetActiveSkybox();
    if (skybox && skybox->GetType() == ITexture::Type::EnvironmentCubeMap)
        graphics.AddChild("Skybox").mValue = skybox->GetName();
    WriteTechniques(graphics);
    WriteTextures(graphics);
    WriteMaterials(graphics);
    SerializeFontsTo(graphics);
    WriteShaders(graphics);
    return true;
}

}  // namespace Qx::OpenGL
