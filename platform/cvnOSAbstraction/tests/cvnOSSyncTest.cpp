// Critical sections: recursive for their owner, exclusive against other threads.
#include "cvnOSAbstraction.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(cvnOSSync, OwnerEntersAgainOthersAreKeptOut)
{
    cvnOSCriticalSection_t cs;
    ASSERT_EQ(cvnOS_InitCS(&cs), 0);
    ASSERT_EQ(cvnOS_EnterCS(&cs), 0);
    EXPECT_EQ(cvnOS_TryEnterCS(&cs), 0);
    int other = 1;
    std::thread([&] { other = cvnOS_TryEnterCS(&cs); }).join();
    EXPECT_EQ(other, -1);
    EXPECT_EQ(cvnOS_LeaveCS(&cs), 0);
    std::thread([&] { other = cvnOS_TryEnterCS(&cs); }).join();
    EXPECT_EQ(other, -1);  // entered twice, left once
    // Another thread's leave is refused and takes nothing from the holder.
    std::thread([&] { other = cvnOS_LeaveCS(&cs); }).join();
    EXPECT_EQ(other, -1);
    std::thread([&] { other = cvnOS_TryEnterCS(&cs); }).join();
    EXPECT_EQ(other, -1);
    EXPECT_EQ(cvnOS_LeaveCS(&cs), 0);
    EXPECT_EQ(cvnOS_LeaveCS(&cs), -1);  // no longer held
    std::thread([&] {
        other = cvnOS_TryEnterCS(&cs);
        cvnOS_LeaveCS(&cs);
    }).join();
    EXPECT_EQ(other, 0);
    cvnOS_DeleteCS(&cs);
}

TEST(cvnOSSync, EnterSerialisesThreads)
{
    struct Owner {
        int before = 0;
        cvnOSCriticalSection_t cs;
        long counter = 0;
    } owner;
    ASSERT_EQ(cvnOS_InitCS(&owner.cs), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Entered again inside, as a holder's callee does: the inner leave keeps the hold.
            for (int i = 0; i < 20000; ++i) {
                cvnOS_EnterCS(&owner.cs);
                const long seen = owner.counter;
                cvnOS_EnterCS(&owner.cs);
                cvnOS_LeaveCS(&owner.cs);
                std::this_thread::yield();
                owner.counter = seen + 1;
                cvnOS_LeaveCS(&owner.cs);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(owner.counter, 80000);
    cvnOS_DeleteCS(&owner.cs);
}

}  // namespace
