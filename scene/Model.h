#pragma once

#include "foundation/Array.h"
#include "foundation/Matrix44.h"
#include "foundation/NamedPointerArray.h"
#include "foundation/String.h"
#include "foundation/Types.h"
#include "scene/Placeable.h"

namespace Qx {

class IMaterial;
class Mesh;

namespace Scene {

// The placeable that draws geometry: named limbs, each a mesh owned by the
// core with a material owned by the graphics. Limbs come from the model's
// scene section and from model files named by "Source"; a model file's other
// sections (meshes, materials, ...) go to the core.
class Model : public Placeable {
public:
    struct Limb {
        explicit Limb(const String& name) : mName(name) {}
        const String& GetName() const { return mName; }

        String mName;
        Mesh* mMesh = nullptr;
        IMaterial* mMaterial = nullptr;
        // The material's technique mask while the limb passed this frame's
        // culling, else 0.
        uint mTechniqueMask = 0;
    };

    const char* GetTypeName() const override { return "Model"; }
    // Rebuilds the world matrix at every update, moved or not.
    void OnUpdate(bool changed) override;
    void Cull(const CullParams& params, bool parentVisible) override;
    uint OnDraw(IGraphics* graphics, const ITechnique* technique, bool insideOut) override;

    // Reads a model file, unless it is the one last loaded. False when the
    // file cannot be read, no loader accepts it or it is nested too deeply.
    bool Load(const String& path);
    // Offers the bytes to the registered model loaders.
    bool LoadFromMemory(const byte* data, uint size, const String& extension);
    // Reads "Limb" entries, at the top or inside "Model" sections; any other
    // section goes to the core.
    bool ReadLimbs(const TreeNode& node);

    // The limbs, appended under the object's lock; limbs are never removed,
    // so the pointers stay valid as long as the model.
    void GetLimbs(Array<const Limb*>& limbs) const;

    const String& GetSource() const { return mSource; }
    const Matrix44& GetMatrix() const { return mMatrix; }
    // The techniques some limb can be drawn with this frame.
    uint GetTechniqueMask() const { return mTechniqueMask; }

protected:
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& section) const override;

private:
    void ReadLimb(const TreeNode& node);
    uint CullLimbs(const CullParams& params);

    String mSource;
    Matrix44 mMatrix;
    // Guarded by its own lock while limbs are added, culled, drawn and
    // written, so a script thread may add limbs while the main thread draws.
    mutable NamedPointerArray<Limb> mLimbs;
    uint mTechniqueMask = 0;
};

}  // namespace Scene
}  // namespace Qx
