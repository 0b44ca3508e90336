// Distances and degrees on the engine's sphere (reference: GeodSolve -i -e 6370000 0 gives
// 111177.473 m for one degree of a meridian) and the segment crossing tests, the integer one
// out to the ends of the 32-bit range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "EngGeoHelpers.h"

namespace {

TEST(EngGeoHelpersTest, MetresAndDegreesOnTheSphere)
{
    EXPECT_DOUBLE_EQ(GeoMetersPerDegree(kGeoEarthRadiusM * kGeoDegreeFactor), 1.0);
    EXPECT_NEAR(GeoMetersPerDegree(111177.473), 1.0, 1e-8);
    EXPECT_NEAR(GeoDistanceApprox(1000.0, 60.0), 2.0 * GeoMetersPerDegree(1000.0), 1e-15);
    EXPECT_DOUBLE_EQ(GeoDistanceApprox(1000.0, 0.0), GeoMetersPerDegree(1000.0));
    EXPECT_NEAR(GeoUnitsScaled(1.0), 111.177473, 1e-6);
    EXPECT_NEAR(GeoKmToDegrees(GeoUnitsScaled(3.5)), 3.5, 1e-12);
    EXPECT_NEAR(EngSqrtScaled(4.0), 2.0 * GeoUnitsScaled(1.0), 1e-9);
    EXPECT_NEAR(GeoSquaredDegreesToKm2(1.0), 111.177473 * 111.177473, 1e-3);
    EXPECT_DOUBLE_EQ(GeoDegreesToRadians(180.0), 180.0 * 0.017453292519943278);
    EXPECT_NEAR(GeoScaleValue(M_PI), 180.0, 1e-12);
    EXPECT_EQ(GeoEarthRadiusKm(), 6370.0);
    const double one = 1.0;
    const double two = 2.0;
    EXPECT_EQ(EngDoubleLessOrEqual(&one, &one), 1);
    EXPECT_EQ(EngDoubleLessOrEqual(&two, &one), 0);
    EXPECT_EQ(EngDoubleGreater(&two, &one), 1);
    EXPECT_EQ(EngDoubleGreater(&one, &one), 0);
}

TEST(EngGeoHelpersTest, BoxOfACircle)
{
    const MapPoint centre{10.0, 60.0};
    MapBox box{};
    ASSERT_EQ(GeoBoxToViewRect(&centre, 111177, &box), 1);
    EXPECT_NEAR(box.minY, 59.0, 1e-5);
    EXPECT_NEAR(box.maxY, 61.0, 1e-5);
    EXPECT_NEAR(box.minX, 8.0, 1e-5);   // twice the span in longitude at 60 degrees
    EXPECT_NEAR(box.maxX, 12.0, 1e-5);
    EXPECT_EQ(GeoBoxToViewRect(nullptr, 10, &box), 0);
    EXPECT_EQ(GeoBoxToViewRect(&centre, 10, nullptr), 0);
}

TEST(EngGeoHelpersTest, SegmentCrossings)
{
    constexpr int32_t kMin = INT32_MIN;
    constexpr int32_t kMax = INT32_MAX;
    const struct {
        const char* what;
        GridPoint a, b, c, d;
        bool cross;
    } cases[] = {
        {"an X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"apart", {0, 0}, {10, 0}, {0, 5}, {10, 6}, false},
        {"c beyond the end of ab", {0, 0}, {10, 0}, {11, -1}, {11, 1}, false},
        {"shared end point", {0, 0}, {5, 5}, {5, 5}, {9, 0}, true},
        {"a T touching", {0, 0}, {10, 0}, {5, 0}, {5, 7}, true},
        {"collinear, apart", {0, 0}, {4, 0}, {5, 0}, {9, 0}, false},
        {"collinear, touching", {0, 0}, {5, 0}, {5, 0}, {9, 0}, true},
        {"collinear vertical, overlapping", {3, 0}, {3, 6}, {3, 5}, {3, 9}, true},
        {"collinear vertical, apart", {3, 0}, {3, 4}, {3, 5}, {3, 9}, false},
        // Products of the differences reach 2^64 here: 64-bit arithmetic would wrap.
        {"an X over the whole range", {kMin, kMin}, {kMax, kMax}, {kMin, kMax}, {kMax, kMin}, true},
        {"parallel one unit apart over the whole range", {kMin, kMin}, {kMax - 1, kMax - 1}, {kMin, kMin + 1}, {kMax - 1, kMax}, false},
        {"near-parallel, crossing at the far end", {kMin, kMin}, {kMax, kMax}, {kMin, kMin + 1}, {kMax, kMax - 1}, true},
        {"collinear at the range's ends, apart", {kMin, 0}, {-1, 0}, {0, 0}, {kMax, 0}, false},
        {"collinear at the range's ends, touching", {kMin, 0}, {0, 0}, {0, 0}, {kMax, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SegmentsCrossInt(c.a, c.b, c.c, c.d), c.cross);
        EXPECT_EQ(SegmentsCrossInt(c.c, c.d, c.a, c.b), c.cross);   // either order
        if (std::abs(static_cast<double>(c.a.x)) < 1e6) {
            const auto m = [](GridPoint p) { return MapPoint{double(p.x), double(p.y)}; };
            EXPECT_EQ(SegmentsCross(m(c.a), m(c.b), m(c.c), m(c.d)), c.cross);
        }
    }
    // Collinear vertical pieces shorter than a degree: the axis is chosen by the differences
    // themselves, not their whole parts, which would compare the (equal) x ranges.
    EXPECT_FALSE(SegmentsCross({0.5, 0.0}, {0.5, 0.4}, {0.5, 0.6}, {0.5, 0.9}));
    EXPECT_TRUE(SegmentsCross({0.5, 0.0}, {0.5, 0.7}, {0.5, 0.6}, {0.5, 0.9}));
    EXPECT_FALSE(SegmentsCross({0.1, 0.0}, {0.4, 0.0}, {0.5, 0.0}, {0.9, 0.0}));
}

TEST(EngGeoHelpersTest, PolylineCrossingsReportTheFirstPair)
{
    const GridPoint p[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const GridPoint q[] = {{-5, 5}, {5, 5}, {15, 5}};
    uint16_t out[2] = {99, 99};
    ASSERT_EQ(PolylinesCrossInt(p, 4, q, 3, out), 1);
    EXPECT_EQ(out[0], 1);   // (10,0)-(10,10) against
    EXPECT_EQ(out[1], 1);   // (5,5)-(15,5)
    const GridPoint far[] = {{20, 20}, {30, 30}};
    out[0] = out[1] = 99;
    EXPECT_EQ(PolylinesCrossInt(p, 4, far, 2, out), 0);
    EXPECT_EQ(PolylinesCrossInt(p, 1, q, 3, out), 0);
    EXPECT_EQ(out[0], 99);   // untouched
    EXPECT_EQ(PolylinesCrossInt(p, 4, q, 3, nullptr), 1);

    const MapPoint a[] = {{0, 0}, {1, 1}};
    const MapPoint b[] = {{0, 1}, {1, 0}};
    EXPECT_EQ(PolylinesCross(a, 2, b, 2, out), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    out[0] = 7;
    EXPECT_EQ(PolylinesCross(a, 1, b, 1, out), 0);
    EXPECT_EQ(out[0], 7);
}

}  // namespace
