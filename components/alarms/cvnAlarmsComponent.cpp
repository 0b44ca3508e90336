#include "cvnAlarmsComponent.h"

#include <new>

#include "bvErrorLog.h"
#include "cvnAlarmsGuidance.h"
#include "cvnAlarmsThread.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnIntValue.h"
#include "cvnPVTData.h"

namespace {

constexpr const char* kSource = "cvnAlarmsComponent";
constexpr const char* kEnqueueFailed = "Alarms: Failed to enqueue command.";

using Thread = cvnAlarmsThread;
using Component = cvnAlarmsComponent;

struct SettingCommand {
    uint32_t dataId;
    uint32_t code;
};

// The settings in the order of subscription, which is also the order of their first delivery:
// the anchor's distance and position come before its started and enabled flags, the geofence
// distances and flags before its definitions.
constexpr SettingCommand kSettings[] = {
    {Component::SM_SETTING_ALARMS_GPS_FIX_ACQUIRED_ALARM_ENABLED, Thread::kCmdGpsFixAcquiredEnabled},
    {Component::SM_SETTING_ALARMS_GPS_FIX_LOST_ALARM_ENABLED, Thread::kCmdGpsFixLostEnabled},
    {Component::SM_SETTING_ALARMS_GPS_FIX_LOST_TIMEOUT, Thread::kCmdGpsFixLostTimeout},
    {Component::SM_SETTING_ALARMS_XTE_ALARM_ENABLED, Thread::kCmdOffCourseEnabled},
    {Component::SM_SETTING_ALARMS_XTE_ALARM_DISTANCE, Thread::kCmdOffCourseDistance},
    {Component::SM_SETTING_ALARMS_ARRIVAL_ALARM_ENABLED, Thread::kCmdArrivalEnabled},
    {Component::SM_SETTING_ALARMS_ARRIVAL_ALARM_DISTANCE, Thread::kCmdArrivalDistance},
    {Component::SM_SETTING_ALARMS_WP_PROX_ALARM_ENABLED, Thread::kCmdWaypointEnabled},
    {Component::SM_SETTING_ALARMS_WP_PROX_ALARM_DISTANCE, Thread::kCmdWaypointDistance},
    {Component::SM_SETTING_ALARMS_GC_PROX_ALARM_ENABLED, Thread::kCmdGeocacheEnabled},
    {Component::SM_SETTING_ALARMS_GC_PROX_ALARM_DISTANCE, Thread::kCmdGeocacheDistance},
    {Component::SM_SETTING_ALARMS_PL_PROX_ALARM_ENABLED, Thread::kCmdPlaceEnabled},
    {Component::SM_SETTING_ALARMS_PL_PROX_ALARM_DISTANCE, Thread::kCmdPlaceDistance},
    {Component::SM_SETTING_ALARMS_SUNRISE_ALARM_ENABLED, Thread::kCmdSunriseEnabled},
    {Component::SM_SETTING_ALARMS_SUNSET_ALARM_ENABLED, Thread::kCmdSunsetEnabled},
    {Component::SM_SETTING_ALARMS_SUN_ALARM_BEFORE_TIMEOUT, Thread::kCmdSunBefore},
    {Component::SM_SETTING_ALARMS_SUN_ALARM_AFTER_TIMEOUT, Thread::kCmdSunAfter},
    {Component::SM_SETTING_ALARMS_CURRENT_DAYNIGHT_MODE, Thread::kCmdDayNight},
    {Component::SM_SETTING_ALARMS_ANCHOR_ALARM_DISTANCE, Thread::kCmdAnchorDistance},
    {Component::SM_SETTING_ALARMS_ANCHOR_ALARM_LAT, Thread::kCmdAnchorLatitude},
    {Component::SM_SETTING_ALARMS_ANCHOR_ALARM_LON, Thread::kCmdAnchorLongitude},
    {Component::SM_SETTING_ALARMS_ANCHOR_ALARM_STARTED, Thread::kCmdAnchorStarted},
    {Component::SM_SETTING_ALARMS_ANCHOR_ALARM_ENABLED, Thread::kCmdAnchorEnabled},
    {Component::SM_SETTING_ALARMS_GEOFENCE_BORDER_DISTANCE, Thread::kCmdGeofenceBorder},
    {Component::SM_SETTING_ALARMS_GEOFENCE_SCAN_DISTANCE, Thread::kCmdGeofenceScan},
    {Component::SM_SETTING_ALARMS_GEOFENCE_WARNING_ENABLED, Thread::kCmdGeofenceWarning},
    {Component::SM_SETTING_ALARMS_GEOFENCE_SETTINGS, Thread::kCmdGeofenceSettings},
    {Component::SM_SETTING_ALARMS_GEOFENCE_DETAIL_MAP_ONLY, Thread::kCmdGeofenceDetailOnly},
};

// The worker command of a setting; 0 for an identifier that is not an alarm setting.
uint32_t SettingCode(uint32_t dataId)
{
    for (const SettingCommand& setting : kSettings) {
        if (setting.dataId == dataId) {
            return setting.code;
        }
    }
    return 0;
}

}  // namespace

