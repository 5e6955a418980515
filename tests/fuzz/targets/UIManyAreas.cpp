// "UI" sections with many areas: the input's first two bytes give a count,
// the rest is a "UI" section whose layout entries (and the areas inside its
// first layer) are repeated that many times, named apart by a number, every
// eighth repeat keeping its original name. Reading must stay linear in the
// number of areas (a quadratic reader overruns the fuzzer's time limit),
// then every repeated area is found by its name among its namesakes.
#include <cstdint>
#include <string>

#include "foundation/TreeNode.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/UIGraphics.h"
#include "ui/Area.h"
#include "ui/Engine.h"

namespace {

using Qx::TreeNode;
using Qx::uint;

// A reader comparing each new name with all the others goes past the
// fuzzer's one second here; a linear one stays well inside it, even with the
// sanitizers on a busy machine (about 0.1 ms an area there).
constexpr uint kMaxAreas = 6000;

const TreeNode* FindChild(const TreeNode& node, const char* name) {
    for (uint i = 0; i < node.mChildren.GetCount(); ++i)
        if (node.mChildren[i].mName == name) return &node.mChildren[i];
    return nullptr;
}

// The document reader bounds the depth, so the recursion is bounded too.
TreeNode& AddCopy(TreeNode& parent, const TreeNode& from) {
    TreeNode& copy = parent.AddChild(from.mName);
    copy.mValue = from.mValue;
    for (uint i = 0; i < from.mChildren.GetCount(); ++i) AddCopy(copy, from.mChildren[i]);
    return copy;
}

// The children of `from`, each repeated `count` times into `into`.
void Repeat(const TreeNode& from, uint count, TreeNode& into) {
    for (uint copy = 0; copy < count; ++copy) {
        for (uint i = 0; i < from.mChildren.GetCount(); ++i) {
            TreeNode& entry = AddCopy(into, from.mChildren[i]);
            if (copy % 8 != 0) entry.mValue.Append("#%u", copy);
        }
    }
}

}  // namespace

QX_FUZZ_TARGET(UIManyAreas) {
    if (size < 2) return 0;
    TreeNode document;
    if (!document.Load(reinterpret_cast<const char*>(data + 2), uint(size - 2))) return 0;
    const TreeNode* section = FindChild(document, "UI");
    const TreeNode* layout = section ? FindChild(*section, "Layout") : nullptr;
    if (!layout || layout->mChildren.GetCount() == 0) return 0;
    const TreeNode& firstLayer = layout->mChildren[0];
    uint perCopy = layout->mChildren.GetCount() + firstLayer.mChildren.GetCount();
    uint count = uint(data[0]) << 8 | data[1];
    if (std::uint64_t(count) * perCopy > kMaxAreas) count = kMaxAreas / perCopy;
    if (count == 0) return 0;

    TreeNode ui;
    ui.mName = "UI";
    for (uint i = 0; i < section->mChildren.GetCount(); ++i)
        if (!(section->mChildren[i].mName == "Layout")) AddCopy(ui, section->mChildren[i]);
    TreeNode& manyLayers = ui.AddChild("Layout");
    Repeat(*layout, count, manyLayers);
    // The first layer also gets its own areas many times over.
    TreeNode& crowded = manyLayers.AddChild(firstLayer.mName);
    crowded.mValue = firstLayer.mValue;
    Repeat(firstLayer, count, crowded);

    Qx::Test::UIGraphics graphics;
    Qx::UI::Engine engine(&graphics);
    engine.SerializeFrom(ui);
    engine.OnResize(Qx::Vector2i(320, 240));
    engine.Update();
    engine.Draw();
    for (uint i = 0; i < manyLayers.mChildren.GetCount(); ++i) {
        const TreeNode& entry = manyLayers.mChildren[i];
        Qx::UI::Area* layer = engine.FindArea(entry.mValue, false);
        // A layer whose type is unknown is never made.
        if (layer) QX_FUZZ_CHECK(layer->GetName() == entry.mValue);
    }
    return 0;
}
