/*
 * Turns brace-structured text into a tree of named nodes and moves subtrees between nodes. Both
 * Load forms end in ParseDocument, which empties the node, blanks the comments, pairs up the
 * braces and starts the recursive Parse. The brace table holds text positions, so the text must
 * not change after the pairing. Adding a child can move earlier ones: a child reference lasts only
 * until the next add on the same parent.
 */
#include "foundation/TreeNode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/ScopedLock.h"

namespace Qx {

namespace {

constexpr uint kNoMatch = 0xFFFFFFFFu;

// Bytes are classed as signed numbers, so 0x80-0xFF count as control bytes.
bool IsBlank(char c) { return static_cast<signed char>(c) < 0x21; }
// A space (0x20) does not end a token, so `Big Lamp = 1` names one entry `Big Lamp`; a line end
// does.
bool IsTerminator(char c) { return static_cast<signed char>(c) < 0x20; }
bool IsCloser(char c) { return static_cast<signed char>(c) >= 0x7B; }

// Turns tabs and `//` comments into spaces, keeping the length.
void StripComments(char* text, uint length) {
    uint position = 0;
    while (position < length) {
        if (text[position] == '\t') {
            text[position++] = ' ';
        } else if (text[position] == '/' && position + 1 < length && text[position + 1] == '/') {
            // Stops before the line end, which must survive because it ends the name or value in
            // front of the comment.
            while (position < length && text[position] != '\n' && text[position] != '\r')
                text[position++] = ' ';
        } else {
            ++position;
        }
    }
}

uint SkipBlanks(const char* text, uint position, uint end) {
    while (position < end && IsBlank(text[position])) ++position;
    return position;
}

// Reads a name or value at `position` into `token` and moves `position` to
// the next significant byte. False, with `position` on the stopping byte,
// when the level has no more tokens or a `=` or closer comes first.
bool ReadToken(const char* text, uint& position, uint end, String& token) {
    position = SkipBlanks(text, position, end);
    if (position >= end) return false;
    char first = text[position];
    if (first == '=' || IsCloser(first)) return false;
    uint start = position;
    while (position < end) {
        char c = text[position];
        if (IsTerminator(c) || c == '=' || IsCloser(c)) break;
        ++position;
    }
    // Drops the blanks before the stopping byte: `Name  = 1` is read up to the `=` and stored as
    // `Name`. The first byte is not blank, so at least one byte remains.
    uint last = position;
    while (last > start && static_cast<signed char>(text[last - 1]) <= 0x20) --last;
    token.Assign(text + start, last - start);
    position = SkipBlanks(text, position, end);
    return true;
}

}  // namespace

struct TreeNode::BraceMatches {
    // Positions of every `{` in increasing order, and of the `}` closing
    // each (kNoMatch when it is never closed).
    std::vector<uint> mOpen;
    std::vector<uint> mClose;
};

bool TreeNode::Load(const String& path) {
    String text;
    if (!text.Load(path)) return false;
    return ParseDocument(text.GetBuffer(), text.GetLength());
}

bool TreeNode::Load(const char* buffer, uint size) {
    if (!buffer || size == 0) return false;
    // Comments are blanked in place, so the parser works on its own copy.
    String text;
    if (!text.Assign(buffer, size)) return false;
    return ParseDocument(text.GetBuffer(), text.GetLength());
}

bool TreeNode::ParseDocument(char* text, uint length) {
    Release();
    StripComments(text, length);
    BraceMatches braces;
    // Indexes into mOpen of the blocks still open, innermost last. For `a{b{}c{}}` mOpen becomes
    // 1, 3, 6 and mClose 8, 4, 7; a `}` with nothing open is passed over.
    std::vector<uint> pending;
    for (uint position = 0; position < length; ++position) {
        if (text[position] == '{') {
            pending.push_back(uint(braces.mOpen.size()));
            braces.mOpen.push_back(position);
            braces.mClose.push_back(kNoMatch);
        } else if (text[position] == '}' && !pending.empty()) {
            braces.mClose[pending.back()] = position;
            pending.pop_back();
        }
    }
    uint position = 0;
    return Parse(text, position, length, 0, braces);
}

bool TreeNode::Parse(const char* text, uint& position, uint end, uint depth,
                     const BraceMatches& braces) {
    String token;
    while (ReadToken(text, position, end, token)) {
        TreeNode& child = AddChild(token);
        if (position < end && text[position] == '=') {
            ++position;
            // The result is not needed: in `Name = {` the value stays empty and position rests on
            // the `{`, which the next test picks up.
            ReadToken(text, position, end, child.mValue);
        }
        if (position < end && text[position] == '{') {
            auto open = std::lower_bound(braces.mOpen.begin(), braces.mOpen.end(), position);
            uint close = braces.mClose[std::size_t(open - braces.mOpen.begin())];
            // The document level is depth 0, so 256 nested blocks pass and the 257th is refused.
            if (close == kNoMatch || close >= end || depth >= kMaxDepth) return false;
            uint inner = position + 1;
            if (!child.Parse(text, inner, close, depth + 1, braces)) return false;
            // Resumes from the table, not from where the inner call stopped, so a stray byte that
            // ended the block early does not disturb the entries after it.
            position = close + 1;
        }
        if (position >= end) break;
    }
    return true;
}

TreeNode& TreeNode::AddBlankChild() {
    TreeNode& child = mChildren.Expand();
    child.mValue.Clear();
    child.mChildren.Clear();
    return child;
}

TreeNode& TreeNode::AddChild(const String& name) {
    TreeNode& child = AddBlankChild();
    child.mName = name;
    return child;
}

TreeNode& TreeNode::AddChild(const char* name) {
    TreeNode& child = AddBlankChild();
    child.mName = name;
    return child;
}

TreeNode* TreeNode::AddChild(TreeNode& node) {
    if (node.IsValid()) return AddTakenOver(node);
    // The copies are gathered first: `node` may be one of this node's own
    // children, which move as this node's array grows.
    TreeNode gathered;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i)
        if (node.mChildren[i].IsValid()) gathered.AddTakenOver(node.mChildren[i]);
    for (uint i = 0; i < gathered.mChildren.GetCount(); ++i)
        AddBlankChild().TakeOver(gathered.mChildren[i]);
    uint count = mChildren.GetCount();
    return count ? &mChildren[count - 1] : nullptr;
}

