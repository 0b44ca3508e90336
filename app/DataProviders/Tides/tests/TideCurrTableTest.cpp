// The tide and current tables on fixture stations: the rows of a day and their order, the
// bound of a day's block, the moon phase names, the sun and moon rows against PyEphem, the
// date text against date(1), and the shift into the station's time against zdump on a real
// time-zone file read through the program's lookup.
#include "CCurrTableData.h"
#include "CSunMoonCalculator.h"
#include "CTideTableData.h"

#include "CTimeZoneFileWriter.h"
#include "FakeUnitFormatter.h"
#include "ManualUiClock.h"
#include "cvnCManager.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

// Only the place search knows what a searchable object is (its class is not in this program):
// here the holder carries a bare key the fixture link recognises by address, never read.
struct StationKey {
    int unused = 0;
};
ns_PlaceSearch::ISearchableMapObject_Ptr NewStationObject()
{
    return ns_PlaceSearch::ISearchableMapObject_Ptr(
        reinterpret_cast<ns_PlaceSearch::ISearchableMapObject*>(new StationKey),
        [](ns_PlaceSearch::ISearchableMapObject* key) { delete reinterpret_cast<StationKey*>(key); });
}

namespace {

using SystemTime = cvnHost::SystemTime;

struct SkyReference {
    const char* station;
    int year, month, day;
    double sunrise, sunset, moonrise, moonset;
};
struct PhaseReference {
    int year, month, day;
    double phase;
};
struct ZoneReference {
    const char* zone;
    int year, month, day;
    bool dst;
    int offsetSeconds;
};

#include "data/TideReference.inc"

constexpr double kBostonLongitude = -71.05;
constexpr double kBostonLatitude = 42.355;
constexpr double kTokyoLongitude = 139.77;
constexpr double kTokyoLatitude = 35.65;

SystemTime Date(int year, int month, int day, int dayOfWeek = 0)
{
    SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.dayOfWeek = static_cast<uint16_t>(dayOfWeek);
    return t;
}

using DayKey = std::tuple<int, int, int>;
DayKey Key(const SystemTime& t)
{
    return {t.year, t.month, t.day};
}

// Events by date; a date without its own list gets the default lists.
class ScriptedTides : public ITideStationEvents {
public:
    void GetEvents(const SystemTime& date, std::vector<TideEvent>& lows, std::vector<TideEvent>& highs) override
    {
        dates.push_back(Key(date));
        lows = this->lows;
        highs = this->highs;
    }
    std::vector<TideEvent> lows, highs;
    std::vector<DayKey> dates;
};

class ScriptedCurrents : public ICurrentStationEvents {
public:
    void GetEvents(const SystemTime&, std::vector<CurrentEvent>& floods, std::vector<CurrentEvent>& ebbs,
                   std::vector<CurrentEvent>& slacks) override
    {
        floods = this->floods;
        ebbs = this->ebbs;
        slacks = this->slacks;
    }
    std::vector<CurrentEvent> floods, ebbs, slacks;
};

// The place search's side: which objects are stations, and their information.
class FixtureStationLink : public ITideStationLink {
public:
    FixtureStationLink() { SetTideStationLink(this); }
    ~FixtureStationLink() override { SetTideStationLink(nullptr); }

