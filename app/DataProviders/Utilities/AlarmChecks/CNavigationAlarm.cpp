#include "CNavigationAlarm.h"

#include <algorithm>
#include <limits>

#include "cvnOffRoadGuidanceData.h"

namespace {

CNavigationAlarm* g_alarm = nullptr;

uint32_t Metres(int32_t distance) { return static_cast<uint32_t>(std::max<int32_t>(distance, 0)); }

int32_t ToInt32(uint32_t value)
{
    return static_cast<int32_t>(std::min<uint32_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void CNavigationAlarm::ClearOffCourse()
{
    m_offCoursePending = false;
    m_offCourseFired = false;
    m_offCourseCounter = 0;
}

void CNavigationAlarm::Reset()
{
    ClearOffCourse();
    m_arrivalFired = false;
    m_proximityFired = false;
}

void CNavigationAlarm::Enable(int kind, bool on)
{
    if (!on) {
        m_enabled &= ~kind;
        return;
    }
    m_enabled |= kind;
    if ((kind & kOffCourse) != 0) {
        ClearOffCourse();
    }
    if ((kind & kArrival) != 0) {
        m_arrivalFired = false;
    }
    if ((kind & (kWaypointProximity | kGeocacheProximity | kPlaceProximity)) != 0) {
        m_proximityFired = false;
    }
}

void CNavigationAlarm::SetOffCourseDistance(int32_t distance)
{
    m_offCourseDistance = Metres(distance);
    ClearOffCourse();
}

void CNavigationAlarm::SetArrivalDistance(int32_t distance)
{
    m_arrivalDistance = Metres(distance);
    m_arrivalFired = false;
}

void CNavigationAlarm::SetWaypointDistance(int32_t distance)
{
    m_waypointDistance = Metres(distance);
    m_proximityFired = false;
}

void CNavigationAlarm::SetGeocacheDistance(int32_t distance)
{
    m_geocacheDistance = Metres(distance);
    m_proximityFired = false;
}

void CNavigationAlarm::SetPlaceDistance(int32_t distance)
{
    m_placeDistance = Metres(distance);
    m_proximityFired = false;
}

bool CNavigationAlarm::CheckOffCourse(uint32_t crossTrackError)
{
    if (m_offCourseDistance == 0 || (m_enabled & kOffCourse) == 0) {
        return false;
    }
    const bool off = crossTrackError >= m_offCourseDistance;
    if (m_offCourseFired) {
        if (++m_offCourseCounter >= kOffCourseQuietUpdates) {
            m_offCourseFired = false;
            m_offCoursePending = false;
            m_offCourseCounter = 0;
        }
        return false;
    }
    if (!m_offCoursePending) {
        if (off) {
            m_offCoursePending = true;
            m_offCourseCounter = 1;
        }
        return false;
    }
    if (off) {
        if (++m_offCourseCounter >= kOffCourseUpdates) {
            m_offCourseFired = true;
            m_offCourseCounter = 0;
            return true;
        }
    } else if (--m_offCourseCounter <= -kOffCourseUpdates) {
        m_offCoursePending = false;
        m_offCourseCounter = 0;
    }
    return false;
}

bool CNavigationAlarm::Check(const cvnOffRoadGuidanceData_t& guidance, cvnNavAlarm_t& event)
{
    if (guidance.targetIndex != m_lastTargetIndex) {
        Reset();
        m_lastTargetIndex = guidance.targetIndex;
    }
    const uint32_t distance = guidance.distanceToTarget;
    const int32_t kind = guidance.targetKind;
    int fired = 0;
    if (m_arrivalDistance != 0 && !m_arrivalFired && (m_enabled & kArrival) != 0 && kind != kTargetRoutePoint &&
        distance <= m_arrivalDistance) {
        // An arrival also stands for the proximity of the same target.
        m_arrivalFired = true;
        m_proximityFired = true;
        fired = kArrival;
    }
    if (fired == 0 && !m_proximityFired) {
        uint32_t limit = 0;
        int bit = 0;
        switch (kind) {
        case kTargetWaypoint:
        case kTargetLastRoutePoint:
            limit = m_waypointDistance;
            bit = kWaypointProximity;
            break;
        case kTargetGeocache:
            limit = m_geocacheDistance;
            bit = kGeocacheProximity;
            break;
        case kTargetPlace:
            limit = m_placeDistance;
            bit = kPlaceProximity;
            break;
        default:
            break;
        }
        if (limit != 0 && (m_enabled & bit) != 0 && distance <= limit) {
            m_proximityFired = true;
            fired = bit;
        }
    }
    if (fired == 0 && CheckOffCourse(guidance.crossTrackError)) {
        fired = kOffCourse;
    }
    if (fired == 0) {
        return false;
    }
    event.kind = fired;
    event.distance = ToInt32(distance);
    event.offCourseDistance = ToInt32(guidance.crossTrackError);
    event.pointIndex = guidance.targetIndex;
    event.pointKind = kind;
    return true;
}

void CreateNavigationAlarm()
{
    if (g_alarm == nullptr) {
        g_alarm = new CNavigationAlarm;
        SetGuidanceAlarms(g_alarm);
    }
}

void DestroyNavigationAlarm()
{
    if (g_alarm == nullptr) {
        return;
    }
    if (GetGuidanceAlarms() == g_alarm) {
        SetGuidanceAlarms(nullptr);
    }
    delete g_alarm;
    g_alarm = nullptr;
}
