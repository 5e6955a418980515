/*
 * Exercises a byte buffer that loads whole files, keeps its allocation when shrunk and can be
 * emptied. The load test writes each case into a temporary folder, reads it back and compares the
 * size before the bytes. The other tests fill or resize the buffer directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/Memory.h"
#include "tests/support/TestFiles.h"

namespace Qx {
namespace {

TEST(Memory, LoadReadsWholeFilesInBinaryMode) {
    const std::string folder = Qx::Test::MakeTempFolder();
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "line one\r\nline two\n"},
        {"binary", std::string("\x00\xff\x01\r\n\x7f", 6)},
        {"large", std::string(100000, 'q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        Qx::Test::WriteFile(path, c.bytes);
        Memory memory;
        ASSERT_TRUE(memory.Load(path.c_str()));
        ASSERT_EQ(memory.GetSize(), c.bytes.size());
        // The size check is enough for the empty case, and skipping memcmp means nothing is
        // required of the buffer pointer when no bytes were loaded.
        if (!c.bytes.empty()) {
            EXPECT_EQ(std::memcmp(memory.GetBuffer(), c.bytes.data(), c.bytes.size()), 0);
        }
    }
}

TEST(Memory, LoadOfAMissingFileKeepsTheOldContents) {
    Memory memory;
    std::memcpy(memory.Resize(4), "abcd", 4);
    EXPECT_FALSE(memory.Load("/nonexistent/qx/file"));
    EXPECT_FALSE(memory.Load(nullptr));
    ASSERT_EQ(memory.GetSize(), 4u);
    EXPECT_EQ(std::memcmp(memory.GetBuffer(), "abcd", 4), 0);
}

TEST(Memory, ResizeReusesLargerAllocationsAndReleaseEmpties) {
    Memory memory;
    byte* first = memory.Resize(64);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(memory.GetAllocated(), 64u);
    // Shrinking to 16 keeps the 64-byte block and its address. Asking for 65 then allocates
    // exactly 65, not a rounded or doubled size.
    EXPECT_EQ(memory.Resize(16), first);
    EXPECT_EQ(memory.GetSize(), 16u);
    EXPECT_EQ(memory.GetAllocated(), 64u);
    ASSERT_NE(memory.Resize(65), nullptr);
    EXPECT_EQ(memory.GetAllocated(), 65u);
    memory.Release();
    EXPECT_EQ(memory.GetBuffer(), nullptr);
    EXPECT_EQ(memory.GetSize(), 0u);
    EXPECT_EQ(memory.GetAllocated(), 0u);
}

}  // namespace
}  // namespace Qx
