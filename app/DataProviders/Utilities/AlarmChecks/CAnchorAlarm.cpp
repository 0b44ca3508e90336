#include "CAnchorAlarm.h"

#include <cmath>
#include <limits>

#include "cvnGeodesy.h"
#include "cvnPVTData.h"

namespace {
CAnchorAlarm* g_alarm = nullptr;
}  // namespace

bool CAnchorAlarm::Check(const cvnPVTData_t& position, cvnAnchorAlarm_t& event)
{
    // A fix at standstill carries no drift worth an alarm (the receiver reports 0 when it
    // holds its position).
    if (!m_started || m_fired || position.fixType == cvnPVTData_t::kNoFix || position.speed == 0.0f) {
        return false;
    }
    const double distance = cvnGeoInverse(m_latitude, m_longitude, position.position.latitude,
                                          position.position.longitude, nullptr, nullptr, 0);
    if (!(distance > m_distance)) {
        return false;
    }
    m_fired = true;
    event.state = 1;
    event.distance = distance < static_cast<double>(std::numeric_limits<int32_t>::max())
                         ? static_cast<int32_t>(distance)
                         : std::numeric_limits<int32_t>::max();
    return true;
}

void CreateAnchorAlarm()
{
    if (g_alarm == nullptr) {
        g_alarm = new CAnchorAlarm;
        SetAnchorAlarm(g_alarm);
    }
}

void DestroyAnchorAlarm()
{
    if (g_alarm == nullptr) {
        return;
    }
    if (GetAnchorAlarm() == g_alarm) {
        SetAnchorAlarm(nullptr);
    }
    delete g_alarm;
    g_alarm = nullptr;
}
