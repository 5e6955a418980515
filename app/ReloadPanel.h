#pragma once

#include <string>
#include <vector>

namespace Qx {
namespace UI {
class Engine;
class Frame;
class TextArea;
}  // namespace UI

// The panel that shows why an edit could not be taken (a shader that does
// not compile, a picture that does not decode, a document with a brace left
// open), drawn over the scene with the UI's own skin and font along the
// bottom of the window. It is made at the first message, so a program that
// never meets one draws exactly as before, and hidden when the messages are
// gone.
class ReloadPanel {
public:
    static constexpr const char* kLayerName = "Reload Errors";

    explicit ReloadPanel(UI::Engine& ui) : mUI(ui) {}

    // Each message is one paragraph: its first line says what failed, the
    // others why (the compiler's lines, each naming a file and line).
    // An empty list hides the panel.
    void Show(const std::vector<std::string>& messages);
    bool IsShown() const { return mShown; }
    // The text shown, paragraphs separated by line breaks; for tests.
    const std::string& GetText() const { return mText; }

private:
    bool Make();

    UI::Engine& mUI;
    UI::Frame* mFrame = nullptr;
    UI::TextArea* mMessage = nullptr;
    bool mShown = false;
    std::string mText;
};

}  // namespace Qx
