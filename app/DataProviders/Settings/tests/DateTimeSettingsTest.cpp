// The date and time settings on the real store, and the time-zone lookup through a scripted
// reader: zone texts, the automatic zone and the position it may come from. Last, the
// program's own services: the ini file's name and the real reader on a fixture file.
#include "CDateTimeSettingsImp.h"
#include "SettingsStoreFixture.h"

#include "AppEnvironment.h"
#include "CTimeZoneFileWriter.h"
#include "cvnCManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace SettingsSchema;
using settingstest::Int;
using settingstest::ProcessUntil;

struct ReaderLog {
    int opens = 0;
    int closes = 0;
    QString path;
    std::vector<std::pair<int32_t, int32_t>> points;
    const SYSTEMTIME* date = reinterpret_cast<const SYSTEMTIME*>(1);
};

class ScriptedReader : public ITimeZoneReader {
public:
    ScriptedReader(ReaderLog& log, bool opens, bool answers, float offset, bool hasDst, int dst)
        : m_log(log), m_opens(opens), m_answers(answers), m_offset(offset), m_hasDst(hasDst), m_dst(dst)
    {
    }
    bool Open(const QString& path) override
    {
        ++m_log.opens;
        m_log.path = path;
        return m_opens;
    }
    bool SetPoint(int32_t longitude, int32_t latitude) override
    {
        m_log.points.emplace_back(longitude, latitude);
        return std::abs(longitude) <= 18000000 && std::abs(latitude) <= 9000000;
    }
    bool Query(const SYSTEMTIME* date, float& offsetHours, bool& hasDst, int& dstHours) override
    {
        m_log.date = date;
        if (!m_answers)
            return false;
        offsetHours = m_offset;
        hasDst = m_hasDst;
        dstHours = m_dst;
        return true;
    }
    void Close() override { ++m_log.closes; }

private:
    ReaderLog& m_log;
    bool m_opens, m_answers;
    float m_offset;
    bool m_hasDst;
    int m_dst;
};

class FakeDateTimeServices : public IDateTimeServices {
public:
    FakeDateTimeServices() { SetDateTimeServices(this); }
    ~FakeDateTimeServices() override { SetDateTimeServices(nullptr); }

    QString GetTimeZoneFileName() override { return fileName; }
    std::unique_ptr<ITimeZoneReader> CreateTimeZoneReader() override
    {
        if (!haveReader)
            return nullptr;
        return std::make_unique<ScriptedReader>(log, opens, answers, offsetHours, hasDst, dstHours);
    }
    bool ReadCurrentPosition(cvnPositionData_t& out) override
    {
        out = position;
        return havePosition;
    }

    QString fileName = QStringLiteral("tz.dat");
    bool haveReader = true;
    bool opens = true;
    bool answers = true;
    float offsetHours = 1.0f;
    bool hasDst = true;
    int dstHours = 1;
    bool havePosition = true;
    cvnPositionData_t position;
    ReaderLog log;
};

class DateTimeSettings : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        services.position.latitude = 48.5;
        services.position.longitude = 11.25;
        services.position.status = 1;
    }
    int32_t IntAt(int key) { return store->GetValue(CurrentSettingId(key)).GetInt(); }

    FakeDateTimeServices services;
};

TEST(PredefinedZones, EveryTextParsesToItsOffset)
{
    struct Case {
        int index;
        int minutes;
    };
    const Case cases[] = {{0, -720}, {11, -300}, {14, -270}, {18, -210}, {25, -60}, {26, 0},  {27, 0},
                          {28, 60},  {47, 210},  {51, 270},  {56, 345},  {59, 390}, {70, 570}, {79, 780}};
    for (const Case& c : cases) {
        int minutes = 9999;
        ASSERT_TRUE(PredefinedZoneOffset(c.index, minutes)) << c.index;
        EXPECT_EQ(minutes, c.minutes) << c.index;
    }
    // All 80: offsets within a day's half, in quarter hours, never decreasing down the list.
    int previous = -24 * 60;
    for (int index = 0; index < CDateTimeSettingsImp::kZoneCount; ++index) {
        int minutes = 0;
        ASSERT_TRUE(PredefinedZoneOffset(index, minutes));
        EXPECT_EQ(minutes % 15, 0) << index;
        EXPECT_GE(minutes, previous) << index;
        EXPECT_LE(minutes, 13 * 60) << index;
        previous = minutes;
    }
    int untouched = 42;
    EXPECT_FALSE(PredefinedZoneOffset(80, untouched));
    EXPECT_FALSE(PredefinedZoneOffset(-1, untouched));
    EXPECT_EQ(untouched, 42);
}

