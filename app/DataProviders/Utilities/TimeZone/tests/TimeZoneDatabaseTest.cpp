// The time-zone lookup on files from the fixture writer: daylight-saving moments against zdump,
// the crossing rule against Shapely, priorities, the nearest vertex, the longitude's offset,
// and damaged files.
#include "CTimeZoneDatabase.h"

#include "CTimeZoneFileWriter.h"
#include "cvnGpsTime.h"
#include "cvnHost.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using cvnProviderTesting::TimeZoneBox;
using cvnProviderTesting::TimeZonePoint;
using cvnProviderTesting::TimeZoneRecord;
using Writer = cvnProviderTesting::CTimeZoneFileWriter;

constexpr const char16_t* kPath = u"\\tz.dat";

int32_t Units(double degrees)
{
    return static_cast<int32_t>(std::lround(degrees * 1e5));
}

cvnHost::SystemTime Utc(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    cvnHost::SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
    t.second = static_cast<uint16_t>(second);
    t.milliseconds = static_cast<uint16_t>(ms);
    return t;
}

// The time some seconds away.
cvnHost::SystemTime Plus(const cvnHost::SystemTime& t, int64_t seconds)
{
    int64_t total =
        cvnDaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second + seconds;
    int64_t y = 0, m = 0, d = 0;
    cvnCivilFromDays(total / 86400, y, m, d);
    total %= 86400;
    return Utc(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), static_cast<int>(total / 3600),
               static_cast<int>(total / 60 % 60), static_cast<int>(total % 60), t.milliseconds);
}

struct Answer {
    int result = -1;
    float offset = -99.0f;
    bool dst = true;
    int shift = -99;
};

Answer Ask(CTimeZoneDatabase& db, double longitude, double latitude, const cvnHost::SystemTime* utc)
{
    Answer a;
    EXPECT_EQ(db.SetPosition(Units(longitude), Units(latitude)), 1);
    int8_t shift = -99;
    a.result = db.GetOffsetAndDst(a.offset, a.dst, shift, utc);
    a.shift = shift;
    return a;
}

// Three real zones, each a square of 2 degrees around its city.
struct City {
    const char* zone;
    double latitude, longitude;
    double offsetHours;
    uint32_t startRule, endRule;
};
const City kCities[] = {
    {"Europe/Berlin", 52.5, 13.4, 1.0, Writer::EuStart(), Writer::EuEnd()},
    {"America/New_York", 40.7, -74.0, -5.0, Writer::UsStart(), Writer::UsEnd()},
    {"Australia/Sydney", -33.9, 151.2, 10.0, Writer::SydneyStart(), Writer::SydneyEnd()},
};

std::vector<TimeZoneRecord> CityZones()
{
    std::vector<TimeZoneRecord> zones;
    for (const City& c : kCities) {
        TimeZoneRecord zone;
        zone.offsetHours = c.offsetHours;
        zone.startRule = c.startRule;
        zone.endRule = c.endRule;
        zone.ring = Writer::Square(static_cast<float>(c.latitude), static_cast<float>(c.longitude), 1.0f);
        zones.push_back(zone);
    }
    return zones;
}

TimeZoneRecord Zone(double offsetHours, std::vector<TimeZonePoint> ring, uint8_t priority = 0)
{
    TimeZoneRecord zone;
    zone.offsetHours = offsetHours;
    zone.ring = std::move(ring);
    zone.priority = priority;
    return zone;
}

class TimeZoneDatabase : public cvnHostTesting::DeviceRootTest {
protected:
    int OpenFile(const std::string& bytes)
    {
        EXPECT_TRUE(Writer::Write(Host("tz.dat"), bytes));
        return db.Open(kPath);
    }
    int OpenZones(const std::vector<TimeZoneRecord>& zones) { return OpenFile(Writer::Build(zones)); }
    float OffsetAt(double longitude, double latitude)
    {
        float offset = -99.0f;
        EXPECT_EQ(db.SetPosition(Units(longitude), Units(latitude)), 1);
        EXPECT_EQ(db.GetUtcOffset(offset), 1);
        return offset;
    }

    CTimeZoneDatabase db;
};

struct Transition {
    const char* zone;
    int year, month, day, hour, minute, second;
    bool dst;
    int gmtoff;
};
const Transition kTransitions[] = {
#include "data/zdump_transitions.inc"
};

