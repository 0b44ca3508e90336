// The engine's reader/writer lock. Reads are re-entrant per thread, and a thread that already
// reads passes a waiting writer (code that reads while it reads relies on it). A writer may
// write again and read inside its write. The lock does not upgrade: a thread releases all its
// reads before it asks to write. Every acquire is paired with one release on the same thread.
#pragma once

class IRWLock {
public:
    virtual ~IRWLock() = default;
    // 1 with the read held, 0 when the read could not be registered (nothing is held then).
    virtual int AcquireRead() = 0;
    virtual void ReleaseRead() = 0;
    // The wait's result: 0 once the write is held.
    virtual unsigned AcquireWrite() = 0;
    virtual void ReleaseWrite() = 0;
};
