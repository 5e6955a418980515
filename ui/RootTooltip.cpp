// The tooltip: shown when the mouse has rested on an area for the tooltip
// delay, built from the area's tooltip text, and placed beside the mouse
// inside the screen.

#include "render/IFont.h"
#include "ui/Highlight.h"
#include "ui/Label.h"
#include "ui/Root.h"
#include "ui/Skin.h"
#include "ui/SubPicture.h"

namespace Qx::UI {
namespace {

constexpr float kTooltipFadeTime = 0.05f;
// The flat backdrop used without a "Tooltip" face overhangs the text.
constexpr float kBackdropOverhang = 3.0f;
constexpr float kBackdropAlpha = 0.75f;
// The tooltip sits this far below the mouse, or above it without room.
constexpr float kBelowMouse = 25.0f;
constexpr float kAboveMouse = 5.0f;

}  // namespace

void Root::UpdateTooltip() {
    if (mTooltipPending && GetCurrentTime() > mLastInputTime + mTooltipDelay) {
        mTooltipPending = false;
        if (ShowTooltip(mTooltipArea)) {
            mTooltipShown = true;
            mTooltip.SetAlpha(1.0f, kTooltipFadeTime);
        }
    }
    mTooltip.Update(Region::ForScreen(mSize, -0.9f), false);
}

bool Root::ShowTooltip(Area* area) {
    if (!area) return false;
    mTooltip.RemoveAllChildren();
    mTooltip.GetRegion().SetRect(0.0f, 0.0f, 0.0f, 0.0f);
    if (!mTooltipBuilder.IsEmpty()) return mTooltipBuilder(&mTooltip, area);
    return BuildTooltip(area) && PositionTooltip();
}

// The default skin's "Tooltip" face behind the text, or a translucent black
// backdrop when the skin has none.
bool Root::BuildTooltip(Area* area) {
    const String& text = area->GetTooltip();
    if (!mDefaultFont || !text.GetLength()) return false;
    auto* background = dynamic_cast<SubPicture*>(mTooltip.AddArea("SubPicture", String(), false));
    if (!background) return false;
    float size = float(mDefaultFont->GetSize());
    float width = float(mDefaultFont->GetLength(text, 0, String::kEnd));
    if (width <= 0.0f) return false;
    float border = 0.0f;
    Face* face = mDefaultSkin ? mDefaultSkin->GetFace("Tooltip", true) : nullptr;
    if (face && face->IsDefined()) {
        background->SetSkinFace(mDefaultSkin, "Tooltip", true);
        border = face->GetBorder() > 0 ? float(face->GetBorder()) : 0.0f;
    } else if (auto* backdrop = dynamic_cast<Highlight*>(background->AddArea("Highlight", String(), false))) {
        backdrop->SetColor(Color3f(0.0f, 0.0f, 0.0f));
        Region& region = backdrop->GetRegion();
        region.mLeft = Anchor(0.0f, -kBackdropOverhang);
        region.mTop = Anchor(0.0f, -kBackdropOverhang);
        region.mRight = Anchor(1.0f, kBackdropOverhang);
        region.mBottom = Anchor(1.0f, kBackdropOverhang);
        backdrop->SetAlpha(kBackdropAlpha, 0.0f);
    }
    Region& frame = mTooltip.GetRegion();
    frame.mRight = Anchor(0.0f, width + 2.0f * border);
    frame.mBottom = Anchor(0.0f, size + 2.0f * border);
    frame.mRectChanged = true;
    auto* label = dynamic_cast<Label*>(background->AddArea("Label", String(), false));
    if (!label) return false;
    // Above the backdrop whatever order the tooltip's queues were made in.
    label->SetLayer(1, false);
    label->SetFont(mDefaultFont);
    label->SetText(text);
    return true;
}

// Centred under the mouse, kept inside the screen's width, and above the
// mouse when there is no room below.
bool Root::PositionTooltip() {
    const Region& frame = mTooltip.GetRegion();
    float width = frame.mRight.mAbsolute - frame.mLeft.mAbsolute;
    float height = frame.mBottom.mAbsolute - frame.mTop.mAbsolute;
    if (!(width > 0.0f) || !(height > 0.0f)) return false;
    float mouseX = mMousePos.x, mouseY = mMousePos.y;
    float x = mouseX - width / 2.0f;
    if (x < 0.0f) {
        x = 0.0f;
    } else if (mouseX + width / 2.0f > float(mSize.x)) {
        x = float(mSize.x) - width;
    }
    float y = float(mSize.y) > mouseY + kBelowMouse + height ? mouseY + kBelowMouse : mouseY - height - kAboveMouse;
    mTooltip.GetRegion().SetRect(x, y, width, height);
    return true;
}

}  // namespace Qx::UI
