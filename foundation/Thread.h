#pragma once

#include <atomic>

#include "foundation/Types.h"

namespace Qx::Thread {

// A lock word: 0 is free, anything else is held. Every shared object and
// array embeds one.
using LockWord = std::atomic<uint>;

// Spins until the word changes from 0 to held, yielding between attempts.
// Not re-entrant: a thread that already holds the word would spin forever.
// Builds with lock checks (QX_LOCK_CHECKS: Debug and sanitizer builds)
// store the holder's thread number in the word and stop the program with a
// message instead.
void Lock(LockWord& word);
void Unlock(LockWord& word);
// Whether this build stops a thread that re-locks a lock it holds.
bool ChecksRelocking();

// Interlocked counters; both return the new value.
uint Increment(std::atomic<uint>* value);
uint Decrement(std::atomic<uint>* value);

void Sleep(uint milliseconds);

// Starts a detached thread running routine(argument) at once.
// Returns false only when the system could not start it.
using Routine = void (*)(void* argument);
bool Create(Routine routine, void* argument);

// A base for objects that other threads may reach: one spin lock word.
class Lockable {
public:
    Lockable() = default;
    // A copy is a new object: it starts unlocked whatever the source's state.
    Lockable(const Lockable&) : mLock(0) {}
    Lockable& operator=(const Lockable&) { return *this; }

    void Lock() { Thread::Lock(mLock); }
    void Unlock() { Thread::Unlock(mLock); }

protected:
    LockWord mLock{0};
};

}  // namespace Qx::Thread
