/*
 * Provides spin locks, atomic counters, sleeping and detached threads over the standard library. A
 * lock word is 0 when free and holds a non-zero token when taken. Lock swaps 0 for the token with
 * acquire order and Unlock stores 0 with release order, so what one holder wrote is visible to the
 * next.
 */
#include "foundation/Thread.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace Qx::Thread {

namespace {

#ifdef QX_LOCK_CHECKS
// With lock checks a held word records which thread holds it, so a thread
// that takes a lock it already holds is stopped with a message instead of
// spinning forever.
std::atomic<uint> gNextOwner{1};

uint OwnerToken() {
    thread_local uint token = gNextOwner.fetch_add(1, std::memory_order_relaxed);
    return token;
}

void StopOnRelock(const LockWord& word, uint token) {
    // Relaxed order is enough: a thread's token is stored only by that thread, so it cannot
    // misread its own.
    if (word.load(std::memory_order_relaxed) != token) return;
    std::fprintf(stderr, "Thread::Lock: this thread already holds the lock (locks are not "
                         "re-entrant)\n");
    std::abort();
}
#else
uint OwnerToken() { return 1; }
void StopOnRelock(const LockWord&, uint) {}
#endif

}  // namespace

bool ChecksRelocking() {
#ifdef QX_LOCK_CHECKS
    return true;
#else
    return false;
#endif
}

void Lock(LockWord& word) {
    uint token = OwnerToken();
    StopOnRelock(word, token);
    uint expected = 0;
    while (!word.compare_exchange_weak(expected, token, std::memory_order_acquire,
                                       std::memory_order_relaxed)) {
        // A failed exchange puts the value it saw into `expected`; left there, the next try would
        // match a held lock and take it.
        expected = 0;
        std::this_thread::yield();
    }
}

void Unlock(LockWord& word) { word.store(0, std::memory_order_release); }

uint Increment(std::atomic<uint>* value) { return value->fetch_add(1) + 1; }

uint Decrement(std::atomic<uint>* value) { return value->fetch_sub(1) - 1; }

void Sleep(uint milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool Create(Routine routine, void* argument) {
    try {
        // Once detached the thread cannot be joined, so `argument` has to stay usable for as long
        // as the routine uses it.
        std::thread(routine, argument).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace Qx::Thread
