// The alarm-clock list: its stored text, the reading rules, default names and one-alarm editing.
#include "CAlarmClockSettingsImp.h"
#include "FakeUnitFormatter.h"
#include "SettingsStoreFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace SettingsSchema;
using settingstest::ProcessUntil;
using settingstest::Text;

AlarmClockItem Alarm(const QString& name, int minutes, int type, int chime = 0, bool enabled = true)
{
    AlarmClockItem alarm(type);
    alarm.SetName(name);
    alarm.SetMinutes(minutes);
    alarm.SetChime(chime);
    alarm.SetEnabled(enabled);
    return alarm;
}

QStringList Names(IAlarmClockSettings& settings)
{
    QStringList names;
    for (int i = 0; i < settings.GetAlarmCount(); ++i)
        names.append(settings.GetAlarm(i)->GetName());
    return names;
}

TEST(AlarmClockText, EscapedNamesSurviveAndFieldsFollowTheReadingRules)
{
    const AlarmClockItem odd = Alarm(QStringLiteral("a,b|c\"d"), 390, 0, 1, true);
    const QString text = AlarmClockText({odd, Alarm(QStringLiteral("Sunset"), -30, 2, 0, false)});
    EXPECT_EQ(text, QStringLiteral("a\t,\tb\t,,\tc\t,,,\td,1,1,390,0|Sunset,0,0,-30,2"));
    const std::vector<AlarmClockItem> back = ParseAlarmClockText(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].GetName(), odd.GetName());
    EXPECT_EQ(back[0].GetChime(), 1);
    EXPECT_TRUE(back[0].GetEnabled());
    EXPECT_EQ(back[0].GetMinutes(), 390);
    EXPECT_EQ(back[1].GetMinutes(), -30);
    EXPECT_FALSE(back[1].GetEnabled());

    struct Case {
        const char* text;
        size_t count;
        const char* name;
        int minutes, type;
        bool enabled;
    };
    const Case cases[] = {
        {"", 0, "", 0, 0, false},
        {"x,0,1,1500,0", 1, "x", 60, 0, true},
        {"x,0,1,-1500,1", 1, "x", -60, 1, true},
        {"x,0,1,0,0", 1, "x", 0, 0, true},
        {"x,0,7,10,5", 1, "x", 10, 2, true},
        {"x,0,0,10,-3", 1, "x", 10, 0, false},
        {"tab\there,0,0,10,0", 1, "tab,here", 10, 0, false},
        {"x,0,0,ten,0", 0, "", 0, 0, false},
        {"x,0,0,10", 0, "", 0, 0, false},
        {"x,0,0,10,0,9", 0, "", 0, 0, false},
        {"bad,0,0|good,0,1,5,0", 1, "good", 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<AlarmClockItem> alarms = ParseAlarmClockText(QString::fromUtf8(c.text));
        ASSERT_EQ(alarms.size(), c.count);
        if (c.count == 0)
            continue;
        EXPECT_EQ(alarms[0].GetName(), QString::fromUtf8(c.name));
        EXPECT_EQ(alarms[0].GetMinutes(), c.minutes);
        EXPECT_EQ(alarms[0].GetType(), c.type);
        EXPECT_EQ(alarms[0].GetEnabled(), c.enabled);
    }
}

class AlarmClockSettings : public settingstest::SettingsStoreTest {
protected:
    QString Stored()
    {
        const cvnCSettingValue value = store->GetValue(CurrentSettingId(Key::ALARM_CLOCK_SETTINGS));
        const char16_t* text = value.GetText();
        return text != nullptr ? QString::fromUtf16(text) : QString();
    }
};

