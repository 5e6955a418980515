#pragma once

#include <string>
#include <vector>

#include "foundation/NamedPointerArray.h"
#include "foundation/PointerArray.h"
#include "gl/Controller.h"
#include "gl/FBO.h"
#include "gl/GLFont.h"
#include "gl/GLMaterial.h"
#include "gl/GLShader.h"
#include "gl/GLTechnique.h"
#include "gl/GLTexture.h"
#include "gl/VBO.h"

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
    IFont* GetFont(const String& name) override;
    void DeleteVBO(IVBO* buffer) override;
    void DeleteFont(IFont* font) override;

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

    // Live editing (EngineReload.cpp). What became of one shader or texture
    // whose file changed.
    struct ReloadOutcome {
        std::string mResource;  // "Shader 'Deferred/combine'", "Texture 'Textures/floor.png'"
        bool mGood = false;
        std::string mMessage;   // why it failed, files and lines named
    };
    // Every file a shader (its includes too) or a texture was read from.
    std::vector<std::string> GetSourceFiles();
    // Rebuilds the shaders and reloads the textures that were read from one
    // of the files; rendering thread only.
    std::vector<ReloadOutcome> Reload(const std::vector<std::string>& changedFiles);

    // Render targets, textures and the sky box (EngineTextures.cpp).
    IRenderTarget* CreateRenderTarget() override;
    ITexture* GetTexture(const String& name) override;
    void DeleteRenderTarget(IRenderTarget* target) override;
    void DeleteTexture(ITexture* texture) override;

private:
    uint DrawQuad(const float (&texCoords)[8]);
    uint DrawPlane();
    uint DrawGrid();
    bool CanQueryOcclusion() const;

    // Render targets, textures and the sky box (EngineTextures.cpp).
    uint DrawSkybox();
    void FillSkyBuffers();
    // Whether Clear draws the sky box in place of the colour clear.
    bool ClearsWithSkybox() const;
    // Clears depth and stencil and draws the sky box where colour would be cleared.
    void ClearBehindSkybox(bool color, bool depth, bool stencil);
    // A "Skybox" or "Texture" entry of the "Graphics" section; false for
    // other entries. The sky-box name is remembered for after the section.
    bool ReadTextureEntry(const TreeNode& entry, String& skybox);
    void WriteTextures(TreeNode& graphics);
    void ReleaseTargetsAndTextures();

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
    // Fonts: the registry's share of Release and SerializeTo.
    void DestroyFonts();
    void SerializeFontsTo(TreeNode& graphics);

    // Id of the thread that ran Init; 0 while not initialised.
    uint mThread = 0;
    uint mQuery = 0;
    PointerArray<VBO> mVBOs;

    // Render targets, the sky box and the named resources, each registry
    // under its own lock.
    VBO mSkyVertices;
    VBO mSkyIndices;
    PointerArray<FBO> mTargets;
    NamedPointerArray<GLTechnique> mTechniques;
    NamedPointerArray<GLMaterial> mMaterials;
    NamedPointerArray<GLTexture> mTextures;
    NamedPointerArray<GLShader> mShaders;
    NamedPointerArray<GLFont> mFonts;
};

}  // namespace Qx::OpenGL
