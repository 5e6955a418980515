/*
 * Stands in for the graphics device so that a test can compare the calls a scene object makes with
 * expected text. Buffers get ids counting from 1 and stay in one list, while the overrides of the
 * graphics class append their lines to another. A test takes the lines, then looks up a buffer by
 * the id found in them to check its contents. Deleting a buffer only writes a line, so its bytes
 * can still be read afterwards.
 */
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeGraphics.h"

namespace Qx::Test {

// A device buffer that keeps a copy of what it was filled with.
class RecordingVBO : public IVBO {
public:
    explicit RecordingVBO(uint id) : mID(id) {}

    uint GetID() const override { return mID; }
    BufferType GetType() const override { return mType; }
    uint GetSize() const override { return uint(mBytes.size()); }
    // Valid means no more than unlocked: an empty buffer passes too.
    bool IsValid() const override { return !mLocked; }
    // Drops the bytes but keeps the type, the dynamic flag and the fill count of the last Set.
    void Release() override { mBytes.clear(); }
    void Lock() override { mLocked = true; }
    // Reports no data even when the buffer is filled; a test reads the contents through As.
    void GetData(void*& data, uint& size, BufferType& type) override {
        data = nullptr;
        size = 0;
        type = BufferType::Invalid;
    }
    // Copies the bytes, so the caller's memory may go away after the call. Each call replaces the
    // earlier contents and raises mSets, which tells a refill from a reuse.
    void Set(const void* data, uint bytes, BufferType type, bool dynamic) override {
        mBytes.assign(static_cast<const char*>(data), static_cast<const char*>(data) + bytes);
        mType = type;
        mDynamic = dynamic;
        ++mSets;
    }
    void* Reserve(uint, BufferType, bool) override { return nullptr; }
    void Unlock() override { mLocked = false; }

    // The buffer's contents read back as records of type T.
    template <typename T>
    std::vector<T> As() const {
        // Only whole records count: 50 bytes read as 16-byte records give 3, and the last 2 bytes
        // are left out. T must be a plain type that can be filled by copying bytes.
        std::vector<T> records(mBytes.size() / sizeof(T));
        if (!records.empty())
            std::memcpy(static_cast<void*>(records.data()), mBytes.data(), records.size() * sizeof(T));
        return records;
    }

    uint mID;
    BufferType mType = BufferType::Invalid;
    std::vector<char> mBytes;
    // Starts true, so false shows that a Set call passed false.
    bool mDynamic = true;
    bool mLocked = false;
    int mSets = 0;
};

// Graphics that hand out recording buffers and write down every array,
// material, matrix and draw call a scene object makes, one text line each.
// Every indexed draw answers mPrimitivesPerDraw, so a caller's result shows
// how many draws it summed.
class RecordingGraphics : public FakeGraphics {
public:
    IVBO* CreateVBO() override {
        // The size is read before the new buffer is added, so the first id is 1 and the buffer
        // with id n sits at index n - 1.
        mBuffers.push_back(std::make_unique<RecordingVBO>(uint(mBuffers.size()) + 1));
        mCalls.push_back("create vbo " + std::to_string(mBuffers.size()));
        return mBuffers.back().get();
    }
    void DeleteVBO(IVBO* buffer) override { mCalls.push_back("delete vbo " + Name(buffer)); }
    void SetActiveMaterial(const IMaterial* material) override {
        mCalls.push_back(std::string("material ") + (material ? material->GetName().GetBuffer() : "none"));
    }
    void SetNormalize(bool on) override { mCalls.push_back(on ? "normalize on" : "normalize off"); }
    void SetModelMatrix(const Matrix44& model) override {
        mModelMatrices.push_back(model);
        mCalls.push_back("model matrix");
    }
    void SetActiveColorArray(const Color4ub* pointer, uint stride) override {
        mCalls.push_back(pointer ? "color pointer " + std::to_string(stride) : "color off");
    }
    void SetActiveNormalArray(const IVBO* buffer, uint offset, uint stride) override {
        mCalls.push_back("normal " + Name(buffer) + " " + std::to_string(offset) + " " + std::to_string(stride));
    }
    void SetActiveTexCoordArray(const IVBO* buffer, uint offset, uint stride, uint components,
                                uint unit) override {
        mCalls.push_back("texcoord " + Name(buffer) + " " + std::to_string(offset) + " " + std::to_string(stride) +
                         " " + std::to_string(components) + " unit " + std::to_string(unit));
    }
    void SetActiveTangentArray(const Vector3f* pointer, uint stride) override {
        mCalls.push_back(pointer ? "tangent pointer " + std::to_string(stride) : "tangent off");
    }
    void SetActiveTangentArray(const IVBO* buffer, uint offset, uint stride) override {
        mCalls.push_back("tangent " + Name(buffer) + " " + std::to_string(offset) + " " + std::to_string(stride));
    }
    void SetActiveVertexArray(const IVBO* buffer, uint offset, uint stride, uint components) override {
        mCalls.push_back("vertex " + Name(buffer) + " " + std::to_string(offset) + " " + std::to_string(stride) +
                         " " + std::to_string(components));
    }
    uint DrawIndices(const IVBO* buffer, Primitive primitive, uint count) override {
        mCalls.push_back("draw " + Name(buffer) + " primitive " + std::to_string(uint(primitive)) + " count " +
                         std::to_string(count));
        return mPrimitivesPerDraw;
    }

    // Id 0 wraps round to a huge index, so at() throws for it as it does for an id not handed out
    // yet.
    RecordingVBO& Buffer(uint id) { return *mBuffers.at(id - 1); }
    // Moves the lines out and leaves mCalls empty, so the next call returns only what was written
    // since. Buffers and matrices are kept.
    std::vector<std::string> TakeCalls() { return std::move(mCalls); }

    std::vector<std::unique_ptr<RecordingVBO>> mBuffers;
    std::vector<std::string> mCalls;
    // Holds one entry for each "model matrix" line, in the same order, because the text leaves the
    // values out.
    std::vector<Matrix44> mModelMatrices;
    uint mPrimitivesPerDraw = 7;

private:
    static std::string Name(const IVBO* buffer) {
        return buffer ? "vbo" + std::to_string(buffer->GetID()) : "null";
    }
};

}  // namespace Qx::Test
