/*
 * Turns text sections or ready-made triangle arrays into one indexed mesh and draws it from two
 * device buffers. New geometry waits in CPU lists until Draw checks the indices against the
 * vertices, computes tangents, and uploads and frees the lists, vertices first. The uploaded
 * counts stay zero until their list is on the device, and the code uses that to tell where the
 * data currently lives. Once a mesh with primitives has been drawn, its graphics pointer is
 * published and later draws skip the lock. The private helpers take no mesh lock themselves and
 * rely on the public methods holding it; DrawBuffers also runs without it and so only reads
 * members.
 */
#include "scene/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "foundation/Log.h"
#include "foundation/ScopedLock.h"
#include "render/IGraphics.h"

namespace Qx {
namespace {

// Numbers on one vertex line: position, normal, texture coordinate.
constexpr uint kVertexNumbers = 8;
// Numbers read from one index line; the rest of a longer line is ignored.
constexpr uint kIndicesPerLine = 8;
// Stride and offsets come from the struct itself: two 12-byte vectors put the texture coordinate
// at 24, its 8 bytes put the tangent at 32, and 12 more make 44.
constexpr uint kVertexStride = sizeof(Mesh::Vertex);
constexpr uint kPositionOffset = offsetof(Mesh::Vertex, mPosition);
constexpr uint kNormalOffset = offsetof(Mesh::Vertex, mNormal);
constexpr uint kTexCoordOffset = offsetof(Mesh::Vertex, mTexCoord);
constexpr uint kTangentOffset = offsetof(Mesh::Vertex, mTangent);
static_assert(kPositionOffset == 0 && kNormalOffset == 12 && kTexCoordOffset == 24 &&
                  kTangentOffset == 32,
              "the device reads the vertex fields at these offsets");

// The names differ from one another, so the order of the entries has no effect on the search.
const struct {
    const char* mName;
    Primitive mPrimitive;
} kPrimitiveNames[] = {
    {"Lines", Primitive::Lines},
    {"Line Strip", Primitive::LineStrip},
    {"Triangles", Primitive::Triangles},
    {"Triangle Strip", Primitive::TriangleStrip},
    {"Triangle Fan", Primitive::TriangleFan},
    {"Quads", Primitive::Quads},
    {"Quad Strip", Primitive::QuadStrip},
    {"Points", Primitive::Points},
};

// A name outside the table, an empty one included, falls back to Triangles rather than failing the
// section.
Primitive ParsePrimitive(const String& name) {
    for (const auto& entry : kPrimitiveNames)
        if (name == entry.mName) return entry.mPrimitive;
    return Primitive::Triangles;
}

// Reads up to `limit` blank-separated numbers from the start of `text`, as
// "%f %f ..." would; returns how many were read.
uint ReadFloats(const char* text, float* out, uint limit) {
    uint count = 0;
    while (count < limit) {
        char* end = nullptr;
        float value = std::strtof(text, &end);
        // strtof leaves `end` at `text` when it finds no number, which covers both the end of the
        // string and stray words: "1 2 x 3" yields two numbers.
        if (end == text) break;
        out[count++] = value;
        text = end;
    }
    return count;
}

// As ReadFloats for integers ("%d %d ..."), kept to their low 16 bits. Values
// beyond the range of long are clamped by strtoll rather than left undefined.
uint ReadIntegers(const char* text, ushort* out, uint limit) {
    uint count = 0;
    while (count < limit) {
        char* end = nullptr;
        long long value = std::strtoll(text, &end, 10);
        if (end == text) break;
        // The mask wraps instead of clamping, so -1 becomes 65535. No vertex can have that index,
        // as a mesh holds at most 65534, so the later index check catches it.
        out[count++] = ushort(static_cast<unsigned long long>(value) & 0xFFFFu);
        text = end;
    }
    return count;
}

// Takes its argument by value, so the caller's accumulated vector is left unscaled.
Vector3f Normalized(Vector3f v) { return v.Normalize(); }

}  // namespace

// Readers also use this to decide whether a mesh already has geometry: a result of 0 means new
// lists are still accepted.
uint GetPrimitiveCount(uint count, Primitive primitive) {
    switch (primitive) {
        case Primitive::Lines:
        case Primitive::Quads:
            // Two indices make one line, and four make one quad or two triangles, so the same
            // division serves both: 8 indices give 4 lines or 4 triangles.
            return count / 2;
        case Primitive::LineStrip:
            // Without the test for zero, the unsigned subtraction would wrap to a huge count.
            return count == 0 ? 0 : count - 1;
        case Primitive::Triangles:
            return count / 3;
        case Primitive::Points:
            return count;
        case Primitive::TriangleStrip:
        case Primitive::TriangleFan:
        case Primitive::QuadStrip:
            // After the first two indices each further one adds a triangle: 5 strip indices give
            // 3, and a quad strip of 6 gives 4, which is two quads. The guard keeps counts of 0
            // and 1 from wrapping.
            return count < 2 ? 0 : count - 2;
    }
    return 0;
}

Mesh::Mesh(const String& name) : mName(name) {}

Mesh::~Mesh() {
    mVertices.Release();
    mIndices.Release();
    // Buffers are created only inside Draw, after it has set mGraphics, so a mesh that was never
    // drawn has none to delete.
    if (!mGraphics) return;
    if (mIndexBuffer) mGraphics->DeleteVBO(mIndexBuffer);
    if (mVertexBuffer) mGraphics->DeleteVBO(mVertexBuffer);
}

Bounds Mesh::GetBounds() {
    Thread::ScopedLock hold(*this);
    // RebuildBounds only marks the bounds dirty; the update waits until someone asks for them and
    // needs the lock because it works on the shared member.
    if (mBounds.dirty) mBounds.Update();
    Bounds bounds = mBounds;
    return bounds;
}

bool Mesh::CopyTriangles(Array<Vector3f>& corners) {
    Thread::ScopedLock<Mesh> lock(*this);
    const uint vertexCount = mVertices.GetCount();
    if (mPrimitive != Primitive::Triangles || vertexCount == 0 || mIndices.GetCount() < 3)
        return false;
    // Testing i + 2 leaves out an incomplete last triangle: 7 indices give triangles at 0 and 3,
    // and the seventh is ignored. The answer is true even when the index test skips them all.
    for (uint i = 0; i + 2 < mIndices.GetCount(); i += 3) {
        const ushort* triangle = &mIndices[i];
        if (triangle[0] >= vertexCount || triangle[1] >= vertexCount || triangle[2] >= vertexCount)
            continue;
        for (uint k = 0; k < 3; ++k) corners.Add(mVertices[triangle[k]].mPosition);
    }
    return true;
}

bool Mesh::SerializeFrom(const TreeNode& section) {
    // The check runs under the lock too, since a draw on another thread may
    // be moving the lists into buffers at the same time.
    Thread::ScopedLock hold(*this);
    bool result = ReadSection(section);
    return result;
}

void Mesh::ClearGeometry() {
    Thread::ScopedLock hold(*this);
    // The next draw must take the lock again and upload the new lists.
    mDrawableOn.store(nullptr, std::memory_order_release);
    mVertices.Clear();
    mIndices.Clear();
    // Zero counts make the next Draw upload again. The buffer pointers are kept, so that upload
    // refills the existing buffers instead of creating new ones.
    mVertexCount = 0;
    mIndexCount = 0;
    mIndicesChecked = false;
    RebuildBounds();
}

bool Mesh::SetTriangles(const Vertex* vertices, uint vertexCount, const ushort* indices,
                        uint indexCount) {
    Thread::ScopedLock hold(*this);
    // After upload the CPU list is empty and mIndexCount holds the number; before it, the reverse.
    // Either way this is the count the mesh currently has.
    uint knownIndices = mIndexCount != 0 ? mIndexCount : mIndices.GetCount();
    if (GetPrimitiveCount(knownIndices, mPrimitive) != 0) return true;
    if (vertexCount == 0 || vertexCount > kMaxVertices || indexCount < 3) return false;
    // Nothing is cleared until the checks and both reservations have passed. The index values are
    // not examined here; that waits for CheckIndices at the next draw.
    if (!mVertices.Reserve(vertexCount) || !mIndices.Reserve(indexCount)) return false;
    mVertices.Clear();
    for (uint i = 0; i < vertexCount; ++i) mVertices.Add(vertices[i]);
    mIndices.Clear();
    for (uint i = 0; i < indexCount; ++i) mIndices.Add(indices[i]);
    mPrimitive = Primitive::Triangles;
    // Vertices from an earlier section may already be on the device without any primitives.
    // Resetting the counts makes Draw upload the new lists over them.
    mVertexCount = 0;
    mIndexCount = 0;
    mIndicesChecked = false;
    RebuildBounds();
    return true;
}

// Vertices and indices may come in either order or in separate sections, because a mesh counts as
// filled only once its indices make a primitive. Two indices of a triangle list still count as
// none and can be replaced.
bool Mesh::ReadSection(const TreeNode& section) {
    uint indexCount = mIndexCount != 0 ? mIndexCount : mIndices.GetCount();
    if (GetPrimitiveCount(indexCount, mPrimitive) != 0) return true;
    for (uint i = 0; i < section.mChildren.GetCount(); ++i) {
        const TreeNode& child = section.mChildren[i];
        if (child.mName == "Vertices") {
            if (!ReadVertices(child)) {
                Log("[WARNING] %s", String("An error has occured while parsing vertices for mesh '%s'",
                                           mName.GetBuffer()).GetBuffer());
                return false;
            }
            // An earlier vertex upload no longer matches the list, so it must be repeated. Indices
            // already present were judged against the old vertex count and need checking again.
            mVertexCount = 0;
            mIndicesChecked = false;
            RebuildBounds();
        } else if (child.mName == "Indices" || child.mName == "Faces") {
            if (!ReadIndices(child)) {
                Log("[WARNING] %s", String("An error has occured while parsing indices for mesh '%s'",
                                           mName.GetBuffer()).GetBuffer());
                return false;
            }
            // ReadIndices resets the checked flag itself; only the uploaded count is left to clear
            // here.
            mIndexCount = 0;
        }
    }
    return true;
}

// Each child is one vertex, its text held in the child's name. A single line with fewer than eight
// numbers rejects the whole list, and numbers after the eighth are ignored.
bool Mesh::ReadVertices(const TreeNode& node) {
    mVertices.Clear();
    uint count = node.mChildren.GetCount();
    if (count > kMaxVertices) {
        Log("[WARNING] %s", "Too many vertices in a mesh! Limit is 65535!");
        return false;
    }
    if (!mVertices.Reserve(count)) return false;
    for (uint i = 0; i < count; ++i) {
        float numbers[kVertexNumbers];
        if (ReadFloats(node.mChildren[i].mName.GetBuffer(), numbers, kVertexNumbers) < kVertexNumbers) {
            // Drops the vertices read so far, so that Draw cannot upload a partial list.
            mVertices.Release();
            return false;
        }
        Vertex& vertex = mVertices.Expand();
        vertex.mPosition = Vector3f(numbers[0], numbers[1], numbers[2]);
        vertex.mNormal = Vector3f(numbers[3], numbers[4], numbers[5]);
        vertex.mTexCoord = Vector2f(numbers[6], numbers[7]);
        // The text carries no tangents; ComputeTangents derives them just before upload.
        vertex.mTangent = Vector3f();
    }
    return true;
}

// The node's value names the primitive type and its children hold the numbers. Line breaks carry
// no meaning: "0 1 2 3" followed by "4 5" is the same list as six indices on one line. A list
// without a single number counts as a failure.
bool Mesh::ReadIndices(const TreeNode& node) {
    mIndices.Clear();
    mIndicesChecked = false;
    mPrimitive = ParsePrimitive(node.mValue);
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const String& line = node.mChildren[i].mName;
        if (line.GetLength() == 0) continue;
        ushort numbers[kIndicesPerLine];
        uint read = ReadIntegers(line.GetBuffer(), numbers, kIndicesPerLine);
        for (uint n = 0; n < read; ++n) mIndices.Add(numbers[n]);
    }
    return mIndices.GetCount() != 0;
}

