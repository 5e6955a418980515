/*
 * Checks the parser and the editing calls of a tree of named values. Documents are parsed from
 * memory or from a file into the children of a root node, and Describe turns the result into one
 * line that can be compared with a table. The build tests add nodes by hand, including adding one
 * node to another, which takes over the source's children instead of copying them. Several tests
 * look at addresses and capacities, because slots of the child array stay constructed and are
 * reused.
 */
#include "foundation/TreeNode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace Qx {
namespace {

std::string Text(const String& s) { return std::string(s.GetBuffer(), s.GetLength()); }

// A compact picture of a subtree: entries separated by ';', "name=value",
// children in braces.
std::string Describe(const TreeNode& node) {
    // "A = 1 { B = 2 }" comes out as "A=1{B=2}". The node's own name and value are left out, so a
    // root shows only its entries.
    std::string out;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        if (i) out += ';';
        out += Text(child.mName);
        if (child.mValue.GetLength()) out += '=' + Text(child.mValue);
        if (child.mChildren.GetCount()) out += '{' + Describe(child) + '}';
    }
    return out;
}

bool LoadText(TreeNode& node, const std::string& text) {
    // The size is passed along so that a document with a zero byte inside reaches the parser
    // whole.
    return node.Load(text.data(), uint(text.size()));
}

// For two levels this gives First, then Level { Level { Inner = x } }, then Last. First and Last
// stand outside the braces to show whether parsing began and ended at the top level.
std::string Nested(uint levels) {
    std::string text = "First = 1\n";
    for (uint i = 0; i < levels; ++i) text += "Level {\n";
    text += "Inner = x\n";
    text += std::string(levels, '}');
    return text + "\nLast = 2\n";
}

// Number of "Level" entries met walking down the first children.
uint LevelsBelow(const TreeNode& root) {
    uint levels = 0;
    // Index 0 holds "First", so the chain starts at 1. The root must have at least two children.
    const TreeNode* node = &root.mChildren[1];
    while (Text(node->mName) == "Level") {
        ++levels;
        // In a refused document the innermost Level has no children, so the walk has to stop
        // before it reads the first one.
        if (node->mChildren.GetCount() == 0) break;
        node = &node->mChildren[0];
    }
    return levels;
}

std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

bool WriteFile(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may be written only on closing, so a failed fclose counts as a failed write.
    return std::fclose(file) == 0 && written;
}

TEST(TreeNodeSyntax, DocumentTable) {
    struct Case {
        std::string text;
        bool loaded;
        const char* tree;
    };
    // Blanks at the end of a value are dropped, a tab becomes a blank, and "//" starts a comment
    // even inside a value, which cuts "D:/x//y" to "D:/x". A zero byte or a byte such as E9 ends a
    // value like a line break. A surplus '}' ends the document, yet the load succeeds. A missing
    // '}' makes it fail: entries closed before stay, and the open one keeps its name but none of
    // its children.
    const Case cases[] = {
        {"Name\n", true, "Name"},
        {"A = x y z", true, "A=x y z"},
        {"A = x   \n", true, "A=x"},
        {"A = 1 // note\nB = 2", true, "A=1;B=2"},
        {"Path = D:/x//y", true, "Path=D:/x"},
        {"A/B = 1/2", true, "A/B=1/2"},
        {"A { B = 1 }", true, "A{B=1}"},
        {"A = { B }", true, "A{B}"},
        {"A = 1 { B = 2 }", true, "A=1{B=2}"},
        {"Name =\n  value\nNext", true, "Name=value;Next"},
        {"Name\n{\n\tChild = 1\n}\n", true, "Name{Child=1}"},
        {"A = 1\nA = 2", true, "A=1;A=2"},
        {"A = x\r\nB = y\r\n", true, "A=x;B=y"},
        {"A = 1\tB", true, "A=1 B"},
        {std::string("A = 1\0B = 2", 11), true, "A=1;B=2"},
        {"A = ab\xE9"
         "cd\n",
         true, "A=ab;cd"},
        {"A {} }  B = 1", true, "A"},
        {"A | B = 1", true, "A"},
        {"= x\nA = 1", true, ""},
        {"A = 1\n= x\nB = 2", true, "A=1"},
        {"// only a comment", true, ""},
        {"A { B", false, "A"},
        {"A { B { C }", false, "A"},
        {"A { B } C { D", false, "A{B};C"},
        {"// window of the demonstration\n"
         "Window\n{\n"
         "    Title = Demo Window\n"
         "    Size = 1024 768\n"
         "    Full Screen = false\n}\n",
         true, "Window{Title=Demo Window;Size=1024 768;Full Screen=false}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TreeNode root;
        EXPECT_EQ(LoadText(root, c.text), c.loaded);
        EXPECT_EQ(Describe(root), c.tree);
        // The entries become children of the root, whose own name and value must stay empty.
        EXPECT_EQ(root.mName.GetLength(), 0u);
        EXPECT_EQ(root.mValue.GetLength(), 0u);
    }
}

TEST(TreeNodeLoad, RefusedInputLeavesNodeUntouched) {
    TreeNode root;
    ASSERT_TRUE(LoadText(root, "Kept = 1"));
    const char bytes[] = "A = 2";
    String missing;
    missing = TempPath("qx_treenode_missing.txt").c_str();

    EXPECT_FALSE(root.Load(nullptr, 5));
    // Zero bytes from memory are refused, whereas an empty file loads successfully and clears the
    // node.
    EXPECT_FALSE(root.Load(bytes, 0));
    // Too large for a text with its zero byte: refused before reading.
    EXPECT_FALSE(root.Load(bytes, 0xFFFFFFFFu));
    EXPECT_FALSE(root.Load(missing));
    EXPECT_EQ(Describe(root), "Kept=1");
}

TEST(TreeNodeLoad, FilesIncludingEmptyAndLarge) {
    std::string large = "Mesh\n{\n";
    // The 200000 entries are siblings inside one pair of braces, so they test the growth of a
    // single child array and not the nesting depth.
    for (int i = 0; i < 200000; ++i)
        large += "Entry = " + std::to_string(i) + " " + std::to_string(i * 2) + "\n";
    large += "}\nAfter = end\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"qx_treenode_empty.txt", ""}, {"qx_treenode_large.txt", large}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.name);
        ASSERT_TRUE(WriteFile(path, c.bytes));
        String pathText;
        pathText = path.c_str();
        TreeNode root;
        // The old entry makes the empty file meaningful: it must be gone after the load.
        ASSERT_TRUE(LoadText(root, "Old = 1"));
        EXPECT_TRUE(root.Load(pathText));
        std::remove(path.c_str());
        if (c.bytes.empty()) {
            EXPECT_EQ(root.mChildren.GetCount(), 0u);
            continue;
        }
        ASSERT_EQ(root.mChildren.GetCount(), 2u);
        const TreeNode& mesh = root.mChildren[0];
        EXPECT_EQ(Text(mesh.mName), "Mesh");
        ASSERT_EQ(mesh.mChildren.GetCount(), 200000u);
        EXPECT_EQ(Text(mesh.mChildren[0].mValue), "0 0");
        EXPECT_EQ(Text(mesh.mChildren[123456].mValue), "123456 246912");
        EXPECT_EQ(Text(mesh.mChildren[199999].mName), "Entry");
        EXPECT_EQ(Text(mesh.mChildren[199999].mValue), "199999 399998");
        EXPECT_EQ(Text(root.mChildren[1].mValue), "end");
    }
}

