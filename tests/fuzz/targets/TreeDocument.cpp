// Tree documents: any bytes parse without harm, and a document that loads
// writes back as text that reloads to the same tree.
#include <string>

#include "foundation/TreeNode.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/SameTree.h"

namespace {

using Qx::TreeNode;

// Names and values hold only printable bytes without "=" or braces, so the
// plain layout below reads back exactly.
void Write(const TreeNode& node, std::string& text) {
    for (Qx::uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        text.append(child.mName.GetBuffer(), child.mName.GetLength());
        if (child.mValue.GetLength() != 0) {
            text += " = ";
            text.append(child.mValue.GetBuffer(), child.mValue.GetLength());
        }
        text += "\n";
        if (child.mChildren.GetCount() != 0) {
            text += "{\n";
            Write(child, text);
            text += "}\n";
        }
    }
}

}  // namespace

QX_FUZZ_TARGET(TreeDocument) {
    TreeNode document;
    if (!document.Load(reinterpret_cast<const char*>(data), Qx::uint(size))) return 0;
    std::string text;
    Write(document, text);
    if (text.empty()) return 0;
    TreeNode again;
    QX_FUZZ_CHECK(again.Load(text.data(), Qx::uint(text.size())));
    QX_FUZZ_CHECK(Qx::Fuzz::SameTree(document, again));
    return 0;
}
