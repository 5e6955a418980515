#include "scene/Model.h"

#include <algorithm>
#include <cmath>

#include "foundation/File.h"
#include "foundation/Memory.h"
#include "foundation/ScopedLock.h"
#include "foundation/TreeNode.h"
#include "render/IGraphics.h"
#include "scene/Core.h"
#include "scene/CullParams.h"
#include "scene/DocumentDepth.h"
#include "scene/Mesh.h"
#include "scene/ModelLoaders.h"

namespace Qx::Scene {
namespace {

// Scales this close to 1 count as unscaled: no scaling in the matrix and no
// normal rescaling on the device.
bool IsScaled(float scale) { return std::fabs(1.0f - scale) > 1e-6f; }

// The world box a local box fills once `matrix` moves, turns and scales it,
// found corner by corner.
void GetWorldBox(const Bounds& bounds, const Matrix44& matrix, Vector3f& min, Vector3f& max) {
    const float* m = matrix.m;
    for (uint corner = 0; corner < 8; ++corner) {
        Vector3f p((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                   (corner & 4) ? bounds.max.z : bounds.min.z);
        Vector3f q(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                   m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
        min = corner == 0 ? q : Vector3f(std::min(min.x, q.x), std::min(min.y, q.y), std::min(min.z, q.z));
        max = corner == 0 ? q : Vector3f(std::max(max.x, q.x), std::max(max.y, q.y), std::max(max.z, q.z));
    }
}

// The nearest and farthest depth of a world box along the view direction.
IObject::ViewDepth GetBoxDepth(const Vector3f& min, const Vector3f& max, const CullParams& params) {
    const Vector3f& eye = *params.mCameraPosition;
    const Vector3f& direction = *params.mCameraDirection;
    const Vector3f centre = (min + max) * 0.5f;
    const Vector3f half = (max - min) * 0.5f;
    const float middle = Dot(centre - eye, direction);
    const float reach = half.x * std::fabs(direction.x) + half.y * std::fabs(direction.y) +
                        half.z * std::fabs(direction.z);
    return {middle - reach, middle + reach};
}

}  // namespace

void Model::OnUpdate(bool) {
    mMatrix.SetIdentity();
    mMatrix.SetRotation(mAbsoluteRotation);
    if (IsScaled(mAbsoluteScale)) mMatrix.Scale(mAbsoluteScale);
    mMatrix.m[12] += mAbsolutePosition.x;
    mMatrix.m[13] += mAbsolutePosition.y;
    mMatrix.m[14] += mAbsolutePosition.z;
}

void Model::Cull(const CullParams& params, bool parentVisible) {
    mVisibility = 0;
    if (parentVisible) mTechniqueMask = CullLimbs(params);
    if (mVisibility == 2 && mTechniqueMask != 0) params.mVisible->Add(this);
    CullChildren(params, mVisibility != 0);
}

void Model::CopyLimbViews() {
    Thread::ScopedLock<NamedPointerArray<Limb>> lock(mLimbs);
    mOtherLimbViews.Clear();
    mLimbViewCount = mLimbs.GetCount();
    for (uint i = 0; i < mLimbViewCount; ++i) {
        LimbView& view = i == 0 ? mFirstLimbView : mOtherLimbViews.Expand();
        view = LimbView();
        view.mMesh = mLimbs[i]->mMesh;
        view.mMaterial = mLimbs[i]->mMaterial;
        view.mPlaced = mLimbs[i]->mHasTransform;
        view.mTransform = mLimbs[i]->mTransform;
    }
    mLimbViewsVersion = mLimbsVersion.load(std::memory_order_relaxed);
}

// Called once a frame for every model in view: kept in this file only, so
// the compiler can fold it into Cull.
inline uint Model::CullLimbs(const CullParams& params) {
    if (mLimbsVersion.load(std::memory_order_acquire) != mLimbViewsVersion) CopyLimbViews();
    mViewDepth = ViewDepth();
    bool depthFound = false;
    uint mask = 0;
    for (uint i = 0; i < mLimbViewCount; ++i) {
        LimbView& view = GetLimbView(i);
        view.mTechniqueMask = 0;
        if (!view.mMesh || !view.mMaterial || !params.mFrustum) continue;
        WorldBox box;
        if (!IsLimbInView(view, params, box)) continue;
        view.mTechniqueMask = view.mMaterial->GetTechniqueMask();
        if (view.mTechniqueMask == 0) continue;
        mask |= view.mTechniqueMask;
        AddToViewDepth(view, box, params, depthFound);
        mVisibility = 2;
    }
    return mask;
}

// A placed limb's box is carried into the world corner by corner through the
// limb's whole matrix, so the frustum sees the box the limb really occupies
// wherever the model places, turns and scales it. That box is handed back
// for the limb's depth along the view.
bool Model::IsLimbInView(LimbView& view, const CullParams& params, WorldBox& box) {
    Bounds& bounds = view.mMesh->GetCullBounds();
    if (!view.mPlaced)
        return params.mFrustum->IsVisible(bounds, mAbsolutePosition, mAbsoluteRotation, mAbsoluteScale);
    if (!bounds.valid) return false;
    view.mWorld = Matrix44::Product(mMatrix, view.mTransform);
    GetWorldBox(bounds, view.mWorld, box.mMin, box.mMax);
    box.mFound = true;
    return params.mFrustum->IsVisible(box.mMin, box.mMax);
}

// The model's depth spans every limb it draws this frame. A limb the model
// does not place has its world box made here, from the model's matrix.
void Model::AddToViewDepth(const LimbView& view, WorldBox& box, const CullParams& params,
                           bool& found) {
    if (!params.mCameraPosition || !params.mCameraDirection) return;
    if (!box.mFound) {
        const Bounds& bounds = view.mMesh->GetCullBounds();
        if (!bounds.valid) return;
        GetWorldBox(bounds, mMatrix, box.mMin, box.mMax);
    }
    const ViewDepth limb = GetBoxDepth(box.mMin, box.mMax, params);
    mViewDepth.mNear = found ? std::min(mViewDepth.mNear, limb.mNear) : limb.mNear;
    mViewDepth.mFar = found ? std::max(mViewDepth.mFar, limb.mFar) : limb.mFar;
    found = true;
}

void Model::GetLimbs(Array<const Limb*>& limbs) const {
    Thread::ScopedLock<NamedPointerArray<Limb>> lock(mLimbs);
    for (uint i = 0; i < mLimbs.GetCount(); ++i) limbs.Add(mLimbs[i]);
}

uint Model::OnDraw(IGraphics* graphics, const ITechnique* technique, bool insideOut) {
    if (!graphics || !technique) return 0;
    uint bit = technique->GetMask();
    if ((bit & mTechniqueMask) == 0) return 0;
    uint triangles = 0;
    // The model's own matrix is set before the first limb at its origin and
    // again only after a placed limb, which carries its own (and may scale,
    // so normals are renormalised for it).
    bool modelMatrixSet = false;
    // The views are those this frame's cull made: the limbs culled are the
    // limbs drawn.
    for (uint i = 0; i < mLimbViewCount; ++i) {
        const LimbView& view = GetLimbView(i);
        if ((view.mTechniqueMask & bit) == 0) continue;
        if (view.mPlaced) {
            graphics->SetNormalize(true);
            graphics->SetModelMatrix(view.mWorld);
            modelMatrixSet = false;
        } else if (!modelMatrixSet) {
            graphics->SetNormalize(IsScaled(mAbsoluteScale));
            graphics->SetModelMatrix(mMatrix);
            modelMatrixSet = true;
        }
        triangles += view.mMesh->Draw(graphics, view.mMaterial, technique, insideOut);
    }
    return triangles;
}

bool Model::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Limb") {
        ReadLimbs(key);
        return true;
    }
    if (key.mName == "Source") {
        Load(key.mValue);
        return true;
    }
    return false;
}

void Model::OnSerializeTo(TreeNode& section) const {
    if (mSource.GetLength() != 0) section.AddChild("Source").mValue = mSource;
    Thread::ScopedLock hold(mLimbs);
    for (uint i = 0; i < mLimbs.GetCount(); ++i) {
        const Limb& limb = *mLimbs[i];
        if (!limb.mMesh || !limb.mMaterial) continue;
        TreeNode& entry = section.AddChild("Limb");
        entry.mValue = limb.mName;
        entry.AddChild("Mesh").mValue = limb.mMesh->GetName();
        entry.AddChild("Material").mValue = limb.mMaterial->GetName();
    }
}

bool Model::Load(const String& path) {
    if (mSource == path) return true;
    // A model file may name itself again through its own sections.
    DocumentDepth level(path);
    if (!level.IsAllowed()) return false;
    Memory file;
    if (!file.Load(path.GetBuffer())) return false;
    mLoadingPath = path;
    bool loaded = LoadFromMemory(file.GetBuffer(), file.GetSize(), GetExtension(path));
    mLoadingPath.Clear();
    if (!loaded) return false;
    mSource = path;
    return true;
}

bool Model::Reload() {
    const String path = mSource;
    if (!path.IsValid()) return false;
    mSource.Clear();
    if (Load(path)) return true;
    // A file that failed is still the one this model shows.
    mSource = path;
    return false;
}

bool Model::LoadFromMemory(const byte* data, uint size, const String& extension) {
    if (!OfferToModelLoaders(data, size, extension, *this)) return false;
    mSource.Clear();
    return true;
}

bool Model::ReadLimbs(const TreeNode& node) {
    bool isContainer = node.mName.GetLength() == 0 || node.mName == "Model";
    if (!isContainer) {
        if (node.mName == "Limb")
            ReadLimb(node);
        else if (mCore)
            mCore->SerializeFrom(node);
        return true;
    }
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) ReadLimbs(node.mChildren[i]);
    return true;
}

