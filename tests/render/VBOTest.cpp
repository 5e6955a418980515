/*
 * Checks the buffer class against a recording device, comparing the exact GL calls, their order
 * and their arguments. A test fills a buffer, often clears the recorded setup calls, performs the
 * step of interest and compares what was recorded. The tests also pin down the cached bindings
 * kept by BindBuffer and GetBoundBuffer, which must forget a buffer once its name is deleted.
 * Names count up from 1, so a replaced buffer shows as name 2.
 */
#include "gl/VBO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gl/BufferBindings.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::VBO;
using Type = IVBO::BufferType;
using Lines = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

const char* const kTypeWarning = "[WARNING] Warning: Buffer type changed. Is this intentional?";

// Builds the text expected for a data pointer in a recorded BufferData call: 0x followed by hex
// digits. With 64-bit pointers that is at most 18 characters and a terminator, well within the 32
// bytes.
std::string Address(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof(text), "0x%zx", reinterpret_cast<size_t>(pointer));
    return text;
}

// The recorder is a fixture member, so it outlives the buffers local to a test body and still
// receives the calls their destructors make.
class VBOTest : public testing::Test {
protected:
    GLRecorder mDevice;
    LogCapture mLog;
    const unsigned char mData[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
};

TEST_F(VBOTest, SetCopiesTheDataIntoANewBuffer) {
    VBO buffer;
    buffer.Lock();
    buffer.Set(mData, 12, Type::Vertex, false);
    // A locked buffer does not count as valid, even with its data in place; it becomes valid on
    // Unlock.
    EXPECT_FALSE(buffer.IsValid());
    buffer.Unlock();
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_EQ(buffer.GetID(), 1u);
    EXPECT_EQ(buffer.GetSize(), 12u);
    EXPECT_EQ(buffer.GetType(), Type::Vertex);
    EXPECT_EQ(mDevice.TakeCalls(),
              (Lines{"GenBuffers(1, {1})", "BindBuffer(GL_ARRAY_BUFFER, 1)",
                     "BufferData(GL_ARRAY_BUFFER, 12, " + Address(mData) + ", GL_STATIC_DRAW)"}));
    EXPECT_EQ(mDevice.GetBufferContents(1), Bytes(mData, mData + 12));
    EXPECT_EQ(mLog.Lines(), Lines());
}

TEST_F(VBOTest, DynamicIndexDataStreamsIntoTheElementTarget) {
    VBO buffer;
    buffer.Set(mData, 6, Type::Index, true);
    // The second fill has the same type and the buffer is still bound, so neither a new name nor
    // another bind is expected, just a BufferData with the new size of 8.
    buffer.Set(mData, 8, Type::Index, true);
    EXPECT_EQ(mDevice.TakeCalls(),
              (Lines{"GenBuffers(1, {1})", "BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 1)",
                     "BufferData(GL_ELEMENT_ARRAY_BUFFER, 6, " + Address(mData) + ", GL_STREAM_DRAW)",
                     "BufferData(GL_ELEMENT_ARRAY_BUFFER, 8, " + Address(mData) + ", GL_STREAM_DRAW)"}));
    EXPECT_EQ(buffer.GetSize(), 8u);
}

TEST_F(VBOTest, TypeChangeReplacesTheBufferWithAWarning) {
    VBO buffer;
    buffer.Set(mData, 12, Type::Vertex, false);
    // Drops the calls of the first fill, leaving just those of the replacement to compare.
    mDevice.ClearCalls();
    buffer.Set(mData, 4, Type::Index, false);
    EXPECT_EQ(mDevice.TakeCalls(),
              (Lines{"DeleteBuffers(1, {1})", "GenBuffers(1, {2})",
                     "BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 2)",
                     "BufferData(GL_ELEMENT_ARRAY_BUFFER, 4, " + Address(mData) + ", GL_STATIC_DRAW)"}));
    EXPECT_EQ(buffer.GetType(), Type::Index);
    EXPECT_EQ(buffer.GetSize(), 4u);
    EXPECT_EQ(mLog.Lines(), Lines{kTypeWarning});
    // The deleted name is no longer believed bound to the array target.
    EXPECT_EQ(OpenGL::GetBoundBuffer(GL_ARRAY_BUFFER), OpenGL::kUnknownBinding);
}

TEST_F(VBOTest, SmallerReserveMapsTheLargerStorage) {
    VBO buffer;
    buffer.Lock();
    void* first = buffer.Reserve(400, Type::Vertex, false);
    ASSERT_NE(first, nullptr);
    std::memset(first, 7, 400);
    buffer.Unlock();
    buffer.Lock();
    // 100 bytes fit in the 400 already allocated, so the expected calls hold a single BufferData
    // and two map and unmap pairs.
    void* second = buffer.Reserve(100, Type::Vertex, false);
    buffer.Unlock();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(buffer.GetSize(), 400u);
    EXPECT_EQ(mDevice.TakeCalls(),
              (Lines{"GenBuffers(1, {1})", "BindBuffer(GL_ARRAY_BUFFER, 1)",
                     "BufferData(GL_ARRAY_BUFFER, 400, 0, GL_STATIC_DRAW)",
                     "MapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY)", "UnmapBuffer(GL_ARRAY_BUFFER)",
                     "MapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY)", "UnmapBuffer(GL_ARRAY_BUFFER)"}));
    // The sevens written through the first mapping survive the second one, which shows that the
    // storage was not reallocated.
    EXPECT_EQ(mDevice.GetBufferContents(1), Bytes(400, 7));
}

TEST_F(VBOTest, ReserveAfterTypeChangeAllocatesFreshStorage) {
    VBO buffer;
    buffer.Set(mData, 12, Type::Vertex, false);
    mDevice.ClearCalls();
    // 8 bytes would fit in the existing 12, but the larger storage is reused just for the same
    // type. Here name 1 is deleted and name 2 gets exactly 8 bytes.
    EXPECT_NE(buffer.Reserve(8, Type::Index, true), nullptr);
    buffer.Unlock();
    EXPECT_EQ(buffer.GetSize(), 8u);
    EXPECT_EQ(mDevice.TakeCalls(),
              (Lines{"DeleteBuffers(1, {1})", "GenBuffers(1, {2})",
                     "BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 2)",
                     "BufferData(GL_ELEMENT_ARRAY_BUFFER, 8, 0, GL_STREAM_DRAW)",
                     "MapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_WRITE_ONLY)",
                     "UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER)"}));
}

TEST_F(VBOTest, RefusedFillsChangeNothing) {
    VBO buffer;
    // Null data and an invalid type are turned down before a name is generated, so no GL call is
    // recorded and the ID stays 0.
    buffer.Set(nullptr, 12, Type::Vertex, false);
    buffer.Set(mData, 12, Type::Invalid, false);
    EXPECT_EQ(buffer.Reserve(12, Type::Invalid, false), nullptr);
    EXPECT_EQ(mDevice.TakeCalls(), Lines());
    EXPECT_EQ(buffer.GetID(), 0u);

    buffer.Lock();
    ASSERT_NE(buffer.Reserve(12, Type::Vertex, false), nullptr);
    mDevice.ClearCalls();
    // The buffer is still mapped by the Reserve above. Both fills must be refused without a GL
    // call, since a BufferData now would discard the storage behind the pointer already handed
    // out.
    buffer.Set(mData, 12, Type::Vertex, false);
    EXPECT_EQ(buffer.Reserve(12, Type::Vertex, false), nullptr);
    EXPECT_EQ(mDevice.TakeCalls(), Lines());
    buffer.Unlock();
}

TEST_F(VBOTest, GetDataMapsForReading) {
    VBO buffer;
    // The outputs start with values that differ from the expected ones, so the checks prove that
    // GetData on an empty buffer resets all three.
    void* data = &buffer;
    uint size = 99;
    Type type = Type::Vertex;
    buffer.GetData(data, size, type);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, Type::Invalid);