    ns_PlaceSearch::ISearchableMapObject_Ptr Add(const TideCurrentStationInfo& info)
    {
        auto object = NewStationObject();
        stations[object.get()] = info;
        objects.push_back(object);  // alive, so that no later object takes its address
        return object;
    }
    bool GetStationInfo(const ns_PlaceSearch::ISearchableMapObject_Ptr& station, TideCurrentStationInfo& info) override
    {
        const auto found = stations.find(station.get());
        if (found == stations.end())
            return false;
        info = found->second;
        return true;
    }
    std::map<const ns_PlaceSearch::ISearchableMapObject*, TideCurrentStationInfo> stations;
    std::vector<ns_PlaceSearch::ISearchableMapObject_Ptr> objects;
};

TideCurrentStationInfo Station(const char* name, double longitude, double latitude)
{
    TideCurrentStationInfo info;
    info.name = QString::fromLatin1(name);
    info.longitude = longitude;
    info.latitude = latitude;
    return info;
}

std::vector<TideCurrRow> ComputedDay(CTideCurrTableBase& table, const SystemTime& date)
{
    std::vector<TideCurrRow> rows(static_cast<size_t>(table.DaySize()));
    table.ComputeDay(rows, date);
    return rows;
}

const TideCurrRow* FindRow(std::span<const TideCurrRow> rows, int type, double time)
{
    for (const TideCurrRow& row : rows) {
        if (row.type == type && std::fabs(row.time - time) < 1e-6)
            return &row;
    }
    return nullptr;
}

const TideCurrRow* FindType(std::span<const TideCurrRow> rows, int type)
{
    for (const TideCurrRow& row : rows) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

// Every test on a fresh device root; the tests that shift write the zone file and the ini
// file naming it.
class TideCurrTables : public cvnHostTesting::DeviceRootTest {
protected:
    void TearDown() override
    {
        cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\missing.ini");
        DeviceRootTest::TearDown();
    }

    void WriteZoneFile()
    {
        using cvnProviderTesting::CTimeZoneFileWriter;
        using cvnProviderTesting::TimeZoneRecord;
        TimeZoneRecord eastern;
        eastern.offsetHours = -5.0;
        eastern.startRule = CTimeZoneFileWriter::UsStart();
        eastern.endRule = CTimeZoneFileWriter::UsEnd();
        eastern.ring = CTimeZoneFileWriter::Square(static_cast<float>(kBostonLatitude),
                                                   static_cast<float>(kBostonLongitude), 2.0f);
        TimeZoneRecord japan;
        japan.offsetHours = 9.0;
        japan.ring = CTimeZoneFileWriter::Square(static_cast<float>(kTokyoLatitude), static_cast<float>(kTokyoLongitude),
                                                 2.0f);
        WriteHost("HDD/APP/zones.dat", CTimeZoneFileWriter::Build({eastern, japan}));
        WriteHost("HDD/App/Tesca.ini", "[TIME_ZONE_DATA]\r\nGeoDatTZ=zones.dat\r\n");
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);
    }

    // zdump's offset of the zone on the date less its daylight-saving part, in minutes: the
    // standard offset, which zdump gives on the zone's date without daylight saving.
    static int StandardOffsetMinutes(const char* zone)
    {
        for (const ZoneReference& z : kZoneReference) {
            if (std::strcmp(z.zone, zone) == 0 && !z.dst)
                return z.offsetSeconds / 60;
        }
        ADD_FAILURE() << "no standard time of " << zone;
        return 0;
    }
    static const ZoneReference& ZoneOn(const char* zone, int month)
    {
        for (const ZoneReference& z : kZoneReference) {
            if (std::strcmp(z.zone, zone) == 0 && z.month == month)
                return z;
        }
        ADD_FAILURE() << "no zdump row for " << zone;
        return kZoneReference[0];
    }

    cvnUICoreTesting::ManualUiClock clock;
    FakeUnitFormatter formatter;
    FixtureStationLink link;
};

TEST_F(TideCurrTables, ADaysEventsAndTheSunAndMoonRowsComeSortedByTimeWithTheirTexts)
{
    auto currents = std::make_shared<ScriptedCurrents>();
    currents->floods = {{2.0, 123.9, 700}, {1.5, 90.0, 60}};
    currents->ebbs = {{1.25, 301.2, 400}};
    currents->slacks = {{0.0, 0.0, 1100}, {0.0, 0.0, 1500}};  // past the day: an empty row
    TideCurrentStationInfo info = Station("Race Point", kBostonLongitude, kBostonLatitude);
    info.currents = currents;
    CCurrTableData current;
    ASSERT_TRUE(current.SetStation(link.Add(info)));
    EXPECT_EQ(current.GetStationName(), QStringLiteral("Race Point"));

    auto tides = std::make_shared<ScriptedTides>();
    tides->lows = {{-0.25, 900}, {0.1, 200}};
    tides->highs = {{3.5, 1300}, {3.25, 500}};
    TideCurrentStationInfo tideInfo = Station("Boston Harbor", kBostonLongitude, kBostonLatitude);
    tideInfo.tides = tides;
    CTideTableData tide;
    ASSERT_TRUE(tide.SetStation(link.Add(tideInfo)));

    const SystemTime date = Date(2009, 3, 20);
    struct Case {
        const char* what;
        CTideCurrTableBase* table;
        int produced;
        std::vector<std::pair<int, double>> events;  // the station's rows, in the order expected
    };
    const Case cases[] = {
        {"current", &current, 9,
         {{TideCurrRow::kFlood, 60}, {TideCurrRow::kEbb, 400}, {TideCurrRow::kFlood, 700}, {TideCurrRow::kSlack, 1100}}},
        {"tide", &tide, 8,
         {{TideCurrRow::kLow, 200}, {TideCurrRow::kHigh, 500}, {TideCurrRow::kLow, 900}, {TideCurrRow::kHigh, 1300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TideCurrRow> rows(static_cast<size_t>(c.table->DaySize()));
        ASSERT_EQ(c.table->ComputeDay(rows, date), c.produced);
        // Sorted by time; the rows past the day and the unused ones at the end, all of the date.
        std::vector<std::pair<int, double>> events;
        int sunMoon = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].day, 20) << i;
            if (rows[i].type == TideCurrRow::kEmpty)
                continue;
            if (i > 0) {
                EXPECT_NE(rows[i - 1].type, TideCurrRow::kEmpty) << i;
                EXPECT_LE(std::floor(rows[i - 1].time), std::floor(rows[i].time)) << i;
            }
            if (rows[i].type >= TideCurrRow::kMoonrise)
                ++sunMoon;
            else
                events.emplace_back(rows[i].type, rows[i].time);
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(sunMoon, 4);  // Boston on 20 March 2009: every sun and moon event on the UT date
    }

    // The texts of the current day, through the formatter's tagged numbers.
    TideCurrDayRows day;
    ASSERT_EQ(current.GetDayRows(40, date, day), 9);
    EXPECT_EQ(Key(day.date), Key(date));
    ASSERT_EQ(day.rows.size(), 12);
    std::map<QString, std::pair<QString, QString>> texts;
    for (const TideCurrRowText& row : day.rows)
        texts[row.event] = {row.time, row.value};
    EXPECT_EQ(texts[QStringLiteral("Flood")], std::make_pair(QStringLiteral("11:40"), QStringLiteral("1.02889 m/s 123\u00B0")));
    EXPECT_EQ(texts[QStringLiteral("Ebb")], std::make_pair(QStringLiteral("06:40"), QStringLiteral("0.643056 m/s 301\u00B0")));
    EXPECT_EQ(texts[QStringLiteral("Slack")], std::make_pair(QStringLiteral("18:20"), QStringLiteral(" ")));
    EXPECT_EQ(texts[QStringLiteral(" ")], std::make_pair(QStringLiteral(" "), QStringLiteral(" ")));
    EXPECT_EQ(texts[QStringLiteral("Sunrise")].second, QStringLiteral(" "));
    EXPECT_EQ(texts[QStringLiteral("Moonset")].second, QStringLiteral(" "));
    EXPECT_FALSE(texts[QStringLiteral("Moonrise")].second.trimmed().isEmpty());

    ASSERT_EQ(tide.GetDayRows(40, date, day), 8);
    texts.clear();
    for (const TideCurrRowText& row : day.rows)
        texts[row.event + row.time] = {row.value, QString()};
    EXPECT_EQ(texts[QStringLiteral("High08:20")].first, QStringLiteral("3.25 me"));
    EXPECT_EQ(texts[QStringLiteral("Low15:00")].first, QStringLiteral("-0.25 me"));
}

TEST_F(TideCurrTables, ADayWithTenCurrentEventsKeepsItsEarliestTwelveRowsInItsBlock)
{
    auto currents = std::make_shared<ScriptedCurrents>();
    for (int i = 0; i < 4; ++i) {
        currents->floods.push_back({1.0 + i, 10.0, 60 + 280 * i});
        currents->ebbs.push_back({0.5 + i, 190.0, 200 + 280 * i});
    }
    currents->slacks = {{0.0, 0.0, 130}, {0.0, 0.0, 1435}};
    TideCurrentStationInfo info = Station("Ten events", kBostonLongitude, kBostonLatitude);
    info.currents = currents;
    CCurrTableData table;
    ASSERT_TRUE(table.SetStation(link.Add(info)));

    // A block exactly the day's size, with guards on both sides.
    std::vector<TideCurrRow> guarded(14);
    guarded.front().type = -7;
    guarded.back().type = -7;
    const SystemTime date = Date(2009, 3, 20);
    ASSERT_EQ(table.ComputeDay(std::span<TideCurrRow>(guarded.data() + 1, 12), date), 12);
    EXPECT_EQ(guarded.front().type, -7);
    EXPECT_EQ(guarded.back().type, -7);
    // The 14 rows sorted, the two latest dropped: the slack at 23:55 and the sunset at 22:56
    // (Boston, 20 March 2009, after PyEphem).
    for (size_t i = 1; i + 1 < guarded.size(); ++i) {
        EXPECT_NE(guarded[i].type, TideCurrRow::kEmpty) << i;
        if (i > 1) {
            EXPECT_LE(std::floor(guarded[i - 1].time), std::floor(guarded[i].time)) << i;
        }
    }
    const std::span<const TideCurrRow> kept(guarded.data() + 1, 12);
    EXPECT_EQ(FindRow(kept, TideCurrRow::kSlack, 1435), nullptr);
    EXPECT_EQ(FindType(kept, TideCurrRow::kSunset), nullptr);
    EXPECT_NE(FindType(kept, TideCurrRow::kMoonset), nullptr);

    // A smaller block than the day takes only what fits.
    std::vector<TideCurrRow> small(5);
    ASSERT_EQ(table.ComputeDay(std::span<TideCurrRow>(small.data(), 3), date), 3);
    EXPECT_EQ(small[3].type, TideCurrRow::kEmpty);
    EXPECT_EQ(small[3].day, 0);

    // The 16 blocks, shifted or not, hold at most the day's size each.
    WriteZoneFile();
    EXPECT_EQ(table.SetDate(Date(2009, 7, 15)), 1);
    for (int b = 0; b < CTideCurrTableBase::kDayCount; ++b) {
        EXPECT_EQ(table.Block(b).size(), 12u);
        TideCurrDayRows day;
        EXPECT_LE(table.GetDayRows(b, Date(2009, 7, 15), day), 12);
        EXPECT_LE(day.rows.size(), 12);
    }
    EXPECT_TRUE(table.Block(16).empty());
    EXPECT_TRUE(table.Block(-1).empty());
}

TEST_F(TideCurrTables, MoonPhaseIndexAndNames)
{
    // The date whose phase PyEphem puts nearest 340 degrees, at 00:00 UT.
    const SystemTime date = Date(kPhase340.year, kPhase340.month, kPhase340.day);
    cvnGPSTime_t gps;
    gps.year = static_cast<int16_t>(date.year);
    gps.month = static_cast<uint8_t>(date.month);
    gps.day = static_cast<uint8_t>(date.day);
    SunMoonAzEl positions;
    int16_t phase = 0;
    uint8_t waxing = 0;
    constexpr double kRad = std::numbers::pi / 180.0;
    CSunMoonCalculator::AzimuthElevation(positions, phase, waxing, kBostonLongitude * kRad, kBostonLatitude * kRad,
                                         gps, CSunMoonCalculator::kAllWithRefraction, 0.0);
    EXPECT_NEAR(phase, kPhase340.phase, 1.5);

    auto tides = std::make_shared<ScriptedTides>();
    TideCurrentStationInfo info = Station("Boston Harbor", kBostonLongitude, kBostonLatitude);
    info.tides = tides;
    CTideTableData table;
    ASSERT_TRUE(table.SetStation(link.Add(info)));
    const std::vector<TideCurrRow> rows = ComputedDay(table, date);
    for (int type : {TideCurrRow::kMoonrise, TideCurrRow::kMoonset}) {
        const TideCurrRow* moon = FindType(rows, type);
        ASSERT_NE(moon, nullptr) << type;
        EXPECT_EQ(moon->value, 8.0) << type;
    }
    TideCurrDayRows day;
    ASSERT_GT(table.GetDayRows(99, date, day), 0);
    int moonrises = 0;
    for (const TideCurrRowText& row : day.rows) {
        if (row.type == TideCurrRow::kMoonrise) {
            EXPECT_EQ(row.value, QStringLiteral("Waning Crescent"));
            ++moonrises;
        }
    }
    EXPECT_EQ(moonrises, 1);

    // Index from (p + 22) / 45; the names as the system spells them, index held within 0-7.
    const std::pair<double, const char*> names[] = {
        {0, "New"},          {1, "Waxing Crescent"}, {2, "First Quater"}, {3, "Waxing Gibbous"}, {4, "Full"},
        {5, "Waning Gibbous"}, {6, "Third Quater"},  {7, "Waning Crescent"}, {8, "Waning Crescent"},
        {7.9, "Waning Crescent"}, {-3, "New"},
    };
    for (const auto& [value, name] : names)
        EXPECT_EQ(CTideCurrTableBase::MoonPhaseName(value), QString::fromLatin1(name)) << value;
}

TEST_F(TideCurrTables, SunAndMoonRowsMatchEphem)
{
    auto tides = std::make_shared<ScriptedTides>();
    CTideTableData table;
    int compared = 0;
    for (const SkyReference& r : kSkyReference) {
        const bool boston = std::strcmp(r.station, "Boston") == 0;
        TideCurrentStationInfo info = boston ? Station("Boston", kBostonLongitude, kBostonLatitude)
                                             : Station("Tokyo", kTokyoLongitude, kTokyoLatitude);
        info.tides = tides;
        ASSERT_TRUE(table.SetStation(link.Add(info)));
        const std::vector<TideCurrRow> rows = ComputedDay(table, Date(r.year, r.month, r.day));
        const struct {
            int type;
            double reference;
            double tolerance;  // minutes, as the calculator's own test holds it
        } events[] = {{TideCurrRow::kSunrise, r.sunrise, 1.5},
                      {TideCurrRow::kSunset, r.sunset, 1.5},
                      {TideCurrRow::kMoonrise, r.moonrise, 3.5},
                      {TideCurrRow::kMoonset, r.moonset, 3.5}};
        for (const auto& e : events) {
            const TideCurrRow* row = FindType(rows, e.type);
            // A row outside the UT date is emptied or lies before it; then ephem has the event
            // of the date from another day of the calculator, which is not compared.
            if (row == nullptr || row->time < 0.0 || e.reference < 0.0)
                continue;
            EXPECT_NEAR(row->time, e.reference, e.tolerance)
                << r.station << " " << r.year << "-" << r.month << "-" << r.day << " type " << e.type;
            ++compared;
        }
    }
    EXPECT_GE(compared, 30);
}

TEST_F(TideCurrTables, DateTextAsDatePrintsIt)
{
    CTideTableData table;
    EXPECT_EQ(table.GetDateText(Date(2009, 1, 5, 1)), QString::fromLatin1(kDateText20090105));
    // Month and weekday held within their tables.
    EXPECT_EQ(table.GetDateText(Date(2010, 13, 31, 9)), QStringLiteral("Dec 31 2010, Sat"));
    EXPECT_EQ(table.GetDateText(Date(2010, 0, 1, 0)), QStringLiteral("Jan 1 2010, Sun"));
}

// The shift: the formatter's zone offset + the station's offset - its daylight part, which is
// the station zone's standard offset that zdump gives for the zone when the user is at UTC.
TEST_F(TideCurrTables, BlocksMoveIntoTheStationsStandardTimeAsZdumpGivesIt)
{
    WriteZoneFile();
    struct Case {
        const char* what;
        const char* zone;
        double longitude, latitude;
        int userZoneMinutes;
    };
    const Case cases[] = {
        {"Boston", "America/New_York", kBostonLongitude, kBostonLatitude, 0},
        {"Boston, user at UTC+1", "America/New_York", kBostonLongitude, kBostonLatitude, 60},
        {"Tokyo", "Asia/Tokyo", kTokyoLongitude, kTokyoLatitude, 0},
    };
    const SystemTime selected = Date(2009, 7, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ZoneReference& july = ZoneOn(c.zone, 7);
        const int standard = StandardOffsetMinutes(c.zone);
        // zdump's July offset less its daylight part is the standard offset.
        EXPECT_EQ(july.offsetSeconds / 60 - (july.dst ? 60 : 0), standard);
        const double shift = c.userZoneMinutes + standard;

        formatter.zoneMinutes = c.userZoneMinutes;
        formatter.daylightSavingAuto = 60;  // in the formatter's local time, not in the shift
        auto currents = std::make_shared<ScriptedCurrents>();
        currents->floods = {{1.0, 45.0, 100}};
        currents->ebbs = {{1.0, 225.0, 1000}};
        TideCurrentStationInfo info = Station(c.what, c.longitude, c.latitude);
        info.currents = currents;
        CCurrTableData table;
        ASSERT_TRUE(table.SetStation(link.Add(info)));
        ASSERT_EQ(table.SetDate(selected), 1);
        EXPECT_EQ(formatter.daylightSavingAuto, 60);

        // Each block holds the rows of its own date.
        for (int b = 0; b < CTideCurrTableBase::kDayCount; ++b) {
            SystemTime blockDate;
            table.GetDayDate(blockDate, b - 8);
            for (const TideCurrRow& row : table.Block(b)) {
                if (row.type != TideCurrRow::kEmpty) {
                    EXPECT_EQ(row.day, blockDate.day) << b;
                    EXPECT_GE(row.time, 0.0);
                    EXPECT_LT(row.time, 1440.0);
                }
            }
        }
        // The selected day's block: its own events moved by the shift, and those of the
        // neighbouring day that the shift brings into it.
        std::span<const TideCurrRow> block = table.Block(8);
        for (const auto& [type, time] : {std::pair{TideCurrRow::kFlood, 100.0}, std::pair{TideCurrRow::kEbb, 1000.0}}) {
            double t = time + shift;
            t -= std::floor(t / 1440.0) * 1440.0;
            EXPECT_NE(FindRow(block, type, t), nullptr) << "type " << type << " at " << t;
        }
        // The sun and moon rows of the selected date moved the same way, into the day they fall on.
        const std::vector<TideCurrRow> unshifted = ComputedDay(table, selected);
        const TideCurrRow* sunrise = FindType(unshifted, TideCurrRow::kSunrise);
        ASSERT_NE(sunrise, nullptr);
        const double moved = sunrise->time + shift;
        const int target = 8 + static_cast<int>(std::floor(moved / 1440.0));
        EXPECT_NE(FindRow(table.Block(target), TideCurrRow::kSunrise, moved - std::floor(moved / 1440.0) * 1440.0),
                  nullptr);
    }
    formatter.zoneMinutes = 0;
}

TEST_F(TideCurrTables, AMoonriseShiftedPastMidnightIsFoundInTheNextDaysBlock)
{
    WriteZoneFile();
    auto tides = std::make_shared<ScriptedTides>();
    tides->highs = {{2.0, 600}};
    TideCurrentStationInfo info = Station("Tokyo", kTokyoLongitude, kTokyoLatitude);
    info.tides = tides;
    CTideTableData table;
    ASSERT_TRUE(table.SetStation(link.Add(info)));
    const SystemTime selected = Date(2009, 7, 15);
    std::vector<std::vector<TideCurrRow>> unshifted;
    std::vector<SystemTime> dates;
    table.SetDate(selected);  // sets the date the blocks count from
    for (int b = 0; b < CTideCurrTableBase::kDayCount; ++b) {
        SystemTime date;
        table.GetDayDate(date, b - 8);
        dates.push_back(date);
        unshifted.push_back(ComputedDay(table, date));
    }
    ASSERT_EQ(table.SetDate(selected), 1);
    const double shift = StandardOffsetMinutes("Asia/Tokyo");
    int found = 0;
    for (int b = 0; b + 1 < CTideCurrTableBase::kDayCount; ++b) {
        const TideCurrRow* moonrise = FindType(unshifted[static_cast<size_t>(b)], TideCurrRow::kMoonrise);
        if (moonrise == nullptr || moonrise->time < 0.0 || moonrise->time + shift < 1440.0)
            continue;
        const TideCurrRow* next = FindRow(table.Block(b + 1), TideCurrRow::kMoonrise, moonrise->time + shift - 1440.0);
        ASSERT_NE(next, nullptr) << "block " << b;
        EXPECT_EQ(next->day, dates[static_cast<size_t>(b) + 1].day);
        EXPECT_EQ(next->value, moonrise->value);
        EXPECT_EQ(FindRow(table.Block(b), TideCurrRow::kMoonrise, moonrise->time + shift), nullptr);
        ++found;
    }
    EXPECT_GE(found, 3);  // Tokyo's moonrise after 15:00 UT in the days after 16 July 2009

    // The tide screens read blocks 0-13; a later index computes the date as it is.
    TideCurrDayRows day;
    ASSERT_EQ(table.GetDayRows(14, dates[14], day), 5);
    int stored = 0;
    ASSERT_EQ(table.GetDayRows(13, dates[13], day), 8);
    for (const TideCurrRow& row : table.Block(13))
        stored += row.type != TideCurrRow::kEmpty ? 1 : 0;
    EXPECT_GT(stored, 0);
    // A negative index is no block.
    ASSERT_EQ(table.GetDayRows(-1, dates[0], day), 5);
}

TEST_F(TideCurrTables, WithoutZoneOrEventDataTheBlocksStayAsTheyAre)
{
    auto tides = std::make_shared<ScriptedTides>();
    tides->lows = {{0.5, 30}};
    TideCurrentStationInfo info = Station("Boston Harbor", kBostonLongitude, kBostonLatitude);
    info.tides = tides;
    CTideTableData table;
    ASSERT_TRUE(table.SetStation(link.Add(info)));

    // No zone file: the blocks are the computed days, in UT.
    const SystemTime selected = Date(2009, 7, 15);
    EXPECT_EQ(table.SetDate(selected), 0);
    for (int b = 0; b < CTideCurrTableBase::kDayCount; ++b) {
        SystemTime date;
        table.GetDayDate(date, b - 8);
        const std::vector<TideCurrRow> rows = ComputedDay(table, date);
        const std::span<const TideCurrRow> block = table.Block(b);
        ASSERT_EQ(block.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(block[i].type, rows[i].type) << b << " " << i;
            EXPECT_EQ(block[i].time, rows[i].time) << b << " " << i;
        }
    }
    EXPECT_EQ(tides->dates.front(), Key(Date(2009, 7, 7)));

    // Shifted once, then a station without data: nothing is computed and nothing moves again.
    WriteZoneFile();
    ASSERT_EQ(table.SetDate(selected), 1);
    std::vector<TideCurrRow> before(table.Block(8).begin(), table.Block(8).end());
    EXPECT_FALSE(table.SetStation(link.Add(Station("No data", kBostonLongitude, kBostonLatitude))));
    EXPECT_EQ(table.SetDate(selected), 0);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(table.Block(8)[i].time, before[i].time) << i;
    std::vector<TideCurrRow> untouched(8);
    untouched[0].type = 42;
    EXPECT_EQ(table.ComputeDay(untouched, selected), 0);
    EXPECT_EQ(untouched[0].type, 42);

    // An object the place search does not know, and no link at all.
    EXPECT_FALSE(table.SetStation(NewStationObject()));
    SetTideStationLink(nullptr);
    EXPECT_FALSE(table.SetStation(link.Add(info)));
    SetTideStationLink(&link);
}

}  // namespace
