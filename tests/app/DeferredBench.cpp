/*
 * Records what is asked of the engine as short text events, and runs small scenes through the
 * deferred pipeline so that tests can compare those events. The overrides that record pass their
 * call on to the real engine, except the shader one, which answers by itself from the lights set
 * so far. A bench is used in order: construct it, read a scene, then draw frames. Each frame
 * starts its event list afresh, while targets, light names and occupied slots carry over.
 */
#include "tests/app/DeferredBench.h"

#include "gl/DeviceInfo.h"
#include "render/IShader.h"
#include "render/ITexture.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Root.h"

namespace Qx::Fixture {
namespace {

// These tables are indexed by the enums' values, so their order must follow the enums, and a value
// beyond the end would read outside the array.
const char* kCullingNames[] = {"None", "Front", "Back"};
const char* kBlendingNames[] = {"None", "Normal", "Add", "?", "Modulate"};
const char* kConditionNames[] = {"Never",   "Less",     "Equal",          "LessOrEqual",
                                 "Greater", "NotEqual", "GreaterOrEqual", "Always"};

}  // namespace

RecordingEngine::RecordingEngine() {
    // Gives six names a limit, from "Deferred/pointLightSSAO" to
    // "Deferred/directionalLightPictureHalf". A shader without an entry here answers 0 lights.
    for (const char* kind : {"point", "directional"})
        for (const char* form : {"SSAO", "Picture", "PictureHalf"})
            mVariantLimits[std::string("Deferred/") + kind + "Light" + form] = 8;
}

IRenderTarget* RecordingEngine::CreateRenderTarget() {
    IRenderTarget* target = Engine::CreateRenderTarget();
    mTargets.push_back(target);
    return target;
}

std::string RecordingEngine::TargetName(const IRenderTarget* target) const {
    // Numbers count from 1 in order of creation, so making targets in another order renames them
    // in the expected events. A target that is not in the list reads as "screen".
    for (size_t i = 0; i < mTargets.size(); ++i)
        if (mTargets[i] == target) return std::to_string(i + 1);
    return "screen";
}

void RecordingEngine::SetActiveRenderTarget(IRenderTarget* target) {
    mEvents.push_back("target " + TargetName(target));
    Engine::SetActiveRenderTarget(target);
}

// Answers the smaller of the occupied slots and the variant's limit: six lights with a limit of
// four give 4, two lights give 2. Lights must therefore be set before the shader is. A null shader
// leaves no event.
int RecordingEngine::SetActiveShader(const IShader* shader, bool) {
    if (!shader) return 0;
    const std::string name = shader->GetName().GetBuffer();
    mEvents.push_back("shader " + name);
    // Its variants are those of the sources it names, whatever the defines.
    auto limit = mVariantLimits.find(name.substr(0, name.find('?')));
    // A name without '?' was looked up whole, since substr with npos keeps everything.
    if (limit == mVariantLimits.end()) return 0;
    const int enabled = int(mSlots.size());
    return enabled < limit->second ? enabled : limit->second;
}

void RecordingEngine::SetActiveLight(const ILight* light, uint index) {
    // Keyed by slot, the map's size is the number of lights now set: replacing a slot's light does
    // not count twice, and emptying a free slot changes nothing.
    if (light)
        mSlots[index] = light;
    else
        mSlots.erase(index);
    auto name = mLightNames.find(light);
    mEvents.push_back("light " + std::to_string(index) + " " +
                      (!light ? "off" : name != mLightNames.end() ? name->second : "?"));
    Engine::SetActiveLight(light, index);
}

void RecordingEngine::SetActiveTexture(const ITexture* texture, uint unit) {
    mEvents.push_back("texture " + std::to_string(unit) + " " +
                      (texture ? texture->GetName().GetBuffer() : "none"));
    Engine::SetActiveTexture(texture, unit);
}

void RecordingEngine::SetCulling(Culling culling) {
    mEvents.push_back(std::string("cull ") + kCullingNames[uint(culling)]);
    Engine::SetCulling(culling);
}

void RecordingEngine::SetActiveDepthFunction(Condition condition) {
    mEvents.push_back(std::string("depth ") + kConditionNames[uint(condition)]);
    Engine::SetActiveDepthFunction(condition);
}

void RecordingEngine::SetBlending(Blending blending) {
    mEvents.push_back(std::string("blend ") + kBlendingNames[uint(blending)]);
    Engine::SetBlending(blending);
}

void RecordingEngine::SetStencilTest(bool on) {
    mEvents.push_back(std::string("stencil ") + (on ? "on" : "off"));
    Engine::SetStencilTest(on);
}

void RecordingEngine::SetActiveProjection(bool perspective) {
    mEvents.push_back(std::string("projection ") + (perspective ? "perspective" : "screen"));
    Engine::SetActiveProjection(perspective);
}

void RecordingEngine::Clear(bool color, bool depth, bool stencil) {
    mEvents.push_back(std::string("clear") + (color ? " colour" : "") + (depth ? " depth" : "") +
                      (stencil ? " stencil" : ""));
    Engine::Clear(color, depth, stencil);
}

uint RecordingEngine::Draw(Drawable drawable) {
    mEvents.push_back(drawable == Drawable::InvertedQuad ? "draw quad" : "draw other");
    return Engine::Draw(drawable);
}

// The count is of indices, not triangles: the cube's twelve triangles read "draw indices 36", and
// a sphere of 80 reads "draw indices 240".
uint RecordingEngine::DrawIndices(const IVBO* indexBuffer, Primitive primitive, uint count) {
    mEvents.push_back("draw indices " + std::to_string(count));
    return Engine::DrawIndices(indexBuffer, primitive, count);
}

std::vector<std::string> RecordingEngine::Events(
    std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> kept;
    for (const std::string& event : mEvents)
        for (const char* prefix : prefixes)
            if (event.rfind(prefix, 0) == 0) {
                // Stopping at the first match keeps an event once even if two prefixes fit it,
                // such as "light" and "light 0". Events stay in recorded order, whatever the order
                // of the prefixes.
                kept.push_back(event);
                break;
            }
    return kept;
}

DeferredBench::DeferredBench(const Vector2i& size) {
    // The device gets its limits before Init, so the engine starts on one that already reports
    // them.
    mDevice.OfferFeatureLevelTwo();
    mDevice.SetInteger(GL_MAX_LIGHTS, 8);
    mDevice.SetInteger(GL_MAX_TEXTURE_IMAGE_UNITS, 8);
    mDevice.SetInteger(GL_MAX_COLOR_ATTACHMENTS_EXT, 4);
    mDevice.SetInteger(GL_MAX_TEXTURE_SIZE, 4096);
    mGraphics.Init();
    mGraphics.SetViewport(size);
    mCore = new Core(&mApplication, nullptr, &mGraphics, nullptr);
}

DeferredBench::~DeferredBench() {
    // The core holds pointers to the engine and the application, so it goes first, while both
    // still exist. The device info lives outside the bench and is reset so that the next one does
    // not inherit it.
    delete mCore;
    mGraphics.Release();
    OpenGL::ResetDeviceInfo();
}

void DeferredBench::Read(const std::string& text, std::initializer_list<const char*> lights) {
    TreeNode document;
    document.Load(text.data(), uint(text.size()));
    mCore->SerializeFrom(document);
    mCore->Update();
    for (const char* name : lights) {
        auto* light = dynamic_cast<Scene::Light*>(mCore->GetRoot()->FindObject(name));
        // Events find a light by the address of its parameters, so the name holds for that object
        // only. Names the scene lacks are skipped, which lets a test pass one long list for
        // several scenes.
        if (light) mGraphics.NameLight(&light->GetParams(), name);
    }
}

uint DeferredBench::Frame(bool highQuality) {
    auto* camera = dynamic_cast<Scene::Camera*>(mCore->GetRoot()->FindObject("Default Camera"));
    mCore->Update();
    mCore->PrepareScene(camera);
    // Cleared after the update and the culling, so that the events tell only what the pipeline's
    // drawing did.
    mGraphics.mEvents.clear();
    return mPipeline.DrawDeferred(*mCore, mGraphics.GetTechnique("Deferred"), highQuality);
}

Scene::IObject* DeferredBench::Find(const char* name) {
    return mCore->GetRoot()->FindObject(String("%s", name));
}

uint DeferredBench::Frame(bool highQuality, const Vector2i& size) {
    // The new size stays in force for later frames that name none.
    mGraphics.SetViewport(size);
    return Frame(highQuality);
}

// Each face has four vertices of its own, 24 in all, because a corner's normal differs between the
// three faces that meet there. The text stops inside the "Scene" braces, so `lights` must hold
// whole sections, each ending in a newline; the last brace is added after them.
std::string CubeScene(const std::string& lights) {
    return R"(
Graphics
{
    Material = Red
    {
        Diffuse = 1 0 0 1
        Technique = Deferred
    }
}
Mesh = Cube
{
    Vertices
    {
         1 -1 -1   1  0  0  0 0
         1  1 -1   1  0  0  1 0
         1  1  1   1  0  0  1 1
         1 -1  1   1  0  0  0 1
        -1  1 -1  -1  0  0  0 0
        -1 -1 -1  -1  0  0  1 0
        -1 -1  1  -1  0  0  1 1
        -1  1  1  -1  0  0  0 1
         1  1 -1   0  1  0  0 0
        -1  1 -1   0  1  0  1 0
        -1  1  1   0  1  0  1 1
         1  1  1   0  1  0  0 1
        -1 -1 -1   0 -1  0  0 0
         1 -1 -1   0 -1  0  1 0
         1 -1  1   0 -1  0  1 1
        -1 -1  1   0 -1  0  0 1
        -1 -1  1   0  0  1  0 0
         1 -1  1   0  0  1  1 0
         1  1  1   0  0  1  1 1
        -1  1  1   0  0  1  0 1
        -1  1 -1   0  0 -1  0 0
         1  1 -1   0  0 -1  1 0
         1 -1 -1   0  0 -1  1 1
        -1 -1 -1   0  0 -1  0 1
    }
    Indices = Triangles
    {
         0  1  2
         0  2  3
         4  5  6
         4  6  7
         8  9 10
         8 10 11
        12 13 14
        12 14 15
        16 17 18
        16 18 19
        20 21 22
        20 22 23
    }
}
Scene
{
    Camera = Default Camera
    {
        Position = 3 -4 3
        Rotation = -3 4 -3
        Range = 1 50
    }
    Model = Cube
    {
        Limb = Body
        {
            Mesh = Cube
            Material = Red
        }
    }
)" + lights + "}\n";
}

}  // namespace Qx::Fixture
