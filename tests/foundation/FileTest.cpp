/*
 * Checks path splitting with a table of names, and file lookup and directory changes inside a
 * temporary working folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/File.h"
#include "tests/support/TestFiles.h"

namespace Qx {
namespace {

TEST(File, FilenameAndExtensionOfPaths) {
    struct Case {
        const char* path;
        const char* filename;
        const char* extension;
    };
    // The filename follows the last slash of either kind. The extension follows the last dot of
    // the whole path, so old.dir/readme gives dir/readme; with no dot it is empty.
    const Case cases[] = {
        {"Textures/stone.tga", "stone.tga", "tga"},
        {"old.dir/readme", "readme", "dir/readme"},
        {"readme", "readme", ""},
        {"Fonts\\plain.ttf", "plain.ttf", "ttf"},
        {"plain.ttf", "plain.ttf", "ttf"},
        {"a/b\\c.d.e", "c.d.e", "e"},
        {"folder/", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(GetFilename(String(c.path)).GetBuffer(), c.filename);
        EXPECT_STREQ(GetExtension(String(c.path)).GetBuffer(), c.extension);
    }
}

TEST(File, ExistenceAndWorkingDirectory) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("present.txt", "x");
    std::filesystem::create_directory("sub");
    EXPECT_TRUE(FileExists("present.txt"));
    EXPECT_FALSE(FileExists("absent.txt"));
    EXPECT_FALSE(FileExists(nullptr));

    EXPECT_TRUE(SetWorkingDirectory("sub"));
    EXPECT_FALSE(FileExists("present.txt"));
    EXPECT_TRUE(SetWorkingDirectory(".."));
    EXPECT_TRUE(FileExists("present.txt"));
    // A failed change must leave the working directory where it was, which the next check proves
    // through the relative name.
    EXPECT_FALSE(SetWorkingDirectory("no/such/folder"));
    EXPECT_TRUE(FileExists("present.txt"));
}

}  // namespace
}  // namespace Qx
