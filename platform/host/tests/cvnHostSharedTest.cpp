// Named segments, locks and events between two real processes: the test and the peer program.
#include "cvnHost.h"
#include "cvnHostShared.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostThreadState.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using cvnHost::LockResult;
using cvnHost::NamedEvent;
using cvnHost::NamedMutex;
using cvnHost::SharedSegment;
using cvnHostTesting::Eventually;
using cvnHostTesting::PeerProcess;

constexpr uint32_t kSignalled = 0;
constexpr uint32_t kTimedOut = 258;
constexpr uint32_t kLongWait = 20000;  // never reached when the code works

// Names unique to this process and test, unlinked afterwards.
class HostShared : public ::testing::Test {
protected:
    std::string Name(const std::string& what)
    {
        std::string name = "cvnTest." + std::to_string(::getpid()) + "." +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." + what;
        names_.push_back(cvnHost::ToUtf16(name));
        return name;
    }
    static std::u16string Wide(const std::string& name) { return cvnHost::ToUtf16(name); }
    void TearDown() override
    {
        for (const std::u16string& name : names_)
            SharedSegment::Unlink(name);
    }

    std::vector<std::u16string> names_;
};

TEST_F(HostShared, SegmentIsCreatedOnceAndSeenByTheOtherProcess)
{
    const std::string name = Name("segment");
    bool created = false;
    auto segment = SharedSegment::OpenOrCreate(Wide(name), 4096, &created);
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(created);
    ASSERT_GE(segment->Size(), 4096u);
    auto* bytes = static_cast<char*>(segment->Data());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % 16, 0u);
    EXPECT_EQ(bytes[0], 0);
    std::strcpy(bytes, "from the test");

    PeerProcess peer(CVN_HOST_PEER, {"segment", name, "4096"});
    ASSERT_TRUE(peer.Started());
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_STREQ(bytes + 64, "from the peer");

    // A second open in this process sees the same bytes; asking for more than exists fails.
    auto again = SharedSegment::OpenOrCreate(Wide(name), 100, &created);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(created);
    EXPECT_STREQ(static_cast<char*>(again->Data()) + 64, "from the peer");
    EXPECT_EQ(SharedSegment::Open(Wide(name), 8192), nullptr);
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorInvalidParameter);

    // Unlinked, the name is free for a fresh segment; the old mappings still work.
    EXPECT_TRUE(SharedSegment::Unlink(Wide(name)));
    EXPECT_EQ(SharedSegment::Open(Wide(name), 100), nullptr);
    auto fresh = SharedSegment::OpenOrCreate(Wide(name), 100, &created);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(static_cast<char*>(fresh->Data())[0], 0);
    EXPECT_STREQ(bytes, "from the test");
}

TEST_F(HostShared, NamesAreCheckedAndKindsDoNotMix)
{
    const std::string base = Name("kind");
    ASSERT_NE(NamedMutex::OpenOrCreate(Wide(base)), nullptr);
    EXPECT_EQ(NamedEvent::OpenOrCreate(Wide(base), true, false), nullptr);
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorInvalidHandle);
    EXPECT_EQ(SharedSegment::Open(Wide(base), 8), nullptr);
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorInvalidHandle);

    struct Case {
        std::u16string name;
        bool usable;
    };
    const Case cases[] = {
        {u"", false},
        {Wide(Name("a/b")), true},         // spelled, not a folder
        {Wide(Name("a%2Fb")), true},       // and distinct from its spelling
        {Wide(Name("\xC3\xA4\n")), true},  // non-ASCII and control characters
        {std::u16string(252, u'x'), false},
    };
    std::vector<std::unique_ptr<SharedSegment>> open;
    for (const Case& c : cases) {
        SCOPED_TRACE(cvnHost::ToUtf8(c.name));
        bool created = false;
        auto segment = SharedSegment::OpenOrCreate(c.name, 16, &created);
        EXPECT_EQ(segment != nullptr, c.usable);
        if (segment) {
            EXPECT_TRUE(created);  // no two of the names meet
            open.push_back(std::move(segment));
        }
    }
}

