// The monitors' lock: recursive for its holder, waited for until a deadline by other threads.
#include "cvnRecursiveTimedLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

bool TakeFromOtherThread(cvnRecursiveTimedLock& lock, std::chrono::milliseconds wait)
{
    bool taken = false;
    std::thread other([&] {
        taken = lock.try_lock_for(wait);
        if (taken)
            lock.unlock();
    });
    other.join();
    return taken;
}

// Held twice, released once: still held against another thread until the last release; an
// unlock by a thread that does not hold it changes nothing.
TEST(RecursiveTimedLock, HolderEntersAgainAndOthersWaitUntilTheLastRelease)
{
    cvnRecursiveTimedLock lock;
    lock.lock();
    ASSERT_TRUE(lock.try_lock());
    EXPECT_FALSE(TakeFromOtherThread(lock, 20ms));
    std::thread([&] { lock.unlock(); }).join();
    lock.unlock();
    EXPECT_FALSE(TakeFromOtherThread(lock, 20ms));
    lock.unlock();
    EXPECT_TRUE(TakeFromOtherThread(lock, 0ms));
}

// A waiter with a deadline takes the lock once the holder lets it go.
TEST(RecursiveTimedLock, AWaiterTakesItWhenReleased)
{
    cvnRecursiveTimedLock lock;
    std::unique_lock held(lock);
    std::atomic<bool> waiting{false};
    std::atomic<bool> taken{false};
    std::thread waiter([&] {
        waiting = true;
        taken = lock.try_lock_until(std::chrono::steady_clock::now() + 60s);
        if (taken)
            lock.unlock();
    });
    while (!waiting)
        std::this_thread::yield();
    held.unlock();
    waiter.join();
    EXPECT_TRUE(taken);
}

}  // namespace
