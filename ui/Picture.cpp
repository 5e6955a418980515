/*
 * Draws one texture as a single quad and keeps the render queues in step with its settings.
 * Texture, layer and alpha mode together select the queue, so a setter that changes one of them
 * has two queues to mark.
 */
#include "ui/Picture.h"

#include "render/ITexture.h"
#include "ui/Queue.h"
#include "ui/Root.h"
#include "ui/Values.h"

namespace Qx::UI {

void Picture::SetDirty() {
    if (mTexture) MarkQueue(mTexture, mLayer, mIgnoreAlpha);
}

void Picture::SetTexture(ITexture* texture) {
    if (texture == mTexture) return;
    // Marking uses the current texture, so this call must come before the assignment: it makes the
    // old queue drop the quad, and the call after it makes the new queue take it up.
    SetDirty();
    mTexture = texture;
    SetDirty();
}

void Picture::SetIgnoreAlpha(bool ignoreAlpha) {
    if (ignoreAlpha == mIgnoreAlpha) return;
    SetDirty();
    mIgnoreAlpha = ignoreAlpha;
    SetDirty();
}

// The image's last row, which the texture holds first, is at the top.
void Picture::OnFill(Queue& queue) {
    if (!mTexture || !queue.Holds(mTexture, mLayer, mIgnoreAlpha)) return;
    const Sides<short>& rect = mRegion.mPixels;
    float z = mRegion.mDepth;
    Color4ub color = ToColor(Color3f(1.0f, 1.0f, 1.0f), mRegion.mEffectiveAlpha);
    queue.AddQuad(IUI::Vertex(Vector3f(rect.mLeft, rect.mTop, z), Vector2f(0, 1), color),
                  IUI::Vertex(Vector3f(rect.mLeft, rect.mBottom, z), Vector2f(0, 0), color),
                  IUI::Vertex(Vector3f(rect.mRight, rect.mBottom, z), Vector2f(1, 0), color),
                  IUI::Vertex(Vector3f(rect.mRight, rect.mTop, z), Vector2f(1, 1), color));
}

bool Picture::OnSerializeFrom(const TreeNode& key) {
    if (key.mName == "Texture") {
        // Textures are looked up through the root; without one the key is still consumed, but the
        // texture stays as it was.
        if (mUI) SetTexture(mUI->GetTexture(key.mValue));
    } else if (key.mName == "Ignore Alpha") {
        bool ignoreAlpha = false;
        key.mValue >> ignoreAlpha;
        SetIgnoreAlpha(ignoreAlpha);
    } else {
        return false;
    }
    return true;
}

void Picture::OnSerializeTo(TreeNode& node) const {
    // With no texture neither key is written, so the alpha setting is not stored either.
    if (!mTexture) return;
    node.AddChild("Texture").mValue = mTexture->GetName();
    node.AddChild("Ignore Alpha").mValue = mIgnoreAlpha ? "true" : "false";
}

}  // namespace Qx::UI
