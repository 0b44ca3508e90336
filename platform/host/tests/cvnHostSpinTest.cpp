// Waits that look for their signal before they sleep: they still end on their own signal at
// once, on Interrupt, and go to sleep when something else is signalled; a spinning lock still
// takes over an abandoned one.
#include "cvnHost.h"
#include "cvnHostShared.h"
#include "cvnHostSpin.h"
#include "cvnHostWait.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostThreadState.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using cvnHost::LockResult;
using cvnHost::NamedEvent;
using cvnHost::NamedMutex;
using cvnHost::WaitSpinScope;
using cvnHostTesting::Eventually;

constexpr uint32_t kSignalled = 0;
constexpr uint32_t kTimedOut = 258;
constexpr uint32_t kLongWait = 20000;          // never reached when the code works
constexpr uint32_t kLongSpinUs = 20'000'000;  // a spin that only its signal can end

class HostSpin : public ::testing::Test {
protected:
    std::u16string Name(const std::string& what)
    {
        std::u16string name = cvnHost::ToUtf16("cvnTest." + std::to_string(::getpid()) + "." +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                               "." + what);
        names_.push_back(name);
        return name;
    }
    void TearDown() override
    {
        for (const std::u16string& name : names_)
            cvnHost::SharedSegment::Unlink(name);
    }

private:
    std::vector<std::u16string> names_;
};

TEST_F(HostSpin, ScopesNestAndEndWithTheirThread)
{
    EXPECT_EQ(cvnHost::WaitSpinMicroseconds(), 0u);
    {
        const WaitSpinScope outer(50);
        const uint32_t expected = ::sysconf(_SC_NPROCESSORS_ONLN) > 1 ? 50u : 0u;
        EXPECT_EQ(cvnHost::WaitSpinMicroseconds(), expected);
        {
            const WaitSpinScope inner(0);
            EXPECT_EQ(cvnHost::WaitSpinMicroseconds(), 0u);
        }
        EXPECT_EQ(cvnHost::WaitSpinMicroseconds(), expected);
        std::thread other([] { EXPECT_EQ(cvnHost::WaitSpinMicroseconds(), 0u); });
        other.join();
    }
    EXPECT_EQ(cvnHost::WaitSpinMicroseconds(), 0u);
}

