#pragma once

#include <atomic>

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
        // Where the limb sits inside the model: imported files place one mesh
        // at several nodes, each a limb of its own. Limbs read from documents
        // sit at the model's origin.
        Matrix44 mTransform;
        bool mHasTransform = false;
    };

    const char* GetTypeName() const override { return "Model"; }
    // Rebuilds the world matrix at every update, moved or not.
    void OnUpdate(bool changed) override;
    void Cull(const CullParams& params, bool parentVisible) override;
    uint OnDraw(IGraphics* graphics, const ITechnique* technique, bool insideOut) override;

    // Reads a model file, unless it is the one last loaded. False when the
    // file cannot be read, no loader accepts it or it is nested too deeply.
    bool Load(const String& path);
    // Reads the file last loaded again, into the same limbs.
    bool Reload();
    // Offers the bytes to the registered model loaders.
    bool LoadFromMemory(const byte* data, uint size, const String& extension);
    // Reads "Limb" entries, at the top or inside "Model" sections; any other
    // section goes to the core.
    bool ReadLimbs(const TreeNode& node);
    // Adds (or replaces) a limb drawn with `transform` applied inside the
    // model; for loaders that build limbs without a document.
    void AddLimb(const String& name, Mesh* mesh, IMaterial* material, const Matrix44& transform);
    // The path of the file Load is reading, for loaders that need the files
    // beside it (textures, material libraries); empty otherwise.
    const String& GetLoadingPath() const { return mLoadingPath; }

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
    // What the rendering thread culls and draws of one limb: its mesh and
    // material, and the material's technique mask while the limb passed this
    // frame's culling, else 0.
    struct LimbView {
        Mesh* mMesh = nullptr;
        IMaterial* mMaterial = nullptr;
        uint mTechniqueMask = 0;
        // For limbs placed inside the model: the limb's transform and its
        // world matrix for this frame.
        bool mPlaced = false;
        Matrix44 mTransform;
        Matrix44 mWorld;
    };

    void ReadLimb(const TreeNode& node);
    Limb& FindOrAddLimb(const String& name);
    // A limb's box in the world, once culling has made it.
    struct WorldBox {
        Vector3f mMin;
        Vector3f mMax;
        bool mFound = false;
    };
    bool IsLimbInView(LimbView& view, const CullParams& params, WorldBox& box);
    void AddToViewDepth(const LimbView& view, WorldBox& box, const CullParams& params, bool& found);
    uint CullLimbs(const CullParams& params);
    // Copies the limbs into the views (when a script changed them since).
    void CopyLimbViews();
    LimbView& GetLimbView(uint i) { return i == 0 ? mFirstLimbView : mOtherLimbViews[i - 1]; }

    // What culling and drawing read every frame comes first, beside the
    // placeable's absolute transform, so that a model's cull and draw touch
    // as few cache lines as they can. The rendering thread's copy of the
    // limbs is as of mLimbViewsVersion: culling and drawing need no lock
    // while the limbs stay as they are. The first view lives in the model
    // itself: most models have one limb, whose cull and draw then read no
    // other memory of the model's.
    LimbView mFirstLimbView;
    uint mLimbViewCount = 0;
    uint mLimbViewsVersion = ~0u;
    uint mTechniqueMask = 0;
    // Counted up, under the limbs' lock, by every change to the limbs.
    std::atomic<uint> mLimbsVersion{0};
    Matrix44 mMatrix;
    Array<LimbView> mOtherLimbViews;
    // Guarded by its own lock while limbs are added and written, so a script
    // thread may add limbs while the main thread draws.
    mutable NamedPointerArray<Limb> mLimbs;
    String mSource;
    String mLoadingPath;
};

}  // namespace Scene
}  // namespace Qx
