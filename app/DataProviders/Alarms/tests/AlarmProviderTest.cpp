// The alarm provider against the real settings store (alarm tone and volume, vibrate, mute),
// the shell manager's sender seam for the vibrator, a manual clock for the pattern and doubles
// for the route and the sound.
#include "CAlarmProvider.h"

#include "AlarmServices.h"
#include "FakeUnitFormatter.h"
#include "ManualUiClock.h"
#include "ProductConfig.h"
#include "SettingsStoreFixture.h"
#include "ShellManager.h"
#include "cvnCDataItem.h"
#include "cvnShellMsgs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using settingstest::Int;
using SettingsSchema::CurrentSettingId;
namespace Key = SettingsSchema::Key;

struct Alert {
    QString title;
    QString text;
    int displayMs;
    int playMode;
    int soundId;
    bool replace;
};

// The route's point names by index, and the sounds asked for.
class FakeAlarmServices : public IAlarmServices {
public:
    explicit FakeAlarmServices(std::vector<std::string>& journal, cvnUICoreTesting::ManualUiClock& clock)
        : m_journal(journal), m_clock(clock)
    {
    }
    bool HasActiveRoute() override { return routeActive; }
    bool GetActiveRoutePointName(int index, QString& name) override
    {
        const auto found = points.find(index);
        if (found == points.end())
            return false;
        name = found->second;
        return true;
    }
    void PlayClickSound(uint16_t key, bool forced) override
    {
        m_journal.push_back(At() + "sound " + std::to_string(key) + (forced ? " forced" : ""));
    }
    std::string At() { return "t" + std::to_string((m_clock.TickCount() - start) / 1000) + " "; }

    bool routeActive = false;
    std::map<int, QString> points;
    uint32_t start = 0;

private:
    std::vector<std::string>& m_journal;
    cvnUICoreTesting::ManualUiClock& m_clock;
};

class AlarmProviderTest : public settingstest::SettingsStoreTest {
public:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(1);
        ShellManager::singleton_t::ResetForTest();
        ShellManager::singleton_t::Instance()->SetSender([this](uint32_t code, const void* payload, uint32_t length) {
            if (code == CVN_SHELL_MSG_PULSE && length == 8) {
                int32_t words[2];
                std::memcpy(words, payload, sizeof words);
                journal.push_back(services.At() + "vibrate " + std::to_string(words[0]) + " " + std::to_string(words[1]));
            }
            return true;
        });
        SetAlarmServices(&services);
        services.start = clock.TickCount();
    }
    void TearDown() override
    {
        provider.reset();
        SetAlarmServices(nullptr);
        ShellManager::singleton_t::ResetForTest();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsStoreTest::TearDown();
    }

    void Start(const settingstest::Entries& entries = {})
    {
        StartStore(entries);
        provider = std::make_unique<CAlarmProvider>();
        QObject::connect(provider.get(), &CAlarmProvider::sigSetAlarm,
                         [this](QString title, QString text, int ms, int mode, int sound, bool replace) {
                             alerts.push_back({title, text, ms, mode, sound, replace});
                         });
    }
    // A fresh store for the next case of a table.
    void RestartStore()
    {
        provider.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsStoreTest::TearDown();
        SettingsStoreTest::SetUp();
        journal.clear();
        alerts.clear();
    }
    // Puts the record into the provider's item, as a delivery does, and announces it.
    template <class TRecord>
    void Deliver(uint32_t id, const TRecord& record)
    {
        auto* item = dynamic_cast<cvnCDataItem<TRecord>*>(provider->FindData(id, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(record);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(id), 0);
    }
    int Count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& line : journal)
            n += line.find(what) != std::string::npos ? 1 : 0;
        return n;
    }

    cvnUICoreTesting::ManualUiClock clock;
    FakeUnitFormatter formatter;
    std::vector<std::string> journal;
    FakeAlarmServices services{journal, clock};
    std::unique_ptr<CAlarmProvider> provider;
    std::vector<Alert> alerts;
};

cvnNavAlarm_t Nav(int kind, int pointKind, int distance, int offCourse = 0, int index = 0)
{
    cvnNavAlarm_t alarm;
    alarm.kind = kind;
    alarm.pointKind = pointKind;
    alarm.distance = distance;
    alarm.offCourseDistance = offCourse;
    alarm.pointIndex = index;
    return alarm;
}

