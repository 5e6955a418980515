#pragma once

#include "foundation/Thread.h"
#include "foundation/Types.h"
#include "gl/GLApi.h"
#include "render/IVBO.h"

namespace Qx::OpenGL {

// One device buffer object holding vertex data or 16-bit indices. Filled in
// a Lock - Set/Reserve - Unlock bracket; binds go through the shared binding
// record so that the controller and the buffers never bind twice.
class VBO : public IVBO {
public:
    VBO() = default;
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;
    ~VBO() override;

    uint GetID() const override { return mID; }
    BufferType GetType() const override { return mType; }
    uint GetSize() const override { return mSize; }
    bool IsValid() const override { return mID != 0 && mLock.load() == 0; }
    void Release() override;
    void Lock() override;
    void GetData(void*& data, uint& size, BufferType& type) override;
    void Set(const void* data, uint bytes, BufferType type, bool dynamic) override;
    void* Reserve(uint bytes, BufferType type, bool dynamic) override;
    void Unlock() override;

private:
    // Makes the buffer one of the given type, exists on the device and is bound.
    void Prepare(BufferType type);
    void DeleteDeviceBuffer();

    static bool IsBufferType(BufferType type);
    static GLenum Usage(bool dynamic) { return dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW; }

    uint mID = 0;
    uint mSize = 0;
    BufferType mType = BufferType::Invalid;
    uint mTarget = 0;
    void* mMapped = nullptr;
    Thread::LockWord mLock{0};
};

}  // namespace Qx::OpenGL
