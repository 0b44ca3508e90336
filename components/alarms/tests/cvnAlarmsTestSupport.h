// Alarm logic doubles, producers and a listener for the alarms component's tests. Every double
// notes its calls in one journal, so a test sees what the worker did and in which order.
#pragma once

#include "cvnTestJournal.h"
#include "testing/cvnHostThreadState.h"
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AnchorAlarm.h"
#include "GeofenceAlarm.h"
#include "GpsFixAlarm.h"
#include "GuidanceAlarms.h"
#include "SunAlarms.h"
#include "cvnAlarmsComponent.h"
#include "cvnAlarmsGuidance.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnGeodesy.h"
#include "cvnIntValue.h"
#include "cvnOSAbstraction.h"
#include "cvnPVTData.h"

namespace alarmstest {

using Lines = std::vector<std::string>;

using Journal = cvntest::Journal;

inline std::string Hex(uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", id);
    return text;
}

inline std::string Num(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

inline std::string Flag(bool on) { return on ? "1" : "0"; }

// Long enough for workers slowed down by the sanitizers; a pass never waits this long.
inline bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 30000 && !condition(); ++i) {
        cvnOS_Sleep(1);
    }
    return condition();
}

// An event the test hands to a double for its next check.
template <class TEvent>
class Armed {
public:
    void Arm(const TEvent& event)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_event = event;
    }
    bool Take(TEvent& event)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_event) {
            return false;
        }
        event = *m_event;
        m_event.reset();
        return true;
    }

private:
    std::mutex m_lock;
    std::optional<TEvent> m_event;
};

class FakeGpsFix : public GpsFixAlarm {
public:
    explicit FakeGpsFix(Journal& journal) : m_journal(journal) {}
    void Enable(int kind, bool on) override { m_journal.Add("gps.Enable " + std::to_string(kind) + " " + Flag(on)); }
    void SetTimeout(int32_t timeout) override { m_journal.Add("gps.SetTimeout " + std::to_string(timeout)); }
    bool Check(const cvnPVTData_t&, cvnGpsFixAlarm_t& event) override
    {
        m_journal.Add("gps.Check");
        checker.store(cvnHostTesting::CurrentThreadId());
        entered.store(true);
        while (hold.load()) {
            cvnOS_Sleep(1);
        }
        return next.Take(event);
    }

    Armed<cvnGpsFixAlarm_t> next;
    // While set, a check waits: the worker stays busy with the record in progress.
    std::atomic<bool> hold{false};
    std::atomic<bool> entered{false};
    std::atomic<pid_t> checker{0};  // the alarms worker's thread

private:
    Journal& m_journal;
};

class FakeGuidance : public GuidanceAlarms {
public:
    explicit FakeGuidance(Journal& journal) : m_journal(journal) {}
    void Reset() override { m_journal.Add("guide.Reset"); }
    void Enable(int kind, bool on) override { m_journal.Add("guide.Enable " + std::to_string(kind) + " " + Flag(on)); }
    void SetOffCourseDistance(int32_t d) override { m_journal.Add("guide.OffCourse " + std::to_string(d)); }
    void SetArrivalDistance(int32_t d) override { m_journal.Add("guide.Arrival " + std::to_string(d)); }
    void SetWaypointDistance(int32_t d) override { m_journal.Add("guide.Waypoint " + std::to_string(d)); }
    void SetGeocacheDistance(int32_t d) override { m_journal.Add("guide.Geocache " + std::to_string(d)); }
    void SetPlaceDistance(int32_t d) override { m_journal.Add("guide.Place " + std::to_string(d)); }
    bool Check(const cvnOffRoadGuidanceData_t& guidance, cvnNavAlarm_t& event) override
    {
        m_journal.Add("guide.Check " + std::to_string(guidance.distanceToTarget));
        return next.Take(event);
    }

    Armed<cvnNavAlarm_t> next;

private:
    Journal& m_journal;
};

class FakeSun : public SunAlarms {
public:
    explicit FakeSun(Journal& journal) : m_journal(journal) {}
    void Reset(const cvnPVTData_t&) override { m_journal.Add("sun.Reset"); }
    void Enable(int kind, bool on) override { m_journal.Add("sun.Enable " + std::to_string(kind) + " " + Flag(on)); }
    void SetBefore(int32_t time) override { m_journal.Add("sun.Before " + std::to_string(time)); }
    void SetAfter(int32_t time) override { m_journal.Add("sun.After " + std::to_string(time)); }
    bool Check(const cvnPVTData_t&, cvnSunAlarm_t& event) override
    {
        m_journal.Add("sun.Check");
        return next.Take(event);
    }
    // The next scripted state; unknown once the script is used up.
    bool GetDayNight(uint8_t& state) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_asked;
        if (m_states.empty() || !m_states.front()) {
            if (!m_states.empty()) {
                m_states.pop_front();
            }
            return false;
        }
        state = *m_states.front();
        m_states.pop_front();
        return true;
    }
    void Script(std::optional<uint8_t> state)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_states.push_back(state);
    }
    int Asked()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_asked;
    }

    Armed<cvnSunAlarm_t> next;

