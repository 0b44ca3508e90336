// The integer metric: tables against Python's math, vector length and bearing, bearings
// against geodesic azimuths, the fixed-point segment distance against an exact reference, the
// cosine-of-latitude table and the cost distances of the routing settings.
#include "GeoFixedMetric.h"

#include "CCosLatTable.h"
#include "CRoadSegment.h"
#include "CRoutingConfig.h"
#include "GeoMetric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

#include "geometryReference.inc"

constexpr CCoordScale kFineScale{{1e-7, 1e-7}, {0.0, 0.0}};

GeoMapPoint Units(double x, double y)
{
    return {static_cast<int32_t>(std::lround(x / 1e-7)), static_cast<int32_t>(std::lround(y / 1e-7))};
}

int AngleDifference(int a, int b)
{
    const int d = std::abs(a - b) % 360;
    return d > 180 ? 360 - d : d;
}

TEST(GeoFixedMetricTest, TablesAgreeWithPythonMath)
{
    for (int d = 0; d <= 90; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(GeoSinTable[d], kPythonSinTable[d]);
        EXPECT_NEAR(GeoSinDoubleTable[d], std::sin(d * M_PI / 180), 1e-7);
    }
    EXPECT_EQ(GeoSinTable[30], 32768);
    EXPECT_EQ(GeoSinTable[90], 65536);
    EXPECT_EQ(GeoSinDoubleTable[90], 1.0);
    for (int i = 0; i <= 128; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GeoAtanTable[i], kPythonAtanTable[i]);
    }
    EXPECT_EQ(GeoAtanTable[129], 0);
}

TEST(GeoFixedMetricTest, VectorPolarEdgeCases)
{
    struct Case {
        int64_t dx, dy;
        int32_t c;
        uint32_t length, bearing;
    } const cases[] = {
        {0, -5, 4096, 5, 180},
        {0, 7, 4096, 7, 0},
        {3, 4, 4096, 5, 37},       // atan table entry 96 is 37
        {-9, 0, 4096, 9, 270},
        {9, 0, 4096, 9, 90},
        // x factor below 128 units with no y: the lookup's divisor would be 0.
        {1, 0, 100, 0, 90},
        {-1, 0, 0, 0, 270},
        {1, 0, 0, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " c " << c.c);
        uint32_t length = 99;
        uint32_t bearing = 999;
        EXPECT_EQ(GeoVectorPolar(c.dx, c.dy, c.c, &length, &bearing), 1);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(bearing, c.bearing);
    }
}

TEST(GeoFixedMetricTest, VectorPolarFollowsAtan2AndHypot)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int64_t> coord(-3000000000LL, 3000000000LL);
    std::uniform_int_distribution<int32_t> factor(400, 4096);
    for (int i = 0; i < 2000; ++i) {
        const int64_t dx = coord(rng) >> (i % 20);
        const int64_t dy = coord(rng) >> (i % 17);
        const int32_t c = factor(rng);
        SCOPED_TRACE(testing::Message() << dx << "," << dy << " c " << c);
        uint32_t length = 0;
        uint32_t bearing = 0;
        GeoVectorPolar(dx, dy, c, &length, &bearing);
        const double x = double(dx) * c / 4096;
        const double y = double(dy);
        const double expected = std::fmod(std::atan2(x, y) * 180 / M_PI + 360, 360);
        EXPECT_LE(AngleDifference(static_cast<int>(bearing), static_cast<int>(std::lround(expected))), 1);
        if (dx != 0 || dy != 0) {
            EXPECT_NEAR(length, std::hypot(x, y), 0.01 * std::hypot(x, y) + 32);   // shifted-out bits
        }
        float lengthF = 0;
        uint32_t bearingF = 0;
        GeoVectorPolarF(static_cast<float>(dx), static_cast<float>(dy), c / 4096.0f, &lengthF, &bearingF);
        EXPECT_LE(AngleDifference(static_cast<int>(bearingF), static_cast<int>(std::lround(expected))), 1);
        EXPECT_NEAR(lengthF, std::hypot(x, y), 0.01 * std::hypot(x, y) + 1e-3);
    }
}