void Model::ReadLimb(const TreeNode& node) {
    IGraphics* graphics = mCore ? mCore->GetGraphics() : nullptr;
    if (!graphics || node.mChildren.GetCount() == 0) return;
    Mesh* mesh = nullptr;
    IMaterial* material = nullptr;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        if (child.mName == "Mesh")
            mesh = mCore->GetMesh(child.mValue);
        else if (child.mName == "Material")
            material = graphics->GetMaterial(child.mValue);
    }
    if (!mesh || !material) return;
    Thread::ScopedLock hold(mLimbs);
    Limb& limb = FindOrAddLimb(node.mValue);
    limb.mMesh = mesh;
    limb.mMaterial = material;
    mLimbsVersion.fetch_add(1, std::memory_order_release);
}

void Model::AddLimb(const String& name, Mesh* mesh, IMaterial* material, const Matrix44& transform) {
    if (!mesh || !material) return;
    Thread::ScopedLock hold(mLimbs);
    Limb& limb = FindOrAddLimb(name);
    limb.mMesh = mesh;
    limb.mMaterial = material;
    limb.mTransform = transform;
    limb.mHasTransform = true;
    mLimbsVersion.fetch_add(1, std::memory_order_release);
}

// Called with the limbs' lock held.
Model::Limb& Model::FindOrAddLimb(const String& name) {
    Limb* limb = mLimbs.Find(name);
    if (!limb) {
        limb = new Limb(name);
        mLimbs.Add(limb);
    }
    return *limb;
}

}  // namespace Qx::Scene
