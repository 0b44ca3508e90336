// The engine's reader/writer lock, not a shared mutex: a thread that already reads must pass a
// writer that waits, which the road network's keyed tables rely on (they read while reading).
//
// Every reading thread holds one entry of the reader table and counts its re-entered reads
// there; only that thread writes its entry, and a per-thread hint finds it without a search,
// so a read takes no lock. The table grows in blocks that never move. A writer holds the gate
// (a re-entrant critical section) for its whole write, counts itself in the write depth and
// waits until no entry is taken. A thread's first read takes an entry, then looks at the write
// depth: with a writer there it gives the entry back and queues at the gate, so new readers
// wait behind a waiting writer. Each side writes first and looks second, both sequentially
// consistent, so either the writer sees the entry or the reader sees the writer. A thread's
// last release only stores its entry free and wakes a writer it sees sleeping; a writer that
// slept past such a store looks again within kWriterLook. Lock order: gate, then the growth
// section or the wake mutex.
#pragma once

#include "CEngSyncProvider.h"
#include "IRWLock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class CRWLock final : public IRWLock {
public:
    static constexpr uint32_t kInitialReaders = 16;
    static constexpr uint32_t kReaderGrowth = 8;
    // Blocks of the table: the first of kInitialReaders entries, then kReaderGrowth each. A
    // reading thread beyond them is refused as when memory runs out.
    static constexpr uint32_t kMaxBlocks = 1024;
    // How often a waiting writer looks at the table again when no read woke it.
    static constexpr std::chrono::milliseconds kWriterLook{1};

    // A new lock, null when memory runs out. The maker the engine services take.
    static IRWLock* Create();
    // Makes EngCreateRWLock hand out this lock.
    static void Install();

    ~CRWLock() override;
    CRWLock(const CRWLock&) = delete;
    CRWLock& operator=(const CRWLock&) = delete;

    // 0 when the reader table cannot grow for one more reading thread: nothing is held then.
    int AcquireRead() override;
    // A thread that holds no read changes nothing.
    void ReleaseRead() override;
    unsigned AcquireWrite() override;
    void ReleaseWrite() override;

    // For checks; exact only while no other thread takes or drops a read.
    int32_t ReaderCount() const;
    uint32_t TableCapacity() const { return m_capacity.load(std::memory_order_acquire); }
    // The table position of the thread's entry, -1 when it holds no read.
    int EntryOf(std::thread::id thread) const;
    // True when no read is held.
    bool NoReadersSignalled() const { return !AnyReader(); }
    // Writes held or waiting (a writer counts from the moment it holds the gate).
    int WriteDepth() const { return m_writeDepth.load(std::memory_order_acquire); }

private:
    // One cache line each, so that reading threads do not share one.
    struct alignas(64) Reader {
        std::atomic<uint64_t> owner{0};   // the thread's token (Token), 0: free
        std::atomic<int32_t> count{0};    // reads held; written by the owning thread only
    };

    CRWLock() = default;
    bool Init();
    static uint64_t Token(std::thread::id thread);
    Reader& At(uint32_t index) const;
    // The first entry of the token, -1 when none.
    int Find(uint64_t token) const;
    // The first read of the calling thread, or any read when its hint names another lock.
    int AcquireReadSlow();
    void ReleaseReadSlow();
    // Takes the first free entry for the token, growing the table when none is free: its
    // index, -1 when the table cannot grow.
    int Take(uint64_t token);
    // false when the table is full or memory runs out.
    bool Grow(uint32_t seenCapacity);
    // Frees the entry and wakes a writer that sleeps.
    void Give(Reader& entry);
    void Wake();
    bool AnyReader() const;

    CEngCriticalSection m_gate;
    CEngCriticalSection m_growth;
    std::atomic<Reader*> m_blocks[kMaxBlocks] = {};
    std::atomic<uint32_t> m_capacity{0};
    std::atomic<int> m_writeDepth{0};
    // A writer that waits for reads sleeps on m_freed, counted in m_sleepers; the last read
    // of a thread wakes it.
    std::mutex m_wake;
    std::condition_variable m_freed;
    std::atomic<int> m_sleepers{0};
    // Names this lock in the per-thread hints; never reused.
    uint64_t m_serial = 0;
};