// Each kind of wait, with a spin only its signal can end, is released by one Set from another
// thread; an auto-reset event is taken by exactly one of two spinning waiters.
TEST_F(HostSpin, SpinningWaitsEndOnTheirSignal)
{
    if (::sysconf(_SC_NPROCESSORS_ONLN) < 2)
        GTEST_SKIP() << "no spin on one processor";
    struct Case {
        const char* name;
        std::function<uint32_t()> wait;
        std::function<void()> set;
    };
    auto manual = NamedEvent::OpenOrCreate(Name("manual"), true, false);
    auto local = cvnHost::CreateEvent(u"", false, false);
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(local);
    const Case cases[] = {
        {"named event", [&] { return manual->Wait(kLongWait); }, [&] { manual->Set(); }},
        {"local event",
         [&] {
             cvnHost::Waitable* objects[] = {local.Get()};
             return cvnHost::WaitAny(objects, kLongWait);
         },
         [&] { local->Set(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> waiting{false};
        std::atomic<uint32_t> result{1234};
        std::thread waiter([&] {
            const WaitSpinScope spin(kLongSpinUs);
            waiting = true;
            result = c.wait();
        });
        ASSERT_TRUE(Eventually([&] { return waiting.load(); }));
        c.set();
        waiter.join();
        EXPECT_EQ(result.load(), kSignalled);
    }

    auto automatic = NamedEvent::OpenOrCreate(Name("auto"), false, false);
    ASSERT_NE(automatic, nullptr);
    std::atomic<int> released{0};
    std::atomic<int> started{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back([&] {
            const WaitSpinScope spin(kLongSpinUs);
            ++started;
            if (automatic->Wait(kLongWait) == kSignalled)
                ++released;
        });
    ASSERT_TRUE(Eventually([&] { return started.load() == 2; }));
    automatic->Set();
    ASSERT_TRUE(Eventually([&] { return released.load() >= 1; }));
    // Only the second Set lets the other one go: the first was taken once.
    EXPECT_EQ(automatic->Wait(0), kTimedOut);
    EXPECT_EQ(released.load(), 1);
    automatic->Set();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released.load(), 2);
}

// Two threads hand a turn back and forth through two auto-reset events many times, sleeping
// and spinning: a Set never skips the wake call of a waiter that is about to sleep (a lost
// wake-up would leave one side waiting until its long time-out).
TEST_F(HostSpin, HandOversBetweenTwoThreadsLoseNoWakeUp)
{
    auto ping = NamedEvent::OpenOrCreate(Name("ping"), false, false);
    auto pong = NamedEvent::OpenOrCreate(Name("pong"), false, false);
    ASSERT_NE(ping, nullptr);
    ASSERT_NE(pong, nullptr);
    for (const uint32_t spinUs : {0u, 5u}) {
        SCOPED_TRACE("spin " + std::to_string(spinUs) + " us");
        constexpr int kTurns = 5000;
        std::atomic<int> answered{0};
        std::thread other([&] {
            const WaitSpinScope spin(spinUs);
            for (int i = 0; i < kTurns; ++i) {
                if (ping->Wait(kLongWait) != kSignalled)
                    return;
                ++answered;
                pong->Set();
            }
        });
        const WaitSpinScope spin(spinUs);
        int turns = 0;
        for (; turns < kTurns; ++turns) {
            ping->Set();
            if (pong->Wait(kLongWait) != kSignalled)
                break;
        }
        other.join();
        EXPECT_EQ(turns, kTurns);
        EXPECT_EQ(answered.load(), kTurns);
    }
}

// A stopping owner's Interrupt ends a spinning wait just as a sleeping one.
TEST_F(HostSpin, InterruptEndsASpinningWait)
{
    auto event = NamedEvent::OpenOrCreate(Name("event"), true, false);
    ASSERT_NE(event, nullptr);
    std::atomic<bool> done{false};
    uint32_t result = 1234;
    std::thread waiter([&] {
        const WaitSpinScope spin(kLongSpinUs);
        result = event->Wait(0xFFFFFFFF);
        done = true;
    });
    // An Interrupt before the wait began is not seen by it: interrupt until it ends.
    ASSERT_TRUE(Eventually([&] {
        event->Interrupt();
        return done.load();
    }));
    waiter.join();
    EXPECT_EQ(result, kTimedOut);
}

// Another object's signal ends the spin: the waiter sleeps as usual (it does not spin on) and
// is woken by its own object, which the other signal did not stand in for.
TEST_F(HostSpin, AnotherObjectsSignalSendsTheSpinnerToSleep)
{
    if (::sysconf(_SC_NPROCESSORS_ONLN) < 2)
        GTEST_SKIP() << "no spin on one processor";
    auto mine = cvnHost::CreateEvent(u"", false, false);
    auto other = cvnHost::CreateEvent(u"", true, false);
    ASSERT_TRUE(mine);
    ASSERT_TRUE(other);
    std::atomic<pid_t> thread{0};
    uint32_t result = 1234;
    std::thread waiter([&] {
        const WaitSpinScope spin(kLongSpinUs);
        thread = cvnHostTesting::CurrentThreadId();
        cvnHost::Waitable* objects[] = {mine.Get()};
        result = cvnHost::WaitAny(objects, kLongWait);
    });
    ASSERT_TRUE(Eventually([&] { return thread.load() != 0; }));
    // Set and reset until the waiter sleeps: a signal before its spin began does not end it.
    ASSERT_TRUE(Eventually([&] {
        other->Set();
        other->Reset();
        return cvnHostTesting::IsBlocked(thread.load());
    }));
    mine->Set();
    waiter.join();
    EXPECT_EQ(result, kSignalled);
}

// The try of a spinning lock meets a holder that was killed: the lock is taken over as
// abandoned, made consistent, and the next locker gets it plainly.
TEST_F(HostSpin, SpinningLockTakesOverAKilledHoldersLock)
{
    const std::u16string lockName = Name("lock");
    const std::u16string heldName = Name("held");
    auto lock = NamedMutex::OpenOrCreate(lockName);
    auto held = NamedEvent::OpenOrCreate(heldName, true, false);
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(held, nullptr);
    cvnHostTesting::PeerProcess peer(CVN_HOST_PEER,
                                     {"mutex-hold", cvnHost::ToUtf8(lockName), cvnHost::ToUtf8(heldName)});
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(held->Wait(kLongWait), kSignalled);

    std::thread spinner([&] {
        const WaitSpinScope spin(50);
        EXPECT_EQ(lock->Lock(0), LockResult::Timeout);  // a try does not spin, nor wait
        peer.Kill();
        EXPECT_EQ(lock->Lock(kLongWait), LockResult::Abandoned);
        EXPECT_TRUE(lock->Unlock());
        EXPECT_EQ(lock->Lock(kLongWait), LockResult::Acquired);
        EXPECT_TRUE(lock->Unlock());
    });
    spinner.join();
}

}  // namespace
