#pragma once

#include "foundation/NamedPointerArray.h"
#include "foundation/PointerArray.h"
#include "render/Controller.h"
#include "render/GLMaterial.h"
#include "render/GLShader.h"
#include "render/GLTechnique.h"
#include "render/VBO.h"

namespace Qx::OpenGL {

// The one graphics object of the program: the state controller plus device
// initialisation and release, clearing, the built-in shapes, screen/world
// conversions and the vertex buffers it owns.
class Engine : public Controller {
public:
    Engine() = default;
    ~Engine() override = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool IsPointVisible(const Vector3f& point) override;
    Vector3f ConvertTo3D(const Vector2i& pixel) override;
    Vector2i ConvertTo2D(const Vector3f& point) override;
    bool Init() override;
    void Release() override;
    void Clear(bool color, bool depth, bool stencil) override;
    // Frame hooks: this renderer has nothing to do at either end of a frame.
    void BeginFrame() override {}
    void EndFrame() override {}
    uint Draw(Drawable drawable) override;
    IVBO* CreateVBO() override;
    void DeleteVBO(IVBO* buffer) override;

    // Techniques, materials and shaders (EngineShading.cpp).
    ITechnique* GetTechnique(const String& name) override;
    IMaterial* GetMaterial(const String& name) override;
    IShader* GetShader(const String& name) override;
    void DeleteTechnique(ITechnique* technique) override;
    void DeleteMaterial(IMaterial* material) override;
    void DeleteShader(IShader* shader) override;

    // Reads the "Graphics" section (or a document holding one); false before Init.
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& node) override;

    bool IsInitialized() const { return mThread != 0; }

private:
    uint DrawQuad(const float (&texCoords)[8]);
    uint DrawPlane();
    uint DrawGrid();
    bool CanQueryOcclusion() const;

    // Techniques, materials and shaders (EngineShading.cpp).
    void RegisterBuiltInUniforms(GLShader& shader);
    // Gets or creates the technique, material or shader a "Graphics" entry
    // names and lets it read the entry; false for other entries.
    bool ReadShadingEntry(const TreeNode& entry);
    // Each written in its place among the other resources of the section.
    void WriteTechniques(TreeNode& graphics);
    void WriteMaterials(TreeNode& graphics);
    void WriteShaders(TreeNode& graphics);
    void ReleaseShading();

    // Id of the thread that ran Init; 0 while not initialised.
    uint mThread = 0;
    uint mQuery = 0;
    PointerArray<VBO> mVBOs;

    // Techniques, materials and shaders, each registry under its own lock.
    NamedPointerArray<GLTechnique> mTechniques;
    NamedPointerArray<GLMaterial> mMaterials;
    NamedPointerArray<GLShader> mShaders;
};

}  // namespace Qx::OpenGL
