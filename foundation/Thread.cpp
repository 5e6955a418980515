#include "foundation/Thread.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace Qx::Thread {

void Lock(LockWord& word) {
    uint expected = 0;
    while (!word.compare_exchange_weak(expected, 1, std::memory_order_acquire,
                                       std::memory_order_relaxed)) {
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
        std::thread(routine, argument).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace Qx::Thread
