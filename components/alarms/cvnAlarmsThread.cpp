#include "cvnAlarmsThread.h"

#include "GeofenceAlarm.h"
#include "bvErrorLog.h"
#include "cvnAlarmsComponent.h"
#include "cvnAlarmsGuidance.h"
#include "cvnCLockGuard.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnPVTData.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"

namespace {

constexpr const char* kSource = "cvnAlarmsComponent";

// Writes a setting through the saved-settings component answering for it; without one the
// value is not kept.
void WriteSetting(uint32_t dataId, const cvnCSettingValue& value)
{
    auto* settings = dynamic_cast<cvnSavedSettingsComponent*>(cvnCManager::GetComponent(dataId));
    if (settings != nullptr) {
        settings->SetValue(dataId, value);
    }
}

}  // namespace

cvnAlarmsThread::cvnAlarmsThread(cvnAlarmsComponent* component)
    : cvnCEventGroupThread(kStackBytes, component, CVN_THREAD_PRIORITY_NORMAL, kEventGroup, kEventCount),
      m_component(component),
      m_commands(kQueueWords)
{
    m_handleLockReady = cvnOS_InitCS(&m_handleLock) == 0;
    if (!m_handleLockReady) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to create the handle lock");
    }
}

cvnAlarmsThread::~cvnAlarmsThread()
{
    Stop();
    if (m_handleLockReady) {
        cvnOS_DeleteCS(&m_handleLock);
    }
}

void cvnAlarmsThread::Run()
{
    if (m_component == nullptr) {
        return;
    }
    int index = -1;
    while (Wait(index, CVN_INFINITE) == 0) {
        if (!Drain()) {
            break;
        }
    }
    ReleaseHandle();
}

bool cvnAlarmsThread::Drain()
{
    uint32_t code = 0;
    cvnSerialObject* payload = nullptr;
    while (m_commands.Front(code, payload)) {
        if (code == kCmdStop) {
            m_commands.Pop();
            return false;
        }
        Execute(code, payload);
        m_commands.Pop();
    }
    return true;
}

void cvnAlarmsThread::Execute(uint32_t code, cvnSerialObject* payload)
{
    if (code >= kCmdGpsFixAcquiredEnabled && code <= kCmdGeofenceDetailOnly) {
        if (const auto* value = dynamic_cast<const cvnCSettingValue*>(payload)) {
            Setting(code, *value);
        }
        return;
    }
    switch (code) {
    case kCmdGuidance:
        if (const auto* guidance = dynamic_cast<const cvnOffRoadGuidanceData_t*>(payload)) {
            GuidanceCheck(*guidance);
        }
        break;
    case kCmdGuidanceReset:
        if (GuidanceAlarms* alarms = GetGuidanceAlarms()) {
            alarms->Reset();
        }
        break;
    case kCmdPosition:
        if (const auto* position = dynamic_cast<const cvnPVTData_t*>(payload)) {
            PositionChecks(*position);
        }
        break;
    default:
        break;
    }
}