TEST_F(AlarmClockSettings, AStoredListReloadsAndEachArrivalSignals)
{
    StartStore({{CurrentSettingId(Key::ALARM_CLOCK_SETTINGS), Text(u"Wake,1,1,420,0|a\t,\tb\t,,\tc\t,,,\td,0,0,-15,1")}});
    CAlarmClockSettingsImp settings;
    ASSERT_EQ(settings.GetAlarmCount(), 2);
    EXPECT_EQ(settings.GetAlarm(1)->GetName(), QStringLiteral("a,b|c\"d"));
    EXPECT_EQ(settings.qt_metacast("IAlarmClockSettings"), static_cast<IAlarmClockSettings*>(&settings));

    QSignalSpy changed(&settings, &CAlarmClockSettingsImp::SettingsChanged);
    settings.GetAlarm(0)->SetName(QStringLiteral("Up, now"));
    ASSERT_TRUE(settings.SelectAlarm(0));
    settings.SetAlarmClockSettings(false);
    ASSERT_TRUE(ProcessUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(settings.GetAlarmClockSettings(), -1);  // an arrival clears the selection
    EXPECT_EQ(Names(settings), QStringList({QStringLiteral("Up, now"), QStringLiteral("a,b|c\"d")}));
    EXPECT_EQ(Stored(), QStringLiteral("Up\t,\t now,1,1,420,0|a\t,\tb\t,,\tc\t,,,\td,0,0,-15,1"));
}

TEST_F(AlarmClockSettings, NewAlarmsTakeTheFirstFreeDefaultName)
{
    StartStore({{CurrentSettingId(Key::ALARM_CLOCK_SETTINGS), Text(u"Alarm 1,0,0,60,0|Alarm 2,0,0,120,0")}});
    CAlarmClockSettingsImp settings;
    EXPECT_EQ(settings.AddAlarm(0), 2);
    EXPECT_EQ(settings.GetAlarm(2)->GetName(), QStringLiteral("Alarm 3"));
    EXPECT_TRUE(settings.RemoveAlarm(0));
    settings.AddAlarm(0);
    EXPECT_EQ(settings.GetAlarm(2)->GetName(), QStringLiteral("Alarm 1"));
    settings.AddAlarm(1);
    settings.AddAlarm(2);
    settings.AddAlarm(7);
    EXPECT_EQ(Names(settings).mid(3), QStringList({QStringLiteral("Sunrise"), QStringLiteral("Sunset"),
                                                   QStringLiteral("Alarm")}));
    const AlarmClockItem* fresh = settings.GetAlarm(3);
    EXPECT_EQ(fresh->GetChime(), 0);
    EXPECT_FALSE(fresh->GetEnabled());
    EXPECT_EQ(fresh->GetMinutes(), 0);
    EXPECT_EQ(fresh->GetType(), 1);
}

TEST_F(AlarmClockSettings, PositionsOutsideTheListAreRefused)
{
    StartStore({{CurrentSettingId(Key::ALARM_CLOCK_SETTINGS), Text(u"A,0,0,60,0|B,0,0,120,0")}});
    CAlarmClockSettingsImp settings;
    ASSERT_TRUE(settings.SelectAlarm(1));
    for (int index : {-1, 2, -1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(settings.GetAlarm(index), nullptr);
        EXPECT_FALSE(settings.RemoveAlarm(index));
        EXPECT_EQ(settings.GetAlarmCount(), 2);
    }
    EXPECT_EQ(settings.GetAlarmClockSettings(), 1);
    EXPECT_FALSE(settings.SelectAlarm(-1));
    EXPECT_EQ(settings.GetAlarmClockSettings(), -1);
    // The selection follows a removal below it and is dropped with its own alarm.
    ASSERT_TRUE(settings.SelectAlarm(1));
    EXPECT_TRUE(settings.RemoveAlarm(0));
    EXPECT_EQ(settings.GetAlarmClockSettings(), 0);
    EXPECT_TRUE(settings.RemoveAlarm(0));
    EXPECT_EQ(settings.GetAlarmClockSettings(), -1);
}

TEST_F(AlarmClockSettings, CancelRemovesAnAddedAlarmOrRestoresTheSelectedOne)
{
    StartStore({{CurrentSettingId(Key::ALARM_CLOCK_SETTINGS), Text(u"A,1,1,60,0")}});
    CAlarmClockSettingsImp settings;
    const int added = settings.AddAlarm(0);
    EXPECT_FALSE(settings.IsAddedAlarm());
    ASSERT_TRUE(settings.SelectAlarm(added));
    EXPECT_TRUE(settings.IsAddedAlarm());
    settings.CancelEdit();
    EXPECT_EQ(settings.GetAlarmCount(), 1);
    EXPECT_EQ(settings.GetAlarmClockSettings(), -1);
    EXPECT_FALSE(settings.IsAddedAlarm());

    ASSERT_TRUE(settings.SelectAlarm(0));
    AlarmClockItem* alarm = settings.GetAlarm(0);
    alarm->SetName(QStringLiteral("changed"));
    alarm->SetMinutes(700);
    alarm->SetChime(0);
    alarm->SetEnabled(false);
    settings.CancelEdit();
    EXPECT_EQ(alarm->GetName(), QStringLiteral("A"));
    EXPECT_EQ(alarm->GetMinutes(), 60);
    EXPECT_EQ(alarm->GetChime(), 1);
    EXPECT_TRUE(alarm->GetEnabled());
}

TEST_F(AlarmClockSettings, ApplySortsAndTheEditedAlarmStaysSelected)
{
    StartStore({{CurrentSettingId(Key::ALARM_CLOCK_SETTINGS),
                 Text(u"Dusk,0,1,10,2|Late,1,1,1200,0|Dawn,0,1,-20,1|Early,0,1,300,0|Dusk 2,0,1,40,2")}});
    CAlarmClockSettingsImp settings;
    ASSERT_TRUE(settings.SelectAlarm(1));
    settings.GetAlarm(1)->SetMinutes(200);  // "Late" moves before "Early"
    settings.SetAlarmClockSettings(true);
    EXPECT_EQ(Names(settings), QStringList({QStringLiteral("Late"), QStringLiteral("Early"), QStringLiteral("Dawn"),
                                            QStringLiteral("Dusk 2"), QStringLiteral("Dusk")}));
    EXPECT_EQ(settings.GetAlarmClockSettings(), 0);
    EXPECT_EQ(settings.GetAlarm(0)->GetChime(), 1);  // the mark is taken back
    EXPECT_EQ(Stored(), QStringLiteral("Late,1,1,200,0|Early,0,1,300,0|Dawn,0,1,-20,1|Dusk 2,0,1,40,2|Dusk,0,1,10,2"));

    // An added alarm is the edited one even when not selected; equal minutes sort by name.
    const int added = settings.AddAlarm(0);
    settings.GetAlarm(added)->SetMinutes(200);
    settings.GetAlarm(added)->SetName(QStringLiteral("Aa"));
    settings.SetAlarmClockSettings(true);
    EXPECT_EQ(settings.GetAlarmClockSettings(), 0);
    EXPECT_EQ(settings.GetAlarm(0)->GetName(), QStringLiteral("Aa"));
    EXPECT_FALSE(settings.IsAddedAlarm());
}

TEST_F(AlarmClockSettings, TimeTextsAndChimes)
{
    StartStore();
    CAlarmClockSettingsImp settings;
    EXPECT_EQ(settings.GetChimeNames(), QStringList({QStringLiteral("Chime 1"), QStringLiteral("Chime 2")}));
    EXPECT_EQ(settings.GetAlarmTimeText(Alarm({}, 390, 0)), QString());  // no formatter yet
    FakeUnitFormatter formatter;
    EXPECT_EQ(settings.GetAlarmTimeText(Alarm({}, 390, 0)), QStringLiteral("06:30"));
    EXPECT_EQ(settings.GetAlarmTimeText(Alarm({}, -60, 0)), QStringLiteral("23:00"));
    EXPECT_EQ(settings.GetAlarmTimeText(Alarm({}, 15, 1)), QStringLiteral("Sunrise"));
    EXPECT_EQ(settings.GetAlarmTimeText(Alarm({}, 15, 2)), QStringLiteral("Sunset"));
    EXPECT_EQ(settings.GetAlarmTimeText(Alarm({}, 15, 3)), QString());
}

}  // namespace
