#include "UgdsApi.h"
#include "UgdsTrackFormat.h"
#include "UgdsTrackStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Units {
    uint32_t lon;
    uint32_t lat;
};

Units ToUnits(double lat, double lon)
{
    UgdsStorePoint_t p;
    UgdsApi::LatToStoreUnits(p, lat);
    UgdsApi::LonToStoreUnits(p, lon);
    return {p.lon, p.lat};
}

// The shapes of stats_reference.py, with GeographicLib's values on the platform's sphere.
struct Shape {
    const char* name;
    double lat, lon, radiusLat, radiusLon;
    int vertices;
    bool clockwise;
    double length, perimeter, area;
};
const Shape kShapes[] = {
    {"small circle", 45.0, 10.0, 0.01, 0.014, 200, false, 6911.641, 6946.548, 3839511.2},
    {"small circle clockwise", 45.0, 10.0, 0.01, 0.014, 200, true, 6911.641, 6946.548, 3839511.2},
    {"hexagon, long steps", 50.0, 20.0, 1.0, 1.5, 6, false, 544428.215, 654799.987, 30929485509.1},
    {"square across 180", -10.0, 180.0, 0.5, 0.5, 4, false, 233965.451, 311914.550, 6080106573.0},
    {"circle across 180", 65.0, 179.9, 0.05, 0.2, 120, true, 47441.330, 47732.393, 163864205.4},
    {"circle across the equator", 0.0, -60.0, 0.3, 0.3, 90, false, 207085.837, 209412.657, 3488369865.6},
    {"south", -33.9, 18.4, 0.2, 0.25, 60, false, 139877.066, 142203.537, 1606919619.3},
};

std::vector<Units> Vertices(const Shape& s)
{
    std::vector<Units> out;
    for (int k = 0; k < s.vertices; ++k) {
        double a = 2 * M_PI * k / s.vertices;
        if (s.clockwise)
            a = -a;
        double lon = s.lon + s.radiusLon * std::cos(a);
        if (lon > 180)
            lon -= 360;
        out.push_back(ToUnits(s.lat + s.radiusLat * std::sin(a), lon));
    }
    return out;
}

TrackStatistics Accumulate(const std::vector<Units>& points, const std::vector<bool>& segmentEnds = {})
{
    TrackStatistics stats;
    TRKI_StatReset(stats);
    for (size_t i = 0; i < points.size(); ++i) {
        const bool inSegment = i > 0 && (segmentEnds.empty() || !segmentEnds[i - 1]);
        TRKI_StatAddPoint(stats, points[i].lon, points[i].lat, inSegment);
    }
    return stats;
}

TEST(TrackStats, LengthAreaAndPerimeterAgreeWithTheGeodesicReference)
{
    for (const Shape& s : kShapes) {
        const TrackStatistics stats = Accumulate(Vertices(s));
        EXPECT_NEAR(TRKI_StatLength(stats), s.length, s.length * 0.005) << s.name;
        EXPECT_NEAR(TRKI_StatPerimeter(stats), s.perimeter, s.perimeter * 0.005) << s.name;
        EXPECT_NEAR(TRKI_StatArea(stats), s.area, s.area * 0.03) << s.name;
    }
}

TEST(TrackStats, AreaIsTheSameWalkedEitherWayRound)
{
    Shape square{"square", 47.0, 8.0, 0.02, 0.03, 4, false, 0, 0, 0};
    const float forward = TRKI_StatArea(Accumulate(Vertices(square)));
    square.clockwise = true;
    const float backward = TRKI_StatArea(Accumulate(Vertices(square)));
    EXPECT_GT(forward, 0.0f);
    EXPECT_EQ(forward, backward);
}

