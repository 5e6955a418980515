#pragma once

#include "ui/Area.h"

namespace Qx::UI {

// Stretches a whole texture over its rectangle, blended by its alpha or,
// ignoring alpha, drawn opaque.
class Picture : public Area {
public:
    const char* GetTypeName() const override { return "Picture"; }
    void SetDirty() override;
    void OnFill(Queue& queue) override;
    // "Texture", "Ignore Alpha"
    bool OnSerializeFrom(const TreeNode& key) override;
    void OnSerializeTo(TreeNode& node) const override;

    ITexture* GetTexture() const { return mTexture; }
    void SetTexture(ITexture* texture);
    bool GetIgnoreAlpha() const { return mIgnoreAlpha; }
    // Blended and opaque pictures are drawn from queues of their own, so
    // a change moves the picture from one queue to the other.
    void SetIgnoreAlpha(bool ignoreAlpha);

private:
    ITexture* mTexture = nullptr;
    bool mIgnoreAlpha = false;
};

}  // namespace Qx::UI
