#include "cvnCTimer.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// What the callbacks saw; waits are bounded so that a broken timer fails instead of hanging.
struct Probe {
    std::mutex lock;
    std::condition_variable changed;
    int calls = 0;
    uint32_t lastId = 0;
    cvnCTimer* timer = nullptr;  // for callbacks that act on their own timer
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};

    bool WaitForCalls(int count)
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, 10s, [&] { return calls >= count; });
    }
    int Calls()
    {
        std::lock_guard<std::mutex> hold(lock);
        return calls;
    }
};

void Count(uint32_t id, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    auto* probe = reinterpret_cast<Probe*>(user);
    std::lock_guard<std::mutex> hold(probe->lock);
    ++probe->calls;
    probe->lastId = id;
    probe->changed.notify_all();
}

// Counts, then stays inside the callback until the test releases it.
void CountAndHold(uint32_t id, uint32_t message, uintptr_t user, uintptr_t r1, uintptr_t r2)
{
    auto* probe = reinterpret_cast<Probe*>(user);
    Count(id, message, user, r1, r2);
    while (!probe->release)
        std::this_thread::sleep_for(1ms);
    probe->finished = true;
}

void DestroyItself(uint32_t id, uint32_t message, uintptr_t user, uintptr_t r1, uintptr_t r2)
{
    auto* probe = reinterpret_cast<Probe*>(user);
    cvnCTimer* timer = nullptr;
    {
        std::lock_guard<std::mutex> hold(probe->lock);
        std::swap(timer, probe->timer);
    }
    if (timer != nullptr) {
        EXPECT_EQ(cvnCTimer::Destroy(timer), 0);
    }
    Count(id, message, user, r1, r2);
}

uintptr_t User(Probe& probe)
{
    return reinterpret_cast<uintptr_t>(&probe);
}

// Lets a 10 ms witness timer fire `periods` times. Every timer fires from the host's one timer
// thread in order of due time, so a timer that wrongly went on would have fired meanwhile.
void LetPeriodsPass(int periods)
{
    Probe witness;
    cvnCTimer* timer = cvnCTimer::Create(10, true, &Count, User(witness));
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(cvnCTimer::Start(timer), 0);
    ASSERT_TRUE(witness.WaitForCalls(periods));
    EXPECT_EQ(cvnCTimer::Destroy(timer), 0);
}

TEST(Timer, CreatedStoppedAndStartedWithTheHostsId)
{
    Probe probe;
    cvnCTimer* timer = cvnCTimer::Create(10, true, &Count, User(probe));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->Id(), 0u);
    EXPECT_EQ(cvnCTimer::Stop(timer), 0) << "stopping a stopped timer";

    ASSERT_EQ(cvnCTimer::Start(timer), 0);
    EXPECT_TRUE(timer->IsRunning());
    ASSERT_TRUE(probe.WaitForCalls(3)) << "a periodic timer fires repeatedly";
    {
        std::lock_guard<std::mutex> hold(probe.lock);
        EXPECT_EQ(probe.lastId, timer->Id());
    }
    EXPECT_EQ(cvnCTimer::Stop(timer), 0);
    EXPECT_FALSE(timer->IsRunning());
    const int calls = probe.Calls();
    LetPeriodsPass(6);
    EXPECT_EQ(probe.Calls(), calls) << "no callback after Stop returned";
    EXPECT_EQ(cvnCTimer::Destroy(timer), 0);
}

TEST(Timer, OneShotFiresOnceAndIsDestroyedAfterwards)
{
    Probe probe;
    cvnCTimer* timer = cvnCTimer::Create(10, false, &Count, User(probe));
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(cvnCTimer::Start(timer), 0);
    ASSERT_TRUE(probe.WaitForCalls(1));
    LetPeriodsPass(6);
    EXPECT_EQ(probe.Calls(), 1);
    EXPECT_EQ(cvnCTimer::Stop(timer), 0) << "a fired one-shot is stopped, not refused";
    EXPECT_FALSE(timer->IsRunning());
    ASSERT_EQ(cvnCTimer::Start(timer), 0) << "and starts again";
    ASSERT_TRUE(probe.WaitForCalls(2));
    EXPECT_EQ(cvnCTimer::Destroy(timer), 0);
}

TEST(Timer, RefusedStartLeavesTheTimerStopped)
{
    Probe probe;
    cvnCTimer* timer = cvnCTimer::Create(0, true, &Count, User(probe));  // the host refuses period 0
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(cvnCTimer::Start(timer), -1);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(cvnCTimer::Destroy(timer), 0);
}

TEST(Timer, RestartLeavesOnlyOneEventRunning)
{
    Probe probe;
    cvnCTimer* timer = cvnCTimer::Create(10, true, &Count, User(probe));
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(cvnCTimer::Start(timer), 0);
    const uint32_t firstId = timer->Id();
    ASSERT_EQ(cvnCTimer::Start(timer), 0);
    EXPECT_NE(timer->Id(), firstId);
    ASSERT_TRUE(probe.WaitForCalls(2));
    ASSERT_EQ(cvnCTimer::Stop(timer), 0);
    const int calls = probe.Calls();
    LetPeriodsPass(6);
    EXPECT_EQ(probe.Calls(), calls) << "the first event was left firing";
    cvnCTimer::Destroy(timer);
}

TEST(Timer, StopWaitsForARunningCallback)
{
    Probe probe;
    cvnCTimer* timer = cvnCTimer::Create(10, true, &CountAndHold, User(probe));
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(cvnCTimer::Start(timer), 0);
    ASSERT_TRUE(probe.WaitForCalls(1));  // the callback is now held
    std::atomic<pid_t> stopping{0};
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        stopping = cvnHostTesting::CurrentThreadId();
        EXPECT_EQ(cvnCTimer::Stop(timer), 0);
        EXPECT_TRUE(probe.finished) << "Stop returned while the callback still ran";
        stopped = true;
    });
    ASSERT_TRUE(cvnHostTesting::Eventually([&] { return stopping.load() != 0; }));
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(stopping.load()));  // waiting for the callback
    EXPECT_FALSE(stopped.load()) << "Stop returned while the callback still ran";
    probe.release = true;
    stopper.join();
    EXPECT_TRUE(stopped.load());
    cvnCTimer::Destroy(timer);
}

TEST(Timer, CallbackMayDestroyItsOwnTimer)
{
    Probe probe;
    cvnCTimer* timer = cvnCTimer::Create(10, true, &DestroyItself, User(probe));
    ASSERT_NE(timer, nullptr);
    probe.timer = timer;
    ASSERT_EQ(cvnCTimer::Start(timer), 0);
    ASSERT_TRUE(probe.WaitForCalls(1));
    LetPeriodsPass(6);
    EXPECT_EQ(probe.Calls(), 1) << "the destroyed timer kept firing";
}

}  // namespace
