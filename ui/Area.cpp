/*
 * Walks a tree of widgets for layout, filling, drawing, hit testing and name lookup, and edits the
 * tree while keeping each area's child list and name index in step. Update, Fill and DrawTree do
 * an area's own work first, then recurse with its child lock held, so locks are taken from parent
 * to child. Update passes a region down and a changed flag back up, while dirty marks and front
 * moves climb through the parents. The root supplies creation, time, key state and value delivery,
 * and each has a fallback when there is no root.
 */
#include "ui/Area.h"

#include <climits>

#include "foundation/ScopedLock.h"
#include "ui/Root.h"

namespace Qx::UI {

Area::~Area() = default;

void Area::OnDirty(ITexture* texture, uint layer, bool ignoreAlpha) {
    if (mParent) mParent->OnDirty(texture, layer, ignoreAlpha);
}

void Area::Fill(Queue& queue) {
    if (!IsShown()) return;
    OnFill(queue);
    Thread::ScopedLock lock(mChildren);
    for (uint i = 0; i < mChildren.GetCount(); ++i) mChildren[i]->Fill(queue);
}

void Area::SetAlpha(float alpha, float) {
    mRegion.mAlpha = alpha;
    mRegion.mAlphaChanged = true;
}

// Animations run on every update (OnUpdate is called whatever the region
// answered), and a changed area forces its children to lay out again.
bool Area::Update(const Region& parent, bool force) {
    bool changed = mRegion.Update(parent, force);
    if (OnUpdate(changed)) changed = true;
    // OnLayout gets the region's and the animation's answers combined, so it has to come after
    // OnUpdate.
    if (OnLayout(changed)) changed = true;
    if (changed) SetDirty();
    bool anyChanged = changed;
    Thread::ScopedLock lock(mChildren);
    const Region& inner = GetSubRegion();
    for (uint i = 0; i < mChildren.GetCount(); ++i) {
        // Children are forced by this area's own change only; passing anyChanged would also force
        // the siblings after a changed child.
        if (mChildren[i]->Update(inner, changed)) anyChanged = true;
    }
    return anyChanged;
}

Area* Area::FindAreaAt(const Vector2i& position) {
    // An area that ignores events hides its whole subtree, and a child is not hit where it reaches
    // outside its parent.
    if (!mReceivesEvents || !mRegion.Contains(position) || !IsShown()) return nullptr;
    Thread::ScopedLock lock(mChildren);
    for (uint i = mChildren.GetCount(); i-- > 0;) {
        if (Area* found = mChildren[i]->FindAreaAt(position)) return found;
    }
    return this;
}

Area* Area::FindArea(const String& name, bool recursive) {
    Thread::ScopedLock lock(mChildren);
    if (Area* child = mChildNames.Find(name)) return child;
    if (!recursive) return nullptr;
    for (uint i = 0; i < mChildren.GetCount(); ++i) {
        if (Area* found = mChildren[i]->FindArea(name, true)) return found;
    }
    return nullptr;
}

Area* Area::AddArea(const String& typeName, const String& name, bool reuse) {
    Thread::ScopedLock lock(mChildren);
    if (reuse) {
        if (Area* child = mChildNames.Find(name)) return child;
    }
    Area* child = mUI ? mUI->CreateArea(typeName, name, this) : nullptr;
    if (!child) return nullptr;
    mChildren.Add(child);
    // Without `reuse` a second child of the same name can join; the index goes on naming the
    // first.
    mChildNames.Append(child->mName, child);
    return child;
}

// The root forgets every reference into the removed subtrees (hover, focus,
// pressed, pending tooltip and value changes), so none outlives its area.
void Area::RemoveAllChildren() {
    if (mChildren.GetCount() == 0) return;
    SetDirty();
    Thread::ScopedLock lock(mChildren);
    for (uint i = 0; i < mChildren.GetCount(); ++i) {
        if (mUI) mUI->ForgetArea(mChildren[i]);
    }
    mChildren.DeleteAll();
    mChildNames.Clear();
}

void Area::BringToFront(Area* child) {
    bool moved = false;
    {
        Thread::ScopedLock lock(mChildren);
        for (uint i = 0; i < mChildren.GetCount(); ++i) {
            if (mChildren[i] != child) continue;
            mChildren.RemoveAt(i);
            mChildren.Add(child);
            // With children x1, y, x2, where x1 and x2 share a name, moving x1 gives y, x2, x1, so
            // the entry passes to x2. Moving x2 leaves the entry alone.
            if (mChildNames.Find(child->mName) == child) mChildNames.Replace(child->mName, FirstChildNamed(child->mName));
            moved = true;
            break;
        }
    }
    if (moved) child->SetDirty();
    // Climbing up takes the parents' locks, which must never be taken while
    // a child's lock is held.
    BringToFront();
}

Area* Area::FirstChildNamed(const String& name) const {
    for (uint i = 0; i < mChildren.GetCount(); ++i) {
        if (mChildren[i]->mName == name) return mChildren[i];
    }
    return nullptr;
}

void Area::BringToFront() {
    if (mParent) {
        mParent->BringToFront(this);
    } else if (mUI) {
        mUI->BringToFront(this);
    }
}

void Area::SetLayer(int layer, bool markDirty) {
    if (layer == mLayer) return;
    // Marks go by layer: this one covers the queues being left, the one after the change those
    // being joined.
    if (markDirty) SetDirty();
    mLayer = layer;
    OnLayerChanged();
    if (markDirty) SetDirty();
}

int Area::LayerAbove(int layer) {
    // -2 answers -1, but -1 is the largest unsigned value, where adding one would wrap to 0, the
    // bottom layer.
    uint order = uint(layer);
    return order == UINT_MAX ? layer : int(order + 1);
}

int Area::StackBase(int layer, uint count) {
    // For a count of 3 the highest base is -3, so layer -1 becomes -3 and the parts use -3, -2 and
    // -1. A count of 0 is treated as 1.
    uint highest = UINT_MAX - (count ? count - 1 : 0);
    return uint(layer) > highest ? int(highest) : layer;
}

uint Area::DrawTree() {
    uint triangles = Draw();
    Thread::ScopedLock lock(mChildren);
    for (uint i = 0; i < mChildren.GetCount(); ++i) triangles += mChildren[i]->DrawTree();
    return triangles;
}

void Area::NotifyTextureChanged(const ITexture* texture) {
    OnTextureChanged(texture);
    Thread::ScopedLock lock(mChildren);
    for (uint i = 0; i < mChildren.GetCount(); ++i) mChildren[i]->NotifyTextureChanged(texture);
}

bool Area::IsWithin(const Area* ancestor) const {
    for (const Area* area = this; area; area = area->mParent) {
        if (area == ancestor) return true;
    }
    return false;
}

void Area::RaiseValueChange() {
    if (mUI) {
        mUI->DeliverValueChange(this);
    } else {
        mOnValueChange(this);
    }
}

bool Area::IsKeyDown(uint key) const { return mUI && mUI->IsKeyDown(key); }

float Area::GetCurrentTime() const { return mUI ? mUI->GetCurrentTime() : 0.0f; }

}  // namespace Qx::UI
