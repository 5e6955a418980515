#pragma once

#include <atomic>

#include "foundation/Array.h"
#include "foundation/Bounds.h"
#include "foundation/String.h"
#include "foundation/Thread.h"
#include "foundation/TreeNode.h"
#include "foundation/Vector2f.h"
#include "foundation/Vector3f.h"
#include "render/Enums.h"

namespace Qx {

class IGraphics;
class IMaterial;
class ITechnique;
class ITechniqueParams;
class IVBO;

// How many primitives `count` indices make with this primitive type; quads
// count as two triangles each. 0 for values that name no primitive.
uint GetPrimitiveCount(uint count, Primitive primitive);

// A named piece of indexed geometry with 16-bit indices. Its data comes from
// "Mesh" sections and stays on the CPU until the first draw, which uploads it
// into two device buffers and frees the CPU copies. The lock guards reading a
// section and drawing, so a script thread may fill one mesh while the main
// thread draws others.
class Mesh : public Thread::Lockable {
public:
    // The device reads vertices with a 44-byte stride, so the layout of this
    // record is fixed: position at 0, normal at 12, texture coordinate at 24,
    // tangent at 32.
    struct Vertex {
        Vector3f mPosition;
        Vector3f mNormal;
        Vector2f mTexCoord;
        Vector3f mTangent;
    };

    // Indices are 16 bits wide and 65535 is kept free, so a mesh holds at
    // most 65534 vertices.
    static constexpr uint kMaxVertices = 65534;

    explicit Mesh(const String& name);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    // Deletes the device buffers through the graphics object that made them.
    ~Mesh();

    // Reads a "Mesh" section ("Vertices", "Indices" or "Faces"). A mesh that
    // already has primitives ignores it and answers true; a malformed list
    // logs a warning and answers false.
    bool SerializeFrom(const TreeNode& section);
    // Forgets the primitives, so that the next section or triangle list is
    // taken; the device buffers stay, to be filled again. For a file read
    // again while the program runs.
    void ClearGeometry();
    // Takes a whole triangle list at once, as a "Mesh" section with
    // "Vertices" and "Indices" would bring it, for loaders that read binary
    // files. Tangents are computed at upload as for any mesh. A mesh that
    // already has primitives keeps them and answers true; more than
    // kMaxVertices vertices or no whole triangle answer false.
    bool SetTriangles(const Vertex* vertices, uint vertexCount, const ushort* indices, uint indexCount);
    // Draws the mesh with the material's parameters for the technique;
    // returns the primitives drawn. Uploads the CPU data on the first call.
    // The inside-out flag is accepted for the callers' sake and not used.
    uint Draw(IGraphics* graphics, const IMaterial* material, const ITechnique* technique,
              bool insideOut);

    const String& GetName() const { return mName; }
    // Appends three corner positions per triangle, in the mesh's own space,
    // for tools that need the geometry itself (a ray tracer). Only possible
    // before the first draw, which moves the lists to the device and frees
    // them, and only for `Triangles`; false otherwise, appending nothing.
    // Triangles with an index past the vertices are skipped.
    bool CopyTriangles(Array<Vector3f>& corners);
    // A copy taken under the lock, its sphere brought up to date, so culling
    // on one thread never sees a list half read on another.
    Bounds GetBounds();
    // The bounds for culling: a copy kept for the culling thread and taken
    // again, under the lock, only when the bounds changed since. Every model
    // of the mesh culls against this one copy, so a frame's cull reads one
    // set of bounds per mesh rather than one per model. Called by the
    // culling thread alone.
    Bounds& GetCullBounds() {
        const uint version = mBoundsVersion.load(std::memory_order_acquire);
        if (version != mCullBoundsVersion) {
            mCullBounds = GetBounds();
            mCullBoundsVersion = version;
        }
        return mCullBounds;
    }

private:
    bool ReadSection(const TreeNode& section);
    bool ReadVertices(const TreeNode& node);
    bool ReadIndices(const TreeNode& node);
    void RebuildBounds();
    // Fills zero normals from the faces and computes every tangent.
    void ComputeTangents();
    // Makes the CPU index list safe to hand to the device for `vertexCount`
    // vertices, logging what it had to refuse.
    void CheckIndices(uint vertexCount);
    void DropFaultyTriangles(uint vertexCount);
    void UploadVertices(IGraphics* graphics);
    void UploadIndices(IGraphics* graphics);
    uint DrawBuffers(IGraphics* graphics, const IMaterial* material, const ITechniqueParams* params);

    String mName;
    Array<Vertex> mVertices;
    IVBO* mVertexBuffer = nullptr;
    uint mVertexCount = 0;
    Array<ushort> mIndices;
    Primitive mPrimitive = Primitive::Triangles;
    IVBO* mIndexBuffer = nullptr;
    uint mIndexCount = 0;
    // The highest index in the index buffer: a mesh whose indices reach past
    // its vertices is not drawn, so the device never reads outside them.
    uint mHighestIndex = 0;
    // The CPU index list has been checked against the vertices (and any
    // warning logged), so a list that cannot be uploaded is not checked and
    // reported again at every draw.
    bool mIndicesChecked = false;
    IGraphics* mGraphics = nullptr;
    Bounds mBounds;
    // Counted up whenever the bounds change.
    std::atomic<uint> mBoundsVersion{0};
    Bounds mCullBounds;
    uint mCullBoundsVersion = ~0u;
    // The graphics the mesh's buffers were uploaded to and checked for,
    // once they can be drawn; they never change afterwards (a mesh with
    // primitives reads no new lists).
    std::atomic<IGraphics*> mDrawableOn{nullptr};
};

static_assert(sizeof(Mesh::Vertex) == 44, "vertices are uploaded with a 44-byte stride");

}  // namespace Qx
