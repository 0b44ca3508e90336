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
    if (m_timeout == 0 || m_remaining == 0 || !IsEnabled())
        return;
    if (--m_remaining == 0) {
        OnTimeout();
        if (m_repeat)
            Reset();
    }
}

void cvnCInactivityTimer::Reset()
{
    m_remaining = m_timeout;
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
    m_remaining = m_timeout;
    if (m_onReset)
        m_onReset();
}
