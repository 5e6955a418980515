/*
 * Shows a list of messages in a UI frame that is built from a layout text when first needed. Show
 * compares the new messages with those on display, has Make build the frame if there is none, and
 * refills the text area line by line. Hiding only sets the frame's alpha to zero, so the same
 * frame serves the next message.
 */
#include "app/ReloadPanel.h"

#include <string>

#include "foundation/TreeNode.h"
#include "render/IFont.h"
#include "ui/Engine.h"
#include "ui/Frame.h"
#include "ui/Skin.h"
#include "ui/TextArea.h"

namespace Qx {
namespace {

// Room for the title and a compiler message of a few lines; the panel keeps
// eight pixels from the window's edges, as the demonstration's own does.
// SKIN and FONT become the UI's own; the skin comes before the face, which
// is looked up in it.
const char* const kLayout = R"(
    Left = 0 8
    Right = 1 -8
    Top = 1 -176
    Bottom = 1 -8
    Layer = 100
    Serializable = false
    SubPicture = Reload Backdrop
    {
        Skin = SKIN
        Face = Panel
        Label = Reload Title
        {
            Left = 0 8
            Right = 1 -8
            Top = 0 6
            Bottom = 0 24
            Font = FONT
            Text = Not applied: the last good version stays
            Color = 1 0.55 0.45
            Layer = 1
        }
        Text Area = Reload Message
        {
            Left = 0 8
            Right = 1 -8
            Top = 0 26
            Bottom = 1 -6
            Layer = 1
        }
    }
)";

// Searching resumes after the inserted text, so a replacement that contains the searched word,
// such as SKIN2 for SKIN, is not replaced again without end. The searched word must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

bool ReloadPanel::Make() {
    if (mFrame) return true;
    std::string text = kLayout;
    UI::Skin* skin = mUI.GetDefaultSkin();
    IFont* font = mUI.GetDefaultFont();
    ReplaceAll(text, "SKIN", skin ? skin->GetName().GetBuffer() : "");
    ReplaceAll(text, "FONT", font ? font->GetName().GetBuffer() : "");
    TreeNode layout;
    // Parsed before the area is added, so a layout that does not load leaves no frame behind.
    if (!layout.Load(text.data(), uint(text.size()))) return false;
    mFrame = dynamic_cast<UI::Frame*>(mUI.AddArea("Frame", kLayerName, true));
    if (!mFrame) return false;
    mFrame->SerializeFrom(layout);
    mMessage = dynamic_cast<UI::TextArea*>(mFrame->FindArea("Reload Message", true));
    return mMessage != nullptr;
}

void ReloadPanel::Show(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) text += (text.empty() ? "" : "\n") + message;
    // Nothing is rebuilt when both visibility and text are unchanged. An empty list before any
    // message also ends here, so no frame is made for it.
    if (messages.empty() == !mShown && text == mText) return;
    mText = text;
    mShown = !messages.empty();
    if (!mShown) {
        if (mFrame) mFrame->SetAlpha(0.0f, 0.0f);
        return;
    }
    if (!Make()) return;
    mMessage->ClearParagraphs();
    for (const std::string& message : messages) {
        // One paragraph per line: the compiler's lines stay lines.
        size_t start = 0;
        bool first = true;
        // For "a\nb" the starts are 0 and 2, then 4, which is past the size of 3 and ends the
        // loop.
        while (start <= message.size()) {
            size_t end = message.find('\n', start);
            if (end == std::string::npos) end = message.size();
            UI::TextArea::Paragraph paragraph;
            paragraph.mFont = mUI.GetDefaultFont();
            paragraph.mColor = first ? Color3f(1.0f, 0.85f, 0.5f) : Color3f(0.9f, 0.9f, 0.9f);
            // A blank line adds no paragraph, but it still counts as the first line for the
            // colour.
            if (end > start) {
                paragraph.mText.Assign(message.data() + start, uint(end - start));
                mMessage->AddParagraph(paragraph);
            }
            first = false;
            start = end + 1;
        }
    }
    mFrame->SetAlpha(1.0f, 0.0f);
}

}  // namespace Qx
