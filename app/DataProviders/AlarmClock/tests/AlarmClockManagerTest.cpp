// The alarm clock manager over a settings and a position producer on the bus, the host's clock
// set by hand, the interface's stepped clock for the return to suspension and the shell
// manager's sender seam for the suspend requests. The minutes to sunrise and sunset are checked
// against PyEphem's, stored by sun_events.sh.
#include "AlarmClockManager.h"

#include "CAlarmClockSettingsImp.h"
#include "FakeUnitFormatter.h"
#include "ManualUiClock.h"
#include "ProviderTestBus.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "cvnCBoolData.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnHost.h"
#include "cvnPVTData.h"
#include "cvnShellMsgs.h"

#include <QDateTime>
#include <QObject>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using SystemTime = cvnHost::SystemTime;
using SettingsSchema::CurrentSettingId;
namespace Key = SettingsSchema::Key;

const uint32_t kAlarmsId = CurrentSettingId(Key::ALARM_CLOCK_SETTINGS);
const uint32_t kTimeZoneId = CurrentSettingId(Key::TIME_ZONE);

using SettingsNode = providertest::RecordNode<cvnCSettingValue>;
using PositionNode = providertest::RecordNode<cvnPVTData_t>;
using FlagNode = providertest::RecordNode<cvnCBoolValue_t>;

SystemTime g_now;
SystemTime Now() { return g_now; }

SystemTime At(int year, int month, int day, int hour, int minute)
{
    SystemTime time;
    time.year = static_cast<uint16_t>(year);
    time.month = static_cast<uint16_t>(month);
    time.day = static_cast<uint16_t>(day);
    time.hour = static_cast<uint16_t>(hour);
    time.minute = static_cast<uint16_t>(minute);
    return time;
}

QDateTime DateTimeOf(const SystemTime& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}

// As text, so that a failure shows the times.
std::string ToDateTime(const SystemTime& t)
{
    return DateTimeOf(t).toString(Qt::ISODate).toStdString();
}

// The time w minutes after the minute of now, at its 30th second.
std::string AlarmAfter(const SystemTime& now, int minutes)
{
    SystemTime minute = now;
    minute.second = 0;
    return DateTimeOf(minute).addSecs(minutes * 60 + 30).toString(Qt::ISODate).toStdString();
}

AlarmClockItem Entry(const QString& name, int type, int minutes, bool enabled = true, int chime = 0)
{
    AlarmClockItem item(type);
    item.SetName(name);
    item.SetMinutes(minutes);
    item.SetEnabled(enabled);
    item.SetChime(chime);
    return item;
}

cvnCSettingValue Text(const QString& text) { return cvnCSettingValue(reinterpret_cast<const char16_t*>(text.utf16())); }

struct Alert {
    QString title;
    QString text;
    int displayMs;
    int playMode;
    int flags;
    bool replace;
};

// Stands for the application object: the one signal the manager connects.
class FakeApplication : public QObject {
    Q_OBJECT
signals:
    void SigAlarmClock();
};

class AlarmClockManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShellManager::singleton_t::ResetForTest();
        ShellManager::singleton_t::Instance()->SetSender([this](uint32_t code, const void*, uint32_t) {
            if (code == CVN_SHELL_MSG_SUSPEND)
                suspends.push_back("suspend");
            else if (code == CVN_SHELL_MSG_SUSPEND_QUIET)
                suspends.push_back("quiet");
            return true;
        });
        settings = new SettingsNode;
        position = new PositionNode;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, position), 0);
        g_now = At(2026, 3, 20, 6, 59);
        cvnHost::SetSystemTimeSource(&Now);
    }
    void TearDown() override
    {
        manager.reset();
        bus.Shutdown();
        cvnHost::SetSystemTimeSource(nullptr);
        ShellManager::singleton_t::ResetForTest();
    }

    void SetPosition(double longitude, double latitude)
    {
        cvnPVTData_t record;
        record.position.longitude = longitude;
        record.position.latitude = latitude;
        // Read on demand: the item must be published, as the positioning component's is.
        position->DeclareData(AlarmClockManager::kMainPosition);
        position->ActivateData(AlarmClockManager::kMainPosition);
        position->Send(AlarmClockManager::kMainPosition, record);
    }
    // A new manager over the entries; started, so armed by the value the settings hold.
    void Start(const std::vector<AlarmClockItem>& entries)
    {
        settings->Hold(kAlarmsId, Text(AlarmClockText(entries)));
        StartManager();
    }
    void StartManager()
    {
        alerts.clear();
        manager.reset();
        manager = std::make_unique<AlarmClockManager>();
        manager->SetMapReturn([this] { ++mapReturns; });
        QObject::connect(manager.get(), &AlarmClockManager::sigSetAlarm,
                         [this](QString title, QString text, int ms, int mode, int flags, bool replace) {
                             alerts.push_back({title, text, ms, mode, flags, replace});
                         });
        manager->Start(&application);
    }
    std::string Scheduled() const { return ToDateTime(manager->AlarmTime()); }
    ShellManager* Shell() { return ShellManager::singleton_t::Instance(); }

    providertest::BusManager bus;
    cvnUICoreTesting::ManualUiClock clock;
    FakeUnitFormatter formatter;
    FakeApplication application;
    SettingsNode* settings = nullptr;
    PositionNode* position = nullptr;
    std::unique_ptr<AlarmClockManager> manager;
    std::vector<Alert> alerts;
    std::vector<std::string> suspends;
    int mapReturns = 0;
};

