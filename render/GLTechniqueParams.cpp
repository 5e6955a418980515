/*
 * Holds what one technique uses on a material, a shader and a list of textures by index, and moves
 * it to and from a settings tree by name.
 */
#include "render/GLTechniqueParams.h"

#include "render/IGraphics.h"
#include "render/ITechnique.h"

namespace Qx::OpenGL {

// Fills the gap with nulls first: index 2 on an empty list adds three nulls, then replaces the
// last.
void GLTechniqueParams::SetTexture(const ITexture* texture, uint index) {
    mTextures.Lock();
    while (mTextures.GetCount() <= index) mTextures.Add(nullptr);
    mTextures[index] = texture;
    mTextures.Unlock();
}

const ITexture* GLTechniqueParams::GetTexture(uint index) const {
    return index < mTextures.GetCount() ? mTextures[index] : nullptr;
}

bool GLTechniqueParams::SerializeFrom(const TreeNode& node, IGraphics& owner) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        // An empty value clears the shader; with no such child the current one stays.
        if (child.mName == "Shader")
            mShader = child.mValue.IsValid() ? owner.GetShader(child.mValue) : nullptr;
    }
    return true;
}

bool GLTechniqueParams::SerializeTo(TreeNode& node) const {
    if (!mTechnique) return false;
    TreeNode& technique = node.AddChild("Technique");
    technique.mValue = mTechnique->GetName();
    if (mShader) technique.AddChild("Shader").mValue = mShader->GetName();
    auto& textures = const_cast<Array<const ITexture*>&>(mTextures);
    textures.Lock();
    for (uint i = 0; i < textures.GetCount(); ++i) {
        // Empty slots are skipped but numbering is kept: slots 0 and 2 give "Texture 0" and
        // "Texture 2".
        if (textures[i])
            technique.AddChild(String("Texture %u", i)).mValue = textures[i]->GetName();
    }
    textures.Unlock();
    return true;
}

}  // namespace Qx::OpenGL
