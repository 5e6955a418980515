// The document form of an area: its region, the keys every area has, the
// widget's own keys and its child areas.

#include <climits>
#include <cmath>

#include "foundation/ScopedLock.h"
#include "ui/Area.h"
#include "ui/Values.h"

namespace Qx::UI {
namespace {

// The anchor keys, in the order they are written.
struct AnchorKey {
    const char* mName;
    Anchor Region::*mAnchor;
};
constexpr AnchorKey kAnchorKeys[] = {
    {"Left", &Region::mLeft}, {"Right", &Region::mRight}, {"Top", &Region::mTop}, {"Bottom", &Region::mBottom}};

bool ReadRegionKey(Region& region, const TreeNode& key) {
    for (const AnchorKey& anchorKey : kAnchorKeys) {
        if (!(key.mName == anchorKey.mName)) continue;
        float values[2];
        if (!ReadFloats(key.mValue, 2, values)) return false;
        region.*anchorKey.mAnchor = Anchor(values[0], values[1]);
        region.mRectChanged = true;
        return true;
    }
    if (key.mName == "Alpha" && ReadFloat(key.mValue, region.mAlpha)) {
        region.mAlphaChanged = true;
        return true;
    }
    return false;
}

// Whole pixels as written; the float is finite but may be far out of range.
long long RoundToWhole(float value) {
    double rounded = std::round(double(value));
    if (rounded < double(INT_MIN)) return INT_MIN;
    if (rounded > double(INT_MAX)) return INT_MAX;
    return (long long)rounded;
}

}  // namespace

bool Area::SerializeFrom(const TreeNode& node) {
    int layer = mLayer;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& key = node.mChildren[i];
        if (ReadRegionKey(mRegion, key) || ReadCommonKey(key, layer) || OnSerializeFrom(key)) continue;
        ReadChildArea(key);
    }
    if (layer != mLayer) SetLayer(layer, true);
    return true;
}

bool Area::ReadCommonKey(const TreeNode& key, int& layer) {
    if (key.mName == "Receives Events") {
        key.mValue >> mReceivesEvents;
    } else if (key.mName == "Tooltip") {
        mTooltip = key.mValue;
    } else if (key.mName == "Serializable") {
        key.mValue >> mSerializable;
    } else if (key.mName == "Layer") {
        ReadInteger(key.mValue, INT_MIN, INT_MAX, layer);
    } else {
        return false;
    }
    return true;
}

// Any other key names a child: its name is the type, its value the child's
// name; an existing child of that name is read again.
void Area::ReadChildArea(const TreeNode& key) {
    Area* child = AddArea(key.mName, key.mValue, true);
    if (child) child->SerializeFrom(key);
}

bool Area::SerializeTo(TreeNode& parent) const {
    if (!mSerializable) return false;
    TreeNode& node = parent.AddChild(GetTypeName());
    node.mValue = mName;
    for (const AnchorKey& anchorKey : kAnchorKeys) {
        const Anchor& anchor = mRegion.*anchorKey.mAnchor;
        node.AddChild(anchorKey.mName).mValue.Set("%.3f %lld", anchor.mRelative, RoundToWhole(anchor.mAbsolute));
    }
    node.AddChild("Alpha").mValue.Set("%.3f", mRegion.mAlpha);
    OnSerializeTo(node);
    node.AddChild("Receives Events").mValue = mReceivesEvents ? "true" : "false";
    if (mTooltip.GetLength()) node.AddChild("Tooltip").mValue = mTooltip;
    node.AddChild("Layer").mValue.Set("%d", mLayer);
    Thread::ScopedLock lock(mChildren);
    for (uint i = 0; i < mChildren.GetCount(); ++i) mChildren[i]->SerializeTo(node);
    return true;
}

}  // namespace Qx::UI