// ---- Finding the next alarm ----

TEST_F(AlarmClockManagerTest, TimeOfDayAlarmCountsTheSameMinuteAsTomorrow)
{
    struct Case {
        int hour, minute, entryMinutes, expected;
    };
    const Case cases[] = {
        {6, 59, 7 * 60, 1},
        {7, 0, 7 * 60, 1440},
        {7, 1, 7 * 60, 1439},
        {23, 59, 0, 1},
        {0, 0, 0, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << " entry " << c.entryMinutes);
        g_now = At(2026, 3, 20, c.hour, c.minute);
        g_now.second = 42;
        Start({Entry("Wake", AlarmClockManager::kTimeOfDay, c.entryMinutes)});
        EXPECT_TRUE(manager->IsArmed());
        EXPECT_EQ(Scheduled(), AlarmAfter(g_now, c.expected));
        EXPECT_EQ(manager->AlarmTime().milliseconds, 0);
    }
}

TEST_F(AlarmClockManagerTest, FirstOfEqualEntriesNamesTheAlarm)
{
    Start({Entry("Disabled", 0, 7 * 60 - 30, false), Entry("First", 0, 8 * 60), Entry("Second", 0, 8 * 60, true, 3)});
    EXPECT_EQ(manager->AlarmName(), QStringLiteral("First"));
    EXPECT_EQ(manager->NotificationFlags(), AlarmClockManager::kScheduledFlags);
    EXPECT_EQ(Scheduled(), AlarmAfter(g_now, 61));

    // The chime adds one to the flags; an empty name is shown as "Alert".
    Start({Entry("", 0, 8 * 60, true, 3), Entry("Second", 0, 8 * 60)});
    EXPECT_EQ(manager->AlarmName(), QStringLiteral("Alert"));
    EXPECT_EQ(manager->NotificationFlags(), AlarmClockManager::kScheduledFlags + 1);
}

TEST_F(AlarmClockManagerTest, NoEnabledEntryLeavesNoAlarm)
{
    Start({Entry("Off", 0, 8 * 60, false)});
    EXPECT_TRUE(manager->IsArmed());
    EXPECT_EQ(manager->AlarmTime().year, 0);
    EXPECT_EQ(manager->AlarmTime().hour, 0);
    EXPECT_EQ(manager->NotificationFlags(), AlarmClockManager::kInitialFlags);

    // A later settings value reschedules.
    settings->Send(kAlarmsId, Text(AlarmClockText({Entry("On", 0, 8 * 60)})));
    EXPECT_EQ(Scheduled(), AlarmAfter(g_now, 61));
}

// Sun-relative entries at Berlin, at a time when the sunrise is the given minutes away.
class AlarmClockSunEntryTest : public AlarmClockManagerTest {
protected:
    static constexpr double kLongitude = 13.40;
    static constexpr double kLatitude = 52.52;

    // Steps the clock until the next sunrise is exactly that far.
    void SunriseIn(int minutes)
    {
        SetPosition(kLongitude, kLatitude);
        g_now = At(2026, 3, 20, 3, 0);
        for (int tries = 0; tries < 20; ++tries) {
            const int s = AlarmClockManager::ComputeSunEvents(kLongitude, kLatitude, g_now).toSunrise;
            if (s == minutes)
                return;
            const QDateTime next = DateTimeOf(g_now).addSecs((s - minutes) * 60);
            g_now = At(next.date().year(), next.date().month(), next.date().day(), next.time().hour(),
                       next.time().minute());
        }
        FAIL() << "no time with the sunrise " << minutes << " minutes away";
    }
};