// Completes the copy before growing the array, since `node` may be a child of this node and move
// then; it is not read afterwards. The source keeps its name and value.
TreeNode* TreeNode::AddTakenOver(TreeNode& node) {
    TreeNode copy;
    copy.mName = node.mName;
    copy.mValue = node.mValue;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i)
        copy.AddBlankChild().TakeOver(node.mChildren[i]);
    TreeNode& child = AddBlankChild();
    child.TakeOver(copy);
    return &child;
}

// Frees what this slot held, then takes the source's bytes with the buffers they own. The source
// is rebuilt without running its destructor, which would free buffers that now belong here.
// Without the self check the node would be destroyed before being copied.
void TreeNode::TakeOver(TreeNode& source) {
    if (&source == this) return;
    this->~TreeNode();
    std::memcpy(static_cast<void*>(this), static_cast<const void*>(&source), sizeof(TreeNode));
    new (&source) TreeNode();
}

bool TreeNode::IsValid() const {
    return mName.IsValid() && (mValue.IsValid() || mChildren.GetCount() > 0);
}

void TreeNode::Release() {
    mName.Clear();
    mValue.Clear();
    Thread::ScopedLock hold(mChildren);
    // Clear keeps the children's storage, so what they own is released one by one first.
    for (uint i = 0; i < mChildren.GetCount(); ++i) {
        TreeNode& child = mChildren[i];
        child.mName.Release();
        child.mValue.Release();
        child.mChildren.Release();
    }
    mChildren.Clear();
}

}  // namespace Qx
