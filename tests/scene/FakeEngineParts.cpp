/*
 * Turns each call that reaches a fake into one line of text in the shared journal, so tests can
 * compare whole sequences as strings. The wording is a contract: the expected lists in the core
 * tests repeat it letter for letter. The answers are either fixed or taken from a public flag that
 * the test sets.
 */
#include "tests/scene/FakeEngineParts.h"

namespace Qx::Fixture {

std::string Describe(const Vector2i& v) { return std::to_string(v.x) + "," + std::to_string(v.y); }

bool FakeWindow::SetGraphics(IGraphics* graphics) {
    // Null is an ordinary argument here and is recorded as a detach.
    mJournal.Add(graphics ? "window graphics attached" : "window graphics detached");
    return true;
}

bool FakeWindow::SerializeFrom(const TreeNode& node) {
    // Recorded before the answer is given, so a refused section appears in the journal as well.
    mJournal.Add(std::string("window section ") + node.mValue.GetBuffer());
    return mAcceptSection;
}

bool FakeWindow::SerializeTo(TreeNode& parent) const {
    parent.AddChild("Window");
    return true;
}

bool FakeUI::OnChar(byte character) {
    // to_string makes a number of the byte, so 'A' is written as 65 and not as a letter.
    mJournal.Add("ui char " + std::to_string(character));
    return mConsume;
}

bool FakeUI::OnKey(const Vector2i&, uint key, bool isDown) {
    mJournal.Add("ui key " + std::to_string(key) + (isDown ? " down" : " up"));
    return mConsume;
}

bool FakeUI::OnMouseMove(const Vector2i& position, const Vector2i& delta) {
    mJournal.Add("ui move " + Describe(position) + " " + Describe(delta));
    return mConsume;
}

bool FakeUI::OnScroll(const Vector2i&, short notches) {
    mJournal.Add("ui scroll " + std::to_string(notches));
    return mConsume;
}

void FakeUI::OnResize(const Vector2i& size) { mJournal.Add("ui resize " + Describe(size)); }

bool FakeUI::SerializeFrom(const TreeNode&) {
    mJournal.Add("ui section");
    return true;
}

bool FakeApplication::OnChar(byte character) {
    mJournal.Add("app char " + std::to_string(character));
    return true;
}

bool FakeApplication::OnKey(const Vector2i&, uint key, bool isDown) {
    mJournal.Add("app key " + std::to_string(key) + (isDown ? " down" : " up"));
    return true;
}

bool FakeApplication::OnMouseMove(const Vector2i& position, const Vector2i& delta) {
    mJournal.Add("app move " + Describe(position) + " " + Describe(delta));
    return true;
}

bool FakeApplication::OnScroll(const Vector2i&, short notches) {
    mJournal.Add("app scroll " + std::to_string(notches));
    return true;
}

void FakeApplication::OnResize(const Vector2i& size) { mJournal.Add("app resize " + Describe(size)); }

bool FakeApplication::SerializeFrom(const TreeNode& node) {
    // The application receives sections of differing names, so the name is recorded along with the
    // value, as in "app section Alpha 1".
    mJournal.Add(std::string("app section ") + node.mName.GetBuffer() + " " + node.mValue.GetBuffer());
    // Refusing each section lets the tests show that the core reads on regardless.
    return false;
}

bool FakeApplication::SerializeTo(TreeNode& parent) const {
    parent.AddChild("Application");
    return true;
}

}  // namespace Qx::Fixture