cvnAlarmsComponent::cvnAlarmsComponent()
    : m_gpsFix(kGpsFixEvent, true),
      m_guidance(kGuidanceEvent, true),
      m_sun(kSunEvent, true),
      m_anchor(kAnchorEvent, true),
      m_geofence(kGeofenceEvent, true)
{
}

cvnAlarmsComponent::~cvnAlarmsComponent()
{
    UnsubscribeAll();
    if (m_worker != nullptr) {
        // Urgent, so that it is carried out before what is still queued. Should the queue be
        // full, the stop request of UnregisterThread still ends the worker.
        if (m_worker->Commands().PostRecord(Thread::kCmdStop, cvnIntValue_t(0), true) ==
            cvnCLockedCommandQueue::kPosted) {
            m_worker->Signal(Thread::kCommandEvent);
        }
        if (m_workerRegistered) {
            UnregisterThread(m_worker);
        } else {
            delete m_worker;
        }
        m_worker = nullptr;
    }
}

cvnData* cvnAlarmsComponent::GetDataObject(uint32_t dataId)
{
    switch (dataId) {
    case kGpsFixEvent:
        return &m_gpsFix;
    case kGuidanceEvent:
        return &m_guidance;
    case kSunEvent:
        return &m_sun;
    case kAnchorEvent:
        return &m_anchor;
    case kGeofenceEvent:
        return &m_geofence;
    default:
        return nullptr;
    }
}

int cvnAlarmsComponent::Init()
{
    int result = 0;
    m_worker = new (std::nothrow) cvnAlarmsThread(this);
    if (m_worker == nullptr) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to create the worker");
        result = -1;
    } else if (RegisterThread(m_worker) != 0) {
        // A worker that never ran is of no use: nothing is subscribed for it.
        result = -1;
    } else {
        m_workerRegistered = true;
        cvnBCComponent* settings = cvnCManager::GetComponent(SM_SETTING_ALARMS_GPS_FIX_ACQUIRED_ALARM_ENABLED);
        if (settings == nullptr) {
            bvErrorLog_Write(kSource, __LINE__, "No component for the alarm settings");
            result = -1;
        } else {
            for (const SettingCommand& setting : kSettings) {
                Subscribe(settings, setting.dataId, CVN_DEFAULT_PRIORITY);
            }
            for (uint32_t dataId : {kGuidanceStarted, kGuidance, kPosition}) {
                Subscribe(cvnCManager::GetComponent(dataId), dataId, CVN_DEFAULT_PRIORITY);
            }
        }
    }
    m_started.store(true);
    return result;
}

cvnDataCallback cvnAlarmsComponent::GetCallback(uint32_t dataId)
{
    if (dataId == kGuidanceStarted || dataId == kGuidance || dataId == kPosition || SettingCode(dataId) != 0) {
        return &cvnAlarmsComponent::OnData;
    }
    return nullptr;
}

int cvnAlarmsComponent::OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* self = static_cast<cvnAlarmsComponent*>(consumer);
    cvnAlarmsThread* worker = self->m_worker;
    if (worker == nullptr) {
        return 0;
    }
    cvnCLockedCommandQueue& commands = worker->Commands();
    switch (dataId) {
    case kGuidance:
        if (self->m_started.load()) {
            self->Posted(commands.PostGuidance(Thread::kCmdGuidance, item, false));
        }
        break;
    case kGuidanceStarted:
        if (self->m_started.load()) {
            self->Posted(commands.PostInt(Thread::kCmdGuidanceReset, item, false));
        }
        break;
    case kPosition:
        if (self->m_started.load()) {
            self->Posted(commands.PostPVT(Thread::kCmdPosition, item, false));
        }
        break;
    default:
        if (const uint32_t code = SettingCode(dataId); code != 0) {
            self->Posted(commands.PostValue(code, item, false));
        }
        break;
    }
    return 0;
}

void cvnAlarmsComponent::Posted(int result)
{
    if (result == cvnCLockedCommandQueue::kPosted) {
        m_worker->Signal(Thread::kCommandEvent);
    } else {
        bvErrorLog_Write(kSource, __LINE__, kEnqueueFailed);
    }
}