TEST(GeoFixedMetricTest, BearingsRunClockwiseFromSouth)
{
    for (const GeodesicPair& c : kGeodesicPairs) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << " - " << c.bx << "," << c.by);
        const double expected = std::fmod(180.0 - c.azimuth + 720.0, 360.0);
        const uint32_t bearing = GeoBearingDeg(kFineScale, Units(c.ax, c.ay), Units(c.bx, c.by));
        EXPECT_LE(AngleDifference(static_cast<int>(bearing), static_cast<int>(std::lround(expected)) % 360), 1);
    }
    // The axis cases in map units.
    EXPECT_EQ(GeoBearingUnits({0, 0}, {0, 10}), 180u);   // north
    EXPECT_EQ(GeoBearingUnits({0, 10}, {0, 0}), 0u);
    EXPECT_EQ(GeoBearingUnits({0, 0}, {10, 0}), 90u);
    EXPECT_EQ(GeoBearingUnits({10, 0}, {0, 0}), 270u);
    EXPECT_EQ(GeoBearingUnits({0, 0}, {10, -10}), 45u);
}

// The fixed-point distance in exact arithmetic, for comparison.
long double ReferenceDistance(GeoMapPoint p, GeoMapPoint a, GeoMapPoint b, int32_t f)
{
    const long double k = f / 4096.0L;
    const long double ax = k * (a.x - static_cast<long double>(p.x)), ay = a.y - static_cast<long double>(p.y);
    const long double bx = k * (b.x - static_cast<long double>(p.x)), by = b.y - static_cast<long double>(p.y);
    const long double sx = ax - bx, sy = ay - by;
    const long double l2 = sx * sx + sy * sy;
    long double t = l2 > 0 ? -(bx * sx + by * sy) / l2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const long double fx = bx + t * sx, fy = by + t * sy;
    return fx * fx + fy * fy;
}

TEST(GeoFixedMetricTest, SegmentDistanceFixedMatchesAnExactReference)
{
    // Differences far beyond the 46341 units where 32-bit products of f and dx were exact, up
    // to the whole 32-bit range, where squares and dot products pass 64 bits.
    struct Case {
        GeoMapPoint p, a, b;
        int32_t f;
    } const cases[] = {
        {{0, 0}, {-2000000000, 1000}, {2000000000, 1000}, 4096},
        {{100, 100}, {-1000000000, -1000000000}, {1000000000, 1000000000}, 2896},
        {{100, -100}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, 4096},
        {{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX - 1}, 4096},
        {{1000000000, -1000000000}, {-1000000000, 1000000000}, {1000000000, 1000000000}, 1024},
        {{5, 5}, {0, 0}, {1000, 0}, 4096},
        {{-700000, 3}, {0, 0}, {1000, 0}, 4096},   // beyond A
        {{70000, 3}, {0, 0}, {1000, 0}, 3000},      // beyond B
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        // A distance beyond 64 bits saturates.
        const long double expected = std::min(ReferenceDistance(c.p, c.a, c.b, c.f), static_cast<long double>(UINT64_MAX));
        const long double got = static_cast<long double>(GeoSegmentDistanceFixed(c.p, c.a, c.b, c.f));
        EXPECT_NEAR(static_cast<double>(got), static_cast<double>(expected), static_cast<double>(expected) * 1e-6 + 4e9);
    }
    // Ends closer than 10 units on both axes: the distance to B even beside the middle.
    EXPECT_EQ(GeoSegmentDistanceFixed({3, 100}, {0, 0}, {5, 0}, 4096), 4u + 10000u);
    EXPECT_EQ(GeoSegmentDistanceFixed({5, 0}, {0, 0}, {5, 0}, 4096), 0u);
}

