#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "cvnBCComponent.h"
#include "cvnCEventGroupThread.h"
#include "cvnHostObject.h"
#include "testing/cvnHostThreadState.h"

namespace {

// Polls until the condition holds; false after a generous bound so a fault fails the test
// instead of hanging it.
bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 10000; ++i) {
        if (condition()) {
            return true;
        }
        cvnOS_Sleep(1);
    }
    return condition();
}


// Counts event 0; while `hold` is set it stays busy in its command until `release`.
class Worker : public cvnCEventGroupThread {
public:
    explicit Worker(int group, int events = 1, uint32_t suspendTimeoutMs = kSuspendAckTimeoutMs,
                    std::atomic<bool>* ended = nullptr)
        : cvnCEventGroupThread(65536, nullptr, CVN_THREAD_PRIORITY_NORMAL, group, events), m_ended(ended)
    {
        SetSuspendTimeout(suspendTimeoutMs);
    }
    ~Worker() override { Stop(); }

    void Run() override
    {
        thread.store(cvnHostTesting::CurrentThreadId());
        int index = -1;
        while (Wait(index, CVN_INFINITE) == 0) {
            if (index != 0) {
                continue;
            }
            if (hold.load()) {
                busy.store(true);
                while (!release.load() && !StopRequested()) {
                    cvnOS_Sleep(1);
                }
                busy.store(false);
                hold.store(false);
                release.store(false);
            }
            ++handled;
        }
        if (m_ended != nullptr) {
            m_ended->store(true);
        }
    }
    int OnStart() override
    {
        ++starts;
        return startResult;
    }
    void OnSuspend() override { ++suspends; }
    void OnResume() override { ++resumes; }

    // Makes the worker busy in its next command; returns once it is.
    bool BusyInNextCommand()
    {
        hold.store(true);
        Signal(0);
        return Eventually([this] { return busy.load(); });
    }

    // Once the worker is asleep again, an event it should not have taken would have been
    // handled: the kernel makes a woken thread runnable before the signal returns.
    bool Settled()
    {
        return Eventually([this] { return thread.load() != 0; }) && cvnHostTesting::EventuallyBlocked(thread.load());
    }

    std::atomic<pid_t> thread{0};
    std::atomic<int> handled{0};
    std::atomic<bool> hold{false};
    std::atomic<bool> busy{false};
    std::atomic<bool> release{false};
    int startResult = 0;
    int starts = 0;
    int suspends = 0;
    int resumes = 0;

private:
    std::atomic<bool>* m_ended;
};

TEST(BusEventGroupThread, GroupReadinessDecidesWhatWorks)
{
    struct Case {
        const char* what;
        int group;
        int events;
        bool ready;
        int startResult;
    };
    const Case cases[] = {
        {"one event", 110, 1, true, 0},
        {"no events: a thread without a group", 111, 0, false, 0},
        {"group number out of range", 1000, 1, false, -1},
    };
    for (const Case& c : cases) {
        Worker worker(c.group, c.events);
        EXPECT_EQ(worker.IsGroupReady(), c.ready) << c.what;
        const int expectedSignal = c.ready ? 0 : -1;
        EXPECT_EQ(worker.Signal(0), expectedSignal) << c.what;
        int index = -1;
        EXPECT_EQ(worker.Wait(index, 0), c.ready ? 0 : cvnCEventGroupThread::kWaitStopped) << c.what;
        EXPECT_EQ(worker.Resume(), expectedSignal) << c.what;
        EXPECT_EQ(worker.Start(), c.startResult) << c.what;
        EXPECT_EQ(worker.starts, 1) << c.what;
    }
}