TEST_F(AlarmProviderTest, EachAlarmItemGivesItsAlertOrNone)
{
    struct Case {
        const char* name;
        std::function<void(AlarmProviderTest&)> deliver;
        std::optional<QString> text;  // nullopt: no alert
        int playMode = 0;
        bool replace = false;
        int modelKind = 1;
        bool route = false;
    };
    const auto fix = [](int state) {
        return [state](AlarmProviderTest& t) {
            cvnGpsFixAlarm_t alarm;
            alarm.state = state;
            t.Deliver(CAlarmProvider::kGpsFixAlarmId, alarm);
        };
    };
    const auto sun = [](int kind, int minutes) {
        return [=](AlarmProviderTest& t) {
            cvnSunAlarm_t alarm;
            alarm.kind = kind;
            alarm.minutes = minutes;
            t.Deliver(CAlarmProvider::kSunAlarmId, alarm);
        };
    };
    const auto nav = [](cvnNavAlarm_t alarm) {
        return [=](AlarmProviderTest& t) { t.Deliver(CAlarmProvider::kNavAlarmId, alarm); };
    };
    const auto anchor = [](int state, int distance) {
        return [=](AlarmProviderTest& t) {
            cvnAnchorAlarm_t alarm;
            alarm.state = state;
            alarm.distance = distance;
            t.Deliver(CAlarmProvider::kAnchorAlarmId, alarm);
        };
    };
    const auto fence = [](int type, int distance) {
        return [=](AlarmProviderTest& t) {
            cvnAlarmEvent_t alarm;
            alarm.type = type;
            alarm.distance = distance;
            alarm.SetName(u"Lake");
            t.Deliver(CAlarmProvider::kGeofenceAlarmId, alarm);
        };
    };
    const Case cases[] = {
        {"fix acquired", fix(1), QStringLiteral("\nGPS Fix Acquired\n")},
        {"fix lost", fix(2), QStringLiteral("\nGPS Fix Lost\n")},
        {"fix state 0", fix(0), std::nullopt},
        {"fix state 3", fix(3), std::nullopt},
        {"before sunrise", sun(1, 0), QStringLiteral("\nTime to Sunrise 0 min\n")},
        {"after sunrise", sun(1, -12), QStringLiteral("\nTime after Sunrise 12 min\n")},
        {"before sunset", sun(2, 25), QStringLiteral("\nTime to Sunset 25 min\n")},
        {"after sunset", sun(2, -3), QStringLiteral("\nTime after Sunset 3 min\n")},
        {"sun kind 3", sun(3, 5), std::nullopt},
        {"off course, no trailing line feed", nav(Nav(1, 1, 0, 150, 2)), QStringLiteral("\nOff Course Geocache \"Cairn\" 150 m"),
         0, false, 1, true},
        {"arrival", nav(Nav(2, 0, 20, 0, 1)), QStringLiteral("\nArrival to Waypoint \"Hut\" 20 m\n"), 0, true, 1, true},
        {"proximity without a route", nav(Nav(4, 0, 50, 0, 1)), QStringLiteral("\nProximity to Waypoint \"Unnamed\" 50 m\n"),
         0, true},
        {"proximity beyond the route's points", nav(Nav(8, 1, 20, 0, 9)),
         QStringLiteral("\nProximity to Geocache \"Unnamed\" 20 m\n"), 0, true, 1, true},
        {"a marker in the name stays text", nav(Nav(4, 0, 50, 0, 3)),
         QStringLiteral("\nProximity to Waypoint \"Camp %3\" 50 m\n"), 0, true, 1, true},
        {"place proximity", nav(Nav(16, 2, 40)), QStringLiteral("\nProximity to Place \"Unnamed\" 40 m\n"), 0, true},
        {"place proximity on model kind 2", nav(Nav(16, 2, 40)), std::nullopt, 0, false, 2},
        {"place arrival on model kind 2", nav(Nav(2, 2, 10)), QStringLiteral("\nArrival to Place \"Unnamed\" 10 m\n"), 0,
         true, 2},
        {"navigation kind 3", nav(Nav(3, 0, 10)), std::nullopt},
        {"anchor drift", anchor(1, 80), QStringLiteral("\n80 m to Anchor\n"), 2, true},
        {"anchor state 0", anchor(0, 80), std::nullopt},
        {"geofence warning", fence(2, 120), QStringLiteral("\n120 m to Geofence\n\"Lake\"\n")},
        {"geofence crossed", fence(4, 0), QStringLiteral("\nCrossed Geofence\n\"Lake\"\n")},
        {"geofence kind 1", fence(1, 0), std::nullopt},
    };
    Start();
    services.points = {{1, QStringLiteral("Hut")}, {2, QStringLiteral("Cairn")}, {3, QStringLiteral("Camp %3")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductConfig::ResetForTest(c.modelKind);
        services.routeActive = c.route;
        alerts.clear();
        c.deliver(*this);
        if (!c.text) {
            EXPECT_TRUE(alerts.empty());
            continue;
        }
        ASSERT_EQ(alerts.size(), 1u);
        const Alert& alert = alerts.front();
        EXPECT_EQ(alert.title, QStringLiteral("Alert"));
        EXPECT_EQ(alert.text, *c.text);
        EXPECT_EQ(alert.displayMs, 15000);
        EXPECT_EQ(alert.playMode, c.playMode);
        EXPECT_EQ(alert.replace, c.replace);
        EXPECT_EQ(alert.soundId, 16560);
    }
}

TEST_F(AlarmProviderTest, TheAlarmToneChoosesTheSoundOfTheNextAlerts)
{
    cvnGpsFixAlarm_t fix;
    fix.state = 1;
    const struct {
        std::optional<int> tone;  // nullopt: never stored
        int sound;
    } cases[] = {{std::nullopt, 16560}, {0, 16550}, {1, 16560}, {4, 16560}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tone.value_or(-1));
        settingstest::Entries entries;
        if (c.tone)
            entries.push_back({CurrentSettingId(Key::ALARM_TONE), Int(*c.tone)});
        Start(entries);
        Deliver(CAlarmProvider::kGpsFixAlarmId, fix);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front().soundId, c.sound);
        RestartStore();
    }
}

