// Named events and waits for one or several of them.
#include "cvnOSAbstraction.h"

#include "cvnHost.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(cvnOSEvents, GroupNumbersAndNames)
{
    struct Case {
        int group;
        int index;
        bool created;
    };
    const Case cases[] = {{0, 0, true}, {999, 5, true}, {12, -3, true}, {1000, 0, false}, {-1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << "/" << c.index);
        cvnHANDLE event = cvnOS_CreateEvent(c.group, c.index, 0, 0);
        EXPECT_EQ(event != nullptr, c.created);
        if (event) {
            EXPECT_EQ(cvnOS_CloseEvent(event), 1);
        }
    }
}

TEST(cvnOSEvents, SameGroupAndIndexGiveTheSameEvent)
{
    cvnHANDLE first = cvnOS_CreateEvent(7, 1, 0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cvnOS_GetLastError(), 0u);
    cvnHANDLE again = cvnOS_CreateEvent(7, 1, 0, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorAlreadyExists);
    cvnHANDLE other = cvnOS_CreateEvent(7, 2, 0, 1);

    EXPECT_EQ(cvnOS_SetEvent(first), 1);
    EXPECT_EQ(cvnOS_WaitForObject(again, 0), CVN_WAIT_OBJECT_0);
    EXPECT_EQ(cvnOS_WaitForObject(again, 0), CVN_WAIT_OBJECT_0);  // still manual reset
    EXPECT_EQ(cvnOS_WaitForObject(other, 0), CVN_WAIT_TIMEOUT);
    EXPECT_EQ(cvnOS_ResetEvent(again), 1);
    EXPECT_EQ(cvnOS_WaitForObject(first, 0), CVN_WAIT_TIMEOUT);

    // The name lives while a handle does: closing one keeps it, closing all makes a new one.
    EXPECT_EQ(cvnOS_CloseEvent(first), 1);
    EXPECT_EQ(cvnOS_SetEvent(again), 1);
    cvnHANDLE third = cvnOS_CreateEvent(7, 1, 0, 0);
    EXPECT_EQ(cvnOS_WaitForObject(third, 0), CVN_WAIT_OBJECT_0);
    EXPECT_EQ(cvnOS_CloseEvent(again), 1);
    EXPECT_EQ(cvnOS_CloseEvent(third), 1);
    cvnHANDLE fresh = cvnOS_CreateEvent(7, 1, 0, 0);
    EXPECT_EQ(cvnOS_GetLastError(), 0u);
    EXPECT_EQ(cvnOS_WaitForObject(fresh, 0), CVN_WAIT_TIMEOUT);
    EXPECT_EQ(cvnOS_CloseEvent(fresh), 1);
    EXPECT_EQ(cvnOS_CloseEvent(other), 1);
    EXPECT_EQ(cvnOS_CloseEvent(other), 0);
}

TEST(cvnOSEvents, AutoResetReleasesOneWaiterManualResetAll)
{
    struct Case {
        int manualReset;
        int released;
    };
    const Case cases[] = {{0, 1}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manualReset ? "manual reset" : "auto reset");
        cvnHANDLE event = cvnOS_CreateEvent(20, c.manualReset, 0, c.manualReset);
        ASSERT_NE(event, nullptr);
        constexpr uint32_t kPending = 0xDEAD;
        std::atomic<uint32_t> results[2] = {kPending, kPending};
        std::atomic<pid_t> threads[2] = {0, 0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < 2; ++i) {
            waiters.emplace_back([&, i, event] {
                threads[i] = cvnHostTesting::CurrentThreadId();
                results[i] = cvnOS_WaitForObject(event, 20000);
            });
        }
        for (const std::atomic<pid_t>& thread : threads) {
            EXPECT_TRUE(cvnHostTesting::Eventually([&] { return thread.load() != 0; }));
            EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(thread.load()));
        }
        const auto released = [&] {
            int count = 0;
            for (const std::atomic<uint32_t>& result : results)
                count += result.load() == CVN_WAIT_OBJECT_0;
            return count;
        };
        EXPECT_EQ(cvnOS_SetEvent(event), 1);
        EXPECT_TRUE(cvnHostTesting::Eventually([&] { return released() == c.released; }));
        for (int i = 0; i < 2; ++i) {
            if (results[i].load() == kPending) {
                // An auto-reset event let one through; the other still sleeps, until the next set.
                EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(threads[i].load()));
                EXPECT_EQ(cvnOS_SetEvent(event), 1);
            }
        }
        for (std::thread& waiter : waiters)
            waiter.join();
        EXPECT_EQ(released(), 2);
        EXPECT_EQ(cvnOS_CloseEvent(event), 1);
    }
}