private:
    Journal& m_journal;
    std::mutex m_lock;
    std::deque<std::optional<uint8_t>> m_states;
    int m_asked = 0;
};

// Raises one event when an armed anchor's position is further away than the radius, until
// reset: event values 1 and the distance in whole metres.
class FakeAnchor : public AnchorAlarm {
public:
    explicit FakeAnchor(Journal& journal) : m_journal(journal) {}
    void Start(int32_t value) override
    {
        m_journal.Add("anchor.Start " + std::to_string(value));
        m_started.store(value == 1);
    }
    bool IsStarted() override { return m_started.load(); }
    void Reset() override
    {
        m_journal.Add("anchor.Reset");
        m_raised = false;
    }
    void SetLatitude(double latitude) override
    {
        m_journal.Add("anchor.Latitude " + Num(latitude));
        m_latitude = latitude;
    }
    void SetLongitude(double longitude) override
    {
        m_journal.Add("anchor.Longitude " + Num(longitude));
        m_longitude = longitude;
    }
    void SetDistance(int32_t distance) override
    {
        m_journal.Add("anchor.Distance " + std::to_string(distance));
        m_radius = distance;
    }
    bool Check(const cvnPVTData_t& position, cvnAnchorAlarm_t& event) override
    {
        m_journal.Add("anchor.Check");
        const double distance = cvnGeoInverse(m_latitude, m_longitude, position.position.latitude,
                                              position.position.longitude, nullptr, nullptr, 0);
        if (m_raised || distance <= m_radius) {
            return false;
        }
        m_raised = true;
        event.state = 1;
        event.distance = static_cast<int32_t>(distance);
        return true;
    }

private:
    Journal& m_journal;
    std::atomic<bool> m_started{false};
    bool m_raised = false;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_radius = 1000.0;
};

// Circular areas; each check reports every area the position entered (type 1) or left (type
// 2) since the last one, in the order of the areas.
class FakeGeofence : public GeofenceAlarm {
public:
    struct Area {
        std::u16string name;
        double latitude;
        double longitude;
        double radius;
    };

    explicit FakeGeofence(Journal& journal) : m_journal(journal) {}
    void SetDbHandle(CMapHandle* handle) override
    {
        m_journal.Add(handle == nullptr ? "fence.Handle null" : "fence.Handle set");
    }
    void SetSettings(const char16_t* text) override
    {
        m_journal.Add("fence.Settings " + std::string(text, text + std::char_traits<char16_t>::length(text)));
    }
    void SetBorderDistance(int32_t d) override { m_journal.Add("fence.Border " + std::to_string(d)); }
    void SetScanDistance(int32_t d) override { m_journal.Add("fence.Scan " + std::to_string(d)); }
    void SetWarningEnabled(bool on) override { m_journal.Add("fence.Warning " + Flag(on)); }
    void SetDetailMapOnly(bool on) override { m_journal.Add("fence.DetailOnly " + Flag(on)); }
    int Check(const cvnPVTData_t& position, std::vector<cvnAlarmEvent_t>& events) override
    {
        m_journal.Add("fence.Check");
        m_inside.resize(areas.size(), false);
        for (size_t i = 0; i < areas.size(); ++i) {
            const Area& area = areas[i];
            const bool inside = cvnGeoInverse(area.latitude, area.longitude, position.position.latitude,
                                              position.position.longitude, nullptr, nullptr, 0) <= area.radius;
            if (inside != m_inside[i]) {
                m_inside[i] = inside;
                cvnAlarmEvent_t event;
                event.type = inside ? 1 : 2;
                event.inside = inside ? 1 : 0;
                event.count = static_cast<int32_t>(i);
                event.SetName(area.name.c_str());
                events.push_back(event);
            }
        }
        return events.empty() ? 0 : GeofenceAlarm::kEvents;
    }
    void Reset(const cvnPVTData_t&) override { m_journal.Add("fence.Reset"); }

    std::vector<Area> areas;

private:
    Journal& m_journal;
    std::vector<bool> m_inside;
};

// The five doubles; Install puts the chosen ones in place, the destructor removes them all.
struct Logic {
    enum : unsigned { kGps = 1, kGuidance = 2, kSun = 4, kAnchor = 8, kGeofence = 16, kAll = 31 };

    explicit Logic(Journal& journal) : gps(journal), guidance(journal), sun(journal), anchor(journal), geofence(journal)
    {
    }
    ~Logic() { Install(0); }
    void Install(unsigned which)
    {
        SetGpsFixAlarm(which & kGps ? &gps : nullptr);
        SetGuidanceAlarms(which & kGuidance ? &guidance : nullptr);
        SetSunAlarms(which & kSun ? &sun : nullptr);
        SetAnchorAlarm(which & kAnchor ? &anchor : nullptr);
        SetGeofenceAlarm(which & kGeofence ? &geofence : nullptr);
    }

