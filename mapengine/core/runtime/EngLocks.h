// Engine locks. The registry: 100 slots of re-entrant lock objects, used by number. Above it
// the numbered engine locks 0 to 13 that guard process-wide resources:
//   0 layer data opening, 1 engine pool, 2 engine pool's own area, 3 hooked pool,
//   4 / 5 fixed-area allocators A / B, 6 file helpers (never blocks), 7 database pool,
//   8 general pool, 9 / 10 / 11 clipper / unit formatting / attribute text (one shared lock),
//   12 block pool, 13 unused (never blocks).
// Before EngLocksInit and after EngLocksFree the numbered locks do nothing.
#pragma once

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define CVN_HAVE_SINGLE_THREADED 1
#else
#define CVN_HAVE_SINGLE_THREADED 0
#endif

constexpr int kEngLockSlots = 100;
constexpr int kEngLockCount = 14;

constexpr int kEngLockLayerOpen = 0;
constexpr int kEngLockPool = 1;
constexpr int kEngLockPoolArea = 2;
constexpr int kEngLockHookedPool = 3;
constexpr int kEngLockAllocatorA = 4;
constexpr int kEngLockAllocatorB = 5;
constexpr int kEngLockFiles = 6;
constexpr int kEngLockDbPool = 7;
constexpr int kEngLockGeneralPool = 8;
constexpr int kEngLockClipper = 9;
constexpr int kEngLockUnitFormat = 10;
constexpr int kEngLockAttributeText = 11;
constexpr int kEngLockBlockPool = 12;
constexpr int kEngLockUnused = 13;

// Registry. A slot 0-99, or -1 when every slot is taken or no lock object can be made.
int EngLockCreate();
void EngLockDestroy(int slot);    // other numbers and empty slots are ignored
void EngLockAcquire(int slot);    // likewise
void EngLockRelease(int slot);
void EngLocksDestroyAll();

// Numbered locks. 1 when they exist (also when they existed before), 0 on failure.
int EngLocksInit();
void EngLockEnter(int number);   // numbers outside 0-13 are ignored
void EngLockLeave(int number);
void EngLocksFree();
int EngLocksInitialised();

// Whether the process has only the calling thread (the C library clears the flag when the
// first other thread is created and never sets it again while others may exist).
inline bool EngSoleThread()
{
#if CVN_HAVE_SINGLE_THREADED
    return __libc_single_threaded != 0;
#else
    return false;
#endif
}

// Holds a numbered lock for a short section that creates no thread (the small-block pools).
// While the process has no other thread nobody can be excluded, so the lock is not taken, as
// the C library's own allocator does.
class CEngShortLockGuard {
public:
    explicit CEngShortLockGuard(int number) : m_number(EngSoleThread() ? -1 : number)
    {
        if (m_number >= 0) {
            EngLockEnter(m_number);
        }
    }
    ~CEngShortLockGuard()
    {
        if (m_number >= 0) {
            EngLockLeave(m_number);
        }
    }
    CEngShortLockGuard(const CEngShortLockGuard&) = delete;
    CEngShortLockGuard& operator=(const CEngShortLockGuard&) = delete;

private:
    int m_number;
};

// Holds a numbered lock for a scope.
class CEngLockGuard {
public:
    explicit CEngLockGuard(int number) : m_number(number) { EngLockEnter(number); }
    ~CEngLockGuard() { EngLockLeave(m_number); }
    CEngLockGuard(const CEngLockGuard&) = delete;
    CEngLockGuard& operator=(const CEngLockGuard&) = delete;

private:
    int m_number;
};
