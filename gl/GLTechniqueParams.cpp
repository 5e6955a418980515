/*
 * Keeps the shader and textures one material uses in one technique, and reads and writes them by
 * name. SerializeFrom resolves names through the graphics owner and stores textures with
 * SetTexture; SerializeTo walks the same array under its lock.
 */
#include "gl/GLTechniqueParams.h"

#include "foundation/ScopedLock.h"
#include "render/IGraphics.h"
#include "render/ITechnique.h"

namespace Qx::OpenGL {

void GLTechniqueParams::SetTexture(const ITexture* texture, uint index) {
    // The lock covers the growth as well as the store. Index 3 on an empty array adds four null
    // slots, then fills the last.
    Thread::ScopedLock hold(mTextures);
    while (mTextures.GetCount() <= index) mTextures.Add(nullptr);
    mTextures[index] = texture;
}

const ITexture* GLTechniqueParams::GetTexture(uint index) const {
    return index < mTextures.GetCount() ? mTextures[index] : nullptr;
}

namespace {

// The unit of a "Texture N" key; false for any other name.
bool ReadTextureUnit(const String& name, uint& unit) {
    String word, number;
    // The digit check below also refuses a sign: "Texture -1" would otherwise turn into a huge
    // unit when cast to unsigned.
    if (!name.Split(word, ' ', number) || !(word == "Texture") || !number.IsValid()) return false;
    for (uint i = 0; i < number.GetLength(); ++i) {
        if (number[i] < '0' || number[i] > '9') return false;
    }
    int value = 0;
    if (!(number >> value)) return false;
    unit = uint(value);
    return true;
}

}  // namespace

// An empty "Shader" value clears the shader; units the node does not mention keep their textures.
bool GLTechniqueParams::SerializeFrom(const TreeNode& node, IGraphics& owner) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        uint unit = 0;
        if (child.mName == "Shader")
            mShader = child.mValue.IsValid() ? owner.GetShader(child.mValue) : nullptr;
        else if (ReadTextureUnit(child.mName, unit))
            SetTexture(owner.GetTexture(child.mValue), unit);
    }
    return true;
}

bool GLTechniqueParams::SerializeTo(TreeNode& node) const {
    if (!mTechnique) return false;
    TreeNode& technique = node.AddChild("Technique");
    technique.mValue = mTechnique->GetName();
    if (mShader) technique.AddChild("Shader").mValue = mShader->GetName();
    // Locking needs a non-const array; its contents are not changed here.
    auto& textures = const_cast<Array<const ITexture*>&>(mTextures);
    Thread::ScopedLock hold(textures);
    // Empty units are skipped but the numbers are kept: textures in units 0 and 2 give "Texture 0"
    // and "Texture 2".
    for (uint i = 0; i < textures.GetCount(); ++i) {
        if (textures[i])
            technique.AddChild(String("Texture %u", i)).mValue = textures[i]->GetName();
    }
    return true;
}

}  // namespace Qx::OpenGL
