#include "gl/VBO.h"

#include "foundation/Log.h"
#include "foundation/ScopedLock.h"
#include "gl/BufferBindings.h"

namespace Qx::OpenGL {

VBO::~VBO() {
    // A buffer outliving its device has nothing left to free.
    if (mID && GL().DeleteBuffers) DeleteDeviceBuffer();
}

bool VBO::IsBufferType(BufferType type) {
    return type == BufferType::Vertex || type == BufferType::Index;
}

void VBO::DeleteDeviceBuffer() {
    // The name may be handed out again: the binding record must not believe
    // the new buffer is already bound.
    ForgetBuffer(mID);
    GLuint name = mID;
    GL().DeleteBuffers(1, &name);
    mID = 0;
}

void VBO::Prepare(BufferType type) {
    if (type != mType && mID) {
        DeleteDeviceBuffer();
        // The device storage went with the buffer.
        mSize = 0;
        Log("[WARNING] %s", "Warning: Buffer type changed. Is this intentional?");
    }
    mType = type;
    mTarget = type == BufferType::Index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    if (!mID) {
        GLuint name = 0;
        GL().GenBuffers(1, &name);
        mID = name;
    }
    BindBuffer(mTarget, mID);
}

void VBO::Release() {
    Thread::ScopedLock hold(*this);
    mSize = 0;
    mType = BufferType::Invalid;
    mMapped = nullptr;
    if (mID) DeleteDeviceBuffer();
}

void VBO::Lock() { Thread::Lock(mLock); }

void VBO::Unlock() {
    if (mMapped) {
        BindBuffer(mTarget, mID);
        GL().UnmapBuffer(mTarget);
        mMapped = nullptr;
    }
    Thread::Unlock(mLock);
}

void VBO::GetData(void*& data, uint& size, BufferType& type) {
    BufferType expected = type;
    data = nullptr;
    size = 0;
    type = BufferType::Invalid;
    if (mSize == 0 || mMapped || !IsBufferType(expected)) return;
    Prepare(expected);
    // Expecting another type discarded the contents: there is nothing to read.
    if (mSize == 0) return;
    mMapped = GL().MapBuffer(mTarget, GL_READ_ONLY);
    data = mMapped;
    size = mSize;
    type = mType;
}

void VBO::Set(const void* data, uint bytes, BufferType type, bool dynamic) {
    // Without a buffer type nothing would be bound, and the data would land
    // in whatever buffer happens to be bound.
    if (!data || mMapped || !IsBufferType(type)) return;
    Prepare(type);
    mSize = bytes;
    GL().BufferData(mTarget, GLsizeiptr(bytes), data, Usage(dynamic));
}

void* VBO::Reserve(uint bytes, BufferType type, bool dynamic) {
    if (mMapped || !IsBufferType(type)) return nullptr;
    Prepare(type);
    if (bytes > mSize) {
        mSize = bytes;
        GL().BufferData(mTarget, GLsizeiptr(bytes), nullptr, Usage(dynamic));
    }
    mMapped = GL().MapBuffer(mTarget, GL_WRITE_ONLY);
    return mMapped;
}

}  // namespace Qx::OpenGL
