#pragma once

#include "foundation/Array.h"
#include "render/ITechniqueParams.h"

namespace Qx {
class IGraphics;
class ITechnique;
}  // namespace Qx

namespace Qx::OpenGL {

// What one material uses in one technique: the shader and, per texture unit,
// the texture. The texture array carries its own lock, which the controller
// holds while it binds the textures.
class GLTechniqueParams : public ITechniqueParams {
public:
    explicit GLTechniqueParams(const ITechnique* technique) : mTechnique(technique) {}

    const ITechnique* GetTechnique() const { return mTechnique; }
    void SetShader(const IShader* shader) override { mShader = shader; }
    const IShader* GetShader() const override { return mShader; }
    void SetTexture(const ITexture* texture, uint index) override;
    const ITexture* GetTexture(uint index) const override;
    Array<const ITexture*>& GetAllTextures() override { return mTextures; }

    // Reads the technique's entry of a material; names resolve through owner.
    bool SerializeFrom(const TreeNode& node, IGraphics& owner);
    bool SerializeTo(TreeNode& node) const;

private:
    const ITechnique* mTechnique;
    const IShader* mShader = nullptr;
    Array<const ITexture*> mTextures;
};

}  // namespace Qx::OpenGL