TEST_F(TimeZoneDatabase, DaylightSavingStartsAndEndsAtZdumpsTransitions)
{
    ASSERT_EQ(OpenZones(CityZones()), 0);
    ASSERT_EQ(std::size(kTransitions), 18u);
    for (const Transition& t : kTransitions) {
        const City* city = nullptr;
        for (const City& c : kCities) {
            if (std::string(c.zone) == t.zone)
                city = &c;
        }
        ASSERT_NE(city, nullptr) << t.zone;
        const std::string what = std::string(t.zone) + " " + std::to_string(t.year) + "-" + std::to_string(t.month);
        const cvnHost::SystemTime at = Utc(t.year, t.month, t.day, t.hour, t.minute, t.second);
        const cvnHost::SystemTime before = Plus(at, -1);
        const cvnHost::SystemTime after = Plus(at, 1);

        // Both bounds count as daylight saving: a start is in effect from zdump's first daylight
        // second on, and zdump's first standard second after an end is still the last one here.
        const Answer atMoment = Ask(db, city->longitude, city->latitude, &at);
        EXPECT_TRUE(atMoment.dst) << what;
        const Answer justBefore = Ask(db, city->longitude, city->latitude, &before);
        EXPECT_EQ(justBefore.dst, !t.dst) << what;
        const Answer justAfter = Ask(db, city->longitude, city->latitude, &after);
        EXPECT_EQ(justAfter.dst, t.dst) << what;
        for (const Answer& a : {atMoment, justBefore, justAfter}) {
            EXPECT_EQ(a.result, 1) << what;
            EXPECT_EQ(a.offset, static_cast<float>(city->offsetHours)) << what;
            EXPECT_EQ(a.shift, a.dst ? 1 : 0) << what;
        }
        EXPECT_EQ((justAfter.offset + static_cast<float>(justAfter.shift)) * 3600.0f, static_cast<float>(t.gmtoff))
            << what;
    }
}

TEST_F(TimeZoneDatabase, LocalStandardTimeTakesTheOffsetsMinutesAndTheShiftComesFromTheStartRule)
{
    // Positions 30 degrees apart, each in its own square.
    struct Case {
        const char* what;
        double offsetHours;
        uint32_t startRule, endRule;
        cvnHost::SystemTime utc;
        bool dst;
        int shift;
    };
    const uint32_t usTwoHours = Writer::Rule(3, Writer::kSecond, Writer::kSunday, 2, 2);
    const uint32_t usBack = Writer::Rule(3, Writer::kSecond, Writer::kSunday, 2, -1);
    const Case cases[] = {
        // 2010-03-14 02:00 at -3:30 is 05:30 UT.
        {"-3.5 just before", -3.5, Writer::UsStart(), Writer::UsEnd(), Utc(2010, 3, 14, 5, 29, 59, 999), false, 0},
        {"-3.5 at the start", -3.5, Writer::UsStart(), Writer::UsEnd(), Utc(2010, 3, 14, 5, 30, 0), true, 1},
        // 2010-03-14 02:00 at +5:45 is 13-03 20:15 UT.
        {"+5.75 just before", 5.75, Writer::UsStart(), Writer::UsEnd(), Utc(2010, 3, 13, 20, 14, 59), false, 0},
        {"+5.75 at the start", 5.75, Writer::UsStart(), Writer::UsEnd(), Utc(2010, 3, 13, 20, 15, 0), true, 1},
        {"two hours", -5.0, usTwoHours, Writer::UsEnd(), Utc(2010, 7, 1, 12, 0, 0), true, 2},
        {"negative shift", -5.0, usBack, Writer::UsEnd(), Utc(2010, 7, 1, 12, 0, 0), true, -1},
        {"south in January", 10.0, Writer::SydneyStart(), Writer::SydneyEnd(), Utc(2010, 1, 15, 0, 0, 0), true, 1},
        {"south in July", 10.0, Writer::SydneyStart(), Writer::SydneyEnd(), Utc(2010, 7, 15, 0, 0, 0), false, 0},
        {"south on New Year's Eve", 10.0, Writer::SydneyStart(), Writer::SydneyEnd(), Utc(2010, 12, 31, 23, 0, 0),
         true, 1},
        {"north in January", 1.0, Writer::EuStart(), Writer::EuEnd(), Utc(2010, 1, 15, 0, 0, 0), false, 0},
        // 2010-12-31 20:00 UT is 2011-01-01 01:00 at +5: the first Saturday of 2011 (the 1st), not
        // of 2010 (the 2nd).
        {"the local year decides", 5.0, Writer::Rule(1, 0xF1, 6, 0), Writer::Rule(1, 0xF1, 6, 3),
         Utc(2010, 12, 31, 20, 0, 0), true, 1},
        {"no start rule", 1.0, 0, Writer::EuEnd(), Utc(2010, 7, 1, 12, 0, 0), false, 0},
        {"no end rule", 1.0, Writer::EuStart(), 0, Utc(2010, 7, 1, 12, 0, 0), false, 0},
        {"start without bit 23", 1.0, Writer::EuStart() & ~(1u << 23), Writer::EuEnd(), Utc(2010, 7, 1, 12, 0, 0),
         false, 0},
        {"end weekday 0", 1.0, Writer::EuStart(), Writer::Rule(10, 0x0E, 0, 2), Utc(2010, 7, 1, 12, 0, 0), false, 0},
        {"start weekday 8", 1.0, Writer::Rule(3, 0x2E, 8, 2), Writer::EuEnd(), Utc(2010, 7, 1, 12, 0, 0), false, 0},
        {"month 13", 1.0, Writer::Rule(13, 0xFF, 7, 2), Writer::EuEnd(), Utc(2010, 7, 1, 12, 0, 0), false, 0},
        {"not a date", 1.0, Writer::EuStart(), Writer::EuEnd(), Utc(2010, 2, 30, 12, 0, 0), false, 0},
        {"not a time", 1.0, Writer::EuStart(), Writer::EuEnd(), Utc(2010, 7, 1, 24, 0, 0), false, 0},
    };
    std::vector<TimeZoneRecord> zones;
    for (size_t i = 0; i < std::size(cases); ++i) {
        TimeZoneRecord zone = Zone(cases[i].offsetHours, Writer::Square(0.0f, -170.0f + 10.0f * i, 1.0f));
        zone.startRule = cases[i].startRule;
        zone.endRule = cases[i].endRule;
        zones.push_back(zone);
    }
    ASSERT_EQ(OpenZones(zones), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Answer a = Ask(db, -170.0 + 10.0 * i, 0.0, &c.utc);
        EXPECT_EQ(a.result, 1) << c.what;
        EXPECT_EQ(a.offset, static_cast<float>(c.offsetHours)) << c.what;
        EXPECT_EQ(a.dst, c.dst) << c.what;
        EXPECT_EQ(a.shift, c.shift) << c.what;
    }
}