TEST_F(HostShared, LockOfAKilledHolderIsAbandonedAndTheSurvivorGoesOn)
{
    const std::string lockName = Name("lock");
    const std::string heldName = Name("held");
    auto lock = NamedMutex::OpenOrCreate(Wide(lockName));
    auto held = NamedEvent::OpenOrCreate(Wide(heldName), true, false);
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(held, nullptr);

    PeerProcess peer(CVN_HOST_PEER, {"mutex-hold", lockName, heldName});
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(held->Wait(kLongWait), kSignalled);
    EXPECT_EQ(lock->Lock(0), LockResult::Timeout);
    EXPECT_EQ(lock->Lock(30), LockResult::Timeout);

    peer.Kill();
    EXPECT_EQ(lock->Lock(kLongWait), LockResult::Abandoned);
    EXPECT_EQ(lock->Lock(0), LockResult::Acquired);  // recursive for its holder
    EXPECT_TRUE(lock->Unlock());
    EXPECT_TRUE(lock->Unlock());

    // Made consistent: the next lockers get it plainly, from any thread.
    EXPECT_EQ(lock->Lock(), LockResult::Acquired);
    EXPECT_TRUE(lock->Unlock());
    std::thread other([&] {
        EXPECT_EQ(lock->Lock(kLongWait), LockResult::Acquired);
        EXPECT_TRUE(lock->Unlock());
    });
    other.join();
}

TEST_F(HostShared, UnlockWithoutTheLockIsRefused)
{
#ifdef CVN_THREAD_SANITIZER
    GTEST_SKIP() << "ThreadSanitizer reports every unlock without the lock, and this test makes them on purpose";
#endif
    const std::string lockName = Name("lock");
    const std::string heldName = Name("held");
    auto lock = NamedMutex::OpenOrCreate(Wide(lockName));
    auto held = NamedEvent::OpenOrCreate(Wide(heldName), true, false);
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(lock->Unlock());  // nobody holds it
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorNotOwner);

    PeerProcess peer(CVN_HOST_PEER, {"mutex-hold", lockName, heldName});
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(held->Wait(kLongWait), kSignalled);
    cvnHost::SetLastError(0);
    EXPECT_FALSE(lock->Unlock());  // another process holds it
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorNotOwner);
    EXPECT_EQ(lock->Lock(0), LockResult::Timeout);  // and still does
}

// A test that ends without killing its peer (a crash, a sanitizer report) takes the peer
// with it; otherwise the peer would hold its lock, and the test runner's output, for ever.
// Here the test is a child process, killed while its peer holds the lock.
TEST_F(HostShared, PeerDiesWithTheProcessThatStartedIt)
{
    const std::string lockName = Name("lock");
    const std::string heldName = Name("held");
    auto lock = NamedMutex::OpenOrCreate(Wide(lockName));
    auto held = NamedEvent::OpenOrCreate(Wide(heldName), true, false);
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(held, nullptr);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        ::close(pipeEnds[0]);
        PeerProcess peer(CVN_HOST_PEER, {"mutex-hold", lockName, heldName});
        const pid_t pid = peer.Pid();
        if (::write(pipeEnds[1], &pid, sizeof pid) != sizeof pid)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(pipeEnds[1]);
    pid_t peer = -1;
    const bool told = ::read(pipeEnds[0], &peer, sizeof peer) == sizeof peer;
    ::close(pipeEnds[0]);
    const bool holding = told && peer > 0 && held->Wait(kLongWait) == kSignalled;
    ::kill(starter, SIGKILL);
    ::waitpid(starter, nullptr, 0);
    ASSERT_TRUE(holding);

    const LockResult result = lock->Lock(kLongWait);
    if (result != LockResult::Abandoned)
        ::kill(peer, SIGKILL);  // it outlived its parent: do not leave it behind
    ASSERT_EQ(result, LockResult::Abandoned);
    EXPECT_TRUE(lock->Unlock());
}