void Mesh::RebuildBounds() {
    mBounds.valid = false;
    for (uint i = 0; i < mVertices.GetCount(); ++i) {
        const Vector3f& p = mVertices[i].mPosition;
        // The first vertex sets both corners, so no artificial starting box can widen the result.
        // Points (1,0,0) and (-2,3,0) give min (-2,0,0) and max (1,3,0); an empty list leaves the
        // bounds invalid.
        if (!mBounds.valid) {
            mBounds.min = p;
            mBounds.max = p;
        } else {
            mBounds.min = Vector3f(std::min(mBounds.min.x, p.x), std::min(mBounds.min.y, p.y),
                                   std::min(mBounds.min.z, p.z));
            mBounds.max = Vector3f(std::max(mBounds.max.x, p.x), std::max(mBounds.max.y, p.y),
                                   std::max(mBounds.max.z, p.z));
        }
        mBounds.valid = true;
        mBounds.dirty = true;
    }
    // Raised after the box is complete. GetCullBounds reads this number before it copies, so a
    // change in between leaves it with the older number and it copies again next time.
    mBoundsVersion.fetch_add(1, std::memory_order_release);
}

// Sums face normals and bitangents at each vertex over the triangles sharing it, then normalises
// once at the end. Must run while both CPU lists still exist.
void Mesh::ComputeTangents() {
    uint count = mVertices.GetCount();
    if (count == 0 || mPrimitive == Primitive::Lines || mPrimitive == Primitive::LineStrip ||
        mPrimitive == Primitive::Points)
        return;
    Array<Vector3f> faceNormals;
    Array<Vector3f> bitangents;
    // If memory runs out, the vertices are uploaded with the normals and tangents they already
    // have.
    if (!faceNormals.Reserve(count) || !bitangents.Reserve(count)) return;
    for (uint i = 0; i < count; ++i) {
        faceNormals.Add(Vector3f());
        bitangents.Add(Vector3f());
    }
    // Only plain triangle lists are walked; strips, fans and quads add nothing to the sums.
    uint indexCount = mPrimitive == Primitive::Triangles ? mIndices.GetCount() : 0;
    for (uint i = 0; i + 2 < indexCount; i += 3) {
        const uint corner[3] = {mIndices[i], mIndices[i + 1], mIndices[i + 2]};
        // Faulty triangles are dropped before this pass; the test keeps the
        // pass inside the vertex list whatever its caller did.
        if (corner[0] >= count || corner[1] >= count || corner[2] >= count) continue;
        const Vertex& v0 = mVertices[corner[0]];
        const Vertex& v1 = mVertices[corner[1]];
        const Vertex& v2 = mVertices[corner[2]];
        Vector3f e1 = v1.mPosition - v0.mPosition;
        Vector3f e2 = v2.mPosition - v0.mPosition;
        Vector2f d1 = v1.mTexCoord - v0.mTexCoord;
        Vector2f d2 = v2.mTexCoord - v0.mTexCoord;
        // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so
        // larger faces weigh more in a shared vertex's normal.
        Vector3f faceNormal = Cross(e1, e2);
        float r = d1.x * d2.y - d2.x * d1.y;
        // Equal texture coordinates give no direction for the tangent.
        bool hasTangent = std::fabs(r) > 1e-6f;
        // Solves the edges for the direction in which the second texture coordinate grows. With d1
        // = (1,0) and d2 = (0,1), r is 1 and the bitangent is simply e2.
        Vector3f bitangent = hasTangent ? (e2 * d1.x - e1 * d2.x) * (1.0f / r) : Vector3f();
        for (uint c : corner) {
            faceNormals[c] += faceNormal;
            bitangents[c] += bitangent;
        }
    }
    for (uint i = 0; i < count; ++i) {
        Vertex& vertex = mVertices[i];
        // The normal must be settled first because the tangent is built from it; normals supplied
        // with the mesh are kept. For bitangent (0,1,0) and normal (0,0,1) the cross product gives
        // tangent (1,0,0).
        if (vertex.mNormal.Length() < 1e-6f) vertex.mNormal = Normalized(faceNormals[i]);
        vertex.mTangent = Normalized(Cross(bitangents[i], vertex.mNormal));
    }
}

