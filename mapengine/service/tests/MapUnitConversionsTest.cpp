// Map units and stored lengths against degrees and metres, and the connection finder's gates.
#include "CConnectionFinder.h"
#include "CRoutingConfig.h"
#include "GeoTypes.h"
#include "ISegmentList.h"
#include "MapUnitConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class MapUnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config_.coordScale.scale[0] = 0.25;
        config_.coordScale.scale[1] = 0.5;
        config_.coordScale.origin[0] = 10.0;
        config_.coordScale.origin[1] = -20.0;
    }
    CRoutingConfig config_;
};

TEST_F(MapUnitsTest, PointsAndBoxesRoundTrip)
{
    GeoPoint g{};
    config_.MapToGeoPoint(GeoMapPoint{4, -6}, g);
    EXPECT_DOUBLE_EQ(g.x, 11.0);
    EXPECT_DOUBLE_EQ(g.y, -23.0);
    GeoMapPoint m{};
    config_.GeoToMapPoint(g, m);
    EXPECT_EQ(m.x, 4);
    EXPECT_EQ(m.y, -6);

    CGeoBox box{};
    config_.MapToGeoBox(CMapBox{-4, 2, 8, 10}, box);
    EXPECT_DOUBLE_EQ(box.minX, 9.0);
    EXPECT_DOUBLE_EQ(box.maxX, 12.0);
    EXPECT_DOUBLE_EQ(box.minY, -19.0);
    EXPECT_DOUBLE_EQ(box.maxY, -15.0);
    CMapBox back{};
    config_.GeoToMapBox(box, back);
    EXPECT_EQ(back.minX, -4);
    EXPECT_EQ(back.minY, 2);
    EXPECT_EQ(back.maxX, 8);
    EXPECT_EQ(back.maxY, 10);
}

// Half a unit either side of the origin rounds away from zero, as C's lround does; a
// truncating conversion would give 0 for both.
TEST_F(MapUnitsTest, HalfUnitsRoundAwayFromZero)
{
    const double halves[] = {0.5, -0.5, 1.5, -1.5, 2.5, -2.5};
    for (double h : halves) {
        GeoMapPoint m{};
        config_.GeoToMapPoint(GeoPoint{10.0 + h * 0.25, -20.0 + h * 0.5}, m);
        EXPECT_EQ(m.x, std::lround(h)) << h;
        EXPECT_EQ(m.y, std::lround(h)) << h;
    }
    // Far outside the 32-bit range the units saturate.
    GeoMapPoint far{};
    config_.GeoToMapPoint(GeoPoint{1e12, -1e12}, far);
    EXPECT_EQ(far.x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(far.y, std::numeric_limits<int32_t>::min());
}

TEST_F(MapUnitsTest, StoredLengthsInBothUnits)
{
    // Metric: the stored unit is a metre, the distance kilometres.
    EXPECT_DOUBLE_EQ(config_.LengthToDistance(1500), 1.5);
    EXPECT_EQ(config_.DistanceToLength(2.25), 2250u);

    // Otherwise one unit is 36 y units over the divisor, on the engine's earth.
    config_.metricLength = 0;
    config_.lengthDivisor = 4;
    config_.coordScale.scale[1] = 1.0 / 3600.0;
    const double perUnit = (1.0 / 3600.0) * 36.0 / 4 * 0.017453292519943278 * 6370.0;
    EXPECT_DOUBLE_EQ(config_.LengthToDistance(1000), perUnit * 1000);
    EXPECT_EQ(config_.DistanceToLength(perUnit * 1000 + perUnit / 2), 1000u);
}

// Distances that no stored length can hold saturate instead of wrapping or overflowing the
// conversion.
TEST_F(MapUnitsTest, OutOfRangeDistancesSaturate)
{
    const double cases[] = {-1.0, std::nan(""), 1e300, -std::numeric_limits<double>::infinity()};
    const uint32_t expected[] = {0u, 0u, 0xFFFFFFFFu, 0u};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(config_.DistanceToLength(cases[i]), expected[i]) << cases[i];
    }
    config_.metricLength = 0;
    config_.lengthDivisor = 0;
    EXPECT_EQ(config_.DistanceToLength(5.0), 0u);
    EXPECT_DOUBLE_EQ(config_.LengthToDistance(5), 0.0);
}

TEST_F(MapUnitsTest, DistancesNeedTheCosineTable)
{
    uint16_t heading = 77;
    const GeoMapPoint a{0, 0};
    const GeoMapPoint b{0, 100};
    EXPECT_EQ(config_.MapDistance(a, b, &heading), 0xFFFFFFFFu);
    EXPECT_EQ(heading, 77);
    EXPECT_EQ(config_.PolylineDistance(&a, 1, b), 0xFFFFFFFFu);

    CCoordScale scale;
    scale.scale[0] = scale.scale[1] = 1.0 / 3600.0;
    ASSERT_EQ(config_.SetCoordScale(scale), 1);
    const uint32_t north = config_.MapDistance(a, b, &heading);
    EXPECT_EQ(heading, 180);
    EXPECT_NEAR(north, 100 / 3600.0 * 0.017453292519943278 * 6370000.0, 2.0);
    EXPECT_EQ(config_.MapDistance(b, a, &heading), north);
    EXPECT_EQ(heading, 0);
    EXPECT_EQ(config_.PolylineDistance(&a, 0, b), 0xFFFFFFFFu);
    const GeoMapPoint line[] = {{-50, 100}, {50, 100}};
    EXPECT_NE(config_.PolylineDistance(line, 2, a), 0xFFFFFFFFu);
}

TEST(AngleDifferenceTest, WrapsIntoOneTurn)
{
    const struct {
        uint16_t start, end, difference;
    } cases[] = {{350, 10, 20}, {10, 350, 340}, {0, 720, 0}, {90, 90, 0}, {0, 359, 359}, {359, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(AngleDifference(c.start, c.end), c.difference) << c.start << " " << c.end;
    }
}

}  // namespace
