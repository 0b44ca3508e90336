// The worker of the alarms component: carries out the queued commands in order, keeps the
// alarm logic configured, runs the checks on each position and guidance update, writes the
// day/night mode and the anchor position back to the settings, and publishes the events.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "AnchorAlarm.h"
#include "GpsFixAlarm.h"
#include "GuidanceAlarms.h"
#include "SunAlarms.h"
#include "cvnAlarmEvent.h"
#include "cvnCEventGroupThread.h"
#include "cvnCLockedCommandQueue.h"
#include "cvnOSAbstraction.h"

class CMapHandle;
class cvnAlarmsComponent;
class cvnCSettingValue;
class cvnOffRoadGuidanceData_t;
class cvnPVTData_t;
class cvnSerialObject;

class cvnAlarmsThread : public cvnCEventGroupThread {
public:
    // Worker command codes: the settings first, in the order of their identifiers but for the
    // anchor and geofence groups.
    static constexpr uint32_t kCmdGpsFixAcquiredEnabled = 1;
    static constexpr uint32_t kCmdGpsFixLostEnabled = 2;
    static constexpr uint32_t kCmdGpsFixLostTimeout = 3;
    static constexpr uint32_t kCmdOffCourseEnabled = 4;
    static constexpr uint32_t kCmdOffCourseDistance = 5;
    static constexpr uint32_t kCmdArrivalEnabled = 6;
    static constexpr uint32_t kCmdArrivalDistance = 7;
    static constexpr uint32_t kCmdWaypointEnabled = 8;
    static constexpr uint32_t kCmdWaypointDistance = 9;
    static constexpr uint32_t kCmdGeocacheEnabled = 10;
    static constexpr uint32_t kCmdGeocacheDistance = 11;
    static constexpr uint32_t kCmdPlaceEnabled = 12;
    static constexpr uint32_t kCmdPlaceDistance = 13;
    static constexpr uint32_t kCmdSunriseEnabled = 14;
    static constexpr uint32_t kCmdSunsetEnabled = 15;
    static constexpr uint32_t kCmdSunBefore = 16;
    static constexpr uint32_t kCmdSunAfter = 17;
    static constexpr uint32_t kCmdDayNight = 18;
    static constexpr uint32_t kCmdAnchorEnabled = 19;
    static constexpr uint32_t kCmdAnchorDistance = 20;
    static constexpr uint32_t kCmdAnchorStarted = 21;
    static constexpr uint32_t kCmdAnchorLatitude = 22;
    static constexpr uint32_t kCmdAnchorLongitude = 23;
    static constexpr uint32_t kCmdGeofenceSettings = 24;
    static constexpr uint32_t kCmdGeofenceBorder = 25;
    static constexpr uint32_t kCmdGeofenceScan = 26;
    static constexpr uint32_t kCmdGeofenceWarning = 27;
    static constexpr uint32_t kCmdGeofenceDetailOnly = 28;
    static constexpr uint32_t kCmdGuidance = 29;
    static constexpr uint32_t kCmdGuidanceReset = 30;
    static constexpr uint32_t kCmdPosition = 31;
    static constexpr uint32_t kCmdStop = 32;

    static constexpr uint32_t kStackBytes = 65536;
    static constexpr int kEventGroup = 10;
    static constexpr int kEventCount = 1;
    static constexpr int kCommandEvent = 0;
    // Capacity of the command queue in nominal words.
    static constexpr uint32_t kQueueWords = 512;

    explicit cvnAlarmsThread(cvnAlarmsComponent* component);
    // Stops the thread; the queue goes with whatever it still holds.
    ~cvnAlarmsThread() override;

    void Run() override;
    void OnResume() override { m_justResumed.store(true); }
    // Withdraws the map handle from the geofence logic; the next position renews it.
    void OnSuspend() override;
    int OnStart() override { return 0; }

    cvnCLockedCommandQueue& Commands() { return m_commands; }

private:
    // Carries out the queued commands; false once the stop command was among them.
    bool Drain();
    void Execute(uint32_t code, cvnSerialObject* payload);
    void Setting(uint32_t code, const cvnCSettingValue& value);
    void GuidanceCheck(const cvnOffRoadGuidanceData_t& guidance);
    void PositionChecks(const cvnPVTData_t& position);
    void SunStep(const cvnPVTData_t& position, bool resumed);
    void AnchorStep(const cvnPVTData_t& position, bool resumed);
    void GeofenceStep(const cvnPVTData_t& position, bool resumed);
    void ReleaseHandle();

    cvnAlarmsComponent* m_component;
    cvnCLockedCommandQueue m_commands;
    bool m_day = true;
    bool m_anchorEnabled = false;
    // The handle lent to the geofence logic, and whether it is to be given back: both under
    // the handle lock, which also covers the geofence check against OnSuspend.
    cvnOSCriticalSection_t m_handleLock{};
    bool m_handleLockReady = false;
    CMapHandle* m_handle = nullptr;
    bool m_renewHandle = false;
    std::atomic<bool> m_justResumed{false};
    cvnGpsFixAlarm_t m_gpsFixEvent;
    cvnNavAlarm_t m_guidanceEvent;
    cvnSunAlarm_t m_sunEvent;
    cvnAnchorAlarm_t m_anchorEvent;
    std::vector<cvnAlarmEvent_t> m_geofenceEvents;
};