cvnHost::SystemTime g_now;
cvnHost::SystemTime Now()
{
    return g_now;
}

TEST_F(TimeZoneDatabase, WithoutATimeTheClockDecides)
{
    ASSERT_EQ(OpenZones(CityZones()), 0);
    cvnHost::SetSystemTimeSource(Now);
    g_now = Utc(2010, 7, 1, 12, 0, 0);
    const Answer summer = Ask(db, 13.4, 52.5, nullptr);
    g_now = Utc(2010, 12, 1, 12, 0, 0);
    const Answer winter = Ask(db, 13.4, 52.5, nullptr);
    cvnHost::SetSystemTimeSource(nullptr);
    EXPECT_TRUE(summer.dst);
    EXPECT_EQ(summer.shift, 1);
    EXPECT_FALSE(winter.dst);
    EXPECT_EQ(winter.shift, 0);
}

struct RingVertex {
    float latitude, longitude;
};
struct RingSpan {
    int first, count;
};
struct RingQuery {
    int ring;
    int32_t longitude, latitude;
    bool inside;
};
#include "data/ring_crossings.inc"

TEST_F(TimeZoneDatabase, TheCrossingRuleAgreesWithShapely)
{
    // A world zone of priority 0 under every ring (priority 1): offset 1 inside a ring, 0 outside.
    std::vector<TimeZoneRecord> zones;
    zones.push_back(Zone(0.0, {{-89.0f, -179.5f}, {-89.0f, 179.5f}, {89.0f, 179.5f}, {89.0f, -179.5f}}));
    for (const RingSpan& span : kRings) {
        std::vector<TimeZonePoint> ring;
        for (int i = span.first; i < span.first + span.count; ++i)
            ring.push_back({kRingVertices[i].latitude, kRingVertices[i].longitude});
        zones.push_back(Zone(1.0, ring, 1));
    }
    ASSERT_EQ(OpenZones(zones), 0);
    int inside = 0;
    for (const RingQuery& q : kRingQueries) {
        float offset = -99.0f;
        ASSERT_EQ(db.SetPosition(q.longitude, q.latitude), 1);
        ASSERT_EQ(db.GetUtcOffset(offset), 1);
        EXPECT_EQ(offset, q.inside ? 1.0f : 0.0f) << "ring " << q.ring << " at " << q.longitude << ", " << q.latitude;
        inside += q.inside ? 1 : 0;
    }
    // Both answers are well represented.
    EXPECT_GT(inside, 300);
    EXPECT_GT(static_cast<int>(std::size(kRingQueries)) - inside, 300);
}

