// The engine's reader/writer lock over two of the host layer's critical sections and a
// manual-reset event, not a shared mutex: a thread that already reads must pass a writer that
// waits, which the road network's keyed tables rely on (they read while reading).
//
// The gate is held by a writer for its whole write and briefly by every thread that takes its
// first read, so new readers queue behind a waiting writer. The state section guards the
// counters and the table of reading threads; it is never held across a wait. The event is
// signalled exactly when no read is held; it is the only thing a writer waits on. Lock order:
// gate before state.
#pragma once

#include "CEngSyncProvider.h"
#include "IRWLock.h"
#include "cvnHostWait.h"

#include <atomic>
#include <cstdint>
#include <thread>

class CRWLock final : public IRWLock {
public:
    static constexpr uint32_t kInitialReaders = 16;
    static constexpr uint32_t kReaderGrowth = 8;

    // A new lock, null when memory or the event runs out. The maker the engine services take.
    static IRWLock* Create();
    // Makes EngCreateRWLock hand out this lock.
    static void Install();

    ~CRWLock() override;
    CRWLock(const CRWLock&) = delete;
    CRWLock& operator=(const CRWLock&) = delete;

    // 0 when the reader table cannot grow for one more reading thread: nothing is held then.
    int AcquireRead() override;
    void ReleaseRead() override;
    unsigned AcquireWrite() override;
    void ReleaseWrite() override;

    // For checks; each takes the state section.
    int32_t ReaderCount();
    uint32_t TableCapacity();
    // The table position of the thread's entry, -1 when it holds no read.
    int EntryOf(std::thread::id thread);
    bool NoReadersSignalled();
    // Writes held or waiting (a writer counts from the moment it holds the gate).
    int WriteDepth() const { return m_writeDepth.load(std::memory_order_acquire); }

private:
    struct Reader {
        std::thread::id thread;   // default id: free
        int32_t count;
    };

    CRWLock() = default;
    bool Init();
    // Under the state section.
    Reader* Find(std::thread::id thread);
    // Under the state section: the thread's entry with one read more; false when the table
    // cannot grow.
    bool AddRef(std::thread::id thread);

    CEngCriticalSection m_gate;
    CEngCriticalSection m_state;
    cvnHost::Ref<cvnHost::Event> m_noReaders;
    int32_t m_readers = 0;
    uint32_t m_capacity = 0;
    Reader* m_table = nullptr;
    std::atomic<int> m_writeDepth{0};
};
