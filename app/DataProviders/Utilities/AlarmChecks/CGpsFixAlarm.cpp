#include "CGpsFixAlarm.h"

#include <algorithm>

#include "cvnPVTData.h"

namespace {
CGpsFixAlarm* g_alarm = nullptr;
}  // namespace

void CGpsFixAlarm::Enable(int kind, bool on)
{
    if (on) {
        m_enabled |= kind;
    } else {
        m_enabled &= ~kind;
    }
}

void CGpsFixAlarm::SetTimeout(int32_t timeout) { m_timeout = std::max<int32_t>(timeout, 0); }

bool CGpsFixAlarm::Check(const cvnPVTData_t& position, cvnGpsFixAlarm_t& event)
{
    const bool fix = position.fixType != cvnPVTData_t::kNoFix;
    if (!m_primed) {
        // Updates before the first fix say nothing: the receiver is still starting.
        m_primed = fix;
        if (!fix) {
            return false;
        }
    }
    if (!m_hasFix && fix && (m_enabled & kFixAcquired) != 0) {
        m_hasFix = true;
        event.state = kFixAcquired;
        return true;
    }
    if (m_hasFix && !fix && (m_enabled & kFixLost) != 0) {
        if (m_lostCount >= m_timeout) {
            m_hasFix = false;
            m_lostCount = 0;
            event.state = kFixLost;
            return true;
        }
        ++m_lostCount;
    }
    return false;
}

void CreateGpsFixAlarm()
{
    if (g_alarm == nullptr) {
        g_alarm = new CGpsFixAlarm;
        SetGpsFixAlarm(g_alarm);
    }
}

void DestroyGpsFixAlarm()
{
    if (g_alarm == nullptr) {
        return;
    }
    if (GetGpsFixAlarm() == g_alarm) {
        SetGpsFixAlarm(nullptr);
    }
    delete g_alarm;
    g_alarm = nullptr;
}
