#include "cvnRCSearchStats.h"

#include <algorithm>

void cvnRCSearchStats::Added(uint32_t)
{
    ++m_counters[kOpenAdded];
    ++m_held;
    m_counters[kOpenPeak] = std::max(m_counters[kOpenPeak], m_held);
}

void cvnRCSearchStats::Clear()
{
    std::fill(std::begin(m_counters), std::end(m_counters), 0u);
    m_held = 0;
}

void cvnRCSearchStats::GetStats(uint32_t (&out)[kRCSearchCounterCount]) const
{
    std::copy(std::begin(m_counters), std::end(m_counters), out);
}