    buffer.Set(mData, 12, Type::Index, false);
    mDevice.ClearCalls();
    buffer.Lock();
    // The earlier call left Invalid here, so the expected type has to be set again before reading.
    type = Type::Index;
    buffer.GetData(data, size, type);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size),
              Bytes(mData, mData + 12));
    EXPECT_EQ(type, Type::Index);
    // A second read while mapped gets nothing.
    type = Type::Index;
    void* again = nullptr;
    buffer.GetData(again, size, type);
    EXPECT_EQ(again, nullptr);
    buffer.Unlock();
    // One map and one unmap: the refused second read did not reach the device.
    EXPECT_EQ(mDevice.TakeCalls(), (Lines{"MapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_READ_ONLY)",
                                          "UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER)"}));
}

TEST_F(VBOTest, GetDataExpectingAnotherTypeReadsNothing) {
    VBO buffer;
    buffer.Set(mData, 12, Type::Vertex, false);
    void* data = nullptr;
    uint size = 0;
    // The buffer holds vertices but the caller expects indices. Besides returning nothing, this
    // empties the buffer, as the size of 0 below shows, and logs the same warning as a fill of
    // another type.
    Type type = Type::Index;
    buffer.GetData(data, size, type);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, Type::Invalid);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(mLog.Lines(), Lines{kTypeWarning});
}

