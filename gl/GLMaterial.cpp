/*
 * Holds a material's plain values and a list of parameter blocks, one per technique, and reads and
 * writes both as a document node. Lookups go through FindParams, which can also create the block.
 * The list and the technique mask change together under the list's lock, while the colours, glow
 * and threshold are set without it. Changing a value marks the material to be written back.
 */
#include "gl/GLMaterial.h"

#include "foundation/ScopedLock.h"
#include "render/IGraphics.h"
#include "render/ITechnique.h"

namespace Qx::OpenGL {

namespace {

// The threshold factor of a new material: one step of an 8-bit alpha.
const float kDefaultADT = 0.003921569f;

}  // namespace

GLMaterial::GLMaterial(const String& name) : mName(name) { ResetContent(); }

// Leaves the parameter list alone, so Release empties that first to keep the zeroed mask true. The
// diffuse alpha of 0 makes GetVisibleParams return null until a colour is set.
void GLMaterial::ResetContent() {
    mDiffuse = Color(0, 0, 0, 0);
    mSpecular = Color(Color4f(0.0f, 0.0f, 0.0f, 0.2f));
    mGlow = 0.0f;
    mADT = kDefaultADT;
    mTechniqueMask = 0;
    mSerializable = false;
}

void GLMaterial::Release() {
    Thread::ScopedLock hold(mParams);
    mParams.DeleteAll();
    ResetContent();
}

void GLMaterial::SetDiffuse(const Color& color) {
    mDiffuse = color;
    mSerializable = true;
}

void GLMaterial::SetSpecular(const Color& color) {
    mSpecular = color;
    mSerializable = true;
}

void GLMaterial::SetGlow(float glow) {
    mGlow = glow;
    mSerializable = true;
}

void GLMaterial::SetADT(float threshold) {
    mADT = threshold;
    mSerializable = true;
}

// Matches techniques by address, and returns null for a null technique even when asked to create.
// Search and insertion share one lock, so two callers cannot both add a block for the same
// technique.
GLTechniqueParams* GLMaterial::FindParams(const ITechnique* technique, bool create) const {
    if (!technique) return nullptr;
    Thread::ScopedLock hold(mParams);
    GLTechniqueParams* found = nullptr;
    for (uint i = 0; i < mParams.GetCount() && !found; ++i)
        if (mParams[i]->GetTechnique() == technique) found = mParams[i];
    if (!found && create) {
        found = new GLTechniqueParams(technique);
        const_cast<GLMaterial*>(this)->mTechniqueMask |= technique->GetMask();
        mParams.Add(found);
    }
    return found;
}

ITechniqueParams* GLMaterial::GetTechniqueParams(const ITechnique* technique) const {
    return FindParams(technique, false);
}

// Marks the material before the search, so it counts as changed even when the result is null.
ITechniqueParams* GLMaterial::GetTechniqueParams(const ITechnique* technique, bool createIfMissing) {
    mSerializable = true;
    return FindParams(technique, createIfMissing);
}

ITechniqueParams* GLMaterial::GetVisibleParams(const ITechnique* technique) const {
    return mDiffuse.mBytes.a ? FindParams(technique, false) : nullptr;
}

// Pointers to the block handed out earlier dangle after this call.
void GLMaterial::DeleteTechniqueParams(const ITechnique* technique) {
    if (!technique) return;
    Thread::ScopedLock hold(mParams);
    for (uint i = 0; i < mParams.GetCount(); ++i) {
        if (mParams[i]->GetTechnique() != technique) continue;
        delete mParams[i];
        mParams.RemoveAt(i);
        mTechniqueMask &= ~technique->GetMask();
        // FindParams never adds a second block for a technique, so the first match is the last.
        break;
    }
}

bool GLMaterial::SerializeFrom(const TreeNode& node) {
    Color4f color(1.0f, 1.0f, 1.0f, 0.0f);
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        const String& key = child.mName;
        float value = 0.0f;
        if (key == "Diffuse" || key == "Color") {
            if (child.mValue >> color) SetDiffuse(Color(color));
        } else if (key == "Specular") {
            if (child.mValue >> color) SetSpecular(Color(color));
        } else if (key == "Glow") {
            if (child.mValue >> value) SetGlow(value);
        } else if (key == "Shininess") {
            const Color4f& s = mSpecular.mFloats;
            // Shininess lives in the specular alpha as value / 128: 64 is stored as 0.5. A
            // Specular entry that comes later overwrites it.
            if (child.mValue >> value) SetSpecular(Color(Color4f(s.r, s.g, s.b, value * 0.0078125f)));
        } else if (key == "ADT") {
            child.mValue >> mADT;
        } else if (key == "Technique" && mOwner) {
            ITechnique* technique = mOwner->GetTechnique(child.mValue);
            FindParams(technique, true)->SerializeFrom(child, *mOwner);
        }
    }
    mSerializable = true;
    return true;
}

// True also when nothing is written.
bool GLMaterial::SerializeTo(TreeNode& node) const {
    if (!mSerializable) return true;
    TreeNode& material = node.AddChild("Material");
    material.mValue = mName;
    const Color4f& d = mDiffuse.mFloats;
    const Color4f& s = mSpecular.mFloats;
    material.AddChild("Diffuse").mValue.Set("%.3f %.3f %.3f %.3f", d.r, d.g, d.b, d.a);
    material.AddChild("Specular").mValue.Set("%.3f %.3f %.3f %.3f", s.r, s.g, s.b, s.a);
    material.AddChild("Glow").mValue.Set("%f", mGlow);
    // Six decimals keep the default as 0.003922; three would make it 0.004.
    material.AddChild("ADT").mValue.Set("%f", mADT);
    Thread::ScopedLock hold(mParams);
    for (uint i = 0; i < mParams.GetCount(); ++i) mParams[i]->SerializeTo(material);
    return true;
}

}  // namespace Qx::OpenGL
