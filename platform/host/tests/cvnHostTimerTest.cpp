// The multimedia timer: one-shot and periodic events, and killing them, also from inside
// their own callback and while a callback runs.
#include "cvnHost.h"
#include "testing/cvnHostThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Polls until the condition holds; a generous bound keeps a loaded machine from failing.
template <class Condition>
bool Eventually(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct Calls {
    std::atomic<int> count{0};
    std::atomic<uint32_t> lastId{0};
    std::atomic<uint32_t> killResult{~0u};
};

void Count(uint32_t id, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    auto* calls = reinterpret_cast<Calls*>(user);
    calls->lastId = id;
    ++calls->count;
}

// Lets a 10 ms witness timer fire `periods` times. The host runs every timer on one thread in
// order of due time, so a timer that wrongly stayed alive would have fired in the meantime.
void LetPeriodsPass(int periods)
{
    Calls witness;
    const uint32_t id = cvnHost::TimeSetEvent(10, 10, Count, reinterpret_cast<uintptr_t>(&witness), true);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(Eventually([&] { return witness.count >= periods; }));
    EXPECT_EQ(cvnHost::TimeKillEvent(id), 0u);
}

void KillSelfOnThird(uint32_t id, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    auto* calls = reinterpret_cast<Calls*>(user);
    if (++calls->count == 3)
        calls->killResult = cvnHost::TimeKillEvent(id);
}

TEST(HostTimer, OneShotFiresOnceAndIsThenGone)
{
    Calls calls;
    const uint32_t id = cvnHost::TimeSetEvent(10, 10, Count, reinterpret_cast<uintptr_t>(&calls), false);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(Eventually([&] { return calls.count == 1; }));
    EXPECT_EQ(calls.lastId, id);
    LetPeriodsPass(5);
    EXPECT_EQ(calls.count, 1);
    EXPECT_NE(cvnHost::TimeKillEvent(id), 0u);
}

TEST(HostTimer, PeriodicFiresUntilKilled)
{
    Calls calls;
    const uint32_t id = cvnHost::TimeSetEvent(10, 10, Count, reinterpret_cast<uintptr_t>(&calls), true);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(Eventually([&] { return calls.count >= 3; }));
    EXPECT_EQ(cvnHost::TimeKillEvent(id), 0u);
    const int atKill = calls.count;
    LetPeriodsPass(5);
    EXPECT_EQ(calls.count, atKill);
    EXPECT_NE(cvnHost::TimeKillEvent(id), 0u);
}

TEST(HostTimer, CallbackKillsItsOwnTimer)
{
    Calls calls;
    const uint32_t id = cvnHost::TimeSetEvent(10, 10, KillSelfOnThird, reinterpret_cast<uintptr_t>(&calls), true);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(Eventually([&] { return calls.killResult != ~0u; }));
    EXPECT_EQ(calls.killResult, 0u);
    LetPeriodsPass(5);
    EXPECT_EQ(calls.count, 3);
}

struct Blocking {
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
};

void BlockUntilReleased(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    auto* state = reinterpret_cast<Blocking*>(user);
    state->entered = true;
    while (!state->release)
        std::this_thread::sleep_for(1ms);
    state->finished = true;
}

TEST(HostTimer, KillWaitsForTheRunningCallback)
{
    Blocking state;
    // Periodic, so that the timer still exists when a killer thread that a loaded machine
    // schedules late calls in after the callback was released.
    const uint32_t id = cvnHost::TimeSetEvent(10, 10, BlockUntilReleased, reinterpret_cast<uintptr_t>(&state), true);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(Eventually([&] { return state.entered.load(); }));
    std::atomic<pid_t> calling{0};
    std::atomic<bool> killed{false};
    bool finishedAtKill = false;
    std::thread killer([&] {
        calling = cvnHostTesting::CurrentThreadId();
        EXPECT_EQ(cvnHost::TimeKillEvent(id), 0u);
        finishedAtKill = state.finished;
        killed = true;
    });
    ASSERT_TRUE(Eventually([&] { return calling.load() != 0; }));
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(calling.load()));  // waiting for the callback
    EXPECT_FALSE(killed);
    state.release = true;
    killer.join();
    EXPECT_TRUE(finishedAtKill);
}

TEST(HostTimer, RefusesWhatItCannotRun)
{
    Calls calls;
    EXPECT_EQ(cvnHost::TimeSetEvent(0, 10, Count, reinterpret_cast<uintptr_t>(&calls), false), 0u);
    EXPECT_EQ(cvnHost::TimeSetEvent(10, 10, nullptr, 0, false), 0u);
    EXPECT_NE(cvnHost::TimeKillEvent(0), 0u);
    EXPECT_NE(cvnHost::TimeKillEvent(0xDEADBEEF), 0u);
}

}  // namespace