TEST(cvnOSEvents, InitiallySetAndWaitsForever)
{
    cvnHANDLE set = cvnOS_CreateEvent(21, 0, 1, 0);
    EXPECT_EQ(cvnOS_WaitForObject(set, 0), CVN_WAIT_OBJECT_0);
    EXPECT_EQ(cvnOS_WaitForObject(set, 0), CVN_WAIT_TIMEOUT);  // auto reset took it
    const pid_t waiter = cvnHostTesting::CurrentThreadId();
    std::thread setter([set, waiter] {
        cvnHostTesting::EventuallyBlocked(waiter);
        cvnOS_SetEvent(set);
    });
    EXPECT_EQ(cvnOS_WaitForObject(set, CVN_INFINITE), CVN_WAIT_OBJECT_0);
    setter.join();
    EXPECT_EQ(cvnOS_CloseEvent(set), 1);

    EXPECT_EQ(cvnOS_WaitForObject(nullptr, 0), CVN_WAIT_FAILED);
    EXPECT_EQ(cvnOS_WaitForObject(set, 0), CVN_WAIT_FAILED);  // closed
    EXPECT_EQ(cvnOS_SetEvent(set), 0);
    EXPECT_EQ(cvnOS_ResetEvent(nullptr), 0);
}

class cvnOSWaits : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 64; ++i) {
            events_.push_back(cvnOS_CreateEvent(30, i, 0, 0));
            ASSERT_NE(events_.back(), nullptr);
        }
    }
    void TearDown() override
    {
        for (cvnHANDLE event : events_)
            cvnOS_CloseEvent(event);
    }
    std::vector<cvnHANDLE> events_;
};

TEST_F(cvnOSWaits, AnyOfUpToSixtyThree)
{
    uint32_t index = 99;
    EXPECT_EQ(cvnOS_WaitForObjects(63, events_.data(), 20, &index), CVN_WAIT_TIMEOUT);
    EXPECT_EQ(index, 99u);

    const pid_t waiter = cvnHostTesting::CurrentThreadId();
    std::thread setter([this, waiter] {
        cvnHostTesting::EventuallyBlocked(waiter);
        cvnOS_SetEvent(events_[62]);
    });
    EXPECT_EQ(cvnOS_WaitForObjects(63, events_.data(), 10000, &index), CVN_WAIT_OBJECT_0);
    EXPECT_EQ(index, 62u);
    setter.join();

    // Several signalled: the lowest index first, each auto-reset signal taken once.
    cvnOS_SetEvent(events_[9]);
    cvnOS_SetEvent(events_[5]);
    EXPECT_EQ(cvnOS_WaitForObjects(63, events_.data(), 0, &index), CVN_WAIT_OBJECT_0);
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(cvnOS_WaitForObjects(63, events_.data(), 0, &index), CVN_WAIT_OBJECT_0);
    EXPECT_EQ(index, 9u);
    EXPECT_EQ(cvnOS_WaitForObjects(63, events_.data(), 0, &index), CVN_WAIT_TIMEOUT);
}

TEST_F(cvnOSWaits, RefusesSixtyFourAndBadHandles)
{
    uint32_t index = 99;
    cvnOS_SetEvent(events_[0]);
    EXPECT_EQ(cvnOS_WaitForObjects(64, events_.data(), CVN_INFINITE, &index), static_cast<uint32_t>(-1));
    EXPECT_EQ(index, 99u);
    EXPECT_EQ(cvnOS_WaitForObject(events_[0], 0), CVN_WAIT_OBJECT_0);  // the refusal took nothing

    cvnHANDLE mixed[] = {events_[1], reinterpret_cast<cvnHANDLE>(uintptr_t{0x1000})};
    EXPECT_EQ(cvnOS_WaitForObjects(2, mixed, 0, &index), CVN_WAIT_FAILED);
    EXPECT_EQ(cvnOS_WaitForObjects(0, events_.data(), 0, &index), CVN_WAIT_FAILED);
}

}  // namespace
