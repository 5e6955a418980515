#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "foundation/TreeNode.h"
#include "platform/IApplication.h"
#include "platform/IWindow.h"
#include "ui/IUI.h"

namespace Qx::Fixture {

// A journal that several threads may write to.
class Journal {
public:
    void Add(const std::string& entry) {
        std::lock_guard<std::mutex> guard(mMutex);
        mEntries.push_back(entry);
    }
    // Hands out a copy made under the lock, so a test may compare it or erase from it while script
    // threads go on writing.
    std::vector<std::string> Entries() const {
        std::lock_guard<std::mutex> guard(mMutex);
        return mEntries;
    }

private:
    // Mutable because Entries is const and still has to lock.
    mutable std::mutex mMutex;
    std::vector<std::string> mEntries;
};

// Gives "x,y" without a space, so (5, 6) becomes "5,6" in the journal.
std::string Describe(const Vector2i& v);

// A window that is never shown: it records what the core asks of it.
class FakeWindow : public IWindow {
public:
    explicit FakeWindow(Journal& journal) : mJournal(journal) {}

    bool Create(const String&, short, short, short, short, Style, ushort, ushort, IWindow*) override {
        return true;
    }
    void SetTitle(const String&) override {}
    // Keeps the pointer without owning it. Tests call through it to play the part of the platform,
    // which is valid only while the handler lives.
    void SetEventHandler(IEventHandler* handler) override { mHandler = handler; }
    bool SetGraphics(IGraphics* graphics) override;
    void SetFocus() override {}
    bool SetPosition(const Vector2i&) override { return true; }
    bool SetSize(const Vector2i&) override { return true; }
    bool SetStyle(Style) override { return true; }
    String GetTitle() const override { return String(); }
    Vector2i GetPosition() const override { return Vector2i(); }
    Vector2i GetSize() const override { return Vector2i(); }
    Style GetStyle() const override { return Normal; }
    bool IsMinimized() const override { return false; }
    void ShowCursor(bool) override {}
    void Close() override { mOpen = false; }
    // True until Close is called; nothing in the class opens the window again, so each later
    // update answers false.
    bool Update() override { return mOpen; }
    void BeginFrame() override {}
    void EndFrame() override {}
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& parent) const override;

    IEventHandler* mHandler = nullptr;
    bool mOpen = true;
    // The answer SerializeFrom gives; the journal entry is the same either way.
    bool mAcceptSection = true;

private:
    Journal& mJournal;
};

// A UI that consumes events when told to and records what reaches it.
class FakeUI : public IUI {
public:
    explicit FakeUI(Journal& journal) : mJournal(journal) {}

    bool OnChar(byte character) override;
    bool OnKey(const Vector2i& position, uint key, bool isDown) override;
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    bool OnScroll(const Vector2i& position, short notches) override;
    void OnResize(const Vector2i& size) override;
    // Update and Draw leave no entry, so running frames does not disturb the expected lists.
    bool Update() override { return false; }
    uint Draw() override { return 0; }
    bool IsSerializable() const override { return true; }
    void SetSerializable(bool) override {}
    bool SerializeFrom(const TreeNode&) override;
    // Reports success without adding a node, so the UI is absent from a written document.
    bool SerializeTo(TreeNode&) const override { return true; }

    // The answer to the character, key, move and scroll events. Resizing has no answer and is not
    // affected.
    bool mConsume = false;

private:
    Journal& mJournal;
};

// An application that records every event and section it is handed.
class FakeApplication : public IApplication {
public:
    explicit FakeApplication(Journal& journal) : mJournal(journal) {}

    // The four input events are answered with true, whereas SerializeFrom answers false for each
    // section.
    bool OnChar(byte character) override;
    bool OnKey(const Vector2i& position, uint key, bool isDown) override;
    bool OnMouseMove(const Vector2i& position, const Vector2i& delta) override;
    bool OnScroll(const Vector2i& position, short notches) override;
    void OnResize(const Vector2i& size) override;
    void OnDraw() override { mJournal.Add("app draw"); }
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& parent) const override;

private:
    Journal& mJournal;
};

}  // namespace Qx::Fixture