TEST_F(AlarmClockSunEntryTest, NearestSunriseEntryWinsInEitherOrder)
{
    SunriseIn(45);
    const AlarmClockItem early = Entry("Early", AlarmClockManager::kSunrise, 60);
    const AlarmClockItem late = Entry("Late", AlarmClockManager::kSunrise, 30);
    for (const auto& entries : {std::vector<AlarmClockItem>{early, late}, std::vector<AlarmClockItem>{late, early}}) {
        Start(entries);
        EXPECT_EQ(manager->AlarmName(), QStringLiteral("Late"));
        EXPECT_EQ(Scheduled(), AlarmAfter(g_now, 15));
    }
    // Alone, the 60-minute entry waits for tomorrow's sunrise.
    Start({early});
    EXPECT_EQ(Scheduled(), AlarmAfter(g_now, 1425));
}

TEST_F(AlarmClockSunEntryTest, NegativeMinutesComeAfterTheEvent)
{
    SunriseIn(10);
    Start({Entry("After", AlarmClockManager::kSunrise, -20)});
    EXPECT_EQ(Scheduled(), AlarmAfter(g_now, 30));

    // A sunset entry reads the minutes to sunset.
    const int t = AlarmClockManager::ComputeSunEvents(kLongitude, kLatitude, g_now).toSunset;
    Start({Entry("Dusk", AlarmClockManager::kSunset, 15)});
    EXPECT_EQ(Scheduled(), AlarmAfter(g_now, t - 15));
}

TEST_F(AlarmClockManagerTest, PolarDayHasNoSunAlarm)
{
    SetPosition(15.0, 78.2);
    g_now = At(2026, 6, 21, 12, 0);
    Start({Entry("Sunrise", AlarmClockManager::kSunrise, 0), Entry("Sunset", AlarmClockManager::kSunset, 0)});
    EXPECT_TRUE(manager->IsArmed());
    EXPECT_EQ(manager->AlarmTime().year, 0);

    // A time-of-day entry beside them still counts.
    Start({Entry("Sunrise", AlarmClockManager::kSunrise, 0), Entry("Noon", 0, 13 * 60)});
    EXPECT_EQ(manager->AlarmName(), QStringLiteral("Noon"));
}

TEST_F(AlarmClockManagerTest, TimeChangesAndZoneSettingsReschedule)
{
    Start({Entry("Wake", 0, 7 * 60)});
    EXPECT_EQ(Scheduled(), AlarmAfter(g_now, 1));

    g_now = At(2026, 3, 20, 7, 30);
    manager->OnSystemTimeChanged();
    EXPECT_EQ(Scheduled(), AlarmAfter(g_now, 1410));

    // An hour east: 07:00 local is 06:00 UTC, and local 08:30 now makes it tomorrow's.
    formatter.zoneMinutes = 60;
    settings->Send(kTimeZoneId, cvnCSettingValue(int32_t {1}));
    EXPECT_EQ(Scheduled().substr(0, 16), "2026-03-21T06:00");
}

// ---- Minutes to sunrise and sunset ----

struct SunCase {
    double longitude, latitude;
    int year, month, day, hour, minute;
    double toSunrise, toSunset;
    int allowed;
};

const SunCase kSunCases[] = {
#include "sun_events.inc"
};

TEST(AlarmClockSunEventsTest, MinutesToSunriseAndSunsetMatchEphemeris)
{
    for (const SunCase& c : kSunCases) {
        SCOPED_TRACE(testing::Message() << c.longitude << " " << c.latitude << " " << c.year << "-" << c.month << "-"
                                        << c.day << " " << c.hour << ":" << c.minute);
        const AlarmClockManager::SunEvents events =
            AlarmClockManager::ComputeSunEvents(c.longitude, c.latitude, At(c.year, c.month, c.day, c.hour, c.minute));
        EXPECT_NEAR(events.toSunrise, c.toSunrise, c.allowed);
        EXPECT_NEAR(events.toSunset, c.toSunset, c.allowed);
    }
}

// ---- Alarm signals ----