TEST_F(TimeZoneDatabase, TheHighestPriorityWinsAndTiesKeepTheEarlierRecord)
{
    struct Case {
        uint8_t outerPriority, innerPriority;
        bool innerFirst;
        float want;
    };
    // Outer zone offset 2, inner 3, both around the position.
    const Case cases[] = {{1, 2, false, 3.0f}, {2, 1, false, 2.0f}, {1, 1, false, 2.0f}, {1, 1, true, 3.0f},
                          {0, 0, true, 3.0f},  {0, 255, false, 3.0f}, {255, 254, true, 2.0f}};
    for (const Case& c : cases) {
        TimeZoneRecord outer = Zone(2.0, Writer::Square(10.0f, 10.0f, 2.0f), c.outerPriority);
        TimeZoneRecord inner = Zone(3.0, Writer::Square(10.0f, 10.0f, 1.0f), c.innerPriority);
        ASSERT_EQ(OpenZones(c.innerFirst ? std::vector{inner, outer} : std::vector{outer, inner}), 0);
        EXPECT_EQ(OffsetAt(10.0, 10.0), c.want) << int(c.outerPriority) << "/" << int(c.innerPriority);
    }
}

TEST_F(TimeZoneDatabase, OutsideEveryRingTheNearestVertexWithinATenthOfADegreeAnswers)
{
    // The position (0 N, 20 E) is inside each zone's box but outside its ring; the zone's
    // offset is 3, the longitude's 1.
    const TimeZoneBox box{1.0f, 21.0f, -1.0f, 19.0f};
    struct Case {
        const char* what;
        std::vector<TimeZonePoint> ring;
        float want;
    };
    const Case cases[] = {
        {"vertex 0.1 north", {{0.1f, 20.0f}, {0.9f, 20.5f}, {0.9f, 19.5f}}, 3.0f},
        {"vertex 0.0999 west", {{0.0f, 19.9001f}, {0.5f, 19.1f}, {-0.5f, 19.1f}}, 3.0f},
        {"vertex 0.15 north", {{0.15f, 20.0f}, {0.9f, 20.5f}, {0.9f, 19.5f}}, 1.0f},
        {"edge 0.05 away, vertices far", {{0.05f, 19.0f}, {0.05f, 21.0f}, {1.0f, 20.0f}}, 1.0f},
    };
    for (const Case& c : cases) {
        TimeZoneRecord zone = Zone(3.0, c.ring);
        zone.box = box;
        ASSERT_EQ(OpenZones({zone}), 0);
        EXPECT_EQ(OffsetAt(20.0, 0.0), c.want) << c.what;
    }

    // Of two near zones the closer answers; a zone that contains the position beats both.
    TimeZoneRecord far = Zone(4.0, {{0.08f, 20.0f}, {0.9f, 20.5f}, {0.9f, 19.5f}});
    TimeZoneRecord near = Zone(5.0, {{-0.05f, 20.0f}, {-0.9f, 20.5f}, {-0.9f, 19.5f}});
    TimeZoneRecord around = Zone(6.0, Writer::Square(0.0f, 20.0f, 5.0f));
    far.box = near.box = box;
    ASSERT_EQ(OpenZones({far, near}), 0);
    EXPECT_EQ(OffsetAt(20.0, 0.0), 5.0f);
    ASSERT_EQ(OpenZones({near, far}), 0);
    EXPECT_EQ(OffsetAt(20.0, 0.0), 5.0f);
    ASSERT_EQ(OpenZones({near, around, far}), 0);
    EXPECT_EQ(OffsetAt(20.0, 0.0), 6.0f);
}