TEST_F(DateTimeSettings, CachesFillFromTheStoreAndEachArrivalSignalsOnce)
{
    StartStore({{CurrentSettingId(Key::DATE_FORMAT), Int(2)}, {CurrentSettingId(Key::TIME_ZONE), Int(14)},
                {CurrentSettingId(Key::DAYLIGHT_SAVING_A), Int(60)}});
    CDateTimeSettingsImp settings;
    EXPECT_EQ(settings.GetDateFormat(), 2);
    EXPECT_EQ(settings.GetTimeZone(), 14);
    EXPECT_EQ(settings.GetDaylightSavingA(), 60);
    EXPECT_EQ(settings.GetTimeFormat(), 0);
    EXPECT_EQ(settings.qt_metacast("IDateTimeSettings"), static_cast<IDateTimeSettings*>(&settings));

    const QStringList zones = settings.GetTimeZoneNames();
    ASSERT_EQ(zones.size(), 80);
    EXPECT_EQ(zones[11], QStringLiteral("(-5) Eastern Time "));
    EXPECT_EQ(zones[79], QStringLiteral("(+13) Nuku'alofa"));
    EXPECT_EQ(settings.GetDateFormatNames().size(), 3);
    EXPECT_EQ(settings.GetCalendarStartDayNames()[1], QStringLiteral("Sun - Sat"));

    QSignalSpy changed(&settings, &CDateTimeSettingsImp::SettingsChanged);
    settings.SetDateFormat(1);
    EXPECT_EQ(settings.GetDateFormat(), 2);  // the cache follows the store's publication
    ASSERT_TRUE(ProcessUntil([&] { return settings.GetDateFormat() == 1; }));
    EXPECT_EQ(changed.count(), 1);
    settings.SetTimeFormat(1);
    ASSERT_TRUE(ProcessUntil([&] { return settings.GetTimeFormat() == 1; }));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(IntAt(Key::TIME_FORMAT), 1);
}

TEST_F(DateTimeSettings, ChoosingAZoneStoresItsOffsetAndIgnoresIndexesOutsideTheList)
{
    StartStore({{CurrentSettingId(Key::TIME_ZONE), Int(3)}, {CurrentSettingId(Key::TIME_ZONE_SHIFT_M), Int(-77)}});
    CDateTimeSettingsImp settings;
    for (int index : {80, -1}) {
        settings.SetTimeZone(index);
        EXPECT_EQ(settings.GetTimeZone(), 3);
        EXPECT_EQ(settings.GetTimeZoneShiftM(), -77);
        EXPECT_EQ(IntAt(Key::TIME_ZONE), 3);
        EXPECT_EQ(IntAt(Key::TIME_ZONE_SHIFT_M), -77);
    }
    settings.SetTimeZone(14);
    EXPECT_EQ(settings.GetTimeZone(), 14);
    EXPECT_EQ(settings.GetTimeZoneShiftM(), -270);
    EXPECT_EQ(IntAt(Key::TIME_ZONE), 14);
    EXPECT_EQ(IntAt(Key::TIME_ZONE_SHIFT_M), -270);
    settings.SetTimeZone(26);
    EXPECT_EQ(IntAt(Key::TIME_ZONE_SHIFT_M), 0);
}

