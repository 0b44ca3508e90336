// The alarms of the demo device after the program's start-up: the alarm checks act on what the
// active profile's Alarms page shows, for a go-to over the streets as for the page's changes.
#include "DemoDeviceTest.h"

#include "AlarmClockManager.h"
#include "CNavigationAlarm.h"
#include "DemoRoot.h"
#include "GuidanceAlarms.h"
#include "ICommonSettings.h"
#include "IProfileSettings.h"
#include "SettingsSchema.h"
#include "SettingsAccessors.h"
#include "cvnAlarmsComponent.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnDataIDs.h"
#include "cvnOffRoadGuidanceData.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The point-to-point guidance as the alarms component hears it: each record published when set.
class GuidanceSource : public cvnBCComponent {
public:
    void Set(const cvnOffRoadGuidanceData_t& record)
    {
        ASSERT_EQ(m_item.Lock(), 0);
        m_item.SetRecord(record);
        m_item.Unlock();
        Publish(cvnAlarmsComponent::kGuidance);
    }
    cvnData* GetDataObject(uint32_t dataId) override
    {
        return dataId == cvnAlarmsComponent::kGuidance ? &m_item : nullptr;
    }

private:
    cvnCDataItem<cvnOffRoadGuidanceData_t> m_item{cvnAlarmsComponent::kGuidance, true};
};

// The guidance alarms the alarms component publishes.
class AlarmListener : public cvnBCComponent {
public:
    ~AlarmListener() override { UnsubscribeAll(); }
    cvnDataCallback GetCallback(uint32_t) override { return &AlarmListener::OnData; }
    std::vector<cvnNavAlarm_t> Events()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_events;
    }

private:
    static int OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t, cvnData* item)
    {
        auto* self = static_cast<AlarmListener*>(consumer);
        auto* alarm = dynamic_cast<cvnGuidanceAlarmItem*>(item);
        if (alarm == nullptr || alarm->Lock() != 0)
            return 0;
        const cvnNavAlarm_t event = alarm->Record();
        alarm->Unlock();
        // The value a new subscriber gets first holds no alarm.
        if (event.kind != 0) {
            const std::lock_guard<std::mutex> hold(self->m_lock);
            self->m_events.push_back(event);
        }
        return 0;
    }
    std::mutex m_lock;
    std::vector<cvnNavAlarm_t> m_events;
};

// The start-up's guidance alarm logic, its checks counted: the alarms component's queue holds
// only a few guidance records, so the test, faster than the guidance's one a second, waits for
// each check before the next record.
class CountedChecks : public GuidanceAlarms {
public:
    explicit CountedChecks(GuidanceAlarms* logic) : m_logic(logic) { SetGuidanceAlarms(this); }
    ~CountedChecks() override { SetGuidanceAlarms(m_logic); }
    void Reset() override { m_logic->Reset(); }
    void Enable(int kind, bool on) override
    {
        m_logic->Enable(kind, on);
        if (kind == kOffCourse)
            m_offCourseOn = on;
    }
    void SetOffCourseDistance(int32_t distance) override { m_logic->SetOffCourseDistance(distance); }
    void SetArrivalDistance(int32_t distance) override { m_logic->SetArrivalDistance(distance); }
    void SetWaypointDistance(int32_t distance) override { m_logic->SetWaypointDistance(distance); }
    void SetGeocacheDistance(int32_t distance) override { m_logic->SetGeocacheDistance(distance); }
    void SetPlaceDistance(int32_t distance) override { m_logic->SetPlaceDistance(distance); }
    bool Check(const cvnOffRoadGuidanceData_t& guidance, cvnNavAlarm_t& event) override
    {
        const bool fired = m_logic->Check(guidance, event);
        ++m_checks;
        return fired;
    }
    int Checks() const { return m_checks.load(); }
    // The off-course alarm was last switched on (the store hands a setting on from its thread).
    bool OffCourseOn() const { return m_offCourseOn.load(); }

private:
    GuidanceAlarms* m_logic;
    std::atomic<int> m_checks{0};
    std::atomic<bool> m_offCourseOn{false};
};

cvnOffRoadGuidanceData_t Guidance(uint32_t distance, uint32_t crossTrack)
{
    cvnOffRoadGuidanceData_t record;
    record.distanceToTarget = distance;
    record.crossTrackError = crossTrack;
    record.targetKind = CNavigationAlarm::kTargetWaypoint;
    record.valid = 1;
    return record;
}

class DemoAlarms : public DemoDeviceTest {};