void cvnAlarmsThread::Setting(uint32_t code, const cvnCSettingValue& value)
{
    const int32_t number = value.GetInt();
    const bool on = number != 0;
    GpsFixAlarm* gpsFix = GetGpsFixAlarm();
    GuidanceAlarms* guidance = GetGuidanceAlarms();
    SunAlarms* sun = GetSunAlarms();
    AnchorAlarm* anchor = GetAnchorAlarm();
    GeofenceAlarm* geofence = GetGeofenceAlarm();
    switch (code) {
    case kCmdGpsFixAcquiredEnabled:
        if (gpsFix != nullptr) gpsFix->Enable(GpsFixAlarm::kFixAcquired, on);
        break;
    case kCmdGpsFixLostEnabled:
        if (gpsFix != nullptr) gpsFix->Enable(GpsFixAlarm::kFixLost, on);
        break;
    case kCmdGpsFixLostTimeout:
        if (gpsFix != nullptr) gpsFix->SetTimeout(number);
        break;
    case kCmdOffCourseEnabled:
        if (guidance != nullptr) guidance->Enable(GuidanceAlarms::kOffCourse, on);
        break;
    case kCmdOffCourseDistance:
        if (guidance != nullptr) guidance->SetOffCourseDistance(number);
        break;
    case kCmdArrivalEnabled:
        if (guidance != nullptr) guidance->Enable(GuidanceAlarms::kArrival, on);
        break;
    case kCmdArrivalDistance:
        if (guidance != nullptr) guidance->SetArrivalDistance(number);
        break;
    case kCmdWaypointEnabled:
        if (guidance != nullptr) guidance->Enable(GuidanceAlarms::kWaypointProximity, on);
        break;
    case kCmdWaypointDistance:
        if (guidance != nullptr) guidance->SetWaypointDistance(number);
        break;
    case kCmdGeocacheEnabled:
        if (guidance != nullptr) guidance->Enable(GuidanceAlarms::kGeocacheProximity, on);
        break;
    case kCmdGeocacheDistance:
        if (guidance != nullptr) guidance->SetGeocacheDistance(number);
        break;
    case kCmdPlaceEnabled:
        if (guidance != nullptr) guidance->Enable(GuidanceAlarms::kPlaceProximity, on);
        break;
    case kCmdPlaceDistance:
        if (guidance != nullptr) guidance->SetPlaceDistance(number);
        break;
    case kCmdSunriseEnabled:
        if (sun != nullptr) sun->Enable(SunAlarms::kSunrise, on);
        break;
    case kCmdSunsetEnabled:
        if (sun != nullptr) sun->Enable(SunAlarms::kSunset, on);
        break;
    case kCmdSunBefore:
        if (sun != nullptr) sun->SetBefore(number);
        break;
    case kCmdSunAfter:
        if (sun != nullptr) sun->SetAfter(number);
        break;
    case kCmdDayNight:
        m_day = on;
        break;
    case kCmdAnchorEnabled:
        m_anchorEnabled = on;
        if (!on && anchor != nullptr) {
            anchor->Start(0);
            anchor->Reset();
        }
        break;
    case kCmdAnchorDistance:
        if (anchor != nullptr) {
            anchor->SetDistance(number);
            anchor->Reset();
        }
        break;
    case kCmdAnchorStarted:
        if (anchor != nullptr) anchor->Start(on ? 1 : 0);
        break;
    case kCmdAnchorLatitude:
        if (anchor != nullptr) anchor->SetLatitude(value.GetDouble());
        break;
    case kCmdAnchorLongitude:
        if (anchor != nullptr) anchor->SetLongitude(value.GetDouble());
        break;
    case kCmdGeofenceSettings:
        if (geofence != nullptr) {
            const char16_t* text = value.GetText();
            geofence->SetSettings(text != nullptr ? text : u"");
        }
        break;
    case kCmdGeofenceBorder:
        if (geofence != nullptr) geofence->SetBorderDistance(number);
        break;
    case kCmdGeofenceScan:
        if (geofence != nullptr) geofence->SetScanDistance(number);
        break;
    case kCmdGeofenceWarning:
        if (geofence != nullptr) geofence->SetWarningEnabled(on);
        break;
    case kCmdGeofenceDetailOnly:
        if (geofence != nullptr) geofence->SetDetailMapOnly(on);
        break;
    default:
        break;
    }
}

void cvnAlarmsThread::GuidanceCheck(const cvnOffRoadGuidanceData_t& guidance)
{
    GuidanceAlarms* alarms = GetGuidanceAlarms();
    if (alarms != nullptr && cvnAlarmsGuidanceActive(guidance) && alarms->Check(guidance, m_guidanceEvent)) {
        m_component->PublishGuidance(m_guidanceEvent);
    }
}

void cvnAlarmsThread::PositionChecks(const cvnPVTData_t& position)
{
    // Taken at once, so that a resume during the checks counts for the next position.
    const bool resumed = m_justResumed.exchange(false);
    if (GpsFixAlarm* gpsFix = GetGpsFixAlarm()) {
        if (gpsFix->Check(position, m_gpsFixEvent)) {
            m_component->PublishGpsFix(m_gpsFixEvent);
        }
    }
    SunStep(position, resumed);
    AnchorStep(position, resumed);
    GeofenceStep(position, resumed);
}

