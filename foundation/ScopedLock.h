#pragma once

#include "foundation/Thread.h"

namespace Qx::Thread {

// Holds a lock for the scope it lives in, so an early return or an exception
// (an array that cannot grow throws) can never leave the lock taken.
// Works with anything that has Lock() and Unlock(): Lockable objects and the
// arrays, which carry their own lock word.
template <class Guarded>
class ScopedLock {
public:
    explicit ScopedLock(Guarded& guarded) : mGuarded(guarded) { mGuarded.Lock(); }
    ~ScopedLock() { mGuarded.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Guarded& mGuarded;
};

// A bare lock word, as the process-wide locks are.
template <>
class ScopedLock<LockWord> {
public:
    explicit ScopedLock(LockWord& word) : mWord(word) { Lock(mWord); }
    ~ScopedLock() { Unlock(mWord); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    LockWord& mWord;
};

}  // namespace Qx::Thread
