/*
 * Checks the growth, removal and ownership rules of Array and PointerArray with small tables and
 * counted objects. Probe shows an array's capacity to the growth tests. Owner holds heap memory,
 * so a wrong element copy turns into a leak or a double delete, while Counted keeps a static tally
 * of living objects that the PointerArray tests compare with exact numbers. Each of those tests
 * must therefore bring the tally back to zero by its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/Array.h"
#include "foundation/PointerArray.h"

namespace Qx {
namespace {

template <typename T>
struct Probe : Array<T> {
    // The base depends on T, so this-> is needed for the name mCapacity to be found.
    uint Capacity() const { return this->mCapacity; }
};

TEST(Array, GrowthFollowsTheLargerOfCountPlusEightAndDouble) {
    struct Step {
        uint reserveFirst;  // 0: none
        uint appends;
        uint capacity;
    };
    // A full array grows to the larger of count + 8 and twice its capacity. After Reserve(3), the
    // fourth Add gives max(11, 6) = 11 and the twelfth gives max(19, 22) = 22.
    const Step steps[] = {
        {0, 1, 8}, {0, 8, 8}, {0, 9, 16}, {0, 17, 32}, {0, 33, 64},
        {3, 3, 3}, {3, 4, 11}, {3, 12, 22},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "reserve " << step.reserveFirst << ", appends " << step.appends);
        Probe<int> array;
        if (step.reserveFirst) {
            ASSERT_TRUE(array.Reserve(step.reserveFirst));
            // Reserve allocates exactly what is asked for; the growth rule applies to Add.
            EXPECT_EQ(array.Capacity(), step.reserveFirst);
        }
        for (uint i = 0; i < step.appends; ++i) array.Add(int(i));
        EXPECT_EQ(array.GetCount(), step.appends);
        EXPECT_EQ(array.Capacity(), step.capacity);
        for (uint i = 0; i < step.appends; ++i) EXPECT_EQ(array[i], int(i));
    }
}

TEST(Array, ReserveRefusesSizesThatWouldWrapOrCannotBeAllocated) {
    Probe<double> array;
    array.Add(1.5);
    // At 8 bytes each this is 34359738360 bytes, more than 32 bits can hold. The refusal must
    // leave capacity, count and content as they were.
    EXPECT_FALSE(array.Reserve(0xFFFFFFFFu));
    EXPECT_EQ(array.Capacity(), 8u);
    EXPECT_EQ(array.GetCount(), 1u);
    EXPECT_EQ(array[0], 1.5);
    EXPECT_TRUE(array.Reserve(4));  // already large enough
    EXPECT_EQ(array.Capacity(), 8u);
}

TEST(Array, RemoveAtKeepsOrderAndIgnoresIndicesOutOfRange) {
    struct Case {
        uint index;
        std::vector<int> expected;
    };
    // Index 4 is one past the end, the nearest index that must be ignored.
    const Case cases[] = {
        {0, {2, 3, 4}}, {1, {1, 3, 4}}, {3, {1, 2, 3}}, {4, {1, 2, 3, 4}}, {100, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Array<int> array;
        for (int v : {1, 2, 3, 4}) array.Add(v);
        array.RemoveAt(c.index);
        ASSERT_EQ(array.GetCount(), c.expected.size());
        for (uint i = 0; i < array.GetCount(); ++i) EXPECT_EQ(array[i], c.expected[i]);
    }
    Array<int> empty;
    empty.RemoveAt(0);
    EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(Array, RemoveFindsTheFirstEqualElement) {
    Array<int> array;
    for (int v : {7, 8, 7}) array.Add(v);
    // Taking out the last 7 instead would leave 7, 8.
    EXPECT_TRUE(array.Remove(7));
    ASSERT_EQ(array.GetCount(), 2u);
    EXPECT_EQ(array[0], 8);
    EXPECT_EQ(array[1], 7);
    EXPECT_FALSE(array.Remove(9));
}

// Elements holding heap memory: relocation must move ownership exactly once,
// and removal must neither leak nor leave two slots sharing one buffer (the
// sanitizer build catches both).
struct Owner {
    int* value = nullptr;
    Owner() = default;
    Owner& operator=(const Owner& other) {
        // Without this test, self-assignment would delete the value before copying it.
        if (this != &other) {
            delete value;
            value = other.value ? new int(*other.value) : nullptr;
        }
        return *this;
    }
    ~Owner() { delete value; }
};

TEST(Array, ElementsWithHeapMemorySurviveGrowthAndRemoval) {
    Array<Owner> array;
    // Twenty elements make the array relocate at the ninth and the seventeenth Add.
    for (int i = 0; i < 20; ++i) {
        Owner owner;
        owner.value = new int(i);
        array.Add(owner);
    }
    array.RemoveAt(0);
    // Indices shift after each removal: with 0 gone, index 5 holds 6. The next call takes out 19.
    array.RemoveAt(5);
    array.RemoveAt(array.GetCount() - 1);
    ASSERT_EQ(array.GetCount(), 17u);
    const int expected[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (uint i = 0; i < 17; ++i) EXPECT_EQ(*array[i].value, expected[i]);
}

TEST(Array, ClearKeepsElementsConstructedForReuseAndReleaseFreesAll) {
    Probe<Owner> array;
    Owner owner;
    owner.value = new int(42);
    array.Add(owner);
    int* buffer = array[0].value;
    array.Clear();
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.Capacity(), 8u);
    Owner& slot = array.Expand();
    EXPECT_EQ(slot.value, buffer);  // the old element is still there to reuse
    // The slot reference points into the released memory from here on and must not be used again.
    array.Release();
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.Capacity(), 0u);
}

struct Counted {
    static int alive;
    Counted() { ++alive; }
    virtual ~Counted() { --alive; }
};
int Counted::alive = 0;

TEST(PointerArray, OwnsAndDeletesOnlyNonNullEntries) {
    {
        PointerArray<Counted> array;
        array.Add(new Counted);
        array.Add(nullptr);
        array.Add(new Counted);
        EXPECT_EQ(Counted::alive, 2);
        // The null entry takes up slot 1, so the second object sits in slot 2.
        Counted* kept = array[2];
        EXPECT_TRUE(array.Remove(kept));  // removing does not delete
        EXPECT_EQ(Counted::alive, 2);
        // After Remove the array no longer owns the object, so the caller deletes it.
        delete kept;
        EXPECT_EQ(Counted::alive, 1);
        array.DeleteAll();
        EXPECT_EQ(array.GetCount(), 0u);
        EXPECT_EQ(Counted::alive, 0);
        // Still held when the block ends, so the array's destructor has to delete it; the check
        // after the block proves that.
        array.Add(new Counted);
    }
    EXPECT_EQ(Counted::alive, 0);
}

// A second base ahead of Counted puts Counted at a non-zero offset inside
// the object, so a pointer to it is not the object's own address.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 0;
};
struct TaggedCounted : Tagged, Counted {};

TEST(PointerArray, DeletedSlotsAreReusedAndFoundThroughABasePointer) {
    PointerArray<TaggedCounted> array;
    TaggedCounted* first = array.AddToFreeSlot(new TaggedCounted);
    TaggedCounted* second = array.AddToFreeSlot(new TaggedCounted);
    Counted stranger;
    array.DeleteInSlot(&stranger);  // not held: nothing happens
    // Two held objects and the stranger on the stack make 3.
    EXPECT_EQ(Counted::alive, 3);
    // The base pointer's address differs from that of first, so the lookup must convert before it
    // compares. The slot turns null but stays, which keeps second at index 1.
    array.DeleteInSlot(static_cast<Counted*>(first));
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_EQ(array[0], nullptr);
    TaggedCounted* third = array.AddToFreeSlot(new TaggedCounted);
    EXPECT_EQ(array[0], third);
    EXPECT_EQ(array[1], second);
    EXPECT_EQ(array.GetCount(), 2u);
}

}  // namespace
}  // namespace Qx