void cvnAlarmsThread::SunStep(const cvnPVTData_t& position, bool resumed)
{
    SunAlarms* sun = GetSunAlarms();
    if (sun == nullptr) {
        return;
    }
    if (resumed) {
        sun->Reset(position);
    }
    if (sun->Check(position, m_sunEvent)) {
        m_component->PublishSun(m_sunEvent);
    }
    uint8_t state = 0;
    if (sun->GetDayNight(state) && (state == SunAlarms::kDay) != m_day) {
        // The setting is written with the mode the worker now holds, so that its echo (the
        // day/night command) agrees with it whatever the state's value.
        m_day = state == SunAlarms::kDay;
        WriteSetting(cvnAlarmsComponent::SM_SETTING_ALARMS_CURRENT_DAYNIGHT_MODE, cvnCSettingValue(m_day ? 1 : 0));
    }
}

void cvnAlarmsThread::AnchorStep(const cvnPVTData_t& position, bool resumed)
{
    AnchorAlarm* anchor = GetAnchorAlarm();
    if (!m_anchorEnabled || anchor == nullptr) {
        return;
    }
    if (!anchor->IsStarted()) {
        if (position.fixType == cvnPVTData_t::kNoFix) {
            return;
        }
        const double latitude = position.position.latitude;
        const double longitude = position.position.longitude;
        anchor->SetLatitude(latitude);
        anchor->SetLongitude(longitude);
        anchor->Start(1);
        WriteSetting(cvnAlarmsComponent::SM_SETTING_ALARMS_ANCHOR_ALARM_STARTED, cvnCSettingValue(int32_t{1}));
        WriteSetting(cvnAlarmsComponent::SM_SETTING_ALARMS_ANCHOR_ALARM_LAT, cvnCSettingValue(latitude));
        WriteSetting(cvnAlarmsComponent::SM_SETTING_ALARMS_ANCHOR_ALARM_LON, cvnCSettingValue(longitude));
    }
    if (resumed) {
        anchor->Reset();
    }
    if (anchor->Check(position, m_anchorEvent)) {
        m_component->PublishAnchor(m_anchorEvent);
    }
}

void cvnAlarmsThread::GeofenceStep(const cvnPVTData_t& position, bool resumed)
{
    GeofenceAlarm* geofence = GetGeofenceAlarm();
    if (geofence == nullptr) {
        return;
    }
    if (resumed) {
        geofence->Reset(position);
    }
    // The list is the check's output: it starts empty so that no event is published twice.
    m_geofenceEvents.clear();
    int result = 0;
    {
        cvnCLockGuard guard(m_handleLockReady ? &m_handleLock : nullptr);
        if (m_renewHandle) {
            if (m_handle != nullptr) {
                cvnZephraManager::ReleaseDbHandle(m_handle);
            }
            m_handle = nullptr;
            m_renewHandle = false;
        }
        if (m_handle == nullptr) {
            // A refused request leaves the logic without a handle; the next position asks again.
            CMapHandle* handle = nullptr;
            if (cvnZephraManager::ObtainDbHandle(handle) != 0) {
                handle = nullptr;
            }
            m_handle = handle;
            geofence->SetDbHandle(m_handle);
        }
        result = geofence->Check(position, m_geofenceEvents);
    }
    if (result == GeofenceAlarm::kEvents) {
        for (const cvnAlarmEvent_t& event : m_geofenceEvents) {
            m_component->PublishGeofence(event);
        }
    }
}

void cvnAlarmsThread::OnSuspend()
{
    GeofenceAlarm* geofence = GetGeofenceAlarm();
    if (geofence == nullptr) {
        return;
    }
    cvnCLockGuard guard(m_handleLockReady ? &m_handleLock : nullptr);
    m_renewHandle = true;
    geofence->SetDbHandle(nullptr);
}

void cvnAlarmsThread::ReleaseHandle()
{
    cvnCLockGuard guard(m_handleLockReady ? &m_handleLock : nullptr);
    if (m_handle != nullptr) {
        cvnZephraManager::ReleaseDbHandle(m_handle);
        m_handle = nullptr;
    }
}
