// The guidance alarms: off course, arrival at the target and the proximity of a waypoint,
// geocache or place target. Each fires once per target; a new target index re-arms them all,
// and the off-course alarm re-arms itself 300 updates after it fired. One object per
// process, installed as the alarms component's guidance logic.
#pragma once

#include <cstdint>

#include "GuidanceAlarms.h"

class CNavigationAlarm : public GuidanceAlarms {
public:
    // Target kinds of the guidance record.
    static constexpr int32_t kTargetWaypoint = 0;
    static constexpr int32_t kTargetGeocache = 1;
    static constexpr int32_t kTargetPlace = 2;
    static constexpr int32_t kTargetRoutePoint = 3;
    static constexpr int32_t kTargetLastRoutePoint = 4;
    // Updates in a row on one side of the off-course distance that fire or drop the alarm.
    static constexpr int kOffCourseUpdates = 5;
    // Updates after an off-course alarm before the next one can come.
    static constexpr int kOffCourseQuietUpdates = 300;

    CNavigationAlarm() = default;
    ~CNavigationAlarm() override = default;

    void Reset() override;
    // On re-arms the alarm; off only switches it off.
    void Enable(int kind, bool on) override;
    // Metres; a negative value counts as 0 (the alarm is off).
    void SetOffCourseDistance(int32_t distance) override;
    void SetArrivalDistance(int32_t distance) override;
    void SetWaypointDistance(int32_t distance) override;
    void SetGeocacheDistance(int32_t distance) override;
    void SetPlaceDistance(int32_t distance) override;
    bool Check(const cvnOffRoadGuidanceData_t& guidance, cvnNavAlarm_t& event) override;

private:
    void ClearOffCourse();
    bool CheckOffCourse(uint32_t crossTrackError);

    int m_enabled = kOffCourse | kArrival | kWaypointProximity | kGeocacheProximity | kPlaceProximity;
    uint32_t m_offCourseDistance = 20;
    uint32_t m_arrivalDistance = 10;
    uint32_t m_waypointDistance = 50;
    uint32_t m_geocacheDistance = 20;
    uint32_t m_placeDistance = 50;
    bool m_offCoursePending = false;
    bool m_offCourseFired = false;
    int m_offCourseCounter = 0;
    bool m_arrivalFired = false;
    bool m_proximityFired = false;
    int32_t m_lastTargetIndex = -1;
};

// Creates the process's object and installs it (GetGuidanceAlarms); a second call does nothing.
void CreateNavigationAlarm();
// Removes and destroys it; GetGuidanceAlarms gives null afterwards.
void DestroyNavigationAlarm();
