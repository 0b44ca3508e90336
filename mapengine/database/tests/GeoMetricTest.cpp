// The flat metric against geodesics on the 6370 km sphere, and its edge cases.
#include "GeoMetric.h"

#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

#include "geometryReference.inc"

// 1e-7 degrees per unit keeps every longitude inside 32 bits.
constexpr CCoordScale kFineScale{{1e-7, 1e-7}, {0.0, 0.0}};

GeoMapPoint Units(double x, double y)
{
    return {static_cast<int32_t>(std::lround(x / 1e-7)), static_cast<int32_t>(std::lround(y / 1e-7))};
}

double Metres(double squaredDegrees) { return std::sqrt(squaredDegrees) * kGeoMetresPerDegree; }

TEST(GeoMetricTest, DistancesAgreeWithGeodesicsOnTheSphere)
{
    CCoordSystem cs(1.0, &kFineScale);
    for (const GeodesicPair& c : kGeodesicPairs) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << " - " << c.bx << "," << c.by);
        const double tolerance = 0.005 * c.metres + 0.5;   // half a metre for the whole-metre result
        EXPECT_NEAR(GeoDistanceMetersDeg({c.ax, c.ay}, {c.bx, c.by}), c.metres, tolerance);
        EXPECT_NEAR(GeoDistanceMeters(cs, Units(c.ax, c.ay), Units(c.bx, c.by)), c.metres, tolerance);
    }
}

TEST(GeoMetricTest, FootPointsAndSegmentDistancesAgreeWithGeodesics)
{
    CCoordSystem cs(1.0, &kFineScale);
    for (const FootCase& c : kFootCases) {
        SCOPED_TRACE(testing::Message() << "P " << c.px << "," << c.py);
        const GeoPoint p{c.px, c.py};
        GeoSetLatitudeFactor(cs, p);
        EXPECT_NEAR(Metres(GeomDistancePointToSegment(cs, p, {c.ax, c.ay}, {c.bx, c.by})), c.metres,
                    0.005 * c.metres);
        GeoPoint foot{};
        GeoFootPoint(cs, p, {c.ax, c.ay}, {c.bx, c.by}, foot);
        EXPECT_LT(GeoDistanceMetersDeg(foot, {c.mx, c.my}), 0.005 * c.metres + 1.0);

        // The same through map units, and as the nearest point of a two-segment polyline.
        EXPECT_NEAR(Metres(GeomDistancePointToSegmentMap(cs, p, Units(c.ax, c.ay), Units(c.bx, c.by))), c.metres,
                    0.005 * c.metres + 0.1);
        const GeoMapPoint line[3] = {Units(c.ax, c.ay), Units(c.mx, c.my), Units(c.bx, c.by)};
        uint32_t segment = 9;
        double squared = 0;
        GeoPoint nearest{};
        GeoNearestOnPolyline(nearest, cs, line, 3, p, &segment, &squared);
        EXPECT_NEAR(Metres(squared), c.metres, 0.005 * c.metres + 0.1);
        EXPECT_LT(GeoDistanceMetersDeg(nearest, {c.mx, c.my}), 0.005 * c.metres + 1.0);
    }
}

TEST(GeoMetricTest, LatitudeFactorFoldsAndInterpolates)
{
    struct Case {
        double latitude;
        double k;
    } const cases[] = {
        {60.0, 0.25},
        {-45.0, 0.5},
        {135.0, 0.5},   // folds to 45
        {89.5, (GeoCos2Table[89] + GeoCos2Table[90]) / 2},
        {0.0, 1.0},
        {90.0, 0.0},
    };
    CCoordSystem cs(1.0, &kFineScale);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latitude);
        GeoSetLatitudeFactor(cs, {10.0, c.latitude});
        EXPECT_NEAR(cs.k, c.k, 1e-9);
    }
    // At 60 degrees a point 1 degree east is half a degree away.
    GeoSetLatitudeFactor(cs, {0.0, 60.0});
    EXPECT_NEAR(GeomDistancePointToSegment(cs, {1.0, 60.0}, {0.0, 60.0}, {0.0, 60.0}), 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(GeoCosTable[1], 0.99984769515639);
}

TEST(GeoMetricTest, SegmentEdgeCases)
{
    CCoordSystem cs(1.0, &kFineScale);
    GeoPoint foot{};
    // A point on the interior: distance 0, the point its own foot.
    EXPECT_DOUBLE_EQ(GeomDistancePointToSegment(cs, {1.0, 1.0}, {0.0, 0.0}, {2.0, 2.0}), 0.0);
    GeoFootPoint(cs, {1.0, 1.0}, {0.0, 0.0}, {2.0, 2.0}, foot);
    EXPECT_DOUBLE_EQ(foot.x, 1.0);
    EXPECT_DOUBLE_EQ(foot.y, 1.0);
    // A segment shorter than 1e-6 on both axes measures to A, and A is its foot point.
    const GeoPoint a{5.0, 5.0};
    const GeoPoint b{5.0 + 5e-7, 5.0 - 5e-7};
    EXPECT_DOUBLE_EQ(GeomDistancePointToSegment(cs, {6.0, 5.0}, a, b), 1.0);
    EXPECT_EQ(GeoFootPoint(cs, {6.0, 5.0}, a, b, foot), 1);
    EXPECT_DOUBLE_EQ(foot.x, a.x);
    // Beyond either end: the nearer end, with 1 for A and 0 for B.
    EXPECT_EQ(GeoFootPoint(cs, {-1.0, 0.0}, {0.0, 0.0}, {2.0, 0.0}, foot), 1);
    EXPECT_DOUBLE_EQ(foot.x, 0.0);
    EXPECT_EQ(GeoFootPoint(cs, {3.0, 0.0}, {0.0, 0.0}, {2.0, 0.0}, foot), 0);
    EXPECT_DOUBLE_EQ(foot.x, 2.0);
    EXPECT_DOUBLE_EQ(GeomDistancePointToSegment(cs, {-1.0, 0.0}, {0.0, 0.0}, {2.0, 0.0}), 1.0);

    // Two equally near segments: the lower index wins.
    const CCoordScale unit{{1.0, 1.0}, {0.0, 0.0}};
    CCoordSystem plain(1.0, &unit);
    const GeoMapPoint vee[3] = {{-2, 2}, {0, 0}, {2, 2}};
    uint32_t segment = 9;
    GeoPoint nearest{};
    GeoNearestOnPolyline(nearest, plain, vee, 3, {0.0, 2.0}, &segment, nullptr);
    EXPECT_EQ(segment, 0u);
}

