/*
 * Holds the layers from back to front and drives them once per frame: Update lays them out, Draw
 * draws them, and the tooltip, kept apart from them, comes last in both. New areas come from
 * creators registered by type name and pick up a handler stored under their own name. Each shared
 * list is locked on its own. Value changes raised while Update holds the layers wait in a queue
 * until that lock is released.
 */
#include "ui/Root.h"

#include "foundation/ScopedLock.h"
#include "ui/AnimatedButton.h"
#include "ui/AnimatedCheckbox.h"
#include "ui/AnimatedSlider.h"
#include "ui/Highlight.h"
#include "ui/Input.h"
#include "ui/List.h"
#include "ui/Picture.h"
#include "ui/Skin.h"
#include "ui/TextArea.h"
#include "ui/Window.h"

namespace Qx::UI {
namespace {

// Fits the delegate's function signature; the context pointer is unused, and the standard creators
// are registered with a null one.
template <class Widget>
Area* Make(void*) {
    return new Widget;
}

// Later layers lie a little nearer, each layer 0.01 below the one before.
float LayerDepth(uint index) { return 1.0f - 0.01f * float(index); }

}  // namespace

Root::Root() {
    mTooltip.SetUI(this);
    mTooltip.GetRegion().mAlpha = 0.0f;
    // A region starts with an effective alpha of 1 and the tooltip is updated without force, so
    // this flag is what brings it down to 0.
    mTooltip.GetRegion().mAlphaChanged = true;
    RegisterStandardCreators();
}

// The skins go before the layers, whose widgets only point at them.
Root::~Root() {
    // The tooltip is a member and outlives this body, so its children are removed here, while the
    // skins they may draw with still exist.
    mTooltip.RemoveAllChildren();
    mSkins.DeleteAll();
    // Those left are handlers whose area was never created.
    mHandlers.DeleteAll();
    mLayers.DeleteAll();
    mCreators.Release();
}

// These names are what a document's layout entries are matched against, so changing one stops
// existing documents from creating that widget.
void Root::RegisterStandardCreators() {
    const struct {
        const char* mName;
        AreaCreate::Function mMake;
    } creators[] = {
        {"Area", &Make<Area>},
        {"Highlight", &Make<Highlight>},
        {"Picture", &Make<Picture>},
        {"SubPicture", &Make<SubPicture>},
        {"Label", &Make<Label>},
        {"Text Area", &Make<TextArea>},
        {"Input", &Make<Input>},
        {"List", &Make<List>},
        {"Window", &Make<Window>},
        {"Frame", &Make<AnimatedFrame>},
        {"Slider", &Make<AnimatedSlider>},
        {"Button", &Make<AnimatedButton>},
        {"Checkbox", &Make<AnimatedCheckbox>},
    };
    for (const auto& creator : creators) RegisterAreaCreator(creator.mName, AreaCreate(nullptr, creator.mMake));
}

void Root::RegisterAreaCreator(const String& typeName, const AreaCreate& create) {
    Thread::ScopedLock lock(mCreators);
    // Replacing in place keeps type names unique, so the first match in CreateArea is the only
    // one.
    for (uint i = 0; i < mCreators.GetCount(); ++i) {
        if (mCreators[i].mName == typeName) {
            mCreators[i].mCreate = create;
            return;
        }
    }
    AreaCreator& entry = mCreators.Expand();
    entry.mName = typeName;
    entry.mCreate = create;
}

Area* Root::CreateArea(const String& typeName, const String& name, Area* parent) {
    AreaCreate create;
    {
        // The creator is copied out and called after the lock is released, so the registry is not
        // held while it runs.
        Thread::ScopedLock lock(mCreators);
        for (uint i = 0; i < mCreators.GetCount() && create.IsEmpty(); ++i) {
            if (mCreators[i].mName == typeName) create = mCreators[i].mCreate;
        }
    }
    Area* area = create();
    if (!area) return nullptr;
    area->SetName(name);
    area->SetParent(parent);
    area->SetUI(this);
    // Comes after SetName, because waiting handlers are matched by the area's name.
    HandOverHandlers(*area);
    return area;
}

// Entries under the same name queue up: with two stored for "OK", the first "OK" created takes the
// older one and the next takes the other.
void Root::SetHandler(const String& areaName, const EventHandler& handler) {
    Thread::ScopedLock lock(mHandlers);
    mHandlers.Add(new NamedHandler{areaName, handler});
}

void Root::HandOverHandlers(Area& area) {
    Thread::ScopedLock lock(mHandlers);
    for (uint i = 0; i < mHandlers.GetCount(); ++i) {
        if (!(mHandlers[i]->mName == area.GetName())) continue;
        area.TakeHandlers(mHandlers[i]->mHandler);
        // RemoveAt only drops the pointer, as BringToFront relies on, so the entry is deleted
        // here.
        delete mHandlers[i];
        mHandlers.RemoveAt(i);
        return;
    }
}

Area* Root::FindArea(const String& name, bool recursive) {
    Thread::ScopedLock lock(mLayers);
    if (Area* layer = mLayerNames.Find(name)) return layer;
    if (!recursive) return nullptr;
    for (uint i = 0; i < mLayers.GetCount(); ++i) {
        if (Area* found = mLayers[i]->FindArea(name, true)) return found;
    }
    return nullptr;
}

Area* Root::AddArea(const String& typeName, const String& name, bool reuse) {
    // Held from the lookup to the insertion, so two threads reusing one name cannot both create
    // it. CreateArea locks the creators and the handlers meanwhile, so taking the layers' lock
    // while holding either of those could deadlock.
    Thread::ScopedLock lock(mLayers);
    if (reuse) {
        if (Area* layer = mLayerNames.Find(name)) return layer;
    }
    Area* layer = CreateArea(typeName, name, nullptr);
    if (!layer) return nullptr;
    mLayers.Add(layer);
    mLayerNames.Append(layer->GetName(), layer);
    return layer;
}

Skin* Root::GetSkin(const String& name) {
    Thread::ScopedLock lock(mSkins);
    if (Skin* skin = mSkinNames.Find(name)) return skin;
    // A skin can be requested before it is defined: "Default Skin" may create it empty, and a
    // later "Skin" entry fills the same object.
    Skin* skin = new Skin(this, name);
    mSkins.Add(skin);
    mSkinNames.Append(name, skin);
    return skin;
}

Area* Root::FindAreaAt(const Vector2i& position) {
    Thread::ScopedLock lock(mLayers);
    // Runs from the last layer back, since the last is drawn on top and must be hit first.
    for (uint i = mLayers.GetCount(); i-- > 0;) {
        if (Area* found = mLayers[i]->FindAreaAt(position)) return found;
    }
    return nullptr;
}

void Root::BringToFront(Area* layer) {
    Thread::ScopedLock lock(mLayers);
    for (uint i = 0; i < mLayers.GetCount(); ++i) {
        if (mLayers[i] != layer) continue;
        mLayers.RemoveAt(i);
        mLayers.Add(layer);
        // Behind its namesakes now: the first of them is the one found.
        if (mLayerNames.Find(layer->GetName()) == layer) {
            // With layers P, X and Q, where P and Q share a name, raising P gives X, Q, P and the
            // name now finds Q. A layer without namesakes finds itself again at the end.
            for (uint j = 0; j < mLayers.GetCount(); ++j) {
                if (mLayers[j]->GetName() != layer->GetName()) continue;
                mLayerNames.Replace(layer->GetName(), mLayers[j]);
                break;
            }
        }
        layer->SetDirty();
        return;
    }
}

void Root::NotifyTextureChanged(const ITexture* texture) {
    {
        Thread::ScopedLock lock(mLayers);
        for (uint i = 0; i < mLayers.GetCount(); ++i) mLayers[i]->NotifyTextureChanged(texture);
    }
    mTooltip.NotifyTextureChanged(texture);
}

void Root::DeliverValueChange(Area* area) {
    // True only on the thread running the update; a change raised on another thread goes straight
    // to its handler.
    if (IsUpdatingLayers()) {
        Thread::ScopedLock lock(mHeldValueChanges);
        mHeldValueChanges.Add(area);
        return;
    }
    area->mOnValueChange(area);
}

void Root::DeliverHeldValueChanges() {
    for (;;) {
        Area* area = nullptr;
        {
            // Takes one entry at a time and unlocks before the handler runs. The handler may
            // remove areas, and ForgetArea can then still drop their entries from the queue; a
            // copied list would keep the stale pointers.
            Thread::ScopedLock lock(mHeldValueChanges);
            if (!mHeldValueChanges.GetCount()) return;
            area = mHeldValueChanges[0];
            mHeldValueChanges.RemoveAt(0);
        }
        area->mOnValueChange(area);
    }
}

// Must run while the subtree still exists, because the stored areas are asked whether they lie
// within it. A cleared tooltip area makes a pending tooltip show nothing.
void Root::ForgetArea(Area* area) {
    Area** references[] = {&mHover, &mFocus, &mPressed, &mTooltipArea, &mPopupOwner};
    for (Area** reference : references) {
        if (*reference && (*reference)->IsWithin(area)) *reference = nullptr;
    }
    Thread::ScopedLock lock(mHeldValueChanges);
    // Backwards, so that a removal does not shift an entry past the index.
    for (uint i = mHeldValueChanges.GetCount(); i-- > 0;) {
        if (mHeldValueChanges[i]->IsWithin(area)) mHeldValueChanges.RemoveAt(i);
    }
}

void Root::OnResize(const Vector2i& size) {
    if (size == mSize) return;
    mSize = size;
    // Waits for any thread walking the layers with the old size.
    { Thread::ScopedLock lock(mLayers); }
    // A layer's own change flags do not reveal a new screen size; without force it would keep its
    // old rectangle.
    mForceUpdate = true;
}

// Value changes raised while the layers are held are delivered once they
// are released, so their handlers may use every operation of the root.
bool Root::Update() {
    {
        Thread::ScopedLock lock(mLayers);
        // Set once the layers are held and reset before they are released. The default id matches
        // no running thread, so outside this loop changes are delivered directly.
        mUpdatingThread.store(std::this_thread::get_id());
        for (uint i = 0; i < mLayers.GetCount(); ++i)
            mLayers[i]->Update(Region::ForScreen(mSize, LayerDepth(i)), mForceUpdate);
        mUpdatingThread.store(std::thread::id());
    }
    DeliverHeldValueChanges();
    mForceUpdate = false;
    UpdateTooltip();
    return mNeedsRedraw.load();
}

uint Root::Draw() {
    // Cleared before drawing, so a request arriving from another thread meanwhile survives for the
    // next Update to report.
    mNeedsRedraw.store(false);
    Thread::ScopedLock lock(mLayers);
    // Without layers the tooltip is not drawn either, and OnPreDraw is not called.
    if (!mLayers.GetCount()) return 0;
    OnPreDraw();
    uint triangles = 0;
    for (uint i = 0; i < mLayers.GetCount(); ++i) triangles += mLayers[i]->DrawTree();
    return triangles + mTooltip.DrawTree();
}

}  // namespace Qx::UI
