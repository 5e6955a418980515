// The UI document reader: any document's "UI" section builds a UI that lays
// out, takes input and draws without harm, and what it writes back reads
// into a UI that writes the same section again.
#include <vector>

#include "foundation/TreeNode.h"
#include "platform/Key.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/SameTree.h"
#include "tests/support/UIGraphics.h"
#include "ui/Engine.h"

namespace {

using Qx::TreeNode;
using Qx::Vector2i;

const TreeNode* FindUISection(const TreeNode& document) {
    for (Qx::uint i = 0; i < document.mChildren.GetCount(); ++i)
        if (document.mChildren[i].mName == "UI") return &document.mChildren[i];
    return nullptr;
}

// A few frames with the mouse dragged across the screen, a click, typing
// and a wheel notch: every widget the input reaches runs its handlers.
void Exercise(Qx::UI::Engine& ui) {
    ui.OnResize(Vector2i(320, 240));
    Vector2i previous(0, 0);
    for (short step = 0; step < 6; ++step) {
        const Vector2i position(short(step * 53), short(step * 41));
        ui.OnMouseMove(position, Vector2i(short(position.x - previous.x), short(position.y - previous.y)));
        ui.OnKey(position, Qx::Key::MouseLeft, step % 2 == 0);
        ui.OnChar(Qx::byte('a' + step));
        ui.OnKey(position, Qx::Key::Backspace, true);
        ui.OnScroll(position, short(step - 3));
        ui.Update();
        ui.Draw();
        previous = position;
    }
}


// The skins are written in the order they were made, and reading makes the
// default skin first when its name comes before its section: the same UI
// may list its skins in another order. Everything else keeps its order.
bool HasSkin(const TreeNode& ui, const TreeNode& skin) {
    for (Qx::uint i = 0; i < ui.mChildren.GetCount(); ++i)
        if (ui.mChildren[i].mName == "Skin" && Qx::Fuzz::SameTree(skin, ui.mChildren[i])) return true;
    return false;
}

std::vector<const TreeNode*> OtherThanSkins(const TreeNode& ui) {
    std::vector<const TreeNode*> others;
    for (Qx::uint i = 0; i < ui.mChildren.GetCount(); ++i)
        if (!(ui.mChildren[i].mName == "Skin")) others.push_back(&ui.mChildren[i]);
    return others;
}

bool SameUI(const TreeNode& a, const TreeNode& b) {
    if (a.mChildren.GetCount() != b.mChildren.GetCount()) return false;
    for (Qx::uint i = 0; i < a.mChildren.GetCount(); ++i)
        if (a.mChildren[i].mName == "Skin" && !HasSkin(b, a.mChildren[i])) return false;
    const std::vector<const TreeNode*> othersOfA = OtherThanSkins(a), othersOfB = OtherThanSkins(b);
    if (othersOfA.size() != othersOfB.size()) return false;
    for (std::size_t i = 0; i < othersOfA.size(); ++i)
        if (!Qx::Fuzz::SameTree(*othersOfA[i], *othersOfB[i])) return false;
    return true;
}

}  // namespace

QX_FUZZ_TARGET(UIDocument) {
    TreeNode document;
    if (!document.Load(reinterpret_cast<const char*>(data), Qx::uint(size))) return 0;
    const TreeNode* section = FindUISection(document);
    if (!section) return 0;

    Qx::Test::UIGraphics graphics;
    Qx::UI::Engine ui(&graphics);
    ui.SerializeFrom(*section);
    Exercise(ui);

    // Nothing serializable writes no section at all.
    TreeNode written;
    if (!ui.SerializeTo(written) || written.mChildren.GetCount() == 0) return 0;
    QX_FUZZ_CHECK(written.mChildren.GetCount() == 1 && written.mChildren[0].mName == "UI");
    Qx::Test::UIGraphics graphicsAgain;
    Qx::UI::Engine again(&graphicsAgain);
    QX_FUZZ_CHECK(again.SerializeFrom(written.mChildren[0]));
    TreeNode writtenAgain;
    QX_FUZZ_CHECK(again.SerializeTo(writtenAgain));
    QX_FUZZ_CHECK(writtenAgain.mChildren.GetCount() == 1);
    QX_FUZZ_CHECK(SameUI(written.mChildren[0], writtenAgain.mChildren[0]));
    return 0;
}
