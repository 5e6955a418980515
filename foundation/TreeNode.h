#pragma once

#include "foundation/Array.h"
#include "foundation/String.h"

namespace Qx {

// A named entry with a text value and ordered children: the form of every
// document and section. A loaded document is a root with an empty name whose
// children are the document's top-level entries.
//
// Text syntax, one entry per line:
//     Name = value text
//     Section { Child = 1 }
// `//` starts a comment anywhere (also inside a value); names and values end
// at the end of their line and cannot hold `=`, `{`, `|`, `}`, `~` or bytes
// above 0x7E. Values are kept verbatim.
class TreeNode {
public:
    // Deepest nesting of brace blocks a document may use. Parsing descends
    // once per level, so an unbounded depth could exhaust the stack; a deeper
    // document fails to load, keeping the entries read up to the block that
    // goes too deep (that entry is kept without children).
    static constexpr uint kMaxDepth = 256;

    String mName;
    String mValue;
    Array<TreeNode> mChildren;

    // Replaces this node's children by the entries of a text file. False,
    // with the node untouched, when the file cannot be read; false, keeping
    // the entries read so far, when a `{` has no matching `}` or the nesting
    // is deeper than kMaxDepth. Other irregularities (a stray `}`, a line
    // starting with `=`) end the current level silently.
    bool Load(const String& path);
    // As above from `size` bytes of memory; a null buffer or a size of 0
    // returns false with the node untouched.
    bool Load(const char* buffer, uint size);

    // Appends a child with this name, an empty value and no children.
    TreeNode& AddChild(const String& name);
    TreeNode& AddChild(const char* name);
    // Appends a copy of `node` (or, when it is not valid, of each of its
    // valid children) whose children are taken over from it: the source's
    // children are left blank, so it is only to be released or destroyed
    // afterwards. Returns the last child, null when there is none.
    TreeNode* AddChild(TreeNode& node);

    // A valid name and either a valid value or at least one child.
    bool IsValid() const;
    // Empties the name and value (keeping their buffers) and frees every
    // child's subtree, under the children array's lock. The children storage
    // stays allocated for reuse.
    void Release();

private:
    // Where a document's brace blocks close, found in one pass up front so
    // that no block has to be scanned for its end again at every level.
    struct BraceMatches;

    bool ParseDocument(char* text, uint length);
    bool Parse(const char* text, uint& position, uint end, uint depth, const BraceMatches& braces);
    // Appends `node`'s name and value with its children taken over.
    TreeNode* AddTakenOver(TreeNode& node);
    // Moves `source` into this blank slot by its bytes, as arrays move their
    // elements, and leaves `source` blank.
    void TakeOver(TreeNode& source);
    TreeNode& AddBlankChild();
};

}  // namespace Qx
