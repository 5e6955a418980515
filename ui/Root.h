#pragma once

#include <atomic>
#include <thread>

#include "foundation/Array.h"
#include "foundation/NameIndex.h"
#include "foundation/PointerArray.h"
#include "foundation/String.h"
#include "foundation/Vector2i.h"
#include "ui/AnimatedFrame.h"
#include "ui/Delegate.h"
#include "ui/EventHandler.h"
#include "ui/IUI.h"

namespace Qx {

class IFont;
class ITexture;

namespace UI {

class Area;
class Queue;
class Skin;

// Makes a new area of one registered type.
using AreaCreate = Delegate<Area*()>;
// Fills the tooltip frame for the area the mouse rests on; true when there
// is something to show.
using TooltipBuilder = Delegate<bool(Frame* tooltip, Area* area)>;

// The UI as the engine sees it: the top-level areas (layers), the skins, the
// registry that turns document type names into widgets, and the tooltip.
// It routes input to the area under the mouse, the focused area and the
// area holding the mouse while a button is down, updates and draws the
// layers once per frame, and reads and writes the "UI" section. Time,
// textures, fonts and the device are reached through seven operations a
// concrete engine implements.
class Root : public IUI {
public:
    // The rest time before a tooltip shows, unless a document sets another.
    static constexpr float kDefaultTooltipDelay = 1.0f;

    Root();
    ~Root() override;
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    bool OnChar(byte character) override;
    bool OnKey(const Vector2i& position, uint key, bool isDown) override;
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    bool OnScroll(const Vector2i& position, short notches) override;
    void OnResize(const Vector2i& size) override;
    // Lays out and animates every layer and the tooltip; true when something
    // must be redrawn.
    bool Update() override;
    // Draws every layer's frames, then the tooltip; returns triangles.
    uint Draw() override;
    bool IsSerializable() const override { return mSerializable; }
    void SetSerializable(bool serializable) override { mSerializable = serializable; }
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& parent) const override;

    // What a concrete engine supplies.
    virtual float GetCurrentTime() = 0;
    virtual ITexture* GetTexture(const String& name) = 0;
    virtual IFont* GetFont(const String& name) = 0;
    virtual Queue* CreateQueue() = 0;
    virtual void UpdateBuffer(Queue& queue) = 0;
    virtual uint DrawQueue(Queue& queue) = 0;
    virtual void OnPreDraw() = 0;

    // A layer of that name, else (when recursive) an area inside the layers.
    Area* FindArea(const String& name, bool recursive);
    // A new layer of the registered type; with `reuse`, an existing layer of
    // that name whatever its type. Null when the type is not registered.
    Area* AddArea(const String& typeName, const String& name, bool reuse);
    // A new area with its name, parent and root, and the handlers waiting
    // for its name; the caller links it into its parent.
    Area* CreateArea(const String& typeName, const String& name, Area* parent);
    // A later registration of a name replaces the earlier one.
    void RegisterAreaCreator(const String& typeName, const AreaCreate& create);
    // The skin of that name, made when there is none; never null.
    Skin* GetSkin(const String& name);
    Area* FindAreaAt(const Vector2i& position);
    void SetHoverArea(Area* area);
    // Tells the old and the new focus, then brings the new one to the front.
    void SetFocusArea(Area* area);
    void SetPressedArea(Area* area) { mPressed = area; }
    void BringToFront(Area* layer);
    // Every area drawing with the texture marks its queues.
    void NotifyTextureChanged(const ITexture* texture);

    // Keeps handlers for the area of that name that will be created next:
    // each delegate they set replaces that area's own.
    void SetHandler(const String& areaName, const EventHandler& handler);
    // Replaces how tooltips are made; an empty builder restores the default.
    void SetTooltipBuilder(const TooltipBuilder& builder) { mTooltipBuilder = builder; }

    // Reports an area's change of value to its OnValueChange handler. During
    // the layers' update it is held back until the layers are released, in
    // order, so that the handler may call any operation of the root.
    void DeliverValueChange(Area* area);
    // A subtree is being removed: every reference into it is dropped.
    void ForgetArea(Area* area);
    // Something must be drawn again; safe from any thread.
    void RequestRedraw() { mNeedsRedraw.store(true); }

    bool IsKeyDown(uint key) const { return key < kKeyCount && mKeys[key] != 0; }
    const Vector2i& GetMousePosition() const { return mMousePos; }
    const Vector2i& GetSize() const { return mSize; }
    Area* GetHoverArea() const { return mHover; }
    Area* GetFocusArea() const { return mFocus; }
    Area* GetPressedArea() const { return mPressed; }
    Skin* GetDefaultSkin() const { return mDefaultSkin; }
    IFont* GetDefaultFont() const { return mDefaultFont; }
    float GetTooltipDelay() const { return mTooltipDelay; }
    AnimatedFrame& GetTooltip() { return mTooltip; }
    bool IsTooltipShown() const { return mTooltipShown; }
    uint GetLayerCount() const { return mLayers.GetCount(); }
    Area* GetLayer(uint index) const { return index < mLayers.GetCount() ? mLayers[index] : nullptr; }
    // The list whose pop-up is open; forgotten when the list is removed.
    Area* GetPopupOwner() const { return mPopupOwner; }
    void SetPopupOwner(Area* owner) { mPopupOwner = owner; }

private:
    static constexpr uint kKeyCount = 256;

    struct AreaCreator {
        String mName;
        AreaCreate mCreate;
    };
    struct NamedHandler {
        String mName;
        EventHandler mHandler;
    };

    void RegisterStandardCreators();
    // Clears the pending tooltip, stamps the input time and takes down a
    // shown tooltip (with the focus, press and hover).
    void BeginInput();
    void HandOverHandlers(Area& area);
    void DeliverHeldValueChanges();
    bool IsUpdatingLayers() const { return mUpdatingThread.load() == std::this_thread::get_id(); }

    // Tooltips (RootTooltip.cpp).
    void UpdateTooltip();
    bool ShowTooltip(Area* area);
    bool BuildTooltip(Area* area);
    bool PositionTooltip();

    // The "UI" section (RootDocument.cpp).
    void ReadLayout(const TreeNode& layout, bool serializable);

    bool mSerializable = true;
    byte mKeys[kKeyCount] = {};
    Vector2i mMousePos;
    Vector2i mSize;
    Array<AreaCreator> mCreators;
    mutable PointerArray<Area> mLayers;
    // The first layer of each name, kept with the layers under their lock.
    NameIndex<Area> mLayerNames;
    bool mForceUpdate = false;
    // Set from any thread that marks a queue dirty.
    std::atomic<bool> mNeedsRedraw{false};
    Area* mHover = nullptr;
    Area* mFocus = nullptr;
    Area* mPressed = nullptr;
    PointerArray<NamedHandler> mHandlers;
    mutable PointerArray<Skin> mSkins;
    NameIndex<Skin> mSkinNames;
    Skin* mDefaultSkin = nullptr;
    IFont* mDefaultFont = nullptr;
    AnimatedFrame mTooltip;
    Area* mTooltipArea = nullptr;
    float mLastInputTime = 100000.0f;
    float mTooltipDelay = kDefaultTooltipDelay;
    bool mTooltipPending = false;
    bool mTooltipShown = false;
    TooltipBuilder mTooltipBuilder;
    Area* mPopupOwner = nullptr;
    // The thread running the layers' update, while it holds the layers.
    std::atomic<std::thread::id> mUpdatingThread{};
    // Value changes held back during the layers' update, in order.
    Array<Area*> mHeldValueChanges;
};

}  // namespace UI
}  // namespace Qx