void Mesh::CheckIndices(uint vertexCount) {
    mIndicesChecked = true;
    if (mPrimitive == Primitive::Triangles) {
        DropFaultyTriangles(vertexCount);
        return;
    }
    // Neighbours in a strip or fan share indices, so removing one would change the others. These
    // lists stay as they are, and Draw refuses them by comparing mHighestIndex with the vertex
    // count.
    uint highest = 0;
    for (uint i = 0; i < mIndices.GetCount(); ++i) highest = std::max<uint>(highest, mIndices[i]);
    if (highest < vertexCount) return;
    Log("[WARNING] %s", String("Mesh '%s' is not drawn: index %u lies outside its %u vertices",
                               mName.GetBuffer(), highest, vertexCount).GetBuffer());
}

// With 10 vertices, the indices 0 1 2 3 4 12 5 keep the first triangle, drop the second for its
// 12, and lose the trailing 5. If nothing is left, the list is empty and Draw has nothing to
// upload.
void Mesh::DropFaultyTriangles(uint vertexCount) {
    uint total = mIndices.GetCount();
    Array<ushort> kept;
    uint dropped = 0;
    for (uint i = 0; i + 2 < total; i += 3) {
        if (mIndices[i] >= vertexCount || mIndices[i + 1] >= vertexCount ||
            mIndices[i + 2] >= vertexCount) {
            ++dropped;
            continue;
        }
        for (uint c = 0; c < 3; ++c) kept.Add(mIndices[i + c]);
    }
    uint trailing = total % 3;
    mIndices.Clear();
    for (uint i = 0; i < kept.GetCount(); ++i) mIndices.Add(kept[i]);
    if (dropped == 0 && trailing == 0) return;
    Log("[WARNING] %s",
        String("Mesh '%s' drops faulty triangles: %u reaching past its %u vertices, %u trailing indices",
               mName.GetBuffer(), dropped, vertexCount, trailing).GetBuffer());
}

