#pragma once

#include "foundation/PointerArray.h"
#include "foundation/String.h"
#include "gl/GLTechniqueParams.h"
#include "render/IMaterial.h"

namespace Qx {
class IGraphics;
}

namespace Qx::OpenGL {

// How a surface looks: its colours, glow and alpha-test threshold, and per
// technique the shader and textures to use. A material takes part only in
// the techniques it has parameters for; their mask bits are OR-ed into one
// word so the scene can skip it quickly. A diffuse alpha of 0 hides it.
class GLMaterial : public IMaterial {
public:
    explicit GLMaterial(const String& name);
    GLMaterial(const GLMaterial&) = delete;
    GLMaterial& operator=(const GLMaterial&) = delete;

    // Where technique and shader names are resolved.
    void SetOwner(IGraphics* owner) { mOwner = owner; }
    IGraphics* GetOwner() const { return mOwner; }

    const String& GetName() const override { return mName; }
    void Release() override;
    const Color& GetDiffuse() const override { return mDiffuse; }
    const Color& GetSpecular() const override { return mSpecular; }
    float GetGlow() const override { return mGlow; }
    float GetADT() const override { return mADT; }
    void SetDiffuse(const Color& color) override;
    void SetSpecular(const Color& color) override;
    void SetGlow(float glow) override;
    void SetADT(float threshold) override;
    uint GetTechniqueMask() const override { return mTechniqueMask; }
    ITechniqueParams* GetTechniqueParams(const ITechnique* technique) const override;
    ITechniqueParams* GetTechniqueParams(const ITechnique* technique, bool createIfMissing) override;
    ITechniqueParams* GetVisibleParams(const ITechnique* technique) const override;
    void DeleteTechniqueParams(const ITechnique* technique) override;
    bool IsSerializable() const override { return mSerializable; }
    void SetSerializable(bool serializable) override { mSerializable = serializable; }
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& node) const override;

private:
    GLTechniqueParams* FindParams(const ITechnique* technique, bool create) const;
    void ResetContent();

    IGraphics* mOwner = nullptr;
    String mName;
    Color mDiffuse;
    Color mSpecular;
    float mGlow = 0.0f;
    float mADT = 0.0f;
    uint mTechniqueMask = 0;
    // Finding may create, so the list changes even for readers.
    mutable PointerArray<GLTechniqueParams> mParams;
    bool mSerializable = false;
};

}  // namespace Qx::OpenGL