// Own events first, then suspend request, resume and acknowledgement; nothing beyond.
TEST(BusEventGroupThread, WaitReportsOwnEventsTimeOutsAndRefusesIndexesOutsideTheGroup)
{
    Worker worker(112, 2);  // never started: the test thread waits itself
    int index = -1;
    EXPECT_EQ(worker.Wait(index, 10), static_cast<int>(CVN_WAIT_TIMEOUT));
    EXPECT_EQ(worker.Wait(index), static_cast<int>(CVN_WAIT_TIMEOUT)) << "the poll form";
    for (int own : {1, 0}) {
        ASSERT_EQ(worker.Signal(own), 0);
        ASSERT_EQ(worker.Wait(index, 10), 0);
        EXPECT_EQ(index, own);
    }
    EXPECT_EQ(worker.Signal(4), 0) << "the acknowledgement, index n + 2";
    ASSERT_EQ(worker.Wait(index, 10), 0);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(worker.Signal(5), -1);
    EXPECT_EQ(worker.Signal(-1), -1);
    EXPECT_EQ(worker.Wait(index, 10), static_cast<int>(CVN_WAIT_TIMEOUT));
}

TEST(BusEventGroupThread, ASuspendedWorkerParksAtItsWaitUntilResumed)
{
    Worker worker(113);
    ASSERT_EQ(worker.Start(), 0);
    ASSERT_EQ(worker.Suspend(), 0) << "a waiting worker acknowledges at once";
    ASSERT_EQ(worker.Signal(0), 0);
    ASSERT_TRUE(worker.Settled());
    EXPECT_EQ(worker.handled.load(), 0);
    ASSERT_EQ(worker.Resume(), 0);
    EXPECT_TRUE(Eventually([&] { return worker.handled.load() == 1; }));

    // Resumed without work: it goes back to waiting and reports nothing.
    ASSERT_EQ(worker.Suspend(), 0);
    ASSERT_EQ(worker.Resume(), 0);
    ASSERT_TRUE(worker.Settled());
    EXPECT_EQ(worker.handled.load(), 1);
    ASSERT_EQ(worker.Signal(0), 0);
    EXPECT_TRUE(Eventually([&] { return worker.handled.load() == 2; }));
}

// A busy worker finishes its command first; when that takes longer than the suspend's
// time-out the suspend fails, but the worker still parks at its next wait. A late
// acknowledgement never answers a later suspend.
TEST(BusEventGroupThread, ASuspendThatTimesOutStillParksTheWorkerAtItsNextWait)
{
    Worker worker(114, 1, 100);
    ASSERT_EQ(worker.Start(), 0);
    ASSERT_TRUE(worker.BusyInNextCommand());
    EXPECT_EQ(worker.Suspend(), -1);
    worker.release.store(true);
    ASSERT_TRUE(Eventually([&] { return worker.handled.load() == 1; }));
    ASSERT_EQ(worker.Signal(0), 0);
    ASSERT_TRUE(worker.Settled());
    EXPECT_EQ(worker.handled.load(), 1) << "parked although the suspend had failed";
    ASSERT_EQ(worker.Resume(), 0);
    ASSERT_TRUE(Eventually([&] { return worker.handled.load() == 2; }));

    ASSERT_TRUE(worker.BusyInNextCommand());
    EXPECT_EQ(worker.Suspend(), -1) << "busy again: nothing may acknowledge for it";
    ASSERT_EQ(worker.Resume(), 0);
    worker.release.store(true);
    ASSERT_TRUE(Eventually([&] { return worker.handled.load() == 3; }));
    ASSERT_EQ(worker.Signal(0), 0);
    EXPECT_TRUE(Eventually([&] { return worker.handled.load() == 4; })) << "resumed before it parked";
}