TEST_F(HostShared, SetReleasesOneWaiterOfAnAutoResetEventAndEveryWaiterOfAManualOne)
{
    constexpr uint32_t kWaiters = 3;
    for (const bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual reset" : "auto reset");
        const std::string eventName = Name(manual ? "manual" : "auto");
        const std::string countersName = Name(manual ? "manualCounters" : "autoCounters");
        auto event = NamedEvent::OpenOrCreate(Wide(eventName), manual, false);
        auto counters = SharedSegment::OpenOrCreate(Wide(countersName), 2 * sizeof(uint32_t));
        ASSERT_NE(event, nullptr);
        ASSERT_NE(counters, nullptr);
        auto* words = static_cast<std::atomic<uint32_t>*>(counters->Data());
        std::atomic<uint32_t>& waiting = words[0];
        std::atomic<uint32_t>& released = words[1];

        std::vector<std::unique_ptr<PeerProcess>> peers;
        for (uint32_t i = 0; i < kWaiters; ++i)
            peers.push_back(std::make_unique<PeerProcess>(CVN_HOST_PEER,
                                                          std::vector<std::string>{"event-wait", eventName, countersName}));
        ASSERT_TRUE(Eventually([&] { return waiting.load() == kWaiters; }));
        for (auto& peer : peers)
            EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(peer->Pid()));  // asleep in the wait

        ASSERT_TRUE(event->Set());
        if (manual) {
            ASSERT_TRUE(Eventually([&] { return released.load() == kWaiters; }));
            EXPECT_EQ(event->Wait(0), kSignalled);  // and it stays set
            EXPECT_EQ(event->Wait(0), kSignalled);
        } else {
            ASSERT_TRUE(Eventually([&] { return released.load() >= 1; }));
            // Every waiter the signal did not release is asleep again (a released one has
            // gone on, or ended).
            ASSERT_TRUE(Eventually([&] {
                uint32_t asleep = 0;
                for (auto& peer : peers)
                    asleep += cvnHostTesting::IsBlocked(peer->Pid()) ? 1 : 0;
                return asleep + released.load() == kWaiters;
            }));
            EXPECT_EQ(released.load(), 1u);
            EXPECT_EQ(event->Wait(0), kTimedOut);  // the one waiter took the signal
            for (uint32_t i = 1; i < kWaiters; ++i) {
                ASSERT_TRUE(event->Set());
                ASSERT_TRUE(Eventually([&] { return released.load() == i + 1; }));
            }
        }
        for (auto& peer : peers)
            EXPECT_EQ(peer->Wait(), 0);
    }
}

TEST_F(HostShared, ManualSetUndoneAtOnceStillReleasesItsWaiter)
{
    auto event = NamedEvent::OpenOrCreate(Wide(Name("pulse")), true, false);
    ASSERT_NE(event, nullptr);
    std::atomic<pid_t> waiting{0};
    std::atomic<uint32_t> result{~0u};
    std::thread waiter([&] {
        waiting = cvnHostTesting::CurrentThreadId();
        result = event->Wait(kLongWait);
    });
    ASSERT_TRUE(Eventually([&] { return waiting.load() != 0; }));
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(waiting.load()));
    event->Set();
    event->Reset();
    waiter.join();
    EXPECT_EQ(result, kSignalled);
    EXPECT_EQ(event->Wait(0), kTimedOut);
}

TEST_F(HostShared, InterruptWakesThisProcessesWaitersOnly)
{
    const std::string name = Name("interrupt");
    auto event = NamedEvent::OpenOrCreate(Wide(name), false, false);
    auto other = NamedEvent::OpenOrCreate(Wide(name), false, false);  // a second handle, untouched
    ASSERT_NE(event, nullptr);
    ASSERT_NE(other, nullptr);
    std::atomic<pid_t> waiting[2] = {0, 0};
    std::atomic<uint32_t> results[2] = {~0u, ~0u};
    std::thread forever([&] {
        waiting[0] = cvnHostTesting::CurrentThreadId();
        results[0] = event->Wait(0xFFFFFFFF);
    });
    std::thread onOther([&] {
        waiting[1] = cvnHostTesting::CurrentThreadId();
        results[1] = other->Wait(kLongWait);
    });
    for (const std::atomic<pid_t>& thread : waiting) {
        ASSERT_TRUE(Eventually([&] { return thread.load() != 0; }));
        EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(thread.load()));
    }
    event->Interrupt();
    forever.join();
    EXPECT_EQ(results[0], kTimedOut);
    EXPECT_EQ(results[1], ~0u);  // the other object's waiter sleeps on

    // The event's state is untouched by the interrupt; the next Set reaches the other waiter.
    ASSERT_TRUE(event->Set());
    onOther.join();
    EXPECT_EQ(results[1], kSignalled);
    // An interrupt before a wait does not spoil that later wait.
    event->Interrupt();
    ASSERT_TRUE(event->Set());
    EXPECT_EQ(event->Wait(kLongWait), kSignalled);
}

