// One attachment of the IPC segment, with its own handle of the segment's lock.
// The lock is recursive for the thread that holds it and survives the death of its holder:
// the next locker takes it over and "WAIT_ABANDONED" goes to the debug output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cvnCIpcSegmentView.h"
#include "cvnCIpcStop.h"
#include "cvnHostShared.h"

class cvnCIpcSharedMemory {
public:
    // Opens (or creates) the lock now; the segment is attached by Attach or Create.
    explicit cvnCIpcSharedMemory(std::u16string key);
    ~cvnCIpcSharedMemory();

    cvnCIpcSharedMemory(const cvnCIpcSharedMemory&) = delete;
    cvnCIpcSharedMemory& operator=(const cvnCIpcSharedMemory&) = delete;

    // Attaches an existing segment; false when there is none.
    bool Attach();
    // Attaches the segment, creating it when no program has; only its creator clears it.
    bool Create();
    void Detach();
    bool IsAttached() const { return m_segment != nullptr; }
    bool HasLock() const { return m_mutex != nullptr; }
    // Valid while attached.
    cvnCIpcSegmentView View() const;

    // Waits for the lock up to timeoutMs (0xFFFFFFFF: without a limit). An abandoned lock
    // counts as taken.
    bool Lock(uint32_t timeoutMs);
    // Waits without a limit, but gives up (false) once stop is stopped; stop is looked at
    // every few milliseconds, so a thread that is being stopped never hangs on a peer's lock.
    // One short try is made even when stop is stopped already: what a shutdown still has to
    // write (its unbinding) gets a lock that is free. Without stop: no limit.
    bool LockUnless(const cvnCIpcStop* stop);
    void Unlock();

    // Holds the lock for a scope (see LockUnless).
    class Guard {
    public:
        Guard(cvnCIpcSharedMemory& memory, const cvnCIpcStop* stop)
            : m_memory(memory), m_locked(memory.LockUnless(stop))
        {
        }
        ~Guard()
        {
            if (m_locked)
                m_memory.Unlock();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

        explicit operator bool() const { return m_locked; }

    private:
        cvnCIpcSharedMemory& m_memory;
        const bool m_locked;
    };

private:
    cvnHost::LockResult TakeLock(uint32_t timeoutMs);

    std::u16string m_key;
    std::unique_ptr<cvnHost::NamedMutex> m_mutex;
    std::unique_ptr<cvnHost::SharedSegment> m_segment;
};
