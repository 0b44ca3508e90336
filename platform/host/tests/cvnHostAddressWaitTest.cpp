// Sleeping on a word and the barrier on every thread of the process.
#include "cvnHostAddressWait.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The scheduler's state letter of one of this process's threads ('S': asleep), '?' when unread.
char ThreadState(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// A thread that sleeps on the word once and then counts its return.
struct Sleeper {
    std::atomic<pid_t> id{0};
    std::atomic<bool> returned{false};
    std::thread thread;

    void Start(const std::atomic<uint32_t>& word, uint32_t expected)
    {
        thread = std::thread([this, &word, expected] {
            id.store(static_cast<pid_t>(::syscall(SYS_gettid)));
            cvnHost::WaitOnAddress(word, expected);
            returned.store(true);
        });
    }
    // Until the kernel has put it to sleep (it may be preempted on its way there).
    void AwaitAsleep() const
    {
        while (id.load() == 0 || ThreadState(id.load()) != 'S')
            std::this_thread::yield();
    }
};

TEST(HostAddressWait, AWaitOnAChangedWordReturnsAndEachWakeReleasesOneSleeper)
{
    std::atomic<uint32_t> word{1};
    cvnHost::WaitOnAddress(word, 0);  // would hang if it slept on a value the word no longer holds
    cvnHost::WakeAddress(word);       // nobody sleeps: harmless

    word.store(0);
    Sleeper first;
    Sleeper second;
    first.Start(word, 0);
    second.Start(word, 0);
    first.AwaitAsleep();
    second.AwaitAsleep();

    cvnHost::WakeAddress(word);
    while (!first.returned.load() && !second.returned.load())
        std::this_thread::yield();
    Sleeper& other = first.returned.load() ? second : first;
    // The word still holds 0: only a wake can end the other's sleep.
    EXPECT_EQ(ThreadState(other.id.load()), 'S');
    EXPECT_FALSE(other.returned.load());

    cvnHost::WakeAddress(word);
    first.thread.join();
    second.thread.join();
}

// Store buffering: each of two threads, let go at once, stores its flag and then reads the
// other's. With only a compiler fence on one side and the barrier on the other, at least one of
// them must see the other's store; without the barrier both often read 0 on current processors.
TEST(HostAddressWait, TheBarrierOrdersAThreadThatOnlyFencesTheCompiler)
{
    ASSERT_TRUE(cvnHost::ProcessMemoryBarrier());
    constexpr int kRounds = 10000;
    std::atomic<uint32_t> x{0};
    std::atomic<uint32_t> y{0};
    std::atomic<int> round{-1};
    std::atomic<int> fencedDone{-1};
    std::atomic<int> barrierDone{-1};
    std::atomic<uint32_t> seenX{0};
    std::atomic<uint32_t> seenY{0};

    auto side = [&](std::atomic<uint32_t>& mine, const std::atomic<uint32_t>& theirs, std::atomic<uint32_t>& seen,
                    std::atomic<int>& done, bool barrier) {
        for (int r = 0; r < kRounds; ++r) {
            // Spinning lets both go within nanoseconds; a machine with one core gets a turn to the
            // others after a while.
            for (unsigned spins = 0; round.load(std::memory_order_acquire) != r; ++spins) {
                if (spins > 20000)
                    std::this_thread::yield();
            }
            mine.store(1, std::memory_order_relaxed);
            if (barrier)
                cvnHost::ProcessMemoryBarrier();
            else
                std::atomic_signal_fence(std::memory_order_seq_cst);
            seen.store(theirs.load(std::memory_order_relaxed), std::memory_order_relaxed);
            done.store(r, std::memory_order_release);
        }
    };
    std::thread fenced(side, std::ref(x), std::cref(y), std::ref(seenY), std::ref(fencedDone), false);
    std::thread barrier(side, std::ref(y), std::cref(x), std::ref(seenX), std::ref(barrierDone), true);

    int bothMissed = 0;
    for (int r = 0; r < kRounds; ++r) {
        x.store(0, std::memory_order_relaxed);
        y.store(0, std::memory_order_relaxed);
        round.store(r, std::memory_order_release);
        while (fencedDone.load(std::memory_order_acquire) != r || barrierDone.load(std::memory_order_acquire) != r)
            std::this_thread::yield();
        if (seenX.load(std::memory_order_relaxed) == 0 && seenY.load(std::memory_order_relaxed) == 0)
            ++bothMissed;
    }
    fenced.join();
    barrier.join();
    EXPECT_EQ(bothMissed, 0);
}

}  // namespace
