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
#include "testing/cvnHostThreadState.h"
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
    std::atomic<pid_t> writerId{0};
    std::thread writer([&] {
        writerId = cvnHostTesting::CurrentThreadId();
        lock->AcquireWrite();
        wroteAt = ++order;
        EXPECT_EQ(lock->ReaderCount(), 0);
        lock->ReleaseWrite();
    });
    WaitUntil([&] { return lock->WriteDepth() == 1; });   // the writer holds the gate and waits

    std::atomic<pid_t> lateId{0};
    std::thread lateReader([&] {
        lateId = cvnHostTesting::CurrentThreadId();
        lock->AcquireRead();
        readAt = ++order;
        lock->ReleaseRead();
    });
    WaitUntil([&] { return lateId.load() != 0; });
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(lateId.load()));   // queued behind the writer
    EXPECT_EQ(readAt.load(), 0) << "a first read passed a waiting writer";
    EXPECT_EQ(wroteAt.load(), 0) << "the writer did not wait for the read";

    // A second read of a thread that reads already is not held back (it would hang here).
    ASSERT_EQ(lock->AcquireRead(), 1);
    EXPECT_EQ(lock->ReaderCount(), 2);
    lock->ReleaseRead();
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(writerId.load()));  // a writer let go would not sleep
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

// Each thread remembers its entry for one lock at a time. A thread that reads two locks finds
// its entry in the first again after using the second, so its re-entry still passes a writer
// waiting there; a release by a thread that holds no read lets no writer in early.
TEST(CRWLockTest, AReaderOfTwoLocksPassesAWriterWaitingOnEither)
{
    auto a = NewLock();
    auto b = NewLock();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->AcquireRead(), 1);
    ASSERT_EQ(b->AcquireRead(), 1);

    std::atomic<bool> wrote{false};
    std::atomic<pid_t> writerId{0};
    std::thread writer([&] {
        writerId = cvnHostTesting::CurrentThreadId();
        a->AcquireWrite();
        wrote = true;
        a->ReleaseWrite();
    });
    WaitUntil([&] { return a->WriteDepth() == 1; });
    ASSERT_EQ(a->AcquireRead(), 1);   // a first read here would wait for the writer for ever
    EXPECT_EQ(a->ReaderCount(), 2);
    EXPECT_EQ(b->ReaderCount(), 1);
    EXPECT_EQ(a->EntryOf(std::this_thread::get_id()), 0);
    EXPECT_EQ(b->EntryOf(std::this_thread::get_id()), 0);

    std::thread stray([&] { a->ReleaseRead(); });
    stray.join();
    EXPECT_EQ(a->ReaderCount(), 2);
    b->ReleaseRead();
    a->ReleaseRead();
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(writerId.load()));  // a writer let go would not sleep
    EXPECT_FALSE(wrote.load()) << "the writer went on while a read was held";
    EXPECT_EQ(a->ReaderCount(), 1);
    a->ReleaseRead();
    writer.join();
    EXPECT_TRUE(wrote.load());
    for (CRWLock* lock : {a.get(), b.get()}) {
        EXPECT_EQ(lock->ReaderCount(), 0);
        EXPECT_EQ(lock->EntryOf(std::this_thread::get_id()), -1);
        EXPECT_TRUE(lock->NoReadersSignalled());
    }
}

// 33 reading threads fill the first table block and three grown ones (16 + 8 + 8 + 1). A
// writer waits for every one of them: with all reads but the one in the last block released
// it still waits.
TEST(CRWLockTest, AWriterWaitsForReadsInGrownBlocks)
{
    auto lock = NewLock();
    ASSERT_NE(lock, nullptr);
    constexpr int kReaders = 33;
    std::vector<std::atomic<int>> entries(kReaders);
    std::vector<std::atomic<bool>> leave(kReaders);
    for (int i = 0; i < kReaders; ++i) {
        entries[i] = -2;
        leave[i] = false;
    }
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i) {
        readers.emplace_back([&, i] {
            ASSERT_EQ(lock->AcquireRead(), 1);
            entries[i] = lock->EntryOf(std::this_thread::get_id());
            WaitUntil([&] { return leave[i].load(); });
            lock->ReleaseRead();
        });
    }
    WaitUntil([&] { return lock->ReaderCount() == kReaders; });
    EXPECT_EQ(lock->TableCapacity(), 40u);
    std::vector<bool> seen(kReaders, false);
    int last = -1;
    for (int i = 0; i < kReaders; ++i) {
        WaitUntil([&] { return entries[i].load() != -2; });
        const int entry = entries[i].load();
        ASSERT_GE(entry, 0);
        ASSERT_LT(entry, kReaders);
        EXPECT_FALSE(seen[entry]) << "entry " << entry << " taken twice";
        seen[entry] = true;
        if (entry == kReaders - 1) {
            last = i;
        }
    }
    ASSERT_NE(last, -1);

    std::atomic<bool> wrote{false};
    std::atomic<pid_t> writerId{0};
    std::thread writer([&] {
        writerId = cvnHostTesting::CurrentThreadId();
        lock->AcquireWrite();
        wrote = true;
        lock->ReleaseWrite();
    });
    WaitUntil([&] { return lock->WriteDepth() == 1; });
    for (int i = 0; i < kReaders; ++i) {
        if (i != last) {
            leave[i] = true;
            readers[i].join();
        }
    }
    EXPECT_EQ(lock->ReaderCount(), 1);
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(writerId.load()));  // a writer let go would not sleep
    EXPECT_FALSE(wrote.load()) << "the writer missed the read in entry " << kReaders - 1;
    leave[last] = true;
    readers[last].join();
    writer.join();
    EXPECT_TRUE(wrote.load());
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
