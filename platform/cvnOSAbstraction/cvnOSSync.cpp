// Critical sections: a plain mutex inside the owner's storage, with the holder and its depth
// beside it, so that the holder enters again without touching the mutex.
#include "cvnOSAbstraction.h"

#include <mutex>
#include <new>

namespace {

static_assert(sizeof(std::mutex) <= sizeof(cvnOSCriticalSection_t::storage),
              "a critical section must hold a mutex");
static_assert(alignof(std::mutex) <= alignof(cvnOSCriticalSection_t),
              "a critical section must be aligned for a mutex");

std::mutex* Mutex(cvnOSCriticalSection_t* cs)
{
    return std::launder(reinterpret_cast<std::mutex*>(cs->storage));
}

bool Held(const cvnOSCriticalSection_t* cs)
{
    return __atomic_load_n(&cs->owner, __ATOMIC_RELAXED) == cvnOS_ThreadTag();
}

// Written only by the thread that holds the mutex.
void Take(cvnOSCriticalSection_t* cs)
{
    __atomic_store_n(&cs->owner, cvnOS_ThreadTag(), __ATOMIC_RELAXED);
    cs->depth = 1;
}

}  // namespace

int cvnOS_InitCS(cvnOSCriticalSection_t* cs)
{
    if (!cs)
        return -1;
    cs->owner = nullptr;
    cs->depth = 0;
    new (cs->storage) std::mutex;
    return 0;
}

// cvnOS_EnterCS found the thread not holding it.
int cvnOS_EnterCSFirst(cvnOSCriticalSection_t* cs)
{
    if (!cs)
        return -1;
    Mutex(cs)->lock();
    Take(cs);
    return 0;
}

int cvnOS_TryEnterCS(cvnOSCriticalSection_t* cs)
{
    if (!cs)
        return -1;
    if (Held(cs)) {
        ++cs->depth;
        return 0;
    }
    if (!Mutex(cs)->try_lock())
        return -1;
    Take(cs);
    return 0;
}

int cvnOS_LeaveCSLast(cvnOSCriticalSection_t* cs)
{
    // Leaving a section the thread does not hold is refused, not undefined.
    if (!cs || !Held(cs) || cs->depth == 0)
        return -1;
    if (--cs->depth != 0)
        return 0;
    __atomic_store_n(&cs->owner, nullptr, __ATOMIC_RELAXED);
    Mutex(cs)->unlock();
    return 0;
}

void cvnOS_DeleteCS(cvnOSCriticalSection_t* cs)
{
    if (cs)
        Mutex(cs)->~mutex();
}
