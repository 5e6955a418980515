/*
 * Builds a small panel from a UI document, then drives it through three pointers looked up by
 * name. Attach has to succeed first: mPanel doubles as the sign that it did, and the public
 * methods test it before they touch an area. Showing and hiding are done by switching alpha.
 */
#include "viewer/LoadingPanel.h"

#include <algorithm>
#include <cstdio>

#include "foundation/TreeNode.h"
#include "ui/Label.h"
#include "ui/Root.h"
#include "ui/Slider.h"

namespace Qx::Viewer {
namespace {

constexpr const char* kPanelName = "Loading Panel";
constexpr const char* kTextName = "Loading Text";
constexpr const char* kBarName = "Loading Bar";
const Color3f kProgressColour(1.0f, 1.0f, 1.0f);
const Color3f kRefusalColour(1.0f, 0.55f, 0.45f);

// Centred at the bottom of the window, 56 pixels high: a line of text and
// the bar under it inside the panel's border. Hidden until a file loads.
std::string PanelDocument(const std::string& skin, const std::string& font) {
    // The areas are named with the same constants Attach searches for. Inside the panel the text
    // takes pixels 0 to 18 and the bar 24 to 40.
    return "UI\n{\nLayout\n{\nFrame = " + std::string(kPanelName) +
           "\n{\nLeft = 0.15 0\nRight = 0.85 0\nTop = 1 -76\nBottom = 1 -20\nAlpha = 0\n"
           "SubPicture = Loading Backdrop\n{\nSkin = " + skin + "\nFace = Panel\n"
           "Label = " + kTextName + "\n{\nBottom = 0 18\nFont = " + font + "\nShadow = true\nLayer = 1\n}\n"
           "Slider = " + kBarName + "\n{\nTop = 0 24\nBottom = 0 40\nSkin = " + skin + "\nLayer = 1\n}\n"
           "}\n}\n}\n}\n";
}

}  // namespace

bool LoadingPanel::Attach(UI::Root& ui, const std::string& skin, const std::string& font) {
    const std::string text = PanelDocument(skin, font);
    TreeNode document;
    if (!document.Load(text.data(), uint(text.size()))) return false;
    ui.SerializeFrom(document);
    mPanel = ui.FindArea(kPanelName, false);
    mText = dynamic_cast<UI::Label*>(ui.FindArea(kTextName, true));
    mBar = dynamic_cast<UI::Slider*>(ui.FindArea(kBarName, true));
    if (!mPanel || !mText || !mBar) {
        // Clearing mPanel turns the other public calls into no-ops, even if the text or bar was
        // found.
        mPanel = nullptr;
        return false;
    }
    // The panel is not part of the program's saved UI, and the mouse goes
    // through it to the camera.
    mPanel->SetSerializable(false);
    mPanel->SetReceivesEvents(false);
    mBar->SetReceivesEvents(false);
    return true;
}

void LoadingPanel::Show(bool withBar) {
    // Callers must have checked mPanel, as nothing is tested here.
    mPanel->SetAlpha(1.0f, 0.0f);
    mBar->SetAlpha(withBar ? 1.0f : 0.0f, 0.0f);
}

void LoadingPanel::ShowProgress(const std::string& file, float progress) {
    if (!mPanel) return;
    // With this argument order NaN also becomes 0, because max keeps its first argument when the
    // comparison fails.
    progress = std::min(1.0f, std::max(0.0f, progress));
    char percent[16];
    // Adding a half rounds to the nearest percent: 0.426 gives 43.
    std::snprintf(percent, sizeof percent, " %d %%", int(progress * 100.0f + 0.5f));
    mText->SetColor(kProgressColour);
    // The text goes through "%s" so that a percent sign in it, such as the one just added, is not
    // taken as a format.
    mText->SetText(String("%s", ("Loading " + file + percent).c_str()));
    mBar->SetValue(progress);
    Show(true);
}

void LoadingPanel::ShowRefusal(const std::string& file, const std::string& reason) {
    if (!mPanel) return;
    mText->SetColor(kRefusalColour);
    mText->SetText(String("%s", (file + " refused: " + reason).c_str()));
    Show(false);
}

void LoadingPanel::Hide() {
    if (mPanel) mPanel->SetAlpha(0.0f, 0.0f);
}

bool LoadingPanel::IsShown() const { return mPanel && mPanel->IsShown(); }

std::string LoadingPanel::GetText() const { return mText && mPanel ? mText->GetText().GetBuffer() : ""; }

float LoadingPanel::GetBar() const { return mBar && mPanel && mBar->IsShown() ? mBar->GetValue() : -1.0f; }

}  // namespace Qx::Viewer
