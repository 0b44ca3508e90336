// The alarms component (0x07000000): runs the alarm logic of the settings providers against
// every position and every point-to-point guidance update on a worker thread of its own, keeps
// that logic configured from the alarm settings, and publishes one item per alarm family each
// time the logic reports an event. It writes back the day/night mode and, when an enabled
// anchor alarm takes its first position, the anchor's position.
//
// Deliveries are never acted on in place: the callback copies the value into a command record
// of the worker's queue and wakes it. Positions and guidance data are taken only once Init has
// finished; settings always.
#pragma once

#include <atomic>
#include <cstdint>

#include "AnchorAlarm.h"
#include "cvnDataIDs.h"
#include "GpsFixAlarm.h"
#include "GuidanceAlarms.h"
#include "SunAlarms.h"
#include "cvnAlarmEvent.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"

class cvnAlarmsThread;

// The item classes of the five published items: locking value items of the event records.
using cvnGpsFixAlarmItem = cvnCDataItem<cvnGpsFixAlarm_t>;
using cvnGuidanceAlarmItem = cvnCDataItem<cvnNavAlarm_t>;
using cvnSunAlarmItem = cvnCDataItem<cvnSunAlarm_t>;
using cvnAnchorAlarmItem = cvnCDataItem<cvnAnchorAlarm_t>;
using cvnGeofenceAlarmItem = cvnCDataItem<cvnAlarmEvent_t>;

class cvnAlarmsComponent : public cvnBCComponent {
public:
    // Published items.
    static constexpr uint32_t kGpsFixEvent = 0x07000001;
    static constexpr uint32_t kGuidanceEvent = 0x07000002;
    static constexpr uint32_t kSunEvent = 0x07000003;
    static constexpr uint32_t kAnchorEvent = 0x07000004;
    static constexpr uint32_t kGeofenceEvent = 0x07000005;

    // Subscribed items besides the settings.
    static constexpr uint32_t kGuidance = CVN_ID_P2P_GUIDANCE;  // cvnOffRoadGuidanceData_t
    static constexpr uint32_t kGuidanceStarted = 0x1C000025;  // one integer
    static constexpr uint32_t kPosition = 0x02000003;        // cvnPVTData_t

    // The alarm settings.
    static constexpr uint32_t SM_SETTING_ALARMS_GPS_FIX_ACQUIRED_ALARM_ENABLED = 0x1B000525;
    static constexpr uint32_t SM_SETTING_ALARMS_GPS_FIX_LOST_ALARM_ENABLED = 0x1B000526;
    static constexpr uint32_t SM_SETTING_ALARMS_GPS_FIX_LOST_TIMEOUT = 0x1B000527;
    static constexpr uint32_t SM_SETTING_ALARMS_XTE_ALARM_ENABLED = 0x1B000528;
    static constexpr uint32_t SM_SETTING_ALARMS_XTE_ALARM_DISTANCE = 0x1B000529;
    static constexpr uint32_t SM_SETTING_ALARMS_ARRIVAL_ALARM_ENABLED = 0x1B00052A;
    static constexpr uint32_t SM_SETTING_ALARMS_ARRIVAL_ALARM_DISTANCE = 0x1B00052B;
    static constexpr uint32_t SM_SETTING_ALARMS_WP_PROX_ALARM_ENABLED = 0x1B00052C;
    static constexpr uint32_t SM_SETTING_ALARMS_WP_PROX_ALARM_DISTANCE = 0x1B00052D;
    static constexpr uint32_t SM_SETTING_ALARMS_GC_PROX_ALARM_ENABLED = 0x1B00052E;
    static constexpr uint32_t SM_SETTING_ALARMS_GC_PROX_ALARM_DISTANCE = 0x1B00052F;
    static constexpr uint32_t SM_SETTING_ALARMS_PL_PROX_ALARM_ENABLED = 0x1B000530;
    static constexpr uint32_t SM_SETTING_ALARMS_PL_PROX_ALARM_DISTANCE = 0x1B000531;
    static constexpr uint32_t SM_SETTING_ALARMS_SUNRISE_ALARM_ENABLED = 0x1B000532;
    static constexpr uint32_t SM_SETTING_ALARMS_SUNSET_ALARM_ENABLED = 0x1B000533;
    static constexpr uint32_t SM_SETTING_ALARMS_SUN_ALARM_BEFORE_TIMEOUT = 0x1B000534;
    static constexpr uint32_t SM_SETTING_ALARMS_SUN_ALARM_AFTER_TIMEOUT = 0x1B000535;
    static constexpr uint32_t SM_SETTING_ALARMS_CURRENT_DAYNIGHT_MODE = 0x1B000536;
    static constexpr uint32_t SM_SETTING_ALARMS_ANCHOR_ALARM_ENABLED = 0x1B000537;
    static constexpr uint32_t SM_SETTING_ALARMS_ANCHOR_ALARM_STARTED = 0x1B000538;
    static constexpr uint32_t SM_SETTING_ALARMS_ANCHOR_ALARM_DISTANCE = 0x1B000539;
    static constexpr uint32_t SM_SETTING_ALARMS_ANCHOR_ALARM_LAT = 0x1B00053A;
    static constexpr uint32_t SM_SETTING_ALARMS_ANCHOR_ALARM_LON = 0x1B00053B;
    static constexpr uint32_t SM_SETTING_ALARMS_GEOFENCE_SETTINGS = 0x1B00053C;
    static constexpr uint32_t SM_SETTING_ALARMS_GEOFENCE_BORDER_DISTANCE = 0x1B00053D;
    static constexpr uint32_t SM_SETTING_ALARMS_GEOFENCE_SCAN_DISTANCE = 0x1B00053E;
    static constexpr uint32_t SM_SETTING_ALARMS_GEOFENCE_WARNING_ENABLED = 0x1B00053F;
    static constexpr uint32_t SM_SETTING_ALARMS_GEOFENCE_DETAIL_MAP_ONLY = 0x1B000540;