TEST_F(TimeZoneDatabase, BoxEdgesCountAndOutsideEveryBoxTheLongitudeGivesTheOffset)
{
    // The ring reaches past its box on every side: only the box decides.
    TimeZoneRecord zone = Zone(4.0, Writer::Square(30.0f, 30.0f, 2.0f));
    zone.box = TimeZoneBox{30.5f, 31.0f, 29.5f, 29.0f};
    // A zone without points, its box around (60 N, 100.5 E), contains nothing.
    TimeZoneRecord empty = Zone(9.0, {});
    empty.box = TimeZoneBox{61.0f, 101.0f, 59.0f, 100.0f};
    ASSERT_EQ(OpenZones({empty, zone}), 0);
    struct Case {
        double longitude, latitude;
        float want;
    };
    const Case cases[] = {
        {30.0, 30.5, 4.0f},     {30.0, 29.5, 4.0f},    {31.0, 30.0, 4.0f},  {29.0, 30.0, 4.0f},
        {30.0, 30.50001, 2.0f}, {28.99999, 30.0, 1.0f}, {100.5, 60.0, 6.0f}, {-7.5, 0.0, 0.0f},
        {-100.5, 0.0, -6.0f},   {180.0, 0.0, 12.0f},   {-180.0, -90.0, -12.0f}, {14.99999, 0.0, 0.0f},
    };
    for (const Case& c : cases) {
        const cvnHost::SystemTime july = Utc(2010, 7, 1, 12, 0, 0);
        const Answer a = Ask(db, c.longitude, c.latitude, &july);
        EXPECT_EQ(a.result, 1) << c.longitude << ", " << c.latitude;
        EXPECT_EQ(a.offset, c.want) << c.longitude << ", " << c.latitude;
        EXPECT_FALSE(a.dst);
    }
}

TEST_F(TimeZoneDatabase, PositionsOffTheGlobeAreRefusedAndKeepThePreviousOne)
{
    ASSERT_EQ(OpenZones(CityZones()), 0);
    float offset = -99.0f;
    EXPECT_EQ(db.GetUtcOffset(offset), 0);  // no position yet
    ASSERT_EQ(db.SetPosition(Units(13.4), Units(52.5)), 1);
    for (const auto& [longitude, latitude] : {std::pair{18000001, 0}, {-18000001, 0}, {0, 9000001}, {0, -9000001},
                                              {INT32_MIN, INT32_MAX}})
        EXPECT_EQ(db.SetPosition(longitude, latitude), 0) << longitude << ", " << latitude;
    EXPECT_EQ(db.GetUtcOffset(offset), 1);
    EXPECT_EQ(offset, 1.0f);
    EXPECT_EQ(db.SetPosition(18000000, -9000000), 1);
    db.Close();
    EXPECT_EQ(db.GetUtcOffset(offset), 0);
}

