#include "cvnHostSpin.h"

#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace cvnHost {
namespace {

thread_local uint32_t t_spinMicroseconds = 0;

bool SeveralProcessors()
{
    static const bool several = ::sysconf(_SC_NPROCESSORS_ONLN) > 1;
    return several;
}

}  // namespace

WaitSpinScope::WaitSpinScope(uint32_t microseconds) : m_previous(t_spinMicroseconds)
{
    t_spinMicroseconds = SeveralProcessors() ? microseconds : 0;
}

WaitSpinScope::~WaitSpinScope()
{
    t_spinMicroseconds = m_previous;
}

uint32_t WaitSpinMicroseconds()
{
    return t_spinMicroseconds;
}

namespace detail {

uint64_t SpinClockNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

void SpinYield()
{
    ::sched_yield();
}

}  // namespace detail
}  // namespace cvnHost
