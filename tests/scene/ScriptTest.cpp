/*
 * Checks where a script gets its document from and when it is written back. The constructor tries
 * the script's name as a file, and SerializeFrom then loads the file given as Source, if there is
 * one. IsValid tells whether a document is loaded.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "scene/Script.h"
#include "tests/support/TestFiles.h"

namespace Qx {
namespace {

// Parses the children of a "Script" section; an empty text gives none.
void ReadSection(TreeNode& section, const char* text) {
    // Emptied first, so that an empty text does not leave the children of an earlier use.
    section.Release();
    if (*text) section.Load(text, uint(std::strlen(text)));
}

TEST(Script, LoadsItsDocumentFromSourceAndWritesBackOnlyThen) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("intro.txt", "Wait = 1\nExtra = 2\n");
    struct Case {
        const char* name;
        const char* section;  // children of the "Script" section
        bool valid;
        const char* written;  // "" when nothing is written back
    };
    // Only a script loaded through Source is written back, and only if the load succeeded and
    // Serializable was not turned off.
    const Case cases[] = {
        {"intro.txt", "", true, ""},  // loaded by its name, not written back
        {"Intro", "Source = intro.txt", true, "Intro<intro.txt"},
        {"Intro", "Source = intro.txt\nSerializable = false", true, ""},
        {"Intro", "Source = missing.txt", false, ""},
        {"Intro", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.section);
        Script script(c.name);
        TreeNode section;
        ReadSection(section, c.section);
        // Reading the section succeeds even when the source is missing; the failure shows only in
        // IsValid.
        EXPECT_TRUE(script.SerializeFrom(section));
        EXPECT_EQ(script.IsValid(), c.valid);
        TreeNode parent;
        EXPECT_TRUE(script.SerializeTo(parent));
        std::string written;
        if (parent.mChildren.GetCount() == 1) {
            const TreeNode& child = parent.mChildren[0];
            EXPECT_TRUE(child.mName == "Script");
            ASSERT_EQ(child.mChildren.GetCount(), 1u);
            written = std::string(child.mValue.GetBuffer()) + "<" + child.mChildren[0].mValue.GetBuffer();
        }
        EXPECT_EQ(written, c.written);
    }
}

TEST(Script, AnUnloadableSourceLeavesThePreviousDocumentReleased) {
    Qx::Test::ScopedWorkingFolder folder;
    Qx::Test::WriteFile("intro.txt", "Wait = 1\n");
    Script script("intro.txt");
    ASSERT_TRUE(script.IsValid());
    TreeNode section;
    ReadSection(section, "Source = missing.txt");
    // A failed load does not fall back to the old document: the Wait entry from intro.txt is gone
    // afterwards.
    script.SerializeFrom(section);
    EXPECT_FALSE(script.IsValid());
    EXPECT_EQ(script.GetDocument().mChildren.GetCount(), 0u);
}

}  // namespace
}  // namespace Qx