TEST(TrackStats, StepsAcrossTheDateLineAreMeasuredTheShortWay)
{
    const struct {
        double lat, lon1, lon2, metres;
    } steps[] = {
        {0.0, 179.999, -179.999, 222.3},    // flat form
        {60.0, -179.9995, 179.9995, 55.6},  // westward
        {-20.0, 179.5, -179.5, 104470.0},   // long in longitude only: still flat
    };
    for (const auto& s : steps) {
        const Units a = ToUnits(s.lat, s.lon1), b = ToUnits(s.lat, s.lon2);
        const double metres = UgdsTrackStats::StepDistance(a.lon, a.lat, b.lon, b.lat) * UgdsTrackStats::kMetresPerUnit;
        EXPECT_NEAR(metres, s.metres, s.metres * 0.005) << s.lon1 << " -> " << s.lon2;
        EXPECT_EQ(UgdsTrackStats::StepDistance(a.lon, a.lat, b.lon, b.lat),
                  UgdsTrackStats::StepDistance(b.lon, b.lat, a.lon, a.lat));
    }
    // Long in both directions: the sphere distance, 1° of latitude is 111120 m on it.
    const Units a = ToUnits(10.0, 179.5), b = ToUnits(11.0, -179.5);
    EXPECT_NEAR(UgdsTrackStats::StepDistance(a.lon, a.lat, b.lon, b.lat) * UgdsTrackStats::kMetresPerUnit, 155920.0,
                800.0);
}

TEST(TrackStats, SinglePointAndSegmentBreaks)
{
    const TrackStatistics one = Accumulate({ToUnits(45, 7)});
    EXPECT_EQ(TRKI_StatLength(one), 0.0f);
    EXPECT_EQ(TRKI_StatArea(one), 0.0f);
    EXPECT_EQ(TRKI_StatPerimeter(one), 0.0f);
    EXPECT_EQ(TRKI_StatPerimeter(TrackStatistics{}), 0.0f);

    // Two segments of 1000 m along the equator with a jump of 1000 m between them.
    const double deg = 1000.0 / 111120.0;
    const std::vector<Units> points = {ToUnits(0, 0), ToUnits(0, deg), ToUnits(0, 2 * deg), ToUnits(0, 3 * deg)};
    const TrackStatistics stats = Accumulate(points, {false, true, false, false});
    EXPECT_NEAR(TRKI_StatLength(stats), 2000.0, 10.0);
    EXPECT_NEAR(static_cast<double>(stats.totalLength) * UgdsTrackStats::kMetresPerUnit, 3000.0, 15.0);
    EXPECT_NEAR(TRKI_StatPerimeter(stats), 6000.0, 30.0);
}

TEST(TrackStats, RemovingTheOldestStepsEqualsCountingTheRestAfresh)
{
    Shape walk{"walk", 52.0, 13.0, 0.5, 0.8, 300, false, 0, 0, 0};
    std::vector<Units> points = Vertices(walk);
    points.resize(220);
    std::vector<bool> ends(points.size(), false);
    ends[40] = ends[90] = ends[150] = true;
    TrackStatistics stats = Accumulate(points, ends);
    const size_t dropped = 100;
    for (size_t i = 1; i <= dropped; ++i)
        TRKI_StatRemovePoint(stats, points[i].lon, points[i].lat, !ends[i - 1]);
    const std::vector<Units> rest(points.begin() + dropped, points.end());
    const std::vector<bool> restEnds(ends.begin() + dropped, ends.end());
    const TrackStatistics fresh = Accumulate(rest, restEnds);
    EXPECT_EQ(stats.count, fresh.count);
    EXPECT_EQ(stats.segmentLength, fresh.segmentLength);
    EXPECT_EQ(stats.totalLength, fresh.totalLength);
    EXPECT_EQ(stats.areaSum, fresh.areaSum);
    EXPECT_EQ(stats.firstLon, fresh.firstLon);
    EXPECT_EQ(stats.lastLat, fresh.lastLat);
}

