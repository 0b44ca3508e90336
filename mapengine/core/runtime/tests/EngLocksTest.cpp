#include "EngLocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class EngLocks : public ::testing::Test {
protected:
    void TearDown() override
    {
        EngLocksFree();
        EngLocksDestroyAll();
    }
};

TEST_F(EngLocks, RegistryRefusesTheHundredAndFirstAndReusesAFreedSlot)
{
    for (int i = 0; i < kEngLockSlots; ++i) {
        ASSERT_EQ(EngLockCreate(), i);
    }
    EXPECT_EQ(EngLockCreate(), -1);
    EngLockDestroy(17);
    EXPECT_EQ(EngLockCreate(), 17);

    // Numbers outside the registry are ignored.
    EngLockAcquire(-1);
    EngLockRelease(-1);
    EngLockAcquire(100);
    EngLockDestroy(100);
    EngLockDestroy(-1);
    EXPECT_EQ(EngLockCreate(), -1);

    // A full registry makes the numbered locks fail, leaving nothing behind.
    EngLockDestroy(3);
    EXPECT_EQ(EngLocksInit(), 0);
    EXPECT_EQ(EngLocksInitialised(), 0);
    EXPECT_EQ(EngLockCreate(), 3);
}

TEST_F(EngLocks, InitTwiceCreatesNoFurtherLocks)
{
    EngLockEnter(1);   // before the locks exist: nothing happens
    EngLockLeave(1);
    ASSERT_EQ(EngLocksInit(), 1);
    EXPECT_EQ(EngLocksInit(), 1);
    EXPECT_EQ(EngLocksInitialised(), 1);
    EXPECT_EQ(EngLockCreate(), 10);   // the ten backing locks took slots 0-9
    EngLocksFree();
    EXPECT_EQ(EngLocksInitialised(), 0);
    EXPECT_EQ(EngLockCreate(), 0);
}

// Holds lock `held` on this thread and reports whether another thread's `wanted` had to wait.
bool Excludes(int held, int wanted)
{
    std::atomic<bool> entered{false};
    EngLockEnter(held);
    std::thread other([&] {
        EngLockEnter(wanted);
        entered = true;
        EngLockLeave(wanted);
    });
    // A lock that does not exclude is entered at once; give it ample time.
    for (int i = 0; i < 200 && !entered; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool waited = !entered;
    EngLockLeave(held);
    other.join();
    EXPECT_TRUE(entered);
    return waited;
}

TEST_F(EngLocks, SharedNumbersExcludeEachOtherAndOthersDoNot)
{
    ASSERT_EQ(EngLocksInit(), 1);
    struct Case {
        int held;
        int wanted;
        bool excludes;
    };
    const Case cases[] = {
        {9, 10, true}, {10, 11, true}, {11, 9, true}, {1, 1, true}, {8, 8, true}, {12, 12, true},
        {1, 2, false}, {9, 12, false}, {7, 8, false}, {6, 6, false}, {13, 13, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Excludes(c.held, c.wanted), c.excludes) << c.held << " / " << c.wanted;
    }
}

TEST_F(EngLocks, NumberedLocksAreReentrant)
{
    ASSERT_EQ(EngLocksInit(), 1);
    EngLockEnter(9);
    EngLockEnter(10);   // same backing lock, same thread
    EngLockEnter(9);
    EngLockLeave(9);
    EngLockLeave(10);
    EngLockLeave(9);
    EXPECT_FALSE(Excludes(14, 9));   // 14 is no lock; 9 is free again
}

}  // namespace
