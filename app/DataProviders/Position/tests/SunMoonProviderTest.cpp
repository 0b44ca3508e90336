// The sun and moon provider over a scripted calculator, a scripted time-zone reader and the
// formatter double: rise and set texts with the moon's day correction, the daylight-saving
// shift the formatter holds for one call, the fishing periods, the azimuth receivers and their
// 20-minute timer on a hand-stepped clock; then over the real calculator of the default services.
#include "CSunMoonProvider.h"

#include "DateTimeServices.h"
#include "FakeUnitFormatter.h"
#include "ManualUiClock.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnHost.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

using SystemTime = cvnHost::SystemTime;
using DayKey = std::tuple<int, int, int>;

SystemTime Time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
    t.second = static_cast<uint16_t>(second);
    return t;
}

struct CalculatorLog {
    std::vector<DayKey> dayEventDates;
    std::map<DayKey, SunMoonDayTimes> days;
    double periods[8] = {};
    cvnSunMoonAzEl_t azimuths{0, 0, 0, 0};
    double longitude = 0.0, latitude = 0.0, time = 0.0;
    int detail = -1;
    DayKey azimuthDate;
};

class ScriptedCalculator : public ISunMoonCalculator {
public:
    explicit ScriptedCalculator(CalculatorLog& log) : m_log(log) {}
    SunMoonDayTimes DayEvents(double, double, const cvnGPSTime_t& date, double time) override
    {
        EXPECT_EQ(time, 1200.0);
        const DayKey key{date.year, date.month, date.day};
        m_log.dayEventDates.push_back(key);
        const auto found = m_log.days.find(key);
        return found != m_log.days.end() ? found->second : SunMoonDayTimes{};
    }
    void AzimuthElevation(cvnSunMoonAzEl_t& out, double longitude, double latitude, const cvnGPSTime_t& date,
                          int detail, double time) override
    {
        m_log.longitude = longitude;
        m_log.latitude = latitude;
        m_log.time = time;
        m_log.detail = detail;
        m_log.azimuthDate = {date.year, date.month, date.day};
        out = m_log.azimuths;
    }
    void SolunarPeriods(double, double, const cvnGPSTime_t&, double periods[8], double seconds, int hourBase) override
    {
        EXPECT_EQ(seconds, 3600.0);
        EXPECT_EQ(hourBase, -1);
        for (int i = 0; i < 8; ++i)
            periods[i] = m_log.periods[i];
    }

private:
    CalculatorLog& m_log;
};

// The clock, the calculator, the zone file and the current position, as a test sets them.
class Services : public ISunMoonServices, public IDateTimeServices, public ITimeZoneReader {
public:
    Services()
    {
        SetSunMoonServices(this);
        SetDateTimeServices(this);
    }
    ~Services() override
    {
        SetSunMoonServices(nullptr);
        SetDateTimeServices(nullptr);
    }

    std::unique_ptr<ISunMoonCalculator> CreateCalculator() override
    {
        return std::make_unique<ScriptedCalculator>(calculator);
    }
    SystemTime CurrentUtcTime() override { return now; }

    QString GetTimeZoneFileName() override { return zoneFile ? QStringLiteral("tz.dat") : QString(); }
    std::unique_ptr<ITimeZoneReader> CreateTimeZoneReader() override { return std::make_unique<Reader>(*this); }
    bool ReadCurrentPosition(cvnPositionData_t& out) override
    {
        out = position;
        return havePosition;
    }

    bool Open(const QString&) override { return true; }
    bool SetPoint(int32_t, int32_t) override { return true; }
    bool Query(const SYSTEMTIME* date, float& offsetHours, bool& hasDst, int& dstHours) override
    {
        zoneDates.push_back(date != nullptr ? DayKey{date->year, date->month, date->day} : DayKey{});
        offsetHours = 1.0f;
        hasDst = true;
        dstHours = 1;
        return true;
    }
    void Close() override {}

    CalculatorLog calculator;
    SystemTime now = Time(2026, 6, 10, 14, 35, 30);
    bool zoneFile = false;
    std::vector<DayKey> zoneDates;
    bool havePosition = true;
    cvnPositionData_t position;

private:
    // Hands the shared script out as the lookup's own reader.
    class Reader : public ITimeZoneReader {
    public:
        explicit Reader(Services& s) : m_s(s) {}
        bool Open(const QString& path) override { return m_s.Open(path); }
        bool SetPoint(int32_t lon, int32_t lat) override { return m_s.SetPoint(lon, lat); }
        bool Query(const SYSTEMTIME* date, float& offset, bool& hasDst, int& dst) override
        {
            return m_s.Query(date, offset, hasDst, dst);
        }
        void Close() override {}