TEST(GeoMetricTest, FractionAlongAPolyline)
{
    const CCoordScale unit{{1e-3, 1e-3}, {0.0, 0.0}};
    CCoordSystem cs(1.0, &unit);
    const GeoMapPoint line[3] = {{0, 0}, {1000, 0}, {1000, 1000}};
    EXPECT_DOUBLE_EQ(GeoPolylineFraction(cs, line, 3, 0, {0.0, 0.0}), 0.0);
    EXPECT_DOUBLE_EQ(GeoPolylineFraction(cs, line, 3, 1, {1.0, 1.0}), 1.0);
    EXPECT_NEAR(GeoPolylineFraction(cs, line, 3, 1, {1.0, 0.0}), 0.5, 1e-3);
    // Shorter than about a metre: the middle.
    const GeoMapPoint tiny[2] = {{0, 0}, {0, 0}};
    EXPECT_DOUBLE_EQ(GeoPolylineFraction(cs, tiny, 2, 0, {0.0, 0.0}), 0.5);
    EXPECT_DOUBLE_EQ(GeoPolylineFraction(cs, line, 3, 2, {0.0, 0.0}), -1.0);
    EXPECT_DOUBLE_EQ(GeoPolylineFraction(cs, line, 1, 0, {0.0, 0.0}), -1.0);
}

class GeoResampleTest : public cvnMapTesting::EnginePoolTest {};

TEST_F(GeoResampleTest, PlacesPointsAtEqualSteps)
{
    const GeoPoint line[3] = {{0.0, 0.0}, {3.0, 0.0}, {3.0, 3.0}};
    GeoPoint out[7];
    EXPECT_DOUBLE_EQ(GeoPolylineResample(line, 3, out, 7), 6.0);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const double along = i;   // step 1
        EXPECT_NEAR(out[i].x, along <= 3 ? along : 3.0, 1e-9);
        EXPECT_NEAR(out[i].y, along <= 3 ? 0.0 : along - 3, 1e-9);
    }
    GeoPoint two[2];
    EXPECT_DOUBLE_EQ(GeoPolylineResample(line, 3, two, 2), 6.0);
    EXPECT_DOUBLE_EQ(two[0].x, 0.0);
    EXPECT_DOUBLE_EQ(two[1].y, 3.0);

    const GeoPoint same[3] = {{1.0, 2.0}, {1.0, 2.0}, {1.0, 2.0}};
    GeoPoint copies[4];
    EXPECT_DOUBLE_EQ(GeoPolylineResample(same, 3, copies, 4), 0.0);
    for (const GeoPoint& p : copies) {
        EXPECT_DOUBLE_EQ(p.x, 1.0);
        EXPECT_DOUBLE_EQ(p.y, 2.0);
    }
    EXPECT_DOUBLE_EQ(GeoPolylineResample(line, 3, out, 1), -1.0);
    EXPECT_DOUBLE_EQ(GeoPolylineResample(line, 1, out, 4), -1.0);
    EXPECT_DOUBLE_EQ(GeoPolylineResample(nullptr, 3, out, 4), -1.0);
    // No work array from the pool.
    Pool::allowance = 0;
    EXPECT_DOUBLE_EQ(GeoPolylineResample(line, 3, out, 4), -1.0);
}

TEST(GeoMetricTest, MetreConversions)
{
    const CCoordScale scale{{1e-5, 1e-5}, {0.0, 0.0}};
    CCoordSystem cs(1.0, &scale);
    // 0.01 degrees of latitude.
    EXPECT_EQ(GeoDyMeters(cs, 100000, 101000), static_cast<uint32_t>(0.01 * kGeoMetresPerDegree + 0.5));
    // East-west at 60 degrees: half as long (cos 60 from the table, no interpolation).
    EXPECT_EQ(GeoDxMeters(cs, {0, 6000000}, 1000), static_cast<uint32_t>(0.01 * 0.5 * kGeoMetresPerDegree + 0.5));
    EXPECT_EQ(GeoScaleLength(cs, 1111), 999);   // 1111 / 1.1112
    EXPECT_DOUBLE_EQ(GeoSquareScaled(1000), std::pow(1000 * kGeoDegreesPerMetre, 2));
}

}  // namespace