TEST_F(AlarmClockManagerTest, SignalBeforeArmingIsIgnored)
{
    // The settings hold no value yet: nothing schedules.
    StartManager();
    ASSERT_FALSE(manager->IsArmed());
    clock.Advance(20000);
    emit application.SigAlarmClock();
    emit Shell()->SigResume(false);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(clock.ActiveTimers(), 0);

    // Armed now, the next signal is shown; the one before left nothing waiting.
    settings->Send(kAlarmsId, Text(AlarmClockText({Entry("Wake", 0, 7 * 60)})));
    ASSERT_TRUE(manager->IsArmed());
    emit Shell()->SigResume(false);
    EXPECT_TRUE(alerts.empty());
    clock.Advance(20000);
    emit application.SigAlarmClock();
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(AlarmClockManagerTest, AlarmThatWokeTheDeviceSuspendsItAgain)
{
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        suspends.clear();
        Start({Entry("Wake", 0, 7 * 60, true, 2)});
        emit Shell()->SigResume(quiet);
        clock.Advance(5000);
        emit application.SigAlarmClock();

        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, QStringLiteral("Wake"));
        EXPECT_EQ(alerts[0].text, QStringLiteral("\n\t07:00"));
        EXPECT_EQ(alerts[0].displayMs, AlarmClockManager::kWokenDisplayMs);
        EXPECT_EQ(alerts[0].playMode, 1);
        EXPECT_EQ(alerts[0].flags, AlarmClockManager::kScheduledFlags + 1);
        EXPECT_TRUE(alerts[0].replace);
        EXPECT_TRUE(manager->IsWokenByAlarm());

        clock.Advance(AlarmClockManager::kReturnToSuspendMs - 1);
        EXPECT_TRUE(suspends.empty());
        clock.Advance(1);
        EXPECT_EQ(suspends, std::vector<std::string>{quiet ? "quiet" : "suspend"});
        EXPECT_FALSE(manager->IsWokenByAlarm());
        clock.Advance(60000);
        EXPECT_EQ(suspends.size(), 1u);
    }
}

TEST_F(AlarmClockManagerTest, StoppedNotificationKeepsTheDeviceAwake)
{
    Start({Entry("Wake", 0, 7 * 60)});
    emit Shell()->SigResume(false);
    clock.Advance(5000);
    emit application.SigAlarmClock();
    clock.Advance(10000);
    manager->OnStopNotification();
    EXPECT_EQ(mapReturns, 1);
    clock.Advance(60000);
    EXPECT_TRUE(suspends.empty());
}

TEST_F(AlarmClockManagerTest, AlarmLongAfterResumeIsShownBriefly)
{
    Start({Entry("Wake", 0, 7 * 60)});
    emit Shell()->SigResume(false);
    clock.Advance(20000);
    emit application.SigAlarmClock();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].displayMs, AlarmClockManager::kDisplayMs);
    EXPECT_FALSE(manager->IsWokenByAlarm());
    clock.Advance(60000);
    EXPECT_TRUE(suspends.empty());
    // The user's stop of a plain alarm leaves the screens alone.
    manager->OnStopNotification();
    EXPECT_EQ(mapReturns, 0);
}

TEST_F(AlarmClockManagerTest, AlarmWhileSuspendedWaitsForTheResume)
{
    Start({Entry("Wake", 0, 7 * 60)});
    clock.Advance(60000);
    emit Shell()->SigPrepareForSuspend();
    emit application.SigAlarmClock();
    EXPECT_TRUE(alerts.empty());
    clock.Advance(3000);
    emit Shell()->SigResume(false);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].displayMs, AlarmClockManager::kWokenDisplayMs);
    // Shown once: the signal is used up.
    emit Shell()->SigResume(false);
    EXPECT_EQ(alerts.size(), 1u);
    // The next alarm is tomorrow's.
    EXPECT_EQ(Scheduled(), AlarmAfter(g_now, 1));
}

TEST_F(AlarmClockManagerTest, RunningRetrievalHoldsTheReturnToSuspension)
{
    // An owner of the retrieval notices: a retrieval may be running from the start.
    auto* flags = new FlagNode;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1F000000, flags), 0);
    flags->givesHeldValue = false;
    Start({Entry("Wake", 0, 7 * 60)});
    EXPECT_FALSE(manager->IsRetrievalDone());

    emit Shell()->SigResume(false);
    clock.Advance(2000);
    emit application.SigAlarmClock();
    clock.Advance(AlarmClockManager::kReturnToSuspendMs);
    EXPECT_TRUE(suspends.empty());

    flags->Send(AlarmClockManager::kRetrievalFinished, cvnCBoolValue_t(1));
    EXPECT_TRUE(manager->IsRetrievalDone());
    EXPECT_EQ(suspends, std::vector<std::string>{"suspend"});

    // A new retrieval and a second woken alarm: its end alone suspends, after the timer.
    flags->Send(AlarmClockManager::kRetrievalStarted, cvnCBoolValue_t(1));
    EXPECT_FALSE(manager->IsRetrievalDone());
    emit Shell()->SigPrepareForSuspend();
    emit application.SigAlarmClock();
    emit Shell()->SigResume(false);
    flags->Send(AlarmClockManager::kRetrievalFinished, cvnCBoolValue_t(1));
    EXPECT_EQ(suspends.size(), 1u);
    clock.Advance(AlarmClockManager::kReturnToSuspendMs);
    EXPECT_EQ(suspends.size(), 2u);
}

}  // namespace

#include "AlarmClockManagerTest.moc"
