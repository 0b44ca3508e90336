// The waits of the event group and the suspension handshake seen from both sides: what an
// index is, a group without events, a request that finds the worker busy, and the wait after
// a resume covering the control events again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "cvnCEventGroupThread.h"
#include "testing/cvnHostThreadState.h"

namespace {

bool Until(const std::function<bool()>& condition)
{
    for (int i = 0; i < 10000; ++i) {
        if (condition())
            return true;
        cvnOS_Sleep(1);
    }
    return condition();
}

// Records every index its wait returns; event 0 can be made to keep it busy.
class Recorder : public cvnCEventGroupThread {
public:
    Recorder(int group, int events, uint32_t ackTimeoutMs)
        : cvnCEventGroupThread(65536, nullptr, CVN_THREAD_PRIORITY_NORMAL, group, events)
    {
        SetSuspendTimeout(ackTimeoutMs);
    }
    ~Recorder() override { Stop(); }

    void Run() override
    {
        thread.store(cvnHostTesting::CurrentThreadId());
        int index = -1;
        while (Wait(index, CVN_INFINITE) == 0) {
            if (index == 0 && hold.exchange(false)) {
                busy.store(true);
                while (!release.load() && !StopRequested())
                    cvnOS_Sleep(1);
                busy.store(false);
            }
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(index);
            if (IsUserEvent(index))
                ++user;
        }
    }
    int OnStart() override { return 0; }
    void OnResume() override {}

    // The worker's own events it handled; a late acknowledgement may also come by as an
    // event, which a worker passes over.
    int UserCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return user;
    }
    bool Saw(int index)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::find(seen.begin(), seen.end(), index) != seen.end();
    }

    // Once the worker is asleep again, an event it should not have taken would have been
    // handled: the kernel makes a woken thread runnable before the signal returns.
    bool Settled()
    {
        return Until([this] { return thread.load() != 0; }) && cvnHostTesting::EventuallyBlocked(thread.load());
    }

    std::atomic<pid_t> thread{0};
    std::atomic<bool> hold{false};
    std::atomic<bool> busy{false};
    std::atomic<bool> release{false};
    std::mutex mutex;
    std::vector<int> seen;
    int user = 0;
};

TEST(EventGroupWaits, IndexesAreClassifiedOnlyInAReadyGroup)
{
    Recorder ready(130, 2, 1000);
    ASSERT_TRUE(ready.IsGroupReady());
    struct Case {
        int index;
        bool user;
        bool request;
    };
    const Case cases[] = {{0, true, false}, {1, true, false}, {2, false, true},
                          {3, false, false}, {4, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ready.IsUserEvent(c.index), c.user) << c.index;
        EXPECT_EQ(ready.IsSuspendRequest(c.index), c.request) << c.index;
    }

    // No events: not ready, and every operation refuses.
    Recorder empty(131, 0, 1000);
    EXPECT_FALSE(empty.IsGroupReady());
    int index = 7;
    EXPECT_EQ(empty.Wait(index, 0), -1);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(empty.Signal(0), -1);
    EXPECT_EQ(empty.Suspend(), -1);
    EXPECT_EQ(empty.Resume(), -1);
    EXPECT_FALSE(empty.IsUserEvent(0));
    EXPECT_FALSE(empty.IsSuspendRequest(0));
}

// The request is seen at the worker's next wait: a controller whose acknowledgement wait is
// long enough gets 0 once the command ends, and the worker is then parked.
TEST(EventGroupWaits, ARequestWhileBusyIsAcknowledgedAtTheNextWait)
{
    Recorder worker(132, 1, 60000);
    ASSERT_EQ(worker.Start(), 0);
    worker.hold.store(true);
    ASSERT_EQ(worker.Signal(0), 0);
    ASSERT_TRUE(Until([&] { return worker.busy.load(); }));
    std::atomic<int> suspended{1};
    std::atomic<pid_t> controlling{0};
    std::thread controller([&] {
        controlling.store(cvnHostTesting::CurrentThreadId());
        suspended.store(worker.Suspend());
    });
    ASSERT_TRUE(Until([&] { return controlling.load() != 0; }));
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(controlling.load()));
    EXPECT_EQ(suspended.load(), 1) << "still waiting for the acknowledgement";
    worker.release.store(true);
    controller.join();
    EXPECT_EQ(suspended.load(), 0);
    ASSERT_EQ(worker.UserCount(), 1);
    ASSERT_EQ(worker.Signal(0), 0);
    ASSERT_TRUE(worker.Settled());
    EXPECT_EQ(worker.UserCount(), 1) << "parked";
    ASSERT_EQ(worker.Resume(), 0);
    EXPECT_TRUE(Until([&] { return worker.UserCount() == 2; }));
}

// After a resume the wait covers every event again: the acknowledgement index reaches the
// worker as an event, and a new request parks it once more.
TEST(EventGroupWaits, AfterResumeTheWaitCoversTheControlEventsAgain)
{
    Recorder worker(133, 1, 60000);
    ASSERT_EQ(worker.Start(), 0);
    ASSERT_EQ(worker.Suspend(), 0);
    ASSERT_EQ(worker.Resume(), 0);
    // A command taken shows the worker out of its parking wait, which would otherwise take a
    // resume event set before it woke as its own.
    ASSERT_EQ(worker.Signal(0), 0);
    ASSERT_TRUE(Until([&] { return worker.UserCount() == 1; }));
    ASSERT_EQ(worker.Signal(2), 0);
    EXPECT_TRUE(Until([&] { return worker.Saw(2); })) << "the resume event is waited on";
    EXPECT_EQ(worker.UserCount(), 1);
    ASSERT_EQ(worker.Suspend(), 0) << "the request is waited on again";
    ASSERT_EQ(worker.Signal(0), 0);
    ASSERT_TRUE(worker.Settled());
    EXPECT_EQ(worker.UserCount(), 1);
    ASSERT_EQ(worker.Resume(), 0);
    EXPECT_TRUE(Until([&] { return worker.UserCount() == 2; }));
}

}  // namespace
