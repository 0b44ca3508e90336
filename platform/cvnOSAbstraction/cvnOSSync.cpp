// Critical sections: a recursive mutex built inside the owner's storage.
#include "cvnOSAbstraction.h"

#include <mutex>
#include <new>

namespace {

static_assert(sizeof(std::recursive_mutex) <= sizeof(cvnOSCriticalSection_t::storage),
              "a critical section must hold a recursive mutex");
static_assert(alignof(std::recursive_mutex) <= alignof(cvnOSCriticalSection_t),
              "a critical section must be aligned for a recursive mutex");

std::recursive_mutex* Mutex(cvnOSCriticalSection_t* cs)
{
    return std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage));
}

}  // namespace

int cvnOS_InitCS(cvnOSCriticalSection_t* cs)
{
    if (!cs)
        return -1;
    new (cs->storage) std::recursive_mutex;
    return 0;
}

int cvnOS_EnterCS(cvnOSCriticalSection_t* cs)
{
    if (!cs)
        return -1;
    Mutex(cs)->lock();
    return 0;
}

int cvnOS_TryEnterCS(cvnOSCriticalSection_t* cs)
{
    if (!cs)
        return -1;
    return Mutex(cs)->try_lock() ? 0 : -1;
}

int cvnOS_LeaveCS(cvnOSCriticalSection_t* cs)
{
    if (!cs)
        return -1;
    Mutex(cs)->unlock();
    return 0;
}

void cvnOS_DeleteCS(cvnOSCriticalSection_t* cs)
{
    if (cs)
        Mutex(cs)->~recursive_mutex();
}