TEST_F(VBOTest, ReleaseForgetsTheBindingSoTheNameIsBoundAgain) {
    VBO buffer;
    buffer.Set(mData, 12, Type::Vertex, false);
    buffer.Release();
    EXPECT_EQ(buffer.GetID(), 0u);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetType(), Type::Invalid);
    EXPECT_FALSE(buffer.IsValid());
    mDevice.ClearCalls();
    // Name 1 was bound before the release. Had the cache kept it, this bind would be skipped as
    // redundant; instead the first call reaches the device and the repeat is dropped.
    OpenGL::BindBuffer(GL_ARRAY_BUFFER, 1);
    OpenGL::BindBuffer(GL_ARRAY_BUFFER, 1);
    EXPECT_EQ(mDevice.TakeCalls(), Lines{"BindBuffer(GL_ARRAY_BUFFER, 1)"});
}

TEST_F(VBOTest, BindsOnlyWhenAnotherBufferWasBound) {
    VBO first;
    VBO second;
    // Names are generated at the first fill, so first gets 1 and second gets 2. The fills then use
    // 1, 2, 1, 1, and the last needs no bind because 1 is still bound.
    first.Set(mData, 4, Type::Vertex, false);
    second.Set(mData, 4, Type::Vertex, false);
    first.Set(mData, 4, Type::Vertex, false);
    first.Set(mData, 4, Type::Vertex, false);
    Lines binds;
    // Keeps the calls that start with BindBuffer; rfind with position 0 matches at the beginning
    // of the text alone.
    for (const std::string& call : mDevice.TakeCalls())
        if (call.rfind("BindBuffer", 0) == 0) binds.push_back(call);
    EXPECT_EQ(binds, (Lines{"BindBuffer(GL_ARRAY_BUFFER, 1)", "BindBuffer(GL_ARRAY_BUFFER, 2)",
                            "BindBuffer(GL_ARRAY_BUFFER, 1)"}));
}

TEST_F(VBOTest, DestructionDeletesTheBufferAndItsBinding) {
    {
        // The inner scope ends the buffer's life before the checks, so the delete made by its
        // destructor is already recorded.
        VBO buffer;
        buffer.Set(mData, 4, Type::Index, false);
        mDevice.ClearCalls();
    }
    EXPECT_EQ(mDevice.TakeCalls(), Lines{"DeleteBuffers(1, {1})"});
    EXPECT_EQ(OpenGL::GetBoundBuffer(GL_ELEMENT_ARRAY_BUFFER), OpenGL::kUnknownBinding);
}

}  // namespace
}  // namespace Qx::Test
