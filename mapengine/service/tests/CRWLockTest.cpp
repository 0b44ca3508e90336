// The reader/writer lock on real threads: re-entrant reads pass a waiting writer, new readers
// queue behind it, the reader table grows past 16 threads, and reads and writes exclude each
// other under load. Waits for another thread's progress poll the lock's own state; the short
// pauses only give a faulty lock the chance to show itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "CEngSyncProvider.h"
#include "CRWLock.h"
#include "EngHooks.h"

namespace {

using namespace std::chrono_literals;

std::unique_ptr<CRWLock> NewLock()
{
    return std::unique_ptr<CRWLock>(static_cast<CRWLock*>(CRWLock::Create()));
}

template <class Condition>
void WaitUntil(Condition condition)
{
    while (!condition()) {
        std::this_thread::sleep_for(1ms);
    }
}

TEST(CRWLockTest, ReadsOfOneThreadLeaveNothingBehind)
{
    auto lock = NewLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->NoReadersSignalled());
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(lock->AcquireRead(), 1);
    }
    EXPECT_EQ(lock->ReaderCount(), 3);
    EXPECT_EQ(lock->EntryOf(std::this_thread::get_id()), 0);
    EXPECT_FALSE(lock->NoReadersSignalled());
    for (int i = 0; i < 3; ++i) {
        lock->ReleaseRead();
    }
    EXPECT_EQ(lock->ReaderCount(), 0);
    EXPECT_EQ(lock->EntryOf(std::this_thread::get_id()), -1);
    EXPECT_TRUE(lock->NoReadersSignalled());
}

TEST(CRWLockTest, AWriterWritesAgainAndReadsInsideItsWrite)
{
    auto lock = NewLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->AcquireWrite(), 0u);
    EXPECT_EQ(lock->AcquireWrite(), 0u);   // the gate is re-entrant and no read is held
    ASSERT_EQ(lock->AcquireRead(), 1);
    EXPECT_FALSE(lock->NoReadersSignalled());
    lock->ReleaseRead();
    lock->ReleaseWrite();
    lock->ReleaseWrite();
    EXPECT_EQ(lock->ReaderCount(), 0);
    EXPECT_TRUE(lock->NoReadersSignalled());
    EXPECT_EQ(lock->WriteDepth(), 0);

    // Another thread can write now: the gate was left as often as it was entered.
    std::thread other([&] {
        lock->AcquireWrite();
        lock->ReleaseWrite();
    });
    other.join();
}

TEST(CRWLockTest, AReaderPassesAWaitingWriterWhileNewReadersQueueBehindIt)
{
    auto lock = NewLock();
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(lock->AcquireRead(), 1);

    std::atomic<int> order{0};
    std::atomic<int> wroteAt{0};
    std::atomic<int> readAt{0};
    std::thread writer([&] {
        lock->AcquireWrite();
        wroteAt = ++order;
        EXPECT_EQ(lock->ReaderCount(), 0);
        lock->ReleaseWrite();
    });
    WaitUntil([&] { return lock->WriteDepth() == 1; });   // the writer holds the gate and waits

    std::thread lateReader([&] {
        lock->AcquireRead();
        readAt = ++order;
        lock->ReleaseRead();
    });
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(readAt.load(), 0) << "a first read passed a waiting writer";
    EXPECT_EQ(wroteAt.load(), 0) << "the writer did not wait for the read";

    // A second read of a thread that reads already is not held back (it would hang here).
    ASSERT_EQ(lock->AcquireRead(), 1);
    EXPECT_EQ(lock->ReaderCount(), 2);
    lock->ReleaseRead();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(wroteAt.load(), 0) << "the writer went on while a read was held";
    lock->ReleaseRead();

    writer.join();
    lateReader.join();
    EXPECT_EQ(wroteAt.load(), 1);
    EXPECT_EQ(readAt.load(), 2);
    EXPECT_TRUE(lock->NoReadersSignalled());
}

TEST(CRWLockTest, TheSeventeenthReadingThreadGrowsTheTableByEight)
{
    auto lock = NewLock();
    ASSERT_NE(lock, nullptr);
    constexpr int kFirst = 16;
    std::latch release(1);
    std::vector<std::thread> readers;
    for (int i = 0; i < kFirst; ++i) {
        readers.emplace_back([&] {
            lock->AcquireRead();
            release.wait();
            lock->ReleaseRead();
        });
    }
    WaitUntil([&] { return lock->ReaderCount() == kFirst; });
    EXPECT_EQ(lock->TableCapacity(), 16u);

    std::atomic<int> seventeenth{-2};
    std::atomic<uint32_t> capacity{0};
    readers.emplace_back([&] {
        lock->AcquireRead();
        seventeenth = lock->EntryOf(std::this_thread::get_id());
        capacity = lock->TableCapacity();
        release.wait();
        lock->ReleaseRead();
    });
    WaitUntil([&] { return seventeenth.load() != -2; });
    EXPECT_EQ(seventeenth.load(), 16);
    EXPECT_EQ(capacity.load(), 24u);

    release.count_down();
    for (auto& t : readers) {
        t.join();
    }
    EXPECT_EQ(lock->ReaderCount(), 0);
    EXPECT_EQ(lock->TableCapacity(), 24u);   // it never shrinks
    EXPECT_TRUE(lock->NoReadersSignalled());
}

TEST(CRWLockTest, ReadsAndWritesExcludeEachOtherUnderLoad)
{
    auto lock = NewLock();
    ASSERT_NE(lock, nullptr);
    std::atomic<int> readers{0};
    std::atomic<int> writers{0};
    std::atomic<int> violations{0};
    long shared = 0;   // written only under the write lock, read under reads
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if ((i + t) % 10 == 0) {
                    lock->AcquireWrite();
                    if (writers.fetch_add(1) != 0 || readers.load() != 0) {
                        ++violations;
                    }
                    ++shared;
                    writers.fetch_sub(1);
                    lock->ReleaseWrite();
                } else {
                    lock->AcquireRead();
                    lock->AcquireRead();   // re-entered, as the keyed tables do
                    readers.fetch_add(1);
                    if (writers.load() != 0) {
                        ++violations;
                    }
                    volatile long seen = shared;
                    (void)seen;
                    readers.fetch_sub(1);
                    lock->ReleaseRead();
                    lock->ReleaseRead();
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(violations.load(), 0);
    EXPECT_EQ(shared, 8 * 200);
    EXPECT_EQ(lock->ReaderCount(), 0);
    EXPECT_TRUE(lock->NoReadersSignalled());
}

TEST(CRWLockTest, TheEngineMakesItThroughTheInstalledMaker)
{
    CEngSyncProvider provider;
    EngSetRWLockProvider(&provider);
    EngSetRWLockMaker(nullptr);
    EXPECT_EQ(EngCreateRWLock(), nullptr);
    CRWLock::Install();
    std::unique_ptr<IRWLock> lock(EngCreateRWLock());
    ASSERT_NE(lock, nullptr);
    EXPECT_NE(dynamic_cast<CRWLock*>(lock.get()), nullptr);
    EXPECT_EQ(lock->AcquireRead(), 1);
    lock->ReleaseRead();
    EngSetRWLockMaker(nullptr);
    EngSetRWLockProvider(nullptr);
}

}  // namespace