    cvnAlarmsComponent();
    // Unsubscribes, stops and deletes the worker, then the items go.
    ~cvnAlarmsComponent() override;

    int OnStart() override { return 0; }
    int OnStop() override { return 0; }
    int OnItemStart(uint32_t) override { return 0; }
    int OnItemStop(uint32_t) override { return 0; }
    // The item objects of 0x07000001 to 0x07000005; null for any other identifier.
    cvnData* GetDataObject(uint32_t dataId) override;
    // The component takes no command items.
    void ProcessData(cvnData*) override {}
    // Creates and starts the worker, then subscribes to the settings, the guidance data and
    // the positions. 0; -1 when the worker cannot be created or started, or no component
    // answers for the settings (nothing is subscribed then). Started in any case.
    int Init() override;
    int Terminate() override { return 0; }
    cvnDataCallback GetCallback(uint32_t dataId) override;
    void OnSuspended() override {}

    bool IsStarted() const { return m_started.load(); }

    // For the worker: set an item's value under its lock, then publish it.
    void PublishGpsFix(const cvnGpsFixAlarm_t& event) { Store(m_gpsFix, event); }
    void PublishGuidance(const cvnNavAlarm_t& event) { Store(m_guidance, event); }
    void PublishSun(const cvnSunAlarm_t& event) { Store(m_sun, event); }
    void PublishAnchor(const cvnAnchorAlarm_t& event) { Store(m_anchor, event); }
    void PublishGeofence(const cvnAlarmEvent_t& event) { Store(m_geofence, event); }

private:
    static int OnData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);
    // Wakes the worker after a post, or logs the lost command.
    void Posted(int result);

    template <class TRecord>
    void Store(cvnCDataItem<TRecord>& item, const TRecord& value)
    {
        if (item.Lock() != 0) {
            return;  // logged by the item; nothing new to publish
        }
        item.SetRecord(value);
        item.Unlock();
        Publish(item.GetDataID());
    }

    cvnAlarmsThread* m_worker = nullptr;
    // Whether the node keeps the worker (and deletes it on UnregisterThread).
    bool m_workerRegistered = false;
    std::atomic<bool> m_started{false};
    cvnGpsFixAlarmItem m_gpsFix;
    cvnGuidanceAlarmItem m_guidance;
    cvnSunAlarmItem m_sun;
    cvnAnchorAlarmItem m_anchor;
    cvnGeofenceAlarmItem m_geofence;
};