// A whole track's sums in one call: every shape (long sphere steps, the date line, both
// hemispheres), with segment ends and other flag bits and elevations in the flag words.
TEST(TrackStats, WholeTrackSumsEqualThePointByPointOnes)
{
    for (const Shape& s : kShapes) {
        const std::vector<Units> units = Vertices(s);
        std::vector<TrackPoint> points;
        std::vector<bool> ends;
        for (size_t i = 0; i < units.size(); ++i) {
            const bool end = i % 7 == 3;
            const int32_t flags = (static_cast<int32_t>(i) - 50) * 256 | (end ? TrackFlags::kSegmentEnd : 0) |
                                  (i % 5 == 0 ? TrackFlags::kMedia | TrackFlags::kOnRoute : 0);
            points.push_back({units[i].lon, units[i].lat, static_cast<uint32_t>(1000 + i), flags});
            ends.push_back(end);
        }
        const TrackStatistics single = Accumulate(units, ends);
        TrackStatistics whole;
        TRKI_StatAddPoints(whole, points.data(), static_cast<uint32_t>(points.size()));
        uint8_t a[TrackStatistics::kBytes], b[TrackStatistics::kBytes];
        single.Store(a);
        whole.Store(b);
        EXPECT_EQ(std::vector<uint8_t>(a, a + sizeof(a)), std::vector<uint8_t>(b, b + sizeof(b))) << s.name;

        // Onto sums already begun, the first point's step counts in no segment.
        TrackStatistics begun = Accumulate({ToUnits(s.lat, s.lon)});
        TRKI_StatAddPoint(begun, points[0].lon, points[0].lat, false);
        for (size_t i = 1; i < points.size(); ++i)
            TRKI_StatAddPoint(begun, points[i].lon, points[i].lat, !ends[i - 1]);
        TrackStatistics onto = Accumulate({ToUnits(s.lat, s.lon)});
        TRKI_StatAddPoints(onto, points.data(), static_cast<uint32_t>(points.size()));
        begun.Store(a);
        onto.Store(b);
        EXPECT_EQ(std::vector<uint8_t>(a, a + sizeof(a)), std::vector<uint8_t>(b, b + sizeof(b))) << s.name;
    }
    TrackStatistics none;
    TRKI_StatAddPoints(none, nullptr, 0);
    EXPECT_EQ(none.count, 0);
}

TEST(TrackStats, StoredWordsRoundTripInTheirOrder)
{
    TrackStatistics s;
    s.firstLon = 1;
    s.firstLat = 2;
    s.lastLon = 3;
    s.lastLat = 4;
    s.segmentLength = 0x0000000500000006ull;
    s.totalLength = 0x0000000700000008ull;
    s.areaSum = -2;
    s.minLat = 9;
    s.maxLat = 10;
    s.count = 11;
    uint8_t bytes[TrackStatistics::kBytes];
    s.Store(bytes);
    const uint32_t expected[13] = {1, 2, 3, 4, 6, 5, 8, 7, 0xFFFFFFFE, 0xFFFFFFFF, 9, 10, 11};
    for (int w = 0; w < 13; ++w) {
        const uint32_t word = bytes[4 * w] | bytes[4 * w + 1] << 8 | bytes[4 * w + 2] << 16 |
                              static_cast<uint32_t>(bytes[4 * w + 3]) << 24;
        EXPECT_EQ(word, expected[w]) << "word " << w;
    }
    const TrackStatistics back = TrackStatistics::Load(bytes);
    EXPECT_EQ(back.segmentLength, s.segmentLength);
    EXPECT_EQ(back.areaSum, -2);
    EXPECT_EQ(back.count, 11);
}

TEST(TrackStats, RouteBoxWidensAcrossTheDateLine)
{
    const auto lon = [](double degrees) { return ToUnits(0, degrees).lon; };
    const uint32_t W = lon(-180), E = lon(180);
    struct Case {
        double min, max, previous, next;
        int crossed;
        uint32_t wantMin, wantMax;
    };
    const Case cases[] = {
        {10, 20, 15, 12, 0, lon(10), lon(20)},     // inside
        {10, 20, 15, 25, 0, lon(10), lon(25)},     // east past the maximum
        {10, 20, 12, 5, 0, lon(5), lon(20)},       // west past the minimum
        {170, 179, 179, -179, 1, lon(170), lon(-179)},  // east across 180°: the box wraps
        {-179, -170, -179, 179, 1, lon(179), lon(-170)},  // west across 180°
        {10, 20, 5, 25, 0, W, E},                  // a step over the whole box from outside
    };
    for (const Case& c : cases) {
        uint32_t boxMin[3] = {lon(c.min), 100, 0x500};
        uint32_t boxMax[3] = {lon(c.max), 200, 0x500};
        const uint32_t point[3] = {lon(c.next), 300, static_cast<uint32_t>(-2 << 8) | 0x10};
        EXPECT_EQ(RTEI_ExtendBox(boxMin, boxMax, point, lon(c.previous)), c.crossed) << c.previous << " " << c.next;
        EXPECT_EQ(boxMin[0], c.wantMin) << c.previous << " " << c.next;
        EXPECT_EQ(boxMax[0], c.wantMax) << c.previous << " " << c.next;
        EXPECT_EQ(boxMax[1], 300u);
        EXPECT_EQ(static_cast<int32_t>(boxMin[2]) >> 8, -2);
        EXPECT_EQ(boxMax[2], 0x500u) << "the maximum elevation and its flag byte stay";
    }
}

}  // namespace