    private:
        Services& m_s;
    };
};

class AzimuthReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<cvnSunMoonAzEl_t> received;
public slots:
    void onSunMoonPos(cvnSunMoonAzEl_t position) { received.push_back(position); }
};

class SunMoonProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.position.longitude = 8.25;
        services.position.latitude = 47.5;
        services.position.status = 1;
    }
    void CalendarStartDay(CSunMoonProvider& provider, int32_t value)
    {
        const uint32_t id = SettingsSchema::CurrentSettingId(SettingsSchema::Key::CALENDAR_START_DAY);
        auto* item = dynamic_cast<SettingItem*>(provider.FindData(id, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record().SetInt(value);
        item->Unlock();
        provider.OnDataArrived(static_cast<int>(id), 0);
    }

    cvnUICoreTesting::ManualUiClock clock;
    Services services;
    FakeUnitFormatter formatter;
};

TEST_F(SunMoonProvider, TakesPlaceAndTimeAtConstructionAndSetDateKeepsTheTimeOfDay)
{
    CSunMoonProvider provider;
    double position[3] = {};
    provider.GetPosition(position);
    EXPECT_EQ(position[0], 8.25);
    EXPECT_EQ(position[1], 47.5);
    SystemTime date;
    provider.GetDate(&date);
    EXPECT_EQ(std::make_tuple(date.year, date.month, date.day, date.hour), std::make_tuple(2026, 6, 10, 14));

    services.now = Time(2026, 3, 1, 9, 5, 7);
    provider.SetDate(QDate(2027, 12, 24));
    provider.GetDate(&date);
    EXPECT_EQ(std::make_tuple(date.year, date.month, date.day, date.hour, date.minute, date.second),
              std::make_tuple(2027, 12, 24, 9, 5, 7));

    formatter.zoneMinutes = 90;
    provider.SetTime(Time(2026, 12, 31, 23, 0, 15));
    QDateTime local;
    provider.GetDateTime(&local);
    EXPECT_EQ(local.date(), QDate(2027, 1, 1));
    EXPECT_EQ(local.time(), QTime(0, 30, 15));
}

TEST_F(SunMoonProvider, FirstDayOfWeekFollowsTheCalendarSetting)
{
    CSunMoonProvider provider;
    EXPECT_EQ(provider.GetFirstDayOfWeek(), 1);
    for (const auto& [setting, day] : {std::pair{1, 7}, std::pair{0, 1}, std::pair{2, 1}, std::pair{-1, 1}}) {
        CalendarStartDay(provider, setting);
        EXPECT_EQ(provider.GetFirstDayOfWeek(), day) << "setting " << setting;
    }
}

// Times are day fractions after 00:00 UT of the calculator's date; the local day is the chosen
// date's. Each case gives the calculator's days and what the moon reads.
TEST_F(SunMoonProvider, RiseAndSetTextsWithTheMoonsDayCorrection)
{
    struct Case {
        const char* name;
        int zoneMinutes;
        SystemTime date;
        bool asIs;
        std::map<DayKey, SunMoonDayTimes> days;
        const char* sunrise;
        const char* moonrise;
        const char* moonset;
        std::vector<DayKey> asked;
    };
    const Case cases[] = {
        {"same day", 0, Time(2026, 6, 10), false, {{{2026, 6, 10}, {0.25, 0.75, 0.5, 0.875}}},
         "06:00", "12:00", "21:00", {{2026, 6, 10}}},
        // The kept time of day does not move the times: they count from 00:00 UT.
        {"time of day ignored", 0, Time(2026, 6, 10, 14, 35), false, {{{2026, 6, 10}, {0.25, 0.75, 0.5, 0.875}}},
         "06:00", "12:00", "21:00", {{2026, 6, 10}}},
        // +10 h: local 10 June 00:00 is 9 June 14:00 UT; the moonrise of 9 June is local 9 June,
        // so the next UT day's is taken; the moonset of 9 June is already local 10 June.
        {"east, moon from the next day", 600, Time(2026, 6, 10), false,
         {{{2026, 6, 9}, {0.875, 0.5, 0.25, 0.625}}, {{2026, 6, 10}, {0.875, 0.5, 0.375, 0.75}}},
         "07:00", "19:00", "01:00", {{2026, 6, 9}, {2026, 6, 10}}},
        {"no moonrise on the day", 0, Time(2026, 6, 10), false,
         {{{2026, 6, 10}, {0.25, 0.75, -0.5, 0.5}}, {{2026, 6, 11}, {0.25, 0.75, 1.2, 0.5}}},
         "06:00", "-----", "12:00", {{2026, 6, 10}, {2026, 6, 11}}},
        // Across the month's end the day numbers differ by more than one.
        {"month end, event before", 0, Time(2026, 7, 1), false,
         {{{2026, 7, 1}, {0.25, 0.75, -0.2, 0.5}}, {{2026, 7, 2}, {0.25, 0.75, -0.25, 0.5}}},
         "06:00", "18:00", "12:00", {{2026, 7, 1}, {2026, 7, 2}}},
        {"month end, event after", 0, Time(2026, 6, 30), false,
         {{{2026, 6, 30}, {0.25, 0.75, 0.5, 1.25}}, {{2026, 6, 29}, {0.25, 0.75, 0.5, 1.5}}},
         "06:00", "12:00", "12:00", {{2026, 6, 30}, {2026, 6, 29}}},
        // As is: the date is UTC and an event off the day reads "-----" without a second ask.
        {"as is", 600, Time(2026, 6, 10), true, {{{2026, 6, 10}, {0.875, 0.5, 0.375, 0.9375}}},
         "07:00", "19:00", "-----", {{2026, 6, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formatter.zoneMinutes = c.zoneMinutes;
        services.calculator.days = c.days;
        services.calculator.dayEventDates.clear();
        CSunMoonProvider provider;
        provider.SetDate(c.date);
        QString sunrise, sunset, moonrise, moonset;
        provider.GetSunMoonTimes(&sunrise, &sunset, &moonrise, &moonset, c.asIs);
        EXPECT_EQ(sunrise, QString::fromLatin1(c.sunrise));
        EXPECT_EQ(moonrise, QString::fromLatin1(c.moonrise));
        EXPECT_EQ(moonset, QString::fromLatin1(c.moonset));
        EXPECT_FALSE(sunset.isEmpty());
        // The moonset's correction asks once more when it needs to; the moonrise's asks come first.
        ASSERT_GE(services.calculator.dayEventDates.size(), c.asked.size());
        for (size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(services.calculator.dayEventDates[i], c.asked[i]) << "ask " << i;
        if (c.asIs) {
            EXPECT_EQ(services.calculator.dayEventDates.size(), 1u);
        }
    }
}

TEST_F(SunMoonProvider, TheFormatterHoldsThePlacesShiftForOneCallAndGetsItsOwnBack)
{
    services.calculator.days[{2026, 6, 10}] = {0.25, 0.75, 0.5, 0.875};
    for (int i = 0; i < 8; ++i)
        services.calculator.periods[i] = 0.125 * i;
    services.calculator.periods[0] = 1.25;  // the first period starts on the next UT day
    formatter.daylightSavingManual = 5;
    formatter.daylightSavingAuto = 300;
    CSunMoonProvider provider;
    provider.SetDate(Time(2026, 6, 10));

    for (const bool zoneFile : {false, true}) {
        SCOPED_TRACE(zoneFile ? "zone data" : "no zone data");
        services.zoneFile = zoneFile;
        const int32_t expectedAuto = zoneFile ? 60 : 300;
        const int32_t expectedManual = zoneFile ? 1 : 5;
        for (const bool asIs : {false, true}) {
            formatter.shiftsSeen.clear();
            formatter.hourShiftsSeen.clear();
            QString a, b, c, d;
            provider.GetSunMoonTimes(&a, &b, &c, &d, asIs);
            ASSERT_FALSE(formatter.shiftsSeen.empty());
            for (size_t i = 0; i < formatter.shiftsSeen.size(); ++i) {
                EXPECT_EQ(formatter.shiftsSeen[i], expectedAuto);
                EXPECT_EQ(formatter.hourShiftsSeen[i], expectedManual);
            }
            EXPECT_EQ(formatter.daylightSavingAuto, 300);
            EXPECT_EQ(formatter.daylightSavingManual, 5);
        }
        formatter.shiftsSeen.clear();
        QString best, good;
        provider.GetFishHuntTimes(&best, &good);
        ASSERT_EQ(formatter.shiftsSeen.size(), 8u);
        EXPECT_EQ(formatter.shiftsSeen.front(), expectedAuto);
        EXPECT_EQ(formatter.daylightSavingAuto, 300);
        EXPECT_EQ(formatter.daylightSavingManual, 5);
    }
    // The shift asked for is the one in force on the date itself, and for the periods on the
    // date of the first one.
    ASSERT_EQ(services.zoneDates.size(), 3u);
    EXPECT_EQ(services.zoneDates[0], (DayKey{2026, 6, 10}));
    EXPECT_EQ(services.zoneDates[1], (DayKey{2026, 6, 10}));
    EXPECT_EQ(services.zoneDates[2], (DayKey{2026, 6, 11}));
}

TEST_F(SunMoonProvider, FishAndHuntPeriodsAreTwoLinesOfStartAndEnd)
{
    const double periods[8] = {0.25, 1.0 / 3.0, 0.75, 5.0 / 6.0, 0.125, 1.0 / 6.0, 0.625, 2.0 / 3.0};
    std::copy(std::begin(periods), std::end(periods), services.calculator.periods);
    formatter.zoneMinutes = 60;
    CSunMoonProvider provider;
    provider.SetDate(Time(2026, 6, 10, 14, 35));
    QString best, good;
    provider.GetFishHuntTimes(&best, &good);
    EXPECT_EQ(best, QStringLiteral("07:00 to 09:00\n19:00 to 21:00"));
    EXPECT_EQ(good, QStringLiteral("04:00 to 05:00\n16:00 to 17:00"));
}

TEST_F(SunMoonProvider, WithoutAFormatterTheTextsAreEmpty)
{
    SetUnitFormatter(nullptr);
    CSunMoonProvider provider;
    QString a = QStringLiteral("x"), b = a, c = a, d = a;
    provider.GetSunMoonTimes(&a, &b, &c, &d, false);
    provider.GetFishHuntTimes(&a, &b);
    EXPECT_TRUE(a.isEmpty() && b.isEmpty() && c.isEmpty() && d.isEmpty());
    SetUnitFormatter(&formatter);
}

TEST_F(SunMoonProvider, ReceiversGetTheAzimuthsAtOnceAndEveryTwentyMinutes)
{
    CSunMoonProvider provider;
    EXPECT_TRUE(QMetaType::fromName("cvnSunMoonAzEl_t").isValid());
    services.calculator.azimuths = cvnSunMoonAzEl_t{123, 45, 270, 12};
    AzimuthReceiver first, second, stranger;
    const char* slot = SLOT(onSunMoonPos(cvnSunMoonAzEl_t));

    provider.ConnectSunMoonPos(&first, slot);
    provider.ConnectSunMoonPos(&first, slot);
    EXPECT_TRUE(provider.IsPositionTimerActive());
    EXPECT_EQ(clock.ActiveTimers(), 1);
    EXPECT_EQ(provider.ReceiverCount(), 1);
    ASSERT_EQ(first.received.size(), 1u);
    EXPECT_EQ(first.received[0].sunAz, 123);
    EXPECT_EQ(first.received[0].moonAz, 270);
    EXPECT_EQ(first.received[0].sunEl, 0);  // only the azimuths are the provider's
    EXPECT_EQ(first.received[0].moonEl, 0);
    // 14:35:30 UT at the current position, azimuths only.
    EXPECT_DOUBLE_EQ(services.calculator.time, 1435.5);
    EXPECT_EQ(services.calculator.detail, 0);
    EXPECT_NEAR(services.calculator.longitude, 8.25 * std::numbers::pi / 180.0, 1e-12);
    EXPECT_NEAR(services.calculator.latitude, 47.5 * std::numbers::pi / 180.0, 1e-12);
    EXPECT_EQ(services.calculator.azimuthDate, (DayKey{2026, 6, 10}));

    // Not in normal form: the connection takes it, but the direct call at once looks the
    // member up as written, so this receiver first hears from the timer.
    provider.ConnectSunMoonPos(&second, "1onSunMoonPos( cvnSunMoonAzEl_t )");
    provider.ConnectSunMoonPos(nullptr, slot);
    EXPECT_EQ(provider.ReceiverCount(), 2);
    EXPECT_EQ(second.received.size(), 0u);
    clock.Advance(CSunMoonProvider::kPositionPeriodMs - 1);
    EXPECT_EQ(first.received.size(), 1u);
    clock.Advance(1);
    EXPECT_EQ(first.received.size(), 2u);
    EXPECT_EQ(second.received.size(), 1u);

    provider.DisconnectSunMoonPos(&stranger, slot);
    EXPECT_TRUE(provider.IsPositionTimerActive());
    provider.DisconnectSunMoonPos(&first, slot);
    EXPECT_TRUE(provider.IsPositionTimerActive());
    clock.Advance(CSunMoonProvider::kPositionPeriodMs);
    EXPECT_EQ(first.received.size(), 2u);
    EXPECT_EQ(second.received.size(), 2u);
    provider.DisconnectSunMoonPos(&second, slot);
    EXPECT_FALSE(provider.IsPositionTimerActive());
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

TEST_F(SunMoonProvider, AReceiverDeletedWithoutDisconnectingLetsTheTimerStop)
{
    CSunMoonProvider provider;
    const char* slot = SLOT(onSunMoonPos(cvnSunMoonAzEl_t));
    auto* gone = new AzimuthReceiver;
    provider.ConnectSunMoonPos(gone, slot);
    delete gone;
    clock.Advance(CSunMoonProvider::kPositionPeriodMs);  // the signal reaches no one
    EXPECT_TRUE(provider.IsPositionTimerActive());
    AzimuthReceiver stranger;
    provider.DisconnectSunMoonPos(&stranger, slot);
    EXPECT_EQ(provider.ReceiverCount(), 0);
    EXPECT_FALSE(provider.IsPositionTimerActive());
}

TEST_F(SunMoonProvider, AnUnreadablePositionGivesTheAzimuthsAtZeroZero)
{
    services.havePosition = false;
    CSunMoonProvider provider;
    AzimuthReceiver receiver;
    provider.ConnectSunMoonPos(&receiver, SLOT(onSunMoonPos(cvnSunMoonAzEl_t)));
    EXPECT_EQ(services.calculator.longitude, 0.0);
    EXPECT_EQ(services.calculator.latitude, 0.0);
    ASSERT_EQ(receiver.received.size(), 1u);
}

SystemTime TestNow()
{
    return Time(2026, 6, 10, 14, 35, 30);
}

int MinutesOfDay(const QString& text)
{
    return text.left(2).toInt() * 60 + text.mid(3, 2).toInt();
}

// The services the program runs with: the real calculator, and the clock (set here by hand).
// PyEphem at 8.25 E 47.5 N on 10 June 2026: sunrise 03:29:53 and sunset 19:23:18 UT, moonrise
// 00:14:48 and moonset 13:49:28 UT; at 14:35:30 UT the sun's azimuth 253.8 and the moon's 292.8.
TEST_F(SunMoonProvider, TheDefaultServicesGiveRealTimesAndAzimuths)
{
    SetSunMoonServices(nullptr);
    cvnHost::SetSystemTimeSource(&TestNow);
    {
        CSunMoonProvider provider;
        SystemTime date;
        provider.GetDate(&date);
        EXPECT_EQ(std::make_tuple(date.year, date.month, date.day, date.hour), std::make_tuple(2026, 6, 10, 14));
        QString sunrise, sunset, moonrise, moonset;
        provider.GetSunMoonTimes(&sunrise, &sunset, &moonrise, &moonset, false);
        EXPECT_NEAR(MinutesOfDay(sunrise), 3 * 60 + 29.9, 1.5) << sunrise.toStdString();
        EXPECT_NEAR(MinutesOfDay(sunset), 19 * 60 + 23.3, 1.5) << sunset.toStdString();
        EXPECT_NEAR(MinutesOfDay(moonrise), 14.8, 3.5) << moonrise.toStdString();
        EXPECT_NEAR(MinutesOfDay(moonset), 13 * 60 + 49.5, 3.5) << moonset.toStdString();

        AzimuthReceiver receiver;
        provider.ConnectSunMoonPos(&receiver, SLOT(onSunMoonPos(cvnSunMoonAzEl_t)));
        ASSERT_EQ(receiver.received.size(), 1u);
        EXPECT_NEAR(receiver.received[0].sunAz, 253.8, 1.0);
        EXPECT_NEAR(receiver.received[0].moonAz, 292.8, 1.0);

        // Periods two hours long, apart from a whole-minute rounding of the texts.
        QString best, good;
        provider.GetFishHuntTimes(&best, &good);
        const QStringList lines = best.split(QLatin1Char('\n')) + good.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 4);
        for (const QString& line : lines) {
            const QStringList ends = line.split(QStringLiteral(" to "));
            ASSERT_EQ(ends.size(), 2) << line.toStdString();
            const int length = (MinutesOfDay(ends[1]) - MinutesOfDay(ends[0]) + 1440) % 1440;
            EXPECT_NEAR(length, 120, 1) << line.toStdString();
        }
    }
    cvnHost::SetSystemTimeSource(nullptr);
}

}  // namespace

#include "SunMoonProviderTest.moc"