uint Mesh::Draw(IGraphics* graphics, const IMaterial* material, const ITechnique* technique, bool) {
    if (!graphics || !material || !technique) return 0;
    // Without parameters for this technique the mesh is skipped before any upload takes place.
    const ITechniqueParams* params = material->GetVisibleParams(technique);
    if (!params) return 0;
    // Once uploaded, a mesh's buffers never change: drawing it again needs
    // no lock.
    if (mDrawableOn.load(std::memory_order_acquire) == graphics)
        return DrawBuffers(graphics, material, params);

    // Threads that both miss the quick test above enter one after the other; the second finds the
    // counts already set and does not upload again.
    Thread::ScopedLock hold(*this);
    mGraphics = graphics;
    // The index list is checked once both lists are known, whichever section
    // brought them; until then it waits on the CPU.
    uint vertexCount = mVertices.GetCount() != 0 ? mVertices.GetCount() : mVertexCount;
    // Has to precede the vertex upload, since ComputeTangents reads the index list and should see
    // only the triangles that remain.
    if (!mIndicesChecked && mIndices.GetCount() != 0 && vertexCount != 0) CheckIndices(vertexCount);
    if (mVertexCount == 0 && mVertices.GetCount() != 0) UploadVertices(graphics);
    // Waiting for the vertices keeps the indices on the CPU until the tangents have been computed
    // from them.
    if (mIndexCount == 0 && mIndices.GetCount() != 0 && mVertexCount != 0) UploadIndices(graphics);
    uint primitives = 0;
    if (mVertexCount != 0 && mIndexCount != 0 && mHighestIndex < mVertexCount) {
        primitives = DrawBuffers(graphics, material, params);
        // Only a mesh with primitives refuses new lists; one without may
        // still be read again and must keep taking the lock.
        if (GetPrimitiveCount(mIndexCount, mPrimitive) != 0)
            mDrawableOn.store(graphics, std::memory_order_release);
    }
    return primitives;
}

