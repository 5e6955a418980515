#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "foundation/NamedPointerArray.h"
#include "foundation/ScopedLock.h"
#include "foundation/String.h"
#include "foundation/Thread.h"

namespace Qx {
namespace {

struct Named {
    String mName;
    const String& GetName() const { return mName; }
};

// Two threads each add to a plain counter under the spin lock; any lost update
// (or a data race under ThreadSanitizer) shows the lock does not exclude.
TEST(ThreadLock, TwoThreadsHammeringOneLockLoseNoUpdate) {
    constexpr int kRounds = 200000;
    Thread::LockWord lock{0};
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < kRounds; ++i) {
            Thread::Lock(lock);
            ++counter;
            Thread::Unlock(lock);
        }
    };
    std::thread first(work), second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 2L * kRounds);
    EXPECT_EQ(lock.load(), 0u);
}

TEST(ThreadLock, LockableGuardsItsOwnWordAndCopiesStartFree) {
    struct Guarded : Thread::Lockable {
        uint Word() const { return mLock.load(); }
    } guarded;
    guarded.Lock();
    EXPECT_NE(guarded.Word(), 0u);
    Guarded copy(guarded);
    EXPECT_EQ(copy.Word(), 0u);
    guarded.Unlock();
    EXPECT_EQ(guarded.Word(), 0u);
}

// The guard must release on every way out of its scope, an exception included,
// for a bare lock word and for a Lockable alike.
TEST(ThreadScopedLock, ReleasesOnReturnAndOnException) {
    Thread::LockWord word{0};
    struct Guarded : Thread::Lockable {
        uint Word() const { return mLock.load(); }
    } guarded;
    {
        Thread::ScopedLock hold(word);
        Thread::ScopedLock holdObject(guarded);
        EXPECT_NE(word.load(), 0u);
        EXPECT_NE(guarded.Word(), 0u);
    }
    EXPECT_EQ(word.load(), 0u);
    EXPECT_EQ(guarded.Word(), 0u);
    EXPECT_THROW(
        {
            Thread::ScopedLock hold(word);
            Thread::ScopedLock holdObject(guarded);
            throw std::bad_alloc();
        },
        std::bad_alloc);
    EXPECT_EQ(word.load(), 0u);
    EXPECT_EQ(guarded.Word(), 0u);
}

// A lock is not re-entrant: taking it again on the thread that holds it
// would spin forever. Builds with lock checks stop such a program at once,
// whether the lock is a bare word or taken through a guard or an array.
TEST(ThreadLockDeathTest, RelockingOnTheHoldingThreadStopsTheProgram) {
    if (!Thread::ChecksRelocking()) GTEST_SKIP() << "this build has no lock checks";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const kMessage = "already holds the lock";
    EXPECT_DEATH(
        {
            Thread::LockWord word{0};
            Thread::ScopedLock hold(word);
            Thread::Lock(word);
        },
        kMessage);
    EXPECT_DEATH(
        {
            NamedPointerArray<Named> names;
            names.FindOrAdd("a", [&] { return names.FindOrAdd("b", [] { return new Named; }); });
        },
        kMessage);
}

TEST(ThreadCounter, IncrementAndDecrementReturnTheNewValue) {
    std::atomic<uint> value{5};
    EXPECT_EQ(Thread::Increment(&value), 6u);
    EXPECT_EQ(Thread::Decrement(&value), 5u);
    std::atomic<uint> zero{0};
    EXPECT_EQ(Thread::Decrement(&zero), 0xFFFFFFFFu);
}

TEST(ThreadCounter, TwoThreadsCountingTogetherReachTheExactSum) {
    constexpr int kRounds = 100000;
    std::atomic<uint> value{0};
    auto up = [&] {
        for (int i = 0; i < kRounds; ++i) Thread::Increment(&value);
    };
    auto upAndDown = [&] {
        for (int i = 0; i < kRounds; ++i) {
            Thread::Increment(&value);
            Thread::Increment(&value);
            Thread::Decrement(&value);
        }
    };
    std::thread first(up), second(upAndDown);
    first.join();
    second.join();
    EXPECT_EQ(value.load(), uint(2 * kRounds));
}

void SetFlagAndCount(void* argument) {
    auto* counter = static_cast<std::atomic<uint>*>(argument);
    Thread::Increment(counter);
}

TEST(ThreadCreate, StartsDetachedThreadsThatRunTheirRoutine) {
    std::atomic<uint> counter{0};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Thread::Create(SetFlagAndCount, &counter));
    for (int wait = 0; wait < 5000 && counter.load() < 4; ++wait) Thread::Sleep(1);
    EXPECT_EQ(counter.load(), 4u);
}

}  // namespace
}  // namespace Qx
