/*
 * Runs the buffer class against a live GL context, checking the bytes that come back and the
 * pixels that are drawn. Data enters through Set or through the pointer Reserve returns, and is
 * checked through GetData, a draw call or the reported size. A pointer from Reserve or GetData is
 * good until Unlock. Each test ends by asserting that the context collected no GL errors.
 */
#include "gl/VBO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl/BufferBindings.h"
#include "tests/render/GLContext.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::GL;
using OpenGL::VBO;
using Type = IVBO::BufferType;
using Pixel = std::vector<unsigned char>;

// A fatal failure in SetUp skips the test body, so no test touches GL without a context. Buffers
// are locals of the test body and so are destroyed before mContext, while their names can still be
// deleted.
class VBOOnDevice : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mContext.IsValid()) << mContext.Error(); }

    LogCapture mLog;
    GLContext mContext{16, 16};
};

TEST_F(VBOOnDevice, SetDataReadsBackThroughGetData) {
    const ushort indices[6] = {0, 1, 2, 2, 3, 0};
    VBO buffer;
    buffer.Lock();
    buffer.Set(indices, sizeof(indices), Type::Index, false);
    void* data = nullptr;
    uint size = 0;
    // GetData takes the expected type in and hands the actual one back, so this must already match
    // the stored type.
    Type type = Type::Index;
    buffer.GetData(data, size, type);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, sizeof(indices));
    EXPECT_EQ(type, Type::Index);
    EXPECT_EQ(std::memcmp(data, indices, sizeof(indices)), 0);
    buffer.Unlock();
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_EQ(mContext.TakeErrors(), "");
}

// A full-screen quad written through a mapping and drawn from the buffer
// covers every pixel with the colour of the draw.
TEST_F(VBOOnDevice, ReservedVerticesDrawFromTheBuffer) {
    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    VBO buffer;
    buffer.Lock();
    void* mapped = buffer.Reserve(sizeof(corners), Type::Vertex, false);
    ASSERT_NE(mapped, nullptr);
    std::memcpy(mapped, corners, sizeof(corners));
    buffer.Unlock();

    GL().ClearColor(0, 0, 0, 1);
    GL().Clear(GL_COLOR_BUFFER_BIT);
    GL().Color4f(0.0f, 1.0f, 0.0f, 1.0f);
    // The bind must come before VertexPointer: with an array buffer bound, the null pointer there
    // means offset 0 into that buffer instead of client memory.
    OpenGL::BindBuffer(GL_ARRAY_BUFFER, buffer.GetID());
    GL().EnableClientState(GL_VERTEX_ARRAY);
    GL().VertexPointer(2, GL_FLOAT, 0, nullptr);
    GL().DrawArrays(GL_QUADS, 0, 4);
    GL().DisableClientState(GL_VERTEX_ARRAY);
    EXPECT_EQ(mContext.ReadPixel(0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(mContext.ReadPixel(15, 15), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(mContext.TakeErrors(), "");
}

TEST_F(VBOOnDevice, TypeChangeKeepsTheNewDataOnly) {
    const float vertices[6] = {1, 2, 3, 4, 5, 6};
    const ushort indices[3] = {7, 8, 9};
    VBO buffer;
    buffer.Set(vertices, sizeof(vertices), Type::Vertex, true);
    buffer.Set(indices, sizeof(indices), Type::Index, true);
    // The size is now that of the three indices, 6 bytes, not the 24 bytes of the floats they
    // replaced.
    EXPECT_EQ(buffer.GetSize(), sizeof(indices));
    buffer.Lock();
    void* data = nullptr;
    uint size = 0;
    Type type = Type::Index;
    buffer.GetData(data, size, type);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, indices, sizeof(indices)), 0);
    buffer.Unlock();
    EXPECT_EQ(mLog.Lines(),
              std::vector<std::string>{"[WARNING] Warning: Buffer type changed. Is this intentional?"});
    EXPECT_EQ(mContext.TakeErrors(), "");
}

TEST_F(VBOOnDevice, SmallerReserveKeepsTheLargerStorage) {
    VBO buffer;
    buffer.Lock();
    ASSERT_NE(buffer.Reserve(400, Type::Vertex, false), nullptr);
    buffer.Unlock();
    buffer.Lock();
    // Asks for 100 bytes where 400 are already allocated. The same type and a smaller size reuse
    // the old storage, so GetSize still reports 400 afterwards.
    auto* mapped = static_cast<unsigned char*>(buffer.Reserve(100, Type::Vertex, false));
    ASSERT_NE(mapped, nullptr);
    // The whole earlier allocation is still there to write.
    std::memset(mapped, 0x5A, 400);
    buffer.Unlock();
    EXPECT_EQ(buffer.GetSize(), 400u);
    buffer.Release();
    EXPECT_EQ(buffer.GetID(), 0u);
    EXPECT_EQ(mContext.TakeErrors(), "");
}

}  // namespace
}  // namespace Qx::Test