void Mesh::UploadVertices(IGraphics* graphics) {
    if (!mVertexBuffer) mVertexBuffer = graphics->CreateVBO();
    // With the count still zero and the list untouched, the next draw tries again.
    if (!mVertexBuffer) return;
    ComputeTangents();
    uint count = mVertices.GetCount();
    {
        // The buffer's own lock is taken inside the mesh's lock; code that needs both must keep
        // that order to avoid a deadlock.
        Thread::ScopedLock hold(*mVertexBuffer);
        mVertexBuffer->Set(&mVertices[0], count * kVertexStride, IVBO::BufferType::Vertex, false);
    }
    // The count is set only after the data is in the buffer, and the CPU copy is freed last. From
    // here CopyTriangles answers false.
    mVertexCount = count;
    mVertices.Release();
}

void Mesh::UploadIndices(IGraphics* graphics) {
    if (!mIndexBuffer) mIndexBuffer = graphics->CreateVBO();
    if (!mIndexBuffer) return;
    uint count = mIndices.GetCount();
    // Starts over from zero because the buffer may have held another list, and dropped triangles
    // may have lowered the maximum.
    mHighestIndex = 0;
    for (uint i = 0; i < count; ++i) mHighestIndex = std::max<uint>(mHighestIndex, mIndices[i]);
    {
        Thread::ScopedLock hold(*mIndexBuffer);
        mIndexBuffer->Set(&mIndices[0], count * uint(sizeof(ushort)), IVBO::BufferType::Index,
                          false);
    }
    mIndexCount = count;
    mIndices.Release();
}

uint Mesh::DrawBuffers(IGraphics* graphics, const IMaterial* material, const ITechniqueParams* params) {
    graphics->SetActiveMaterial(material);
    // The vertex record has no colour field, so a null array is set here instead of an offset into
    // the buffer.
    graphics->SetActiveColorArray(static_cast<const Color4ub*>(nullptr), 0);
    graphics->SetActiveNormalArray(mVertexBuffer, kNormalOffset, kVertexStride);
    graphics->SetActiveTexCoordArray(mVertexBuffer, kTexCoordOffset, kVertexStride, 2, 0);
    // Tangents are bound only for parameters that have a shader; otherwise a null array is set.
    if (params->GetShader())
        graphics->SetActiveTangentArray(mVertexBuffer, kTangentOffset, kVertexStride);
    else
        graphics->SetActiveTangentArray(static_cast<const Vector3f*>(nullptr), 0);
    graphics->SetActiveVertexArray(mVertexBuffer, kPositionOffset, kVertexStride, 3);
    return graphics->DrawIndices(mIndexBuffer, mPrimitive, mIndexCount);
}

}  // namespace Qx