TEST(GeoFixedMetricTest, NearestOnPolylineFastAgreesWithTheDegreeMetric)
{
    CCoordSystem cs(1.0, &kFineScale);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> lat(-70, 70), offset(-0.05, 0.05);
    for (int i = 0; i < 200; ++i) {
        const double y0 = lat(rng);
        GeoMapPoint line[6];
        for (int j = 0; j < 6; ++j)
            line[j] = Units(10 + offset(rng), y0 + offset(rng));
        const GeoMapPoint p = Units(10 + offset(rng), y0 + offset(rng));
        const GeoPoint pd = cs.ToDegrees(p);
        GeoSetLatitudeFactor(cs, pd);
        uint32_t slow = 0;
        double slowDistance = 0;
        GeoPoint slowPoint{};
        GeoNearestOnPolyline(slowPoint, cs, line, 6, pd, &slow, &slowDistance);
        uint32_t fast = 0;
        GeoPoint fastPoint{};
        const double fastDistance = GeoNearestOnPolylineFast(cs, line, 6, p, &fast, &fastPoint, kFineScale);
        SCOPED_TRACE(i);
        // Near ties may pick the other segment; the distance agrees either way.
        EXPECT_NEAR(std::sqrt(fastDistance), std::sqrt(slowDistance), 1e-3 * std::sqrt(slowDistance) + 1e-7);
    }
    uint32_t segment = 9;
    const GeoMapPoint one[1] = {Units(1, 1)};
    EXPECT_NEAR(GeoNearestOnPolylineFast(cs, one, 1, Units(1, 2), &segment, nullptr, kFineScale), 1.0, 1e-9);
    EXPECT_EQ(segment, 0u);
}

TEST(GeoFixedMetricTest, CosLatTableDistances)
{
    // One decimetre per y unit.
    const CCoordScale scale{{1.0 / 1111200, 1.0 / 1111200}, {0.0, 0.0}};
    CCosLatTable table;
    ASSERT_EQ(table.Build(scale), 1);
    EXPECT_EQ(table.decimetresPerUnit, 1);
    EXPECT_EQ(table.rows.size(), 181u);
    EXPECT_EQ(table.rows[table.originRow], 4096);
    uint32_t metres = 0;
    uint32_t bearing = 0;
    ASSERT_EQ(CRoutingConfig::CosLatDistance(table, 0, 0, 0, 14, &metres, &bearing), 1);
    EXPECT_EQ(metres, 1u);
    EXPECT_EQ(bearing, 180u);   // due north
    CRoutingConfig::CosLatDistance(table, 0, 0, 0, 15, &metres, &bearing);
    EXPECT_EQ(metres, 2u);
    CRoutingConfig::CosLatDistance(table, 0, 0, -30, 0, &metres, &bearing);
    EXPECT_EQ(metres, 3u);
    EXPECT_EQ(bearing, 270u);
    CRoutingConfig::CosLatDistance(table, 0, 0, 30, -40, &metres, &bearing);
    EXPECT_EQ(metres, 5u);
    EXPECT_EQ(bearing, 37u);

    // 300 m beside the middle of a 2 km segment. The lengths come from whole-degree tables,
    // and the foot distance is a difference of squares of them: a few per cent.
    const uint32_t squared = table.SegmentDistance({0, 0}, {20000, 0}, {10000, 3000});
    EXPECT_NEAR(std::sqrt(double(squared)), 300.0, 10.0);
    // Beyond an end: the squared distance to it.
    EXPECT_EQ(table.SegmentDistance({0, 0}, {20000, 0}, {25000, 0}), 500u * 500u);
    EXPECT_EQ(table.SegmentDistance({0, 0}, {20000, 0}, {-7000, 0}), 700u * 700u);
    EXPECT_EQ(table.SegmentDistance({0, 0}, {0, 0}, {0, 900}), 90u * 90u);
    const GeoMapPoint line[3] = {{0, 0}, {20000, 0}, {20000, 20000}};
    EXPECT_NEAR(std::sqrt(double(table.PolylineDistance(line, 3, {21000, 10000}))), 100.0, 15.0);
    EXPECT_EQ(table.PolylineDistance(line, 0, {0, 0}), CCosLatTable::kFailed);
    // 100 km: the squared metres pass 32 bits and stay just below the failure mark instead of
    // wrapping round to a short distance.
    EXPECT_EQ(table.SegmentDistance({0, 0}, {0, 0}, {0, 1000000}), CCosLatTable::kFailed - 1);
    const GeoMapPoint far[1] = {{0, 0}};
    EXPECT_EQ(table.PolylineDistance(far, 1, {0, 1000000}), CCosLatTable::kFailed - 1);
}