// Sound and vibration of one alert, by the second after PlayAlarm they come in.
class AlarmPatternTest : public AlarmProviderTest {
protected:
    void Play(int vibrate, int mute, int volume)
    {
        Start({{CurrentSettingId(Key::VIBRATE), Int(vibrate)},
               {CurrentSettingId(Key::MUTE), Int(mute)},
               {CurrentSettingId(Key::ALARM_VOLUME), Int(volume)}});
        journal.clear();
    }
    static std::vector<std::string> Seconds(int from, int to, const std::string& what)
    {
        std::vector<std::string> lines;
        for (int s = from; s <= to; ++s)
            lines.push_back('t' + std::to_string(s) + ' ' + what);
        return lines;
    }
};

TEST_F(AlarmPatternTest, ASingleAlertVibratesTwoSecondsAndSoundsOnceUnlessTheVolumeIsZero)
{
    const struct {
        int vibrate, mute, volume;
        std::vector<std::string> expected;
    } cases[] = {
        {1, 0, 5, {"t0 vibrate 0 0", "t0 vibrate 1 2000", "t0 sound 16550"}},
        {1, 0, 0, {"t0 vibrate 0 0", "t0 vibrate 1 2000"}},
        {0, 0, 5, {"t0 vibrate 0 0", "t0 sound 16550"}},
        {1, 1, 5, {"t0 vibrate 0 0", "t0 vibrate 1 2000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.vibrate) + std::to_string(c.mute) + std::to_string(c.volume));
        Play(c.vibrate, c.mute, c.volume);
        provider->PlayAlarm(0, 16550);
        EXPECT_FALSE(provider->IsPlaying());
        clock.Advance(5000);
        EXPECT_EQ(journal, c.expected);
        provider.reset();
        RestartStore();
        services.start = clock.TickCount();
    }
}

TEST_F(AlarmPatternTest, PatternOnceRunsThirtyStepsWhateverTheVolume)
{
    Play(1, 0, 0);
    provider->PlayAlarm(1, 16560);
    ASSERT_TRUE(provider->IsPlaying());
    clock.Advance(29000);
    EXPECT_TRUE(provider->IsPlaying());
    clock.Advance(1000);
    EXPECT_FALSE(provider->IsPlaying());
    clock.Advance(10000);
    EXPECT_EQ(Count("sound 16560"), 15);
    EXPECT_EQ(Count("vibrate 1 700"), 15);
    // Five seconds on, five off, three times; the first step one second after the call.
    std::vector<std::string> sounds;
    for (const std::string& line : journal)
        if (line.find("sound") != std::string::npos)
            sounds.push_back(line);
    std::vector<std::string> expected;
    for (int block : {1, 11, 21})
        for (const std::string& line : Seconds(block, block + 4, "sound 16560"))
            expected.push_back(line);
    EXPECT_EQ(sounds, expected);
    EXPECT_EQ(journal.back(), "t30 vibrate 0 0");
}

TEST_F(AlarmPatternTest, PatternRepeatedRunsUntilStopAndASecondPlayRestartsAtTheFirstStep)
{
    Play(0, 0, 3);
    provider->PlayAlarm(2, 16560);
    clock.Advance(60000);
    EXPECT_TRUE(provider->IsPlaying());
    EXPECT_EQ(Count("sound"), 30);
    EXPECT_EQ(Count("vibrate 1"), 0);

    clock.Advance(7000);  // now at the sixth silent step of the cycle
    journal.clear();
    provider->PlayAlarm(2, 16550);
    EXPECT_EQ(provider->PatternPosition(), 0);
    clock.Advance(1000);
    EXPECT_EQ(journal, (std::vector<std::string>{"t67 vibrate 0 0", "t68 sound 16550"}));

    provider->StopAlarm();
    EXPECT_FALSE(provider->IsPlaying());
    journal.clear();
    clock.Advance(30000);
    EXPECT_TRUE(journal.empty());
}

TEST_F(AlarmProviderTest, TheDestructorSwitchesTheVibratorOffOnlyWhileTheShellManagerLives)
{
    Start();
    provider.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"t0 vibrate 0 0"}));

    RestartStore();
    Start();
    ShellManager::singleton_t::Destroy();
    EXPECT_NO_THROW(provider.reset());
    EXPECT_TRUE(journal.empty());
}

}  // namespace
