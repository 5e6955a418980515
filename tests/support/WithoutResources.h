#pragma once

#include "render/IGraphics.h"

namespace Qx::Test {

// The manager half of the graphics interface, and the document reading and
// writing, doing nothing and making nothing: for graphics stand-ins whose
// tests only exercise the controller half (or nothing of the device at all).
// `Base` is the class that implements the rest of IGraphics.
template <typename Base>
class WithoutResources : public Base {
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
};

}  // namespace Qx::Test
