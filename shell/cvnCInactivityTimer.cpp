#include "cvnCInactivityTimer.h"

namespace {
// The monitor ticks once a second.
constexpr int kTickMs = 1000;
}  // namespace

void cvnCInactivityTimer::AddRef()
{
    m_refs.fetch_add(1, std::memory_order_relaxed);
}

void cvnCInactivityTimer::Release()
{
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void cvnCInactivityTimer::OnInactiveTick()
{
    if (m_timeout == 0 || !IsEnabled())
        return;
    // A reset or a new time-out from another thread may come between the read and the count.
    int left = m_remaining.load();
    do {
        if (left <= 0)
            return;
    } while (!m_remaining.compare_exchange_weak(left, left - 1));
    if (left == 1) {
        OnTimeout();
        if (m_repeat)
            Reset();
    }
}

void cvnCInactivityTimer::Reset()
{
    m_remaining = m_timeout.load();
}

void cvnCInactivityTimer::SetTimeout(int seconds)
{
    // Widened: the seconds come from other programs.
    m_timeout = static_cast<int>(static_cast<long long>(seconds) * kTickMs / kTickMs);
    Reset();
}

void cvnCInactivityTimer::Start()
{
    m_enabled = true;
    Reset();
}

void cvnCInactivityTimer::Stop()
{
    m_enabled = false;
}

bool cvnCInactivityTimer::IsEnabled()
{
    return m_enabled;
}

void cvnCShellInactivityTimer::OnTimeout()
{
    if (m_onTimeout)
        m_onTimeout();
}

void cvnCShellInactivityTimer::Reset()
{
    m_remaining = m_timeout.load();
    if (m_onReset)
        m_onReset();
}