// Stop ends a worker wherever it is, without terminating it: the worker leaves its Run. A
// thread handle that cannot be closed afterwards makes Stop answer -1, then and later.
TEST(BusEventGroupThread, StopEndsAWorkerThatIsWaitingParkedOrNeverStarted)
{
    struct Case {
        const char* what;
        int group;
        bool start;
        bool park;
        bool signal = true;
        bool closeRefused = false;
    };
    const Case cases[] = {
        {"never started", 115, false, false},
        {"waiting", 116, true, false},
        {"parked", 117, true, true},
        // Stop may come before the new thread was ever scheduled: Run still runs (and sees
        // the stop at once), so a worker can carry out what was queued for it.
        {"stopped right after Start", 118, true, false, false},
        {"its handle refuses to close", 119, true, false, true, true},
    };
    for (const Case& c : cases) {
        std::atomic<bool> ended{false};
        auto worker = std::make_unique<Worker>(c.group, 1, cvnCEventGroupThread::kSuspendAckTimeoutMs, &ended);
        if (c.start) {
            ASSERT_EQ(worker->Start(), 0) << c.what;
        }
        if (c.start && c.signal) {
            worker->Signal(0);
            ASSERT_TRUE(Eventually([&] { return worker->handled.load() == 1; })) << c.what;
        }
        if (c.park) {
            ASSERT_EQ(worker->Suspend(), 0) << c.what;
        }
        if (c.closeRefused) {
            cvnHost::SetCloseFailureHook([](cvnHost::ObjectKind kind) { return kind == cvnHost::ObjectKind::Thread; });
        }
        const int stopped = worker->Stop();
        cvnHost::SetCloseFailureHook(nullptr);
        const int expected = c.closeRefused ? -1 : 0;
        EXPECT_EQ(stopped, expected) << c.what;
        EXPECT_EQ(ended.load(), c.start) << c.what;
        int index = -1;
        EXPECT_EQ(worker->Wait(index, 0), cvnCEventGroupThread::kWaitStopped) << c.what;
        EXPECT_EQ(worker->Stop(), expected) << c.what;
    }
}

TEST(BusEventGroupThread, ComponentSuspendsAndResumesAllWorkersNestedAndInOrder)
{
    cvnBCComponent component;
    EXPECT_EQ(component.RegisterThread(nullptr), -1);
    auto* refusing = new Worker(120);
    refusing->startResult = 5;
    EXPECT_EQ(component.RegisterThread(refusing), -1);
    delete refusing;

    auto* first = new Worker(121);
    auto* second = new Worker(122, 1, 100);
    ASSERT_EQ(component.RegisterThread(first), 0);
    ASSERT_EQ(component.RegisterThread(second), 0);

    EXPECT_EQ(component.ResumeComponent(), -1) << "nothing to resume";
    ASSERT_EQ(component.SuspendComponent(), 0);
    ASSERT_EQ(component.SuspendComponent(), 0);
    EXPECT_EQ(first->suspends, 1) << "nested suspends only count";
    first->Signal(0);
    second->Signal(0);
    ASSERT_EQ(component.ResumeComponent(), 0);
    ASSERT_TRUE(first->Settled() && second->Settled());
    EXPECT_EQ(first->handled.load() + second->handled.load(), 0) << "one suspend still stands";
    ASSERT_EQ(component.ResumeComponent(), 0);
    EXPECT_EQ(second->resumes, 1);
    EXPECT_TRUE(Eventually([&] { return first->handled.load() == 1 && second->handled.load() == 1; }));

    // One busy worker makes the suspend fail; it parks all the same once its command ends.
    ASSERT_TRUE(second->BusyInNextCommand());
    EXPECT_EQ(component.SuspendComponent(), -1);
    second->release.store(true);
    ASSERT_TRUE(Eventually([&] { return second->handled.load() == 2; }));
    first->Signal(0);
    second->Signal(0);
    ASSERT_TRUE(first->Settled() && second->Settled());
    EXPECT_EQ(first->handled.load(), 1);
    EXPECT_EQ(second->handled.load(), 2);
    ASSERT_EQ(component.ResumeComponent(), 0);
    EXPECT_TRUE(Eventually([&] { return first->handled.load() == 2 && second->handled.load() == 3; }));

    EXPECT_EQ(component.UnregisterThread(first), 0);
    Worker stranger(123);
    EXPECT_EQ(component.UnregisterThread(&stranger), -1);
    // `second` is stopped and deleted with the component.
}

}  // namespace
