// The geofence alarm logic of the settings providers: tests the position against the map
// areas its definitions name, read through a map-database handle, and reports entering and
// leaving them. The logic's creator installs it here; until then GetGeofenceAlarm gives null.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "cvnAlarmEvent.h"

class CMapHandle;
class cvnPVTData_t;

class GeofenceAlarm {
public:
    // Check's result when it produced events.
    static constexpr int kEvents = 1;

    // The handle the check reads map areas with; null withdraws it.
    virtual void SetDbHandle(CMapHandle* handle) = 0;
    // The geofence definitions setting.
    virtual void SetSettings(const char16_t* text) = 0;
    // Distances in metres.
    virtual void SetBorderDistance(int32_t distance) = 0;
    virtual void SetScanDistance(int32_t distance) = 0;
    virtual void SetWarningEnabled(bool on) = 0;
    virtual void SetDetailMapOnly(bool on) = 0;
    // kEvents when the position produced events, appended to events in order.
    virtual int Check(const cvnPVTData_t& position, std::vector<cvnAlarmEvent_t>& events) = 0;
    // Marks the state for a fresh evaluation; the position is passed along but not needed.
    virtual void Reset(const cvnPVTData_t& position) = 0;

protected:
    virtual ~GeofenceAlarm() = default;
};

inline std::atomic<GeofenceAlarm*>& GeofenceAlarmSlot()
{
    static std::atomic<GeofenceAlarm*> alarm{nullptr};
    return alarm;
}
// The logic, or null when it was not created.
inline GeofenceAlarm* GetGeofenceAlarm() { return GeofenceAlarmSlot().load(); }
// Installed by its creator (and by tests); null removes it.
inline void SetGeofenceAlarm(GeofenceAlarm* alarm) { GeofenceAlarmSlot().store(alarm); }
