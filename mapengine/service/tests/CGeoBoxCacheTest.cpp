// The box cache prepares the flat metric once per reference point and measures through its own
// transform; the re-exported routines answer as the map database's.
#include <gtest/gtest.h>

#include <limits>

#include "CGeoBoxCache.h"
#include "EngGeoRoutines.h"

namespace {

// Map unit (0, 0) is 10 E 60 N; 1000 units are one degree.
constexpr CCoordScale kTransform{{0.001, 0.001}, {10.0, 60.0}};
constexpr GeoPoint kAt60{10.0, 60.0};
constexpr GeoPoint kEastOf60{11.0, 60.0};
constexpr GeoPoint kAtEquator{10.0, 0.0};

// The squared distance of a point one degree east of a one-point segment: the latitude factor.
double Factor(const CGeoBoxCache& cache)
{
    return cache.DistanceToSegment(kEastOf60, kAt60, kAt60);
}

TEST(GeoBoxCache, PreparesTheMetricOncePerReferencePoint)
{
    CGeoBoxCache cache;
    ASSERT_EQ(cache.Init(), 1);
    cache.SetTransform(kTransform);
    EXPECT_DOUBLE_EQ(Factor(cache), 1.0) << "a new holder measures with the factor 1.0";
    cache.Update2(kAt60);
    EXPECT_DOUBLE_EQ(Factor(cache), 0.25);

    // The length along a polyline on the equator moves the factor to 1.0; the same reference
    // point again leaves it there, another one prepares.
    const GeoMapPoint equator[] = {{0, -60000}, {1000, -60000}};
    EXPECT_DOUBLE_EQ(cache.PolylineLength(equator, 2, 0, {10.5, 0.0}), 0.5);
    EXPECT_DOUBLE_EQ(Factor(cache), 1.0);
    cache.Update2(kAt60);
    EXPECT_DOUBLE_EQ(Factor(cache), 1.0) << "the same point was prepared again";
    cache.Update2(kAtEquator);
    cache.Update2(kAt60);
    EXPECT_DOUBLE_EQ(Factor(cache), 0.25);
}

TEST(GeoBoxCache, WithoutAHolderItMeasuresWithTheFactorOne)
{
    CGeoBoxCache cache;
    cache.SetTransform(kTransform);
    cache.Update2(kAt60);
    EXPECT_FALSE(cache.HasHolder());
    EXPECT_DOUBLE_EQ(Factor(cache), 1.0);
    ASSERT_EQ(cache.Init(), 1);
    cache.Update2(kAt60);
    cache.Free();
    EXPECT_DOUBLE_EQ(Factor(cache), 1.0);
    cache.Free();
}

TEST(GeoBoxCache, ACopyHasTheTransformAndAHolderOfItsOwn)
{
    CGeoBoxCache source;
    ASSERT_EQ(source.Init(), 1);
    source.SetTransform(kTransform);
    source.Update2(kAt60);

    CGeoBoxCache copy;
    ASSERT_EQ(CGeoBoxCache::Copy(copy, source), 1);
    EXPECT_EQ(copy.Transform(), kTransform);
    EXPECT_DOUBLE_EQ(Factor(copy), 1.0) << "the copy's reference point is not set yet";
    copy.Update2(kAtEquator);
    copy.Update2(kAt60);
    EXPECT_DOUBLE_EQ(Factor(copy), 0.25);
    EXPECT_DOUBLE_EQ(Factor(source), 0.25);

    // Map units go through the copy's transform, not the source's.
    copy.SetTransform({{0.001, 0.001}, {11.0, 60.0}});
    EXPECT_DOUBLE_EQ(copy.DistanceToSegmentMap(kEastOf60, {0, 0}, {0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(source.DistanceToSegmentMap(kEastOf60, {0, 0}, {0, 0}), 0.25);
}

TEST(GeoBoxCache, MapUnitsGoThroughTheCurrentTransform)
{
    CGeoBoxCache cache;
    ASSERT_EQ(cache.Init(), 1);
    cache.SetTransform(kTransform);
    const CGeoBox box{10.5, 10.6, 59.0, 61.0};
    EXPECT_EQ(cache.SegmentBoxTest({0, 0}, {1000, 0}, box), 1);
    GeoPoint foot{};
    EXPECT_EQ(cache.SegmentClip({10.25, 60.5}, {0, 0}, {1000, 0}, foot), 1) << "nearer a";
    EXPECT_DOUBLE_EQ(foot.x, 10.25);
    EXPECT_DOUBLE_EQ(foot.y, 60.0);
    const GeoMapPoint ring[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    EXPECT_EQ(cache.PointInPolygon({10.5, 60.5}, ring, 4), 1);

    cache.SetTransform({{0.001, 0.001}, {11.0, 60.0}});
    EXPECT_EQ(cache.SegmentBoxTest({0, 0}, {1000, 0}, box), 0);
    EXPECT_EQ(cache.PointInPolygon({10.5, 60.5}, ring, 4), 0);
    const GeoPoint moved = cache.FootPoint({11.75, 60.5}, {0, 0}, {1000, 0});
    EXPECT_DOUBLE_EQ(moved.x, 11.75);
    EXPECT_DOUBLE_EQ(moved.y, 60.0);
}

TEST(GeoBoxCache, DistanceToAPolylineWithItsNearestSegmentAndPoint)
{
    CGeoBoxCache cache;
    ASSERT_EQ(cache.Init(), 1);
    cache.SetTransform(kTransform);
    cache.Update2(kAt60);
    // Two segments along 60 N, then north; the point lies 0.1 degrees east of the second one.
    const GeoMapPoint line[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    GeoPolylineDesc polyline{line, 1, 3, {11.1, 60.5}};
    uint32_t segment = 99;
    GeoPoint nearest{};
    EXPECT_NEAR(cache.DistanceToPolyline(polyline, &segment, &nearest), 0.25 * 0.1 * 0.1, 1e-12);
    EXPECT_EQ(segment, 1u);
    EXPECT_DOUBLE_EQ(nearest.x, 11.0);
    EXPECT_DOUBLE_EQ(nearest.y, 60.5);

    polyline.count = 0;
    EXPECT_EQ(cache.DistanceToPolyline(polyline, &segment, &nearest), std::numeric_limits<double>::max());
}

// The re-exported names reach the routines with the documented answers.
TEST(GeoRoutines, ReExportedNamesAnswerAsTheirRoutines)
{
    EXPECT_EQ(GeoDistanceMetres({0.0, 0.0}, {0.0, 1.0}), 111177u);
    const CGeoBox box{0.0, 1.0, 0.0, 1.0};
    EXPECT_EQ(GeoSegmentSegment({-1.0, 1.0}, {0.0, 2.0}, box), 0);
    EXPECT_EQ(GeoSegmentSegment({-1.0, 1.0}, {1.0, -1.0}, box), 1) << "touching a corner";
    const GeoPoint square[] = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
    EXPECT_EQ(GeoPointInPolygonDeg({0.5, 0.0}, square, 4), 1) << "the lower edge is inside";
    EXPECT_EQ(GeoPointInPolygonDeg({0.5, 1.0}, square, 4), 0) << "the upper edge is outside";
    const GeoPoint border{1.0, 0.5};
    EXPECT_EQ(GeoPointsMeetBox(&border, 1, box), 1);

    // Every segment of the zigzag meets the box; a limit of 2 stops after two indices.
    const GeoMapPoint zigzag[] = {{0, 0}, {10, 10}, {0, 10}, {10, 0}, {0, 0}};
    uint32_t count = 0;
    uint16_t indices[8] = {};
    EXPECT_EQ(GeoPointsMeetBoxInt(2, count, indices, zigzag, 5, CMapBox{0, 0, 10, 10}), 1);
    EXPECT_EQ(count, 2u);
}

}  // namespace