TEST(GeoFixedMetricTest, CosLatTableRefusesWhatItCannotMeasureWith)
{
    struct Case {
        const char* name;
        CCoordScale scale;
    } const cases[] = {
        // The origin row is the pole's: its value 0 divides every east-west distance.
        {"origin at the north pole", {{1e-5, 1e-5}, {0.0, 90.0}}},
        {"origin at the south pole", {{1e-5, 1e-5}, {0.0, -90.0}}},
        {"negative y scale: no capacity", {{1e-5, -1e-5}, {0.0, 0.0}}},
        {"no y scale", {{1e-5, 0.0}, {0.0, 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCosLatTable table;
        EXPECT_EQ(table.Build(c.scale), 0);
        EXPECT_EQ(table.ready, 0);
        EXPECT_TRUE(table.rows.empty());
        uint32_t metres = 7;
        EXPECT_EQ(CRoutingConfig::CosLatDistance(table, 0, 0, 100, 0, &metres, nullptr), 0);
        EXPECT_EQ(metres, 7u);
        EXPECT_EQ(table.SegmentDistance({0, 0}, {10, 0}, {5, 5}), CCosLatTable::kFailed);
        const GeoMapPoint one[1] = {{0, 0}};
        EXPECT_EQ(table.PolylineDistance(one, 1, {1, 1}), CCosLatTable::kFailed);
    }
}

class RoutingSettingsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        config.settings.cosLatTable = {4096, 2048, 1024};
        config.settings.cosLatTableSize = 3;
        config.settings.originIndex = 1;
        config.settings.step = 100;
        config.settings.multiplier = 4096;
        config.settings.tableValid = 1;
        CRoutingConfig::SetCurrent(&config);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }
    CRoutingConfig config;
};

TEST_F(RoutingSettingsFixture, CostDistancesUseTheTableRowOfTheMeanLatitude)
{
    struct Case {
        GeoMapPoint a, b;
        int64_t cost;
    } const cases[] = {
        {{0, 0}, {10, 0}, 10 * 2048},               // row 1
        {{0, 100}, {10, 100}, 10 * 4096},           // row 0
        {{0, -100}, {10, -100}, 10 * 1024},         // row 2
        {{0, 100000}, {10, 100000}, 10 * 4096},     // clamped to row 0
        {{0, -100000}, {10, -100000}, 10 * 1024},   // clamped to the last row
        {{0, 0}, {0, 7}, 7 * 4096},
        // Far beyond 32-bit products.
        {{-2000000000, 0}, {2000000000, 0}, 4000000000LL * 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.y);
        EXPECT_EQ(GeoCostDistance(c.a, c.b), c.cost);
    }
    config.settings.costInMillisec = 1;
    EXPECT_EQ(GeoCostDistance({0, 0}, {10, 0}), 2 * 10 * 2048 / 5);
    config.settings.costInMillisec = 0;
    // Diagonal vectors are two thirds; straight ones too unless the string length type says.
    EXPECT_EQ(GeoCostDistance23({0, 0}, {10, 10}), (10 * 2048 + 10 * 4096) * 2 / 3);
    EXPECT_EQ(GeoCostDistance23({0, 0}, {10, 0}), 10 * 2048 * 2 / 3);
    config.settings.strLenCalcType = 1;
    EXPECT_EQ(GeoCostDistance23({0, 0}, {10, 0}), 10 * 2048);
    EXPECT_EQ(GeoCostDistance23({0, 0}, {10, 10}), (10 * 2048 + 10 * 4096) * 2 / 3);
    EXPECT_EQ(GeoIsDiagonal({0, 0}, {5, 2}), 1);
    EXPECT_EQ(GeoIsDiagonal({0, 0}, {5, 1}), 0);
    EXPECT_EQ(GeoIsDiagonal({0, 0}, {2, 5}), 1);
}

TEST_F(RoutingSettingsFixture, TravelTimesDivideByTheCategorySpeed)
{
    uint32_t value = 1300;
    EXPECT_EQ(GeoTravelTime(0, value), 1000u);   // 130 km/h
    EXPECT_EQ(value, 1000u);
    value = 4000000000u;
    EXPECT_EQ(GeoTravelTime(7, value), kGeoNoTravel - 1);   // 10 km/h: saturates
    // Categories 8 and 9 have no speed unless configured.
    value = 50;
    EXPECT_EQ(GeoTravelTime(8, value), kGeoNoTravel);
    config.settings.categoryCount = 10;
    value = 50;
    EXPECT_EQ(GeoTravelTime(9, value), kGeoNoTravel);
}

TEST_F(RoutingSettingsFixture, SameOrNotBothRoutable)
{
    config.AllocMapRecords(3);
    config.records[0].mapType = CMapRoutingRecord::kDetail;
    config.records[1].mapType = CMapRoutingRecord::kDetail;
    config.records[2].mapType = CMapRoutingRecord::kApproximated;
    EXPECT_EQ(GeoSameOrNotBothRoutable(1, 1), 1);
    EXPECT_EQ(GeoSameOrNotBothRoutable(0, 1), 0);
    EXPECT_EQ(GeoSameOrNotBothRoutable(0, 2), 1);
    EXPECT_EQ(GeoSameOrNotBothRoutable(0, 7), 1);
}

TEST(GeoFixedMetricTest, CosFactorOfTheMeanLatitude)
{
    const CCoordScale scale{{1e-5, 1e-5}, {0.0, 0.0}};
    EXPECT_EQ(GeoCosFactor4096(scale, {0, 5900000}, {0, 6100000}), 2048);   // 60 degrees
    EXPECT_EQ(GeoCosFactor4096(scale, {0, -100}, {0, 100}), 4096);
    EXPECT_FLOAT_EQ(GeoCosFactor(scale, {0, 5900000}, {0, 6100000}), 0.5f);
    // A latitude beyond the pole (a bad scale record) is the pole, not a read before the table.
    const CCoordScale beyond{{1e-5, 1e-5}, {0.0, 95.0}};
    EXPECT_EQ(GeoCosFactor4096(beyond, {0, 0}, {0, 0}), 0);
}

TEST(GeoFixedMetricTest, EndFlags)
{
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        GeoMapPoint p{10, 11};
        GeoSetEndFlags(p, kind);
        EXPECT_EQ(p.x & 1, (kind >> 1) & 1);
        EXPECT_EQ(p.y & 1, kind & 1);
        EXPECT_EQ(p.x >> 1, 5);
        EXPECT_EQ(p.y >> 1, 5);
        CRoadSegment segment;
        segment.endAx = 10;
        segment.endAy = 11;
        segment.endBx = 20;
        segment.endBy = 21;
        segment.SetEndFlags(kind);
        EXPECT_EQ(segment.endAx, p.x);
        EXPECT_EQ(segment.endAy, p.y);
        EXPECT_EQ(segment.endBx, 20);
        EXPECT_EQ(segment.endBy, 21);
    }
}

}  // namespace
