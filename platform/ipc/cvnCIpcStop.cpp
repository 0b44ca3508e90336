#include "cvnCIpcStop.h"

#include "cvnHost.h"

void cvnCIpcStop::Raise()
{
    m_now.store(true, std::memory_order_release);
}

void cvnCIpcStop::RaiseIn(uint32_t limitMs)
{
    if (m_timed.load(std::memory_order_acquire))
        return;
    m_deadline.store(cvnHost::TickCount() + limitMs, std::memory_order_relaxed);
    m_timed.store(true, std::memory_order_release);
}

bool cvnCIpcStop::Raised() const
{
    return m_now.load(std::memory_order_acquire) || m_timed.load(std::memory_order_acquire);
}

bool cvnCIpcStop::Stopped() const
{
    return Bound(1) == 0;
}

uint32_t cvnCIpcStop::Bound(uint32_t timeoutMs) const
{
    if (m_now.load(std::memory_order_acquire))
        return 0;
    if (!m_timed.load(std::memory_order_acquire))
        return timeoutMs;
    // Signed: the tick count wraps, and the deadline is never far ahead.
    const int32_t left = static_cast<int32_t>(m_deadline.load(std::memory_order_relaxed) - cvnHost::TickCount());
    if (left <= 0)
        return 0;
    return static_cast<uint32_t>(left) < timeoutMs ? static_cast<uint32_t>(left) : timeoutMs;
}
