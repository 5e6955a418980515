#include "deferred/DeferredLights.h"

#include <algorithm>
#include <cmath>

#include "deferred/FullScreenPass.h"
#include "foundation/Color4f.h"
#include "foundation/Icosa.h"
#include "foundation/Matrix44.h"
#include "foundation/String.h"
#include "foundation/Vector3f.h"
#include "gl/PassTimer.h"
#include "render/IGraphics.h"
#include "render/ILight.h"

namespace Qx {
namespace {

using Form = DeferredLights::Form;

const char* const kPointShaderNames[] = {"Deferred/pointLightSSAO", "Deferred/pointLightPicture",
                                         "Deferred/pointLightPictureHalf"};
const char* const kDirectionalShaderNames[] = {"Deferred/directionalLightSSAO",
                                               "Deferred/directionalLightPicture",
                                               "Deferred/directionalLightPictureHalf"};
static_assert(sizeof(kPointShaderNames) / sizeof(kPointShaderNames[0]) == uint(Form::Count) &&
                  sizeof(kDirectionalShaderNames) / sizeof(kDirectionalShaderNames[0]) ==
                      uint(Form::Count),
              "every form has its programs");

bool IsDirectional(const ILight& light) { return light.GetType() == 0; }

// Whether a light's colour (which a light may not have) adds anything.
bool Adds(const Color4f* color) { return color && color->HasRedGreenOrBlue(); }

// A point light's falloff power as the light shaders take it (at least 1),
// when it is a whole number a program can be built for; 0 otherwise.
uint WholeFalloffPower(const ILight& light) {
    const float* attenuation = light.GetAttenuation();
    const float power = attenuation ? std::max(attenuation[1], 1.0f) : 1.0f;
    return power <= float(DeferredLights::kMostFalloffPower) && power == std::floor(power)
               ? uint(power)
               : 0;
}

}  // namespace

void DeferredLights::BuildSphere(IGraphics& graphics) {
    Array<Vector3f> vertices;
    Array<ushort> indices;
    Icosa::Build(1, vertices, indices);
    mSpherePositions = graphics.CreateVBO();
    mSphereIndices = graphics.CreateVBO();
    if (mSpherePositions)
        mSpherePositions->Set(&vertices[0], vertices.GetCount() * sizeof(Vector3f),
                              IVBO::BufferType::Vertex, false);
    if (mSphereIndices)
        mSphereIndices->Set(&indices[0], indices.GetCount() * sizeof(ushort),
                            IVBO::BufferType::Index, false);
    mSphereIndexCount = indices.GetCount();
}

void DeferredLights::ForgetResources() {
    for (const IShader*& shader : mPointShaders) shader = nullptr;
    mDirectionalShaders.clear();
    mSpherePositions = mSphereIndices = nullptr;
    mSphereIndexCount = 0;
}

uint DeferredLights::DrawPointLights(IGraphics& graphics, const Array<const ILight*>& lights,
                                     Form form) {
    if (lights.GetCount() == 0) return 0;
    OpenGL::PassScope pass("point lights");
    return PointLightPasses(graphics, lights, form, true);
}

uint DeferredLights::PointLightPasses(IGraphics& graphics, const Array<const ILight*>& lights,
                                      Form form, bool draw) {
    const uint count = lights.GetCount();
    const IShader* shader =
        FetchProgram(graphics, mPointShaders[uint(form)], kPointShaderNames[uint(form)]);
    const float nearPlane = graphics.GetCameraRange().x;
    if (!mSpherePositions) BuildSphere(graphics);
    // The spheres are drawn in the camera's perspective, which a
    // full-screen pass drawn before them has left.
    graphics.SetActiveProjection(true);
    graphics.SetDepthTest(true);
    graphics.SetActiveVertexArray(mSpherePositions, 0, 0, 3);
    // Slot 0 takes each light in turn; the slots above would otherwise make
    // the shader's light count wrong.
    for (uint slot = count - 1; slot >= 1; --slot) graphics.SetActiveLight(nullptr, slot);
    uint triangles = 0;
    for (uint i = 0; i < count; ++i) {
        graphics.ResetModelMatrix();
        graphics.SetActiveLight(lights[i], 0);
        if (i == 0) graphics.SetActiveShader(shader, false);
        if (!draw) return 0;
        triangles += DrawPointLight(graphics, *lights[i], nearPlane);
    }
    graphics.SetActiveDepthFunction(Condition::Less);
    graphics.SetCulling(Culling::Back);
    graphics.ResetModelMatrix();
    return triangles;
}

// Outside the sphere its front faces are drawn where they lie in front of
// the scene; near or inside it (the near plane could clip the front faces)
// its back faces are drawn where they lie behind the scene.
uint DeferredLights::DrawPointLight(IGraphics& graphics, const ILight& light, float nearPlane) {
    const float radius = light.GetAttenuation()[0] * kSphereScale;
    const Vector3f& position = *light.GetPosition();
    const Vector3f toLight = position - graphics.GetCameraPosition();
    const float distance = toLight.Length();
    const bool outside = radius + 2.0f * nearPlane < distance;
    graphics.SetCulling(outside ? Culling::Back : Culling::Front);
    graphics.SetActiveDepthFunction(outside ? Condition::Less : Condition::Greater);
    if (!mPointLightVolumes) {
        // The measurement's comparison: the same shader over the whole screen.
        graphics.SetActiveProjection(false);
        const uint drawn = graphics.Draw(Drawable::InvertedQuad);
        graphics.SetActiveProjection(true);
        return drawn;
    }
    Matrix44 model;
    model.Scale(radius);
    model.m[12] = position.x;
    model.m[13] = position.y;
    model.m[14] = position.z;
    graphics.SetModelMatrix(model);
    return graphics.DrawIndices(mSphereIndices, Primitive::Triangles, mSphereIndexCount);
}

bool DeferredLights::JoinsFullScreenPass(IGraphics& graphics, const ILight& light) const {
    if (!mPointLightVolumes || mFullScreenShare > 1.0f || !light.GetAttenuation() ||
        !light.GetPosition())
        return false;
    const float radius = light.GetAttenuation()[0] * kSphereScale;
    const Vector3f& p = *light.GetPosition();
    const float* v = graphics.GetViewMatrix().m;
    const float* projection = graphics.GetProjectionMatrix().m;
    const Vector3f view(v[0] * p.x + v[4] * p.y + v[8] * p.z + v[12],
                        v[1] * p.x + v[5] * p.y + v[9] * p.z + v[13],
                        v[2] * p.x + v[6] * p.y + v[10] * p.z + v[14]);
    // The sphere's nearest depth before the near plane: it surrounds the
    // camera or is cut by the near plane, and covers about everything.
    const float distance = -view.z;
    const float nearest = distance - radius;
    if (nearest <= 2.0f * graphics.GetCameraRange().x) return true;
    // The rectangle around the sphere on screen, in normalised device
    // coordinates (-1 to 1), taken wide enough to hold it.
    const float centreX = projection[0] * view.x / distance;
    const float centreY = projection[5] * view.y / distance;
    const float extentX = projection[0] * radius / nearest;
    const float extentY = projection[5] * radius / nearest;
    const float width = std::max(0.0f, std::min(1.0f, centreX + extentX) - std::max(-1.0f, centreX - extentX));
    const float height = std::max(0.0f, std::min(1.0f, centreY + extentY) - std::max(-1.0f, centreY - extentY));
    return width * height / 4.0f >= mFullScreenShare;
}

const Array<const ILight*>& DeferredLights::DirectionalFirst(const Array<const ILight*>& lights) {
    mOrdered.Clear();
    auto group = [](const ILight& light) {
        return IsDirectional(light) ? (Adds(light.GetSpecular()) ? 0 : 1) : 2;
    };
    for (const int wanted : {0, 1, 2})
        for (uint i = 0; i < lights.GetCount(); ++i)
            if (group(*lights[i]) == wanted) mOrdered.Add(lights[i]);
    return mOrdered;
}

const IShader* DeferredLights::DirectionalProgram(IGraphics& graphics, Form form,
                                                  const PassLights& lights) {
    const uint slots = std::min(lights.mDirectional, kDirectionalBatch);
    const uint highlights = std::min(lights.mHighlights, slots);
    const uint power = lights.mFalloffPower;
    const bool pointAmbient = lights.mPointAmbient || !lights.mHasPoint;
    const IShader*& program =
        mDirectionalShaders[std::make_tuple(form, slots, highlights, power, pointAmbient)];
    if (!program) {
        String name("%s?QX_DIRECTIONAL_SLOTS=%u", kDirectionalShaderNames[uint(form)], slots);
        if (highlights < slots) name += String("&QX_DIRECTIONAL_HIGHLIGHTS=%u", highlights);
        if (power) name += String("&QX_FALLOFF_POWER=%u", power);
        if (!pointAmbient) name += "&QX_NO_POINT_AMBIENT";
        program = graphics.GetShader(name);
    }
    return program;
}

// Lights [first, first + count) of the ordered list go into slots 0 on and
// the slots after them up to `slots` are emptied; the program bound is the
// one built for what the lights among them are (see PassLights). Returns
// what the bound variant takes, as SetActiveShader does.
int DeferredLights::BindFullScreenPass(IGraphics& graphics, const Array<const ILight*>& ordered,
                                       uint first, uint count, uint slots, Form form) {
    PassLights pass;
    bool sharedPower = true;
    for (uint slot = 0; slot < slots; ++slot) {
        const ILight* light = slot < count ? ordered[first + slot] : nullptr;
        graphics.SetActiveLight(light, slot);
        if (!light) continue;
        if (IsDirectional(*light)) {
            ++pass.mDirectional;
            if (Adds(light->GetSpecular())) ++pass.mHighlights;
        } else {
            const uint own = WholeFalloffPower(*light);
            sharedPower = sharedPower && own && (pass.mFalloffPower == 0 || own == pass.mFalloffPower);
            pass.mFalloffPower = own;
            pass.mPointAmbient = pass.mPointAmbient || Adds(light->GetAmbient());
            pass.mHasPoint = true;
        }
    }
    if (!sharedPower) pass.mFalloffPower = 0;
    return graphics.SetActiveShader(DirectionalProgram(graphics, form, pass), false);
}

// The lights go into their slots as the pass will set them, so the program
// variant asked here is the one it draws with.
bool DeferredLights::TakesInOnePass(IGraphics& graphics, const Array<const ILight*>& lights,
                                    Form form) {
    const uint count = lights.GetCount();
    if (count == 0) return true;
    if (count > mDirectionalBatch) return false;
    return BindFullScreenPass(graphics, DirectionalFirst(lights), 0, count, mDirectionalBatch,
                              form) >= int(count);
}

// The picture's first pass writes every pixel, the background included, so
// it neither blends nor keeps to the covered pixels; the passes after it add
// on covered pixels, as the light textures' passes all do.
uint DeferredLights::DrawDirectionalLights(IGraphics& graphics,
                                           const Array<const ILight*>& lights, Form form) {
    if (lights.GetCount() == 0 && form == Form::LightBuffers) return 0;
    OpenGL::PassScope pass("directional lights");
    return FullScreenPasses(graphics, lights, form, true);
}

void DeferredLights::BuildPrograms(IGraphics& graphics, const Array<const ILight*>& fullScreen,
                                   const Array<const ILight*>& pointLights, Form form) {
    FullScreenPasses(graphics, fullScreen, form, false);
    if (pointLights.GetCount() != 0) PointLightPasses(graphics, pointLights, form, false);
}

uint DeferredLights::FullScreenPasses(IGraphics& graphics, const Array<const ILight*>& lights,
                                      Form form, bool draw) {
    const uint count = lights.GetCount();
    const bool picture = form != Form::LightBuffers;
    const Array<const ILight*>& ordered = DirectionalFirst(lights);
    graphics.SetDepthTest(false);
    graphics.SetActiveProjection(false);
    if (picture) {
        graphics.SetBlending(Blending::None);
        graphics.SetStencilTest(false);
    }
    uint batch = mDirectionalBatch;
    uint triangles = 0;
    // Every light, and for the picture at least one pass, with every slot
    // empty when there is no light. Lights the bound variant could not take
    // go into the next passes, of the size it takes.
    for (uint first = 0, passes = 0; first < count || (picture && passes == 0); ++passes) {
        const uint inPass = std::min(batch, count - first);
        const int taken = BindFullScreenPass(graphics, ordered, first, inPass, batch, form);
        batch = taken > 0 ? uint(taken) : 1;
        first += std::min(batch, inPass);
        if (!draw) continue;
        triangles += graphics.Draw(Drawable::InvertedQuad);
        if (passes == 0 && picture) {
            graphics.SetBlending(Blending::Add);
            graphics.SetStencilTest(true);
        }
    }
    return triangles;
}

}  // namespace Qx
