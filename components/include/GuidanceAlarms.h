// The guidance alarm logic of the settings providers: off-course, arrival and the proximity of
// the guidance target (waypoint, geocache, place). The logic's creator installs it here; until
// then GetGuidanceAlarms gives null.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnSerialObject.h"

class cvnOffRoadGuidanceData_t;

// The value of item 0x07000002. The byte form is empty: it travels by copy only.
class cvnNavAlarm_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer&) const override { return 0; }
    int DeSerialize(cvnCSerialBuffer&) override { return 0; }

    int32_t kind = 0;               // one of the kinds below
    int32_t distance = 0;           // metres to the point (arrival, proximity)
    int32_t offCourseDistance = 0;  // metres off the course
    int32_t pointIndex = 0;         // of the target point in the active route
    int32_t pointKind = 0;          // 0 waypoint, 1 geocache, else a place
};

class GuidanceAlarms {
public:
    // Alarm kinds, as bits; all are on at creation.
    static constexpr int kOffCourse = 1;
    static constexpr int kArrival = 2;
    static constexpr int kWaypointProximity = 4;
    static constexpr int kGeocacheProximity = 8;
    static constexpr int kPlaceProximity = 16;

    // Forgets the alarms already raised for the current guidance target.
    virtual void Reset() = 0;
    virtual void Enable(int kind, bool on) = 0;
    // Thresholds in metres (defaults 20, 10, 50, 20, 50).
    virtual void SetOffCourseDistance(int32_t distance) = 0;
    virtual void SetArrivalDistance(int32_t distance) = 0;
    virtual void SetWaypointDistance(int32_t distance) = 0;
    virtual void SetGeocacheDistance(int32_t distance) = 0;
    virtual void SetPlaceDistance(int32_t distance) = 0;
    // True when the guidance state produced an event (then written into event).
    virtual bool Check(const cvnOffRoadGuidanceData_t& guidance, cvnNavAlarm_t& event) = 0;

protected:
    virtual ~GuidanceAlarms() = default;
};

inline std::atomic<GuidanceAlarms*>& GuidanceAlarmsSlot()
{
    static std::atomic<GuidanceAlarms*> alarms{nullptr};
    return alarms;
}
// The logic, or null when it was not created.
inline GuidanceAlarms* GetGuidanceAlarms() { return GuidanceAlarmsSlot().load(); }
// Installed by its creator (and by tests); null removes it.
inline void SetGuidanceAlarms(GuidanceAlarms* alarms) { GuidanceAlarmsSlot().store(alarms); }