TEST_F(HostShared, AWaiterKilledInItsWaitBlocksNobody)
{
    const std::string eventName = Name("event");
    const std::string countersName = Name("counters");
    auto event = NamedEvent::OpenOrCreate(Wide(eventName), false, false);
    auto counters = SharedSegment::OpenOrCreate(Wide(countersName), 2 * sizeof(uint32_t));
    ASSERT_NE(event, nullptr);
    ASSERT_NE(counters, nullptr);
    auto* words = static_cast<std::atomic<uint32_t>*>(counters->Data());
    for (int round = 0; round < 2; ++round) {
        PeerProcess peer(CVN_HOST_PEER, {"event-wait", eventName, countersName});
        ASSERT_TRUE(Eventually([&] { return words[0].load() == static_cast<uint32_t>(round + 1); }));
        EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(peer.Pid()));  // killed in its wait, not before
        peer.Kill();
    }
    std::atomic<pid_t> waiting{0};
    std::atomic<uint32_t> result{~0u};
    std::thread waiter([&] {
        waiting = cvnHostTesting::CurrentThreadId();
        result = event->Wait(kLongWait);
    });
    ASSERT_TRUE(Eventually([&] { return waiting.load() != 0; }));
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(waiting.load()));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(event->Set());
    waiter.join();
    EXPECT_EQ(result, kSignalled);
    EXPECT_EQ(words[1].load(), 0u);
}

}  // namespace

namespace {

// Sets CVN_DEVICE_SCOPE for one block, and unsets it after.
class ScopeVariable {
public:
    explicit ScopeVariable(const char* scope) { ::setenv(cvnHost::kDeviceScopeVariable, scope, 1); }
    ~ScopeVariable() { ::unsetenv(cvnHost::kDeviceScopeVariable); }
    ScopeVariable(const ScopeVariable&) = delete;
    ScopeVariable& operator=(const ScopeVariable&) = delete;
};

}  // namespace

// Two devices run on one machine: the same name is another object under another device scope,
// and a scope keeps only its letters and digits.
TEST_F(HostShared, EachDeviceScopeHasItsOwnObjects)
{
    const std::string name = Name("scoped");
    std::unique_ptr<SharedSegment> alpha;
    {
        ScopeVariable scope("alpha");
        EXPECT_EQ(cvnHost::DeviceScope(), "alpha");
        bool created = false;
        alpha = SharedSegment::OpenOrCreate(Wide(name), 64, &created);
        ASSERT_NE(alpha, nullptr);
        EXPECT_TRUE(created);
        std::strcpy(static_cast<char*>(alpha->Data()), "alpha's");
    }
    {
        ScopeVariable scope("beta");
        EXPECT_EQ(SharedSegment::Open(Wide(name), 64), nullptr);
        bool created = false;
        auto beta = SharedSegment::OpenOrCreate(Wide(name), 64, &created);
        ASSERT_NE(beta, nullptr);
        EXPECT_TRUE(created);
        EXPECT_EQ(static_cast<char*>(beta->Data())[0], 0);
        EXPECT_TRUE(SharedSegment::Unlink(Wide(name)));
    }
    EXPECT_EQ(SharedSegment::Open(Wide(name), 64), nullptr);  // no scope: a third name
    {
        ScopeVariable scope("al/p.ha");
        EXPECT_EQ(cvnHost::DeviceScope(), "alpha");
        auto again = SharedSegment::Open(Wide(name), 64);
        ASSERT_NE(again, nullptr);
        EXPECT_STREQ(static_cast<char*>(again->Data()), "alpha's");
        EXPECT_TRUE(SharedSegment::Unlink(Wide(name)));
    }
}
