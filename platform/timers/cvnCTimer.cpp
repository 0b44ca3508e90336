#include "cvnCTimer.h"

#include <cstdlib>
#include <new>

namespace {

constexpr uint32_t kResolutionMs = 10;

}  // namespace

cvnCTimer* cvnCTimer::Create(uint32_t periodMs, bool periodic, Callback callback, uintptr_t argument)
{
    void* memory = std::malloc(sizeof(cvnCTimer));
    if (memory == nullptr)
        return nullptr;
    cvnCTimer* timer = new (memory) cvnCTimer();
    timer->m_periodMs = periodMs;
    timer->m_periodic = periodic ? 1 : 0;
    timer->m_callback = callback;
    timer->m_argument = argument;
    return timer;
}

int cvnCTimer::Start(cvnCTimer* timer)
{
    if (timer == nullptr)
        return -1;
    const uint32_t id = cvnHost::TimeSetEvent(timer->m_periodMs, kResolutionMs, timer->m_callback,
                                              timer->m_argument, timer->m_periodic != 0);
    if (id == 0)
        return -1;
    // A restart must not leave the previous event firing with no id left to kill it.
    // A one-shot event that already fired is unknown to the host; that kill simply fails.
    if (timer->m_running != 0)
        cvnHost::TimeKillEvent(timer->m_id);
    timer->m_id = id;
    timer->m_running = 1;
    return 0;
}

int cvnCTimer::Stop(cvnCTimer* timer)
{
    if (timer == nullptr || timer->m_running == 0)
        return 0;
    // A one-shot event is gone once it has fired; its id is never reused, so a refused kill
    // of a one-shot means it already ran and the timer is stopped.
    if (cvnHost::TimeKillEvent(timer->m_id) != 0 && timer->m_periodic != 0)
        return -1;
    timer->m_running = 0;
    timer->m_id = 0;
    return 0;
}

int cvnCTimer::Destroy(cvnCTimer* timer)
{
    if (timer == nullptr)
        return 0;
    Stop(timer);
    timer->~cvnCTimer();
    std::free(timer);
    return 0;
}