TEST_F(TimeZoneDatabase, DamagedFilesAnswerNothing)
{
    const std::string good = Writer::Build(CityZones());
    const size_t r1 = Writer::kRecordSize;
    const size_t r2 = 2 * Writer::kRecordSize;
    auto with = [&](size_t at, uint32_t value) {
        std::string file = good;
        Writer::PutU32(file, at, value);
        return file;
    };
    auto offsetOf = [&](size_t record) { return Writer::GetU32(good, record + Writer::kPointOffsetField); };
    auto countOf = [&](size_t record) { return Writer::GetU32(good, record + Writer::kPointCountField); };
    struct Case {
        const char* what;
        std::string file;
        int open;
    };
    const int damaged = CTimeZoneDatabase::kErrorDamaged;
    const Case cases[] = {
        {"empty", "", damaged},
        {"shorter than a record", good.substr(0, 95), damaged},
        {"cut inside the records", good.substr(0, 200), damaged},
        {"cut inside the points", good.substr(0, good.size() - 8), 0},
        {"bytes after the last points", good + std::string(8, '\0'), 0},
        {"record array not whole", with(Writer::kPointOffsetField, 289), damaged},
        {"no records", with(Writer::kPointOffsetField, 0), 0},
        {"one record claimed", with(Writer::kPointOffsetField, 96), 0},
        {"points past the end", with(r1 + Writer::kPointOffsetField, 0xFFFFFFF0u), damaged},
        {"points just past the end", with(r2 + Writer::kPointOffsetField, static_cast<uint32_t>(good.size() + 1)),
         damaged},
        {"huge count", with(r2 + Writer::kPointCountField, 0xFFFFFFFFu), 0},
        {"count one too many", with(Writer::kPointCountField, countOf(0) + 1), 0},
        {"offset not on a point", with(r1 + Writer::kPointOffsetField, offsetOf(r1) + 4), 0},
        {"offsets out of order", with(r1 + Writer::kPointOffsetField, offsetOf(0)), 0},
    };
    const cvnHost::SystemTime july = Utc(2010, 7, 1, 12, 0, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(OpenFile(c.file), c.open) << c.what;
        // Each zone's place, and one outside them all.
        for (const auto& [longitude, latitude] : {std::pair{13.4, 52.5}, {-74.0, 40.7}, {151.2, -33.9}, {0.0, 0.0}}) {
            db.SetPosition(Units(longitude), Units(latitude));
            float offset = -99.0f;
            bool dst = true;
            int8_t shift = 5;
            EXPECT_EQ(db.GetOffsetAndDst(offset, dst, shift, &july), 0) << c.what << " " << longitude;
            EXPECT_FALSE(dst) << c.what;
            EXPECT_EQ(shift, 0) << c.what;
            EXPECT_EQ(db.GetUtcOffset(offset), 0) << c.what;
        }
    }

    // A zone whose offset is no zone's spoils only its own place.
    for (double hours : {std::numeric_limits<double>::quiet_NaN(), 24.5, -1e300}) {
        std::vector<TimeZoneRecord> zones = CityZones();
        zones[0].offsetHours = hours;
        ASSERT_EQ(OpenZones(zones), 0);
        const Answer berlin = Ask(db, 13.4, 52.5, &july);
        EXPECT_EQ(berlin.result, 0) << hours;
        EXPECT_FALSE(berlin.dst) << hours;
        const Answer newYork = Ask(db, -74.0, 40.7, &july);
        EXPECT_EQ(newYork.result, 1) << hours;
        EXPECT_EQ(newYork.offset, -5.0f) << hours;
        EXPECT_TRUE(newYork.dst) << hours;
    }

    // The same object opens a sound file after all that, and a missing one fails with the
    // system's code.
    ASSERT_EQ(OpenFile(good), 0);
    EXPECT_EQ(OffsetAt(13.4, 52.5), 1.0f);
    EXPECT_EQ(db.Open(u"\\missing.dat"), -static_cast<int>(cvnHost::kErrorFileNotFound));
    float offset = 0.0f;
    EXPECT_EQ(db.GetUtcOffset(offset), 0);
}

TEST_F(TimeZoneDatabase, AFileRewrittenWhileMappedIsBoundedAgainAtTheLookup)
{
    ASSERT_EQ(OpenZones(CityZones()), 0);
    // Another program may write the shared file: Berlin's record now claims points far past
    // the end, New York's start there.
    {
        std::fstream file(Host("tz.dat"), std::ios::in | std::ios::out | std::ios::binary);
        const char huge[4] = {'\xFF', '\xFF', '\xFF', '\xFF'};
        file.seekp(Writer::kPointCountField);
        file.write(huge, 4);
        file.seekp(Writer::kRecordSize + Writer::kPointOffsetField);
        file.write(huge, 4);
        ASSERT_TRUE(file.good());
    }
    // Neither zone is read; the longitude answers (13 / 15 and -74 / 15 hours).
    EXPECT_EQ(OffsetAt(13.4, 52.5), 0.0f);
    EXPECT_EQ(OffsetAt(-74.0, 40.7), -4.0f);
    EXPECT_EQ(OffsetAt(151.2, -33.9), 10.0f);
}

TEST_F(TimeZoneDatabase, TwoLookupsShareTheFile)
{
    ASSERT_EQ(OpenZones(CityZones()), 0);
    // A second object while the first holds the file, and both on their own threads.
    CTimeZoneDatabase other;
    ASSERT_EQ(other.Open(kPath), 0);
    auto lookups = [](CTimeZoneDatabase& database, double longitude, double latitude, float want, int& wrong) {
        for (int i = 0; i < 200; ++i) {
            float offset = -99.0f;
            database.SetPosition(Units(longitude), Units(latitude + (i % 2) * 0.5));
            if (database.GetUtcOffset(offset) != 1 || offset != want)
                ++wrong;
        }
    };
    int wrongFirst = 0;
    int wrongSecond = 0;
    std::thread first(lookups, std::ref(db), 13.4, 52.5, 1.0f, std::ref(wrongFirst));
    std::thread second(lookups, std::ref(other), 151.2, -33.9, 10.0f, std::ref(wrongSecond));
    first.join();
    second.join();
    EXPECT_EQ(wrongFirst, 0);
    EXPECT_EQ(wrongSecond, 0);
}

}  // namespace
