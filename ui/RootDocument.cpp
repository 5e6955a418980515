// The "UI" section: the default skin and font, the tooltip delay, the
// skins and the layout of the layers.

#include "foundation/ScopedLock.h"
#include "render/IFont.h"
#include "ui/Area.h"
#include "ui/Root.h"
#include "ui/Skin.h"
#include "ui/Values.h"

namespace Qx::UI {

// A nested "UI" takes over the reading and ends it: the keys after it are
// not read. Followed in a loop, so no nesting depth can exhaust the stack.
bool Root::SerializeFrom(const TreeNode& node) {
    const TreeNode* section = &node;
    bool serializable = true;
    for (uint i = 0; i < section->mChildren.GetCount(); ++i) {
        const TreeNode& key = section->mChildren[i];
        if (key.mName == "UI") {
            section = &key;
            serializable = true;
            i = uint(-1);
        } else if (key.mName == "Serializable") {
            key.mValue >> serializable;
        } else if (key.mName == "Default Skin") {
            mDefaultSkin = GetSkin(key.mValue);
        } else if (key.mName == "Default Font") {
            mDefaultFont = GetFont(key.mValue);
        } else if (key.mName == "Tooltip Delay") {
            ReadFloat(key.mValue, mTooltipDelay);
        } else if (key.mName == "Skin") {
            Skin* skin = GetSkin(key.mValue);
            skin->SerializeFrom(key);
            if (!serializable) skin->SetSerializable(false);
        } else if (key.mName == "Layout") {
            ReadLayout(key, serializable);
        }
    }
    return true;
}

// Each entry names a type and a layer; a layer of that name is read again
// whatever its type.
void Root::ReadLayout(const TreeNode& layout, bool serializable) {
    for (uint i = 0; i < layout.mChildren.GetCount(); ++i) {
        const TreeNode& entry = layout.mChildren[i];
        Area* layer = AddArea(entry.mName, entry.mValue, true);
        if (!layer) continue;
        layer->SerializeFrom(entry);
        if (!serializable) layer->SetSerializable(false);
    }
}

// Nothing at all is written when no skin and no layer is serializable.
bool Root::SerializeTo(TreeNode& parent) const {
    if (!mSerializable) return false;
    TreeNode skins;
    {
        Thread::ScopedLock lock(mSkins);
        for (uint i = 0; i < mSkins.GetCount(); ++i) mSkins[i]->SerializeTo(skins);
    }
    TreeNode layout;
    layout.mName = "Layout";
    {
        Thread::ScopedLock lock(mLayers);
        for (uint i = 0; i < mLayers.GetCount(); ++i) mLayers[i]->SerializeTo(layout);
    }
    if (!skins.mChildren.GetCount() && !layout.mChildren.GetCount()) return true;
    TreeNode& section = parent.AddChild("UI");
    if (mDefaultSkin) section.AddChild("Default Skin").mValue = mDefaultSkin->GetName();
    if (mDefaultFont) section.AddChild("Default Font").mValue = mDefaultFont->GetName();
    section.AddChild("Tooltip Delay").mValue.Set("%.3f", mTooltipDelay);
    section.AddChild(skins);
    section.AddChild(layout);
    return true;
}

}  // namespace Qx::UI