    FakeGpsFix gps;
    FakeGuidance guidance;
    FakeSun sun;
    FakeAnchor anchor;
    FakeGeofence geofence;
};

// A producer of value items; it notes every subscription it receives.
class FakeProducer : public cvnBCComponent {
public:
    FakeProducer(const std::string& name, Journal& subscriptions) : m_name(name), m_subscriptions(subscriptions) {}
    ~FakeProducer() override = default;

    template <class TRecord>
    cvnCDataItem<TRecord>& Add(uint32_t dataId, const TRecord& value = TRecord())
    {
        auto item = std::make_unique<cvnCDataItem<TRecord>>(dataId, true);
        item->SetRecord(value);
        cvnCDataItem<TRecord>& result = *item;
        m_items[dataId] = std::move(item);
        return result;
    }
    template <class TRecord>
    void Set(uint32_t dataId, const TRecord& value)
    {
        auto* item = dynamic_cast<cvnCDataItem<TRecord>*>(m_items.at(dataId).get());
        ASSERT_NE(item, nullptr) << Hex(dataId);
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(value);
        item->Unlock();
        Publish(dataId);
    }

    cvnData* GetDataObject(uint32_t dataId) override
    {
        const auto found = m_items.find(dataId);
        return found == m_items.end() ? nullptr : found->second.get();
    }
    int AddSubscriber(cvnBCComponent* consumer, cvnDataCallback callback, uint32_t dataId, uint8_t priority,
                      bool suspended) override
    {
        m_subscriptions.Add(m_name + " " + Hex(dataId) + " " + std::to_string(priority));
        return cvnBCComponent::AddSubscriber(consumer, callback, dataId, priority, suspended);
    }

private:
    std::string m_name;
    Journal& m_subscriptions;
    std::map<uint32_t, std::unique_ptr<cvnData>> m_items;
};

// Subscribes to the alarm items (after every other subscriber) and notes each delivery.
class Listener : public cvnBCComponent {
public:
    static constexpr uint8_t kPriority = 100;

    explicit Listener(Journal& journal) : m_journal(journal) {}
    ~Listener() override { UnsubscribeAll(); }

    void SubscribeTo(cvnBCComponent* producer, const std::vector<uint32_t>& ids)
    {
        for (uint32_t id : ids) {
            ASSERT_EQ(Subscribe(producer, id, kPriority), 0) << Hex(id);
        }
    }
    cvnDataCallback GetCallback(uint32_t) override { return &Listener::OnData; }

private:
    static int OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
    {
        auto* self = static_cast<Listener*>(consumer);
        if (item->Lock() != 0) {
            return 0;
        }
        self->m_journal.Add(Describe(dataId, item));
        item->Unlock();
        return 0;
    }
    static std::string Describe(uint32_t dataId, cvnData* item)
    {
        std::string line = Hex(dataId);
        if (auto* fix = dynamic_cast<cvnGpsFixAlarmItem*>(item)) {
            line += " " + std::to_string(fix->Record().state);
        } else if (auto* guidance = dynamic_cast<cvnGuidanceAlarmItem*>(item)) {
            const cvnNavAlarm_t& nav = guidance->Record();
            for (int32_t v : {nav.kind, nav.distance, nav.offCourseDistance, nav.pointIndex, nav.pointKind})
                line += " " + std::to_string(v);
        } else if (auto* sun = dynamic_cast<cvnSunAlarmItem*>(item)) {
            line += " " + std::to_string(sun->Record().kind) + " " + std::to_string(sun->Record().minutes);
        } else if (auto* anchor = dynamic_cast<cvnAnchorAlarmItem*>(item)) {
            line += " " + std::to_string(anchor->Record().state) + " " + std::to_string(anchor->Record().distance);
        } else if (auto* fence = dynamic_cast<cvnGeofenceAlarmItem*>(item)) {
            const cvnAlarmEvent_t& event = fence->Record();
            line += " type " + std::to_string(event.type) + " area " + std::to_string(event.count) + " '" +
                    std::string(event.name, event.name + std::char_traits<char16_t>::length(event.name)) + "'";
        } else if (auto* setting = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(item)) {
            line += setting->Record().GetKind() == cvnCSettingValue::kDouble
                        ? " " + Num(setting->Record().GetDouble())
                        : " " + std::to_string(setting->Record().GetInt());
        }
        return line;
    }

    Journal& m_journal;
};

// The manager's table without a platform.
class TestManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

// For table entries the test itself owns.
inline void KeepComponent(cvnBCComponent*) {}

inline cvnPVTData_t Position(double latitude, double longitude, int32_t fixType = 0)
{
    cvnPVTData_t position;
    position.position.latitude = latitude;
    position.position.longitude = longitude;
    position.position.status = fixType == cvnPVTData_t::kNoFix ? 0 : cvnPositionData_t::kStatusValid;
    position.fixType = fixType;
    position.source = cvnPVTData_t::kSourceReceiver;
    return position;
}

}  // namespace alarmstest