TEST_F(DateTimeSettings, AutoWithoutAZoneKeepsBothShiftsAndStillStoresAuto)
{
    struct Case {
        const char* what;
        bool noFile, noReader, openFails;
    };
    const Case cases[] = {{"no file named", true, false, false},
                          {"no reader", false, true, false},
                          {"file does not open", false, false, true}};
    for (const Case& c : cases) {
        StartStore({{CurrentSettingId(Key::TIME_ZONE_AND_DST), Int(1)},
                    {CurrentSettingId(Key::TIME_ZONE_SHIFT_A), Int(-77)},
                    {CurrentSettingId(Key::DAYLIGHT_SAVING_A), Int(-77)}});
        services.fileName = c.noFile ? QString() : QStringLiteral("tz.dat");
        services.haveReader = !c.noReader;
        services.opens = !c.openFails;
        {
            CDateTimeSettingsImp settings;
            settings.SetTimeZoneAndDst(0);
            EXPECT_EQ(settings.GetTimeZoneAndDst(), 0) << c.what;
            EXPECT_EQ(settings.GetTimeZoneShiftA(), -77) << c.what;
            EXPECT_EQ(IntAt(Key::TIME_ZONE_AND_DST), 0) << c.what;
            EXPECT_EQ(IntAt(Key::TIME_ZONE_SHIFT_A), -77) << c.what;
            EXPECT_EQ(IntAt(Key::DAYLIGHT_SAVING_A), -77) << c.what;
        }
        EXPECT_EQ(services.log.closes, 0) << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(DateTimeSettings, TheAutomaticZoneComesOnlyFromAPositionWithAFix)
{
    // Status 0 is the record before the first fix (0 N 0 E); 3 is no status the feed sends.
    struct Case {
        int32_t status;
        bool read, used;
    };
    const Case cases[] = {{0, true, false}, {1, true, true}, {2, true, true}, {3, true, false}, {1, false, false}};
    for (const Case& c : cases) {
        StartStore({{CurrentSettingId(Key::TIME_ZONE_SHIFT_A), Int(-77)},
                    {CurrentSettingId(Key::DAYLIGHT_SAVING_A), Int(-77)}});
        services.position.status = c.status;
        services.havePosition = c.read;
        services.log = ReaderLog();
        {
            CDateTimeSettingsImp settings;
            EXPECT_EQ(settings.UpdateAutoTimeZone(), 0);
            // A +1 zone in summer: offset 120 with 60 of it daylight saving.
            EXPECT_EQ(IntAt(Key::TIME_ZONE_SHIFT_A), c.used ? 60 : -77) << c.status;
            EXPECT_EQ(IntAt(Key::DAYLIGHT_SAVING_A), c.used ? 60 : -77) << c.status;
            EXPECT_EQ(settings.GetTimeZoneShiftA(), c.used ? 60 : -77) << c.status;
        }
        EXPECT_EQ(services.log.opens, c.used ? 1 : 0) << c.status;
        if (c.used) {
            // Longitude first, in 1e-5 degree; the lookup asks for now.
            ASSERT_EQ(services.log.points.size(), 1u);
            EXPECT_EQ(services.log.points[0], std::make_pair(int32_t{1125000}, int32_t{4850000}));
            EXPECT_EQ(services.log.date, nullptr);
            EXPECT_EQ(services.log.path, AppDirectory() + QStringLiteral("\\APP\\tz.dat"));
            EXPECT_EQ(services.log.closes, 1);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(DateTimeSettings, LookupAnswersByTheReadersQueryAndNeverConvertsAnOutOfRangePoint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double latitude, longitude;
        bool answers, hasDst;
        float offset;
        int dst;
        int points, offsetMinutes, dstMinutes;
    };
    const Case cases[] = {
        {"summer", 48.5, 11.25, true, true, 1.0f, 1, 1, 120, 60},
        {"winter", 48.5, 11.25, true, false, 1.0f, 1, 1, 60, 0},
        {"half hour south", -33.875, -70.5, true, false, -4.5f, 0, 1, -270, 0},
        {"no zone there", 10.0, 10.0, false, false, 0.0f, 0, 1, 0, 0},
        {"missing value", -2e20, -2e20, true, true, 1.0f, 1, 0, 0, 0},
        {"not a number", nan, 11.25, true, true, 1.0f, 1, 0, 0, 0},
        {"past the pole", 90.5, 11.25, true, true, 1.0f, 1, 0, 0, 0},
        {"junk offset", 48.5, 11.25, true, false, 1e30f, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        services.log = ReaderLog();
        services.answers = c.answers;
        services.hasDst = c.hasDst;
        services.offsetHours = c.offset;
        services.dstHours = c.dst;
        SYSTEMTIME date;
        date.year = 2009;
        int offsetMinutes = -1;
        int dstMinutes = -1;
        EXPECT_EQ(LookupTimeZoneAt(c.latitude, c.longitude, offsetMinutes, dstMinutes, &date), 1) << c.what;
        EXPECT_EQ(offsetMinutes, c.offsetMinutes) << c.what;
        EXPECT_EQ(dstMinutes, c.dstMinutes) << c.what;
        EXPECT_EQ(static_cast<int>(services.log.points.size()), c.points) << c.what;
        if (c.points > 0) {
            EXPECT_EQ(services.log.date, &date) << c.what;
        }
        EXPECT_EQ(services.log.closes, 1) << c.what;
    }
    services.fileName.clear();
    int offsetMinutes = 5;
    int dstMinutes = 5;
    EXPECT_EQ(LookupTimeZoneAt(48.5, 11.25, offsetMinutes, dstMinutes, nullptr), 0);
    EXPECT_EQ(dstMinutes, 0);
}

// No fake services: the lookup takes the file named in the ini file and reads it.
class ProgramTimeZoneLookup : public cvnHostTesting::DeviceRootTest {
protected:
    void TearDown() override
    {
        // A file that does not load leaves no ini file behind for the next test.
        cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\missing.ini");
        DeviceRootTest::TearDown();
    }
};

TEST_F(ProgramTimeZoneLookup, TheIniFilesZoneFileGivesRealOffsets)
{
    using cvnProviderTesting::CTimeZoneFileWriter;
    using cvnProviderTesting::TimeZoneRecord;
    TimeZoneRecord berlin;
    berlin.offsetHours = 1.0;
    berlin.startRule = CTimeZoneFileWriter::EuStart();
    berlin.endRule = CTimeZoneFileWriter::EuEnd();
    berlin.ring = CTimeZoneFileWriter::Square(52.5f, 13.4f, 1.0f);
    TimeZoneRecord sydney;
    sydney.offsetHours = 10.0;
    sydney.startRule = CTimeZoneFileWriter::SydneyStart();
    sydney.endRule = CTimeZoneFileWriter::SydneyEnd();
    sydney.ring = CTimeZoneFileWriter::Square(-33.9f, 151.2f, 1.0f);
    TimeZoneRecord india;
    india.offsetHours = 5.5;
    india.ring = CTimeZoneFileWriter::Square(28.6f, 77.2f, 1.0f);
    WriteHost("HDD/APP/zones.dat", CTimeZoneFileWriter::Build({berlin, sydney, india}));
    WriteHost("HDD/App/Tesca.ini", "[TIME_ZONE_DATA]\r\nGeoDatTZ=zones.dat\r\n");
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);

    struct Case {
        const char* what;
        double latitude, longitude;
        int month;
        int offsetMinutes, dstMinutes;
    };
    const Case cases[] = {
        {"Berlin in summer", 52.5, 13.4, 7, 120, 60},   {"Berlin in winter", 52.5, 13.4, 1, 60, 0},
        {"Sydney in January", -33.9, 151.2, 1, 660, 60}, {"Delhi", 28.6, 77.2, 7, 330, 0},
        {"no zone: the longitude", 0.0, 100.5, 7, 360, 0},
    };
    for (const Case& c : cases) {
        SYSTEMTIME date;
        date.year = 2010;
        date.month = static_cast<uint16_t>(c.month);
        date.day = 15;
        date.hour = 12;
        int offsetMinutes = -1;
        int dstMinutes = -1;
        EXPECT_EQ(LookupTimeZoneAt(c.latitude, c.longitude, offsetMinutes, dstMinutes, &date), 1) << c.what;
        EXPECT_EQ(offsetMinutes, c.offsetMinutes) << c.what;
        EXPECT_EQ(dstMinutes, c.dstMinutes) << c.what;
    }

    // A file that is not there, and an ini file that names none.
    WriteHost("HDD/App/Tesca.ini", "[TIME_ZONE_DATA]\r\nGeoDatTZ=other.dat\r\n");
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);
    int offsetMinutes = -1;
    int dstMinutes = -1;
    EXPECT_EQ(LookupTimeZoneAt(52.5, 13.4, offsetMinutes, dstMinutes, nullptr), 0);
    WriteHost("HDD/App/Tesca.ini", "[PATH]\r\nHddRoot=\\HDD\\\r\n");
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);
    EXPECT_EQ(LookupTimeZoneAt(52.5, 13.4, offsetMinutes, dstMinutes, nullptr), 0);
}

}  // namespace
