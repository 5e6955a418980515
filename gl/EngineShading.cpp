/*
 * Hands out techniques, materials and shaders by name and gives each new shader the callbacks
 * listed in kBuiltInUniforms. Set-up happens inside the function passed to FindOrAdd, so an object
 * is complete before a caller gets it. Reading the "Graphics" section uses the same getters, so an
 * entry with a known name is read into the object that exists. Apart from the time, a uniform
 * callback takes its value from the engine, which it receives as a plain pointer, and writes
 * floats into the Uniform.
 */
#include "foundation/ScopedLock.h"
#include "foundation/Time.h"
#include "gl/Engine.h"

// The registries of techniques, materials and shaders, and the uniforms every
// shader is given. Registries find names ignoring letter case and create what
// they do not find while their lock is held, so two threads asking for one
// name get one object.

namespace Qx::OpenGL {

namespace {

template <typename T>
void WriteAll(NamedPointerArray<T>& registry, TreeNode& graphics) {
    Thread::ScopedLock hold(registry);
    for (uint i = 0; i < registry.GetCount(); ++i)
        if (registry[i]) registry[i]->SerializeTo(graphics);
}

template <typename T>
void DestroyAll(NamedPointerArray<T>& registry) {
    Thread::ScopedLock hold(registry);
    registry.DeleteAll();
}

// The pointer must have been a Controller* when it became void*, as in RegisterBuiltInUniforms,
// since a cast back from void* adjusts nothing for a derived class.
Controller& Owner(void* object) { return *static_cast<Controller*>(object); }

void SetValues(Uniform& uniform, std::initializer_list<float> values) {
    uniform.mCount = 0;
    for (float value : values) uniform.mValues[uniform.mCount++] = value;
}

void SetMatrix(Uniform& uniform, const Matrix44& matrix) { uniform.Set(matrix.m, 16); }

// The upper-left 3×3 of a matrix, taking its elements in the given order.
void SetRotation(Uniform& uniform, const Matrix44& matrix, const uint (&order)[9]) {
    for (uint i = 0; i < 9; ++i) uniform.mValues[i] = matrix.m[order[i]];
    uniform.mCount = 9;
}

void TimeFactor(void*, const UniformEntry&, Uniform& uniform) {
    SetValues(uniform, {float(Time::GetMilliseconds()) * 0.001f});
}

void WorldEyePosition(void* object, const UniformEntry&, Uniform& uniform) {
    const Vector3f& eye = Owner(object).GetCameraPosition();
    SetValues(uniform, {eye.x, eye.y, eye.z});
}

// For a viewport of 800 x 400 this gives 0.00125 and 0.0025, the step from one pixel to the next
// in texture coordinates.
void PixelSize(void* object, const UniformEntry&, Uniform& uniform) {
    const Vector2i& size = Owner(object).GetActiveViewport();
    SetValues(uniform, {1.0f / float(size.x), 1.0f / float(size.y)});
}

// Near, far, their product and their difference: for 1 and 100 that is 1, 100, 100, 99. A shader
// can turn a depth d from 0 to 1 into a distance as product / (far - d * difference), here 100 /
// 100 = 1 at d = 0 and 100 / 1 = 100 at d = 1.
void ClipRange(void* object, const UniformEntry&, Uniform& uniform) {
    const Vector2f& range = Owner(object).GetCameraRange();
    SetValues(uniform, {range.x, range.y, range.x * range.y, range.y - range.x});
}

void ProjectionMatrix(void* object, const UniformEntry&, Uniform& uniform) {
    SetMatrix(uniform, Owner(object).GetProjectionMatrix());
}

void InverseViewMatrix(void* object, const UniformEntry&, Uniform& uniform) {
    SetMatrix(uniform, Owner(object).GetInverseViewMatrix());
}

void InverseProjMatrix(void* object, const UniformEntry&, Uniform& uniform) {
    SetMatrix(uniform, Owner(object).GetInverseProjMatrix());
}

// The inverse of a pure rotation is its transpose, so no inversion is needed: element 1 of the
// result is m[4] and element 3 is m[1]. This holds as long as the view matrix carries no scale.
void InverseViewRotationMatrix(void* object, const UniformEntry&, Uniform& uniform) {
    static const uint kTransposed[9] = {0, 4, 8, 1, 5, 9, 2, 6, 10};
    SetRotation(uniform, Owner(object).GetStoredViewMatrix(), kTransposed);
}

void WorldTransformMatrix(void* object, const UniformEntry&, Uniform& uniform) {
    SetMatrix(uniform, Owner(object).GetModelMatrix());
}

// Indices 3, 7 and 11 and the last four are left out, which drops the translation; a scale in the
// model matrix stays in the result.
void WorldRotationMatrix(void* object, const UniformEntry&, Uniform& uniform) {
    static const uint kUpperLeft[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    SetRotation(uniform, Owner(object).GetModelMatrix(), kUpperLeft);
}

const struct {
    const char* name;
    UniformCallback::Function function;
} kBuiltInUniforms[] = {
    {"Qx_timeFactor", &TimeFactor},
    {"Qx_worldEyePosition", &WorldEyePosition},
    {"Qx_pixelSize", &PixelSize},
    {"Qx_clipRange", &ClipRange},
    {"Qx_projectionMatrix", &ProjectionMatrix},
    {"Qx_inverseViewMatrix", &InverseViewMatrix},
    {"Qx_inverseProjMatrix", &InverseProjMatrix},
    {"Qx_inverseViewRotationMatrix", &InverseViewRotationMatrix},
    {"Qx_worldTransformMatrix", &WorldTransformMatrix},
    {"Qx_worldRotationMatrix", &WorldRotationMatrix},
};

}  // namespace

ITechnique* Engine::GetTechnique(const String& name) {
    return mTechniques.FindOrAdd(name, [&name] {
        GLTechnique* technique = new GLTechnique(name);
        technique->ApplyPreset();
        // Made from its name alone, so not written back.
        technique->SetSerializable(false);
        return technique;
    });
}

IMaterial* Engine::GetMaterial(const String& name) {
    return mMaterials.FindOrAdd(name, [this, &name] {
        GLMaterial* material = new GLMaterial(name);
        material->SetOwner(this);
        return material;
    });
}

IShader* Engine::GetShader(const String& name) {
    return mShaders.FindOrAdd(name, [this, &name] {
        GLShader* shader = new GLShader(name);
        RegisterBuiltInUniforms(*shader);
        return shader;
    });
}

void Engine::RegisterBuiltInUniforms(GLShader& shader) {
    for (const auto& uniform : kBuiltInUniforms)
        shader.RegisterUniform(uniform.name, UniformCallback{static_cast<Controller*>(this),
                                                             uniform.function});
}

void Engine::DeleteTechnique(ITechnique*) {}

void Engine::DeleteMaterial(IMaterial* material) {
    if (material) material->Release();
}

void Engine::DeleteShader(IShader* shader) {
    if (shader) shader->Release();
}

// The getters create what the section names for the first time. SerializeFrom ignores the result,
// so unknown entries are skipped.
bool Engine::ReadShadingEntry(const TreeNode& entry) {
    if (entry.mName == "Technique")
        GetTechnique(entry.mValue)->SerializeFrom(entry);
    else if (entry.mName == "Material")
        GetMaterial(entry.mValue)->SerializeFrom(entry);
    else if (entry.mName == "Shader")
        GetShader(entry.mValue)->SerializeFrom(entry);
    else
        return false;
    return true;
}

void Engine::WriteTechniques(TreeNode& graphics) { WriteAll(mTechniques, graphics); }

void Engine::WriteMaterials(TreeNode& graphics) { WriteAll(mMaterials, graphics); }

void Engine::WriteShaders(TreeNode& graphics) { WriteAll(mShaders, graphics); }

void Engine::ReleaseShading() {
    DestroyAll(mShaders);
    DestroyAll(mMaterials);
}

}  // namespace Qx::OpenGL
