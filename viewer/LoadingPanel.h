#pragma once

#include <string>

namespace Qx::UI {
class Area;
class Label;
class Root;
class Slider;
}  // namespace Qx::UI

namespace Qx::Viewer {

// The panel at the bottom of the viewer's window while a file loads: the
// file's name with the import's progress over a bar, then, when the file is
// refused, the reason in red (until the next file). It lives in the UI above
// the stage, which keeps drawing; it takes no input, so the camera still
// gets the mouse.
class LoadingPanel {
public:
    // Adds the panel, hidden, to the UI, drawn with the skin (its "Panel"
    // and slider faces) and the font of those names. False when the UI did
    // not make its areas.
    bool Attach(UI::Root& ui, const std::string& skin, const std::string& font);

    void ShowProgress(const std::string& file, float progress);
    void ShowRefusal(const std::string& file, const std::string& reason);
    void Hide();

    bool IsShown() const;
    // What it shows: the line of text, and the bar's value (0 to 1) when
    // the bar is shown, else a negative value.
    std::string GetText() const;
    float GetBar() const;

private:
    void Show(bool withBar);

    UI::Area* mPanel = nullptr;
    UI::Label* mText = nullptr;
    UI::Slider* mBar = nullptr;
};

}  // namespace Qx::Viewer
