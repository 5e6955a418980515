/*
 * Sorts the process's single SDL event stream into one queue per open window. Collect drains SDL
 * and parks each event under its window id, and Take hands them back oldest first to the window
 * that asks. The entries are shared by all threads, so the public methods hold gLock while they
 * touch them; the helpers above them take no lock and rely on the caller's.
 */
#include "platform/WindowTable.h"

#include <SDL.h>

#include <deque>
#include <vector>

#include "foundation/ScopedLock.h"
#include "platform/Window.h"

namespace Qx::System {
namespace {

struct ParkedEvent {
    SDL_Event event;
    bool duringChange;
};

struct Entry {
    uint id;
    Window* window;
    std::deque<ParkedEvent> events;
};

Thread::LockWord gLock{0};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// The system window id an event belongs to; 0 for events of no window.
uint EventWindowId(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_DROPFILE: return event.drop.windowID;
    default: return 0;
    }
}

// The pointer is good only while gLock is held, since Add and Remove may move the entries.
Entry* FindEntry(uint id) {
    for (Entry& entry : Entries())
        if (entry.id == id) return &entry;
    return nullptr;
}

void Park(Entry& entry, const SDL_Event& event) {
    // The flag is read on parking, not on delivery: by the time Take returns the event, the
    // engine's change may be over.
    entry.events.push_back(ParkedEvent{event, entry.window->IsChanging()});
}

}  // namespace

void WindowTable::Add(uint id, Window* window) {
    Thread::ScopedLock hold(gLock);
    Entries().push_back(Entry{id, window, {}});
}

void WindowTable::Remove(const Window* window) {
    Thread::ScopedLock hold(gLock);
    std::vector<Entry>& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->window == window) {
            entries.erase(it);
            break;
        }
    }
}

Window* WindowTable::FindOpen(const IWindow* window) {
    Thread::ScopedLock hold(gLock);
    for (const Entry& entry : Entries())
        if (static_cast<const IWindow*>(entry.window) == window) return entry.window;
    return nullptr;
}

// The quit request belongs to no window but concerns them all: each open
// window gets its own copy and closes when its own thread pumps it.
void WindowTable::Collect() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Locked anew for each event, so gLock is not held while SDL is being polled.
        Thread::ScopedLock hold(gLock);
        if (event.type == SDL_QUIT) {
            for (Entry& entry : Entries()) Park(entry, event);
        } else if (uint id = EventWindowId(event)) {
            if (Entry* entry = FindEntry(id)) Park(*entry, event);
        }
    }
}

bool WindowTable::Take(const Window* window, SDL_Event& event, bool& duringChange) {
    Thread::ScopedLock hold(gLock);
    for (Entry& entry : Entries()) {
        // A window with nothing parked falls through to the final false, leaving both outputs
        // untouched.
        if (entry.window != window || entry.events.empty()) continue;
        event = entry.events.front().event;
        duringChange = entry.events.front().duringChange;
        entry.events.pop_front();
        return true;
    }
    return false;
}

}  // namespace Qx::System