// After Go to a waypoint the drive follows the streets away from the straight line, passes the
// point and comes to it: with the page's Off Course, Arrival and Waypoint Proximity off, no
// alarm. Off Course set to its first distance on the page, the next five updates that far off
// give one off-course alarm.
TEST_F(DemoAlarms, TheAlarmChecksFollowTheActiveProfilesAlarmsPage)
{
    ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_P2P, new GuidanceSource), 0);
    ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_ALARMS, new cvnAlarmsComponent), 0);
    auto system = std::make_unique<SystemManager>();
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    ASSERT_NE(GetGuidanceAlarms(), nullptr) << "the start-up made the alarm checks";
    auto* source = static_cast<GuidanceSource*>(cvnCManager::GetComponent(cvnAlarmsComponent::kGuidance));
    auto counted = std::make_unique<CountedChecks>(GetGuidanceAlarms());
    const auto publish = [&](uint32_t distance, uint32_t crossTrack) {
        const int before = counted->Checks();
        source->Set(Guidance(distance, crossTrack));
        return QTest::qWaitFor([&] { return counted->Checks() > before; }, 10000);
    };
    cvnBCComponent* alarms = cvnCManager::GetComponent(cvnAlarmsComponent::kGuidanceEvent);
    ASSERT_NE(alarms, nullptr);
    AlarmListener listener;
    ASSERT_EQ(listener.Subscribe(alarms, cvnAlarmsComponent::kGuidanceEvent, 100), 0);

    // The settings' Alarms page of the active profile, as the tools flow opens it.
    GetSettingsRef();
    ICommonSettings* common = GetCommonSettings();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->GetActiveProfile(), SettingsSchema::kProfileVehicle);
    common->SetSelectedProfile(common->GetActiveProfile());
    IProfileSettings* profile = GetProfileSettings();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetAlarmOffCourse(), 0) << "Off";
    EXPECT_EQ(profile->GetAlarmWaypointProximity(), 0) << "Off";
    EXPECT_EQ(profile->GetAlarmArrival(), 1) << "Off";
    EXPECT_EQ(profile->GetAlarmGpsFixAcquired(), 0) << "On";

    // Metres to the point and off the line from the start to it, one update a second.
    const struct {
        uint32_t distance;
        uint32_t crossTrack;
    } drive[] = {
        {1610, 0},   {1617, 9},   {1624, 19},  {1631, 29},  {1638, 39},  {1645, 48},  {1652, 58},
        {1659, 68},  {1667, 78},  {1674, 88},  {1681, 98},  {1689, 107}, {1697, 116}, {1706, 126},
        {1200, 300}, {600, 420},  {200, 150},  {60, 40},    {45, 30},    {20, 12},    {8, 5},
    };
    for (const auto& update : drive)
        ASSERT_TRUE(publish(update.distance, update.crossTrack)) << update.distance;

    profile->SetAlarmOffCourse(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counted->OffCourseOn(); }, 10000));
    const uint32_t farOff[] = {1001, 1002, 1003, 1004, 1005, 1006};
    for (uint32_t crossTrack : farOff)
        ASSERT_TRUE(publish(1500, crossTrack)) << crossTrack;
    ReleaseSettingsRef();
    listener.UnsubscribeAll();
    counted.reset();
    system.reset();

    // Kind, metres to the point and off the course of each alarm.
    std::vector<std::vector<int32_t>> alarmsGiven;
    for (const cvnNavAlarm_t& event : listener.Events())
        alarmsGiven.push_back({event.kind, event.distance, event.offCourseDistance});
    EXPECT_EQ(alarmsGiven, (std::vector<std::vector<int32_t>>{{GuidanceAlarms::kOffCourse, 1500, 1005}}));
}

// The demo device's alarm clock is armed by the start-up with its one alarm, so that an alarm
// falling due (the application's alarm signal, which the alarm notifier raises) brings it up
// under its name with its time.
TEST_F(DemoAlarms, TheAlarmClocksAlarmComesUpWhenItFallsDue)
{
    auto system = std::make_unique<SystemManager>();
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    AlarmClockManager* clock = system->GetAlarmClockManager();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([clock] { return clock->IsArmed(); }, 10000)) << "no alarm clock entries arrived";
    EXPECT_EQ(clock->AlarmName().toStdString(), cvnDemoRoot::kDemoAlarmName);
    EXPECT_NE(clock->AlarmTime().year, 0) << "no alarm scheduled";
    QSignalSpy shown(clock, &AlarmClockManager::sigSetAlarm);
    clock->OnAlarmArrived();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].toString().toStdString(), cvnDemoRoot::kDemoAlarmName);
    EXPECT_FALSE(shown[0][1].toString().trimmed().isEmpty()) << "the alarm's time";
    system.reset();
}

}  // namespace
