#pragma once

#include "foundation/NameIndex.h"
#include "foundation/PointerArray.h"
#include "foundation/String.h"
#include "foundation/TreeNode.h"
#include "foundation/Types.h"
#include "foundation/Vector2i.h"
#include "ui/EventHandler.h"
#include "ui/Region.h"

namespace Qx {

class ITexture;

namespace UI {

class Queue;
class Root;

// The base of every widget: a named rectangle in a tree, placed by anchors
// in its parent's sub-region, faded by an alpha that multiplies down the
// tree, receiving the events the root routes to it and handing them to the
// application's delegates. Drawing widgets add quads to their frame's render
// queues and mark those queues dirty when their appearance changes.
class Area : public EventHandler {
public:
    Area() = default;
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;
    virtual ~Area();

    // The queue for this texture, layer and blending needs a rebuild. Areas
    // pass it up to the first frame.
    virtual void OnDirty(ITexture* texture, uint layer, bool ignoreAlpha);
    // Adds the quads of this area and its subtree to the queue, when shown.
    virtual void Fill(Queue& queue);
    // Frames draw their queues; returns triangles.
    virtual uint Draw() { return 0; }
    virtual const char* GetTypeName() const { return "Area"; }
    virtual void SetParent(Area* parent) { mParent = parent; }
    virtual void SetUI(Root* root) { mUI = root; }
    // The effective alpha.
    virtual float GetAlpha() const { return mRegion.mEffectiveAlpha; }
    // The own alpha; plain areas switch at once (frames fade over `time`).
    virtual void SetAlpha(float alpha, float time);
    // The region children are laid out in.
    virtual const Region& GetSubRegion() const { return mRegion; }
    // Marks the queues this area draws into.
    virtual void SetDirty() {}
    virtual void OnTextureChanged(const ITexture*) {}
    virtual void OnLayerChanged() {}
    // Animation step of an update; true when the area changed.
    virtual bool OnUpdate(bool) { return false; }
    // Layout of a composite widget's parts; true when they changed.
    virtual bool OnLayout(bool) { return false; }
    virtual void OnFill(Queue&) {}
    // A document key of the widget; false when it is not one.
    virtual bool OnSerializeFrom(const TreeNode&) { return false; }
    virtual void OnSerializeTo(TreeNode&) const {}
    virtual bool OnMouseOver(bool inside) { return mOnMouseOver(this, inside); }
    virtual bool OnMouseMove(const Vector2i& position, const Vector2i& delta) {
        return mOnMouseMove(this, position, delta);
    }
    virtual bool OnKey(const Vector2i& position, byte key, bool down) { return mOnKey(this, position, key, down); }
    virtual bool OnScroll(const Vector2i& position, short delta) { return mOnScroll(this, position, delta); }
    virtual bool OnFocus(bool gained) { return mOnFocus(this, gained); }
    virtual bool OnChar(byte) { return false; }

    // Lays this area and its subtree out in `parent`; true when anything in
    // the subtree changed.
    bool Update(const Region& parent, bool force);
    // The deepest shown area receiving events at the position, later
    // children first; null when it is not inside this area.
    Area* FindAreaAt(const Vector2i& position);
    // A child with this name, else (when recursive) a descendant, searched
    // child by child.
    Area* FindArea(const String& name, bool recursive);
    // A new child of the registered type, appended; with `reuse`, an
    // existing child of that name whatever its type. Null when the type is
    // not registered.
    Area* AddArea(const String& typeName, const String& name, bool reuse);
    void RemoveAllChildren();
    // Moves the child to the end of the list (drawn last, hit first), then
    // this area to the front of its own parent, up to its layer.
    void BringToFront(Area* child);
    void BringToFront();
    void SetLayer(int layer, bool markDirty);
    // Queues draw in ascending layer order compared as unsigned numbers, so
    // the layer drawn right above another is counted in that order; the top
    // one (-1) has none above it and answers itself.
    static int LayerAbove(int layer);
    // The lowest layer of a widget whose parts draw on `count` layers upward
    // from `layer`: near the top of the order the whole stack moves down, so
    // its parts keep their order whatever layer a document gives.
    static int StackBase(int layer, uint count);
    // Draws this area's frames and those below; returns triangles.
    uint DrawTree();
    void NotifyTextureChanged(const ITexture* texture);
    // Reads the keys of the area's node: the region, the common keys, the
    // widget's keys, and child areas.
    bool SerializeFrom(const TreeNode& node);
    // Appends a node for this area and its subtree; nothing when the area
    // is not serializable.
    bool SerializeTo(TreeNode& parent) const;

    const String& GetName() const { return mName; }
    // Only before the area joins a parent, which finds its children by name.
    void SetName(const String& name) { mName = name; }
    Region& GetRegion() { return mRegion; }
    const Region& GetRegion() const { return mRegion; }
    const String& GetTooltip() const { return mTooltip; }
    void SetTooltip(const String& tooltip) { mTooltip = tooltip; }
    bool GetReceivesEvents() const { return mReceivesEvents; }
    void SetReceivesEvents(bool receives) { mReceivesEvents = receives; }
    Root* GetUI() const { return mUI; }
    Area* GetParent() const { return mParent; }
    int GetLayer() const { return mLayer; }
    bool IsSerializable() const { return mSerializable; }
    void SetSerializable(bool serializable) { mSerializable = serializable; }
    bool IsShown() const { return mRegion.IsShown(); }
    uint GetChildCount() const { return mChildren.GetCount(); }
    Area* GetChild(uint index) const { return index < mChildren.GetCount() ? mChildren[index] : nullptr; }
    // This area or one of its ancestors is `ancestor`.
    bool IsWithin(const Area* ancestor) const;

protected:
    // Marks one queue of this area's frame.
    void MarkQueue(ITexture* texture, int layer, bool ignoreAlpha = false) {
        OnDirty(texture, uint(layer), ignoreAlpha);
    }
    // Reports a change of value to the application, through the root so
    // that no lock of the root is held while the handler runs.
    void RaiseValueChange();
    // The root's key table says the key is down.
    bool IsKeyDown(uint key) const;
    float GetCurrentTime() const;

    String mName;
    Region mRegion;
    String mTooltip;
    bool mReceivesEvents = true;
    Root* mUI = nullptr;
    Area* mParent = nullptr;
    // Guarded by its own lock, which const readers (writing the document)
    // take as well.
    mutable PointerArray<Area> mChildren;
    // The first child of each name, kept with the children under their lock.
    NameIndex<Area> mChildNames;
    int mLayer = 0;
    bool mSerializable = true;

private:
    bool ReadCommonKey(const TreeNode& key, int& layer);
    void ReadChildArea(const TreeNode& key);
    // A scan in order, under the children's lock, for when the child the
    // index names moves behind its namesakes.
    Area* FirstChildNamed(const String& name) const;
};

}  // namespace UI
}  // namespace Qx