TEST(TreeNodeLoad, SecondLoadReplacesFirstDocument) {
    TreeNode root;
    ASSERT_TRUE(LoadText(root, "A = 1\nB { C = 2 }\nD = 3"));
    ASSERT_TRUE(LoadText(root, "E = 4"));
    EXPECT_EQ(Describe(root), "E=4");
}

// Parsing descends once per brace level; the depth is bounded so a hostile
// document cannot exhaust the stack.
TEST(TreeNodeLoad, NestingDepthIsBounded) {
    struct Case {
        uint levels;
        bool loaded;
        uint children;
        uint levelsKept;
    };
    // One level too many makes the load fail before "Last" is reached, so two children remain
    // instead of three. The Level whose brace was refused is already in the tree, hence kMaxDepth
    // + 1 levels kept. 100000 levels stop at the same place.
    const Case cases[] = {
        {1, true, 3, 1},
        {TreeNode::kMaxDepth, true, 3, TreeNode::kMaxDepth},
        {TreeNode::kMaxDepth + 1, false, 2, TreeNode::kMaxDepth + 1},
        {100000, false, 2, TreeNode::kMaxDepth + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        TreeNode root;
        EXPECT_EQ(LoadText(root, Nested(c.levels)), c.loaded);
        ASSERT_EQ(root.mChildren.GetCount(), c.children);
        EXPECT_EQ(Text(root.mChildren[0].mValue), "1");
        EXPECT_EQ(LevelsBelow(root), c.levelsKept);
    }
    TreeNode root;
    ASSERT_TRUE(LoadText(root, Nested(TreeNode::kMaxDepth)));
    // Follows the first children down to "Inner", to show that the deepest permitted level still
    // holds its entry and value.
    const TreeNode* deepest = &root.mChildren[1];
    while (deepest->mChildren.GetCount()) deepest = &deepest->mChildren[0];
    EXPECT_EQ(Text(root.mChildren[2].mValue), "2");
    EXPECT_EQ(Text(deepest->mName), "Inner");
    EXPECT_EQ(Text(deepest->mValue), "x");
}

TEST(TreeNodeBuild, AddChildByNameGivesBlankChild) {
    TreeNode root;
    ASSERT_TRUE(LoadText(root, "Old = 1 { Grandchild = 2 }"));
    // Reuse the slot of the old child without releasing it first.
    root.mChildren.Clear();
    String name;
    name = "Window";
    TreeNode& window = root.AddChild(name);
    // window refers to a slot in the root's child array. Adding to window grows a different array,
    // so the reference stays good; adding to the root could move it.
    TreeNode& size = window.AddChild("Size");
    size.mValue = "1024 768";
    // The slot used to hold the value "1" and a grandchild, and neither may shine through.
    EXPECT_EQ(Describe(root), "Window{Size=1024 768}");
    EXPECT_EQ(&root.mChildren[0], &window);
}

TEST(TreeNodeBuild, IsValidTable) {
    struct Case {
        const char* name;
        const char* value;
        bool withChild;
        bool valid;
    };
    // A node is valid when it has a name and, besides that, a value or at least one child.
    const Case cases[] = {
        {"A", "1", false, true}, {"A", "", true, true}, {"A", "", false, false},
        {"", "1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        TreeNode node;
        node.mName = c.name;
        node.mValue = c.value;
        if (c.withChild) node.AddChild("Child");
        EXPECT_EQ(node.IsValid(), c.valid);
    }
}

TEST(TreeNodeBuild, AddValidNodeTakesOverItsChildren) {
    TreeNode source;
    source.mName = "Section";
    source.mValue = "v";
    ASSERT_TRUE(LoadText(source, "a = 1\nb { c = 2 }"));
    // Name and value are set again after the load, so the checks below do not depend on what Load
    // does to the node's own text.
    source.mName = "Section";
    source.mValue = "v";

    TreeNode target;
    target.AddChild("First");
    TreeNode* added = target.AddChild(source);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, &target.mChildren[1]);
    EXPECT_EQ(Describe(target), "First;Section=v{a=1;b{c=2}}");

    EXPECT_EQ(Text(source.mName), "Section");
    EXPECT_EQ(Text(source.mValue), "v");
    // The source keeps its count of two, but the slots are blank: their contents went to the new
    // node. Name and value were copied, so they are still there.
    ASSERT_EQ(source.mChildren.GetCount(), 2u);
    for (uint i = 0; i < 2; ++i) {
        EXPECT_EQ(source.mChildren[i].mName.GetLength(), 0u);
        EXPECT_EQ(source.mChildren[i].mValue.GetLength(), 0u);
        EXPECT_EQ(source.mChildren[i].mChildren.GetCount(), 0u);
    }
}

TEST(TreeNodeBuild, AddInvalidNodeTakesOverItsValidChildren) {
    TreeNode document;
    ASSERT_TRUE(LoadText(document, "A = 1\nNameOnly\nB { C = 2 }"));
    TreeNode target;
    // The document root has no name and so is not valid itself. Its children are added one by one,
    // and "NameOnly" is passed over because it has neither value nor child.
    TreeNode* last = target.AddChild(document);
    EXPECT_EQ(Describe(target), "A=1;B{C=2}");
    EXPECT_EQ(last, &target.mChildren[1]);
    // Each added child keeps its own text; its children were taken over.
    EXPECT_EQ(Describe(document), "A=1;NameOnly;B{}");

    TreeNode nothingValid;
    nothingValid.AddChild("NameOnly");
    TreeNode empty;
    EXPECT_EQ(empty.AddChild(nothingValid), nullptr);
    // When nothing is added, the result is the last child already present, or null if there is
    // none. A non-null result therefore does not prove that something was added.
    EXPECT_EQ(target.AddChild(nothingValid), &target.mChildren[1]);
}

TEST(TreeNodeBuild, ChildOfTargetCanBeAdded) {
    TreeNode root;
    ASSERT_TRUE(LoadText(root, "A { B = 1 }"));
    // Together with "A" this makes eight children.
    for (int i = 0; i < 7; ++i) root.AddChild("Filler");
    // The array is full, so adding moves the very node being copied.
    TreeNode* added = root.AddChild(root.mChildren[0]);
    EXPECT_EQ(Describe(*added), "B=1");
    EXPECT_EQ(Text(added->mName), "A");
    EXPECT_EQ(root.mChildren.GetCount(), 9u);
}

TEST(TreeNodeBuild, ReleaseFreesChildrenButKeepsStorage) {
    TreeNode root;
    ASSERT_TRUE(LoadText(root, "A = " + std::string(60, 'a') + "\nB { C = 1 }"));
    root.mValue = std::string(50, 'v').c_str();
    // The address is remembered to show at the end that a new child takes the same slot without a
    // new array.
    const TreeNode* storage = &root.mChildren[0];
    uint valueCapacity = root.mValue.GetCapacity();

    root.Release();
    EXPECT_EQ(root.mChildren.GetCount(), 0u);
    EXPECT_EQ(root.mValue.GetLength(), 0u);
    // The node's own value is emptied but keeps its heap buffer, while the values of its children
    // give theirs up.
    EXPECT_EQ(root.mValue.GetCapacity(), valueCapacity);
    // Slots past the count stay constructed; their buffers are gone.
    EXPECT_EQ(root.mChildren[0].mValue.GetCapacity(), 0u);
    EXPECT_EQ(root.mChildren[1].mChildren.GetCount(), 0u);

    EXPECT_EQ(&root.AddChild("X"), storage);
}

}  // namespace
}  // namespace Qx
