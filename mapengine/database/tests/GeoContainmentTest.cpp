// Box and ring tests against shapely on random cases, the closed-box and half-open ring rules
// on the border, and products of large coordinate differences against a 128-bit reference.
#include "GeoContainment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

#include "geometryReference.inc"

constexpr CCoordScale kMilli{{1e-3, 1e-3}, {0.0, 0.0}};

GeoMapPoint Milli(double x, double y)
{
    return {static_cast<int32_t>(std::lround(x * 1000)), static_cast<int32_t>(std::lround(y * 1000))};
}

TEST(GeoContainmentTest, RingsAgreeWithShapely)
{
    for (const RingCase& ring : kRingCases) {
        std::vector<GeoPoint> deg;
        std::vector<GeoMapPoint> units;
        for (int i = 0; i < ring.count; ++i) {
            deg.push_back({ring.x[i], ring.y[i]});
            units.push_back(Milli(ring.x[i], ring.y[i]));
        }
        for (const RingPoint& p : ring.points) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            const auto n = static_cast<uint32_t>(ring.count);
            EXPECT_EQ(GeoPointInRing({p.x, p.y}, deg.data(), n), p.inside);
            // Map units round the vertices by half a thousandth: far from the edge it holds.
            EXPECT_EQ(GeomPointInPolygon({p.x, p.y}, units.data(), n, kMilli), p.inside);
        }
    }
}

TEST(GeoContainmentTest, SegmentsAndBoxesAgreeWithShapely)
{
    for (const SegmentBoxCase& c : kSegmentBoxCases) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << " - " << c.bx << "," << c.by);
        const CGeoBox box{c.minX, c.maxX, c.minY, c.maxY};
        EXPECT_EQ(GeoSegmentInBox({c.ax, c.ay}, {c.bx, c.by}, box), c.hit);
        const GeoPoint line[2] = {{c.ax, c.ay}, {c.bx, c.by}};
        EXPECT_EQ(GeoPolylineInBox(line, 2, box), c.hit);
        // In 1e-6 units, exact for horizontal and vertical segments too.
        auto micro = [](double v) { return static_cast<int32_t>(std::lround(v * 1e6)); };
        const GeoMapPoint units[2] = {{micro(c.ax), micro(c.ay)}, {micro(c.bx), micro(c.by)}};
        const CMapBox mapBox{micro(c.minX), micro(c.minY), micro(c.maxX), micro(c.maxY)};
        EXPECT_EQ(GeoPointsInBox(units, 2, mapBox), c.hit);
        const CCoordScale microScale{{1e-6, 1e-6}, {0.0, 0.0}};
        EXPECT_EQ(GeomSegmentBoxTest(units[0], units[1], box, microScale), c.hit);
    }
}

TEST(GeoContainmentTest, BoxesAreClosed)
{
    const CGeoBox box{0.0, 10.0, 0.0, 10.0};
    // Touching a corner hits; passing 1e-7 outside does not.
    EXPECT_EQ(GeoSegmentInBox({-5.0, 15.0}, {15.0, -5.0}, box), 1);   // through the corners
    EXPECT_EQ(GeoSegmentInBox({-5.0, 5.0}, {5.0, 15.0}, box), 1);     // touches (0, 10)
    EXPECT_EQ(GeoSegmentInBox({-5.0, 5.0 + 1e-7}, {5.0, 15.0 + 1e-7}, box), 0);
    // A vertical segment on maxX that crosses the box in y.
    EXPECT_EQ(GeoSegmentInBox({10.0 + 5e-7, -3.0}, {10.0, 13.0}, box), 1);
    const GeoPoint border[1] = {{10.0, 4.0}};
    EXPECT_EQ(GeoPolylineInBox(border, 1, box), 1);

    const CMapBox units{0, 0, 10, 10};
    struct Case {
        const char* name;
        GeoMapPoint a, b;
        int hit;
    } const cases[] = {
        {"corner touch", {-5, 5}, {5, 15}, 1},
        {"one unit past the corner", {-5, 6}, {5, 16}, 0},
        {"vertical on maxX", {10, -3}, {10, 13}, 1},
        {"vertical just right", {11, -3}, {11, 13}, 0},
        {"vertical from below into the box", {5, -3}, {5, 4}, 1},
        {"horizontal on the top", {-4, 10}, {20, 10}, 1},
        {"both ends above", {-4, 11}, {20, 30}, 0},
        {"left end below, left of the box, crossing", {-5, -5}, {5, 5}, 1},
        {"left end above, inside, entering through the top", {5, 12}, {9, 8}, 1},
        {"left end above, inside, passing the corner", {5, 12}, {20, 8}, 0},
        {"left end above, inside, passing right", {9, 12}, {20, 11}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoMapPoint line[2] = {c.a, c.b};
        EXPECT_EQ(GeoPointsInBox(line, 2, units), c.hit);
        const GeoMapPoint reversed[2] = {c.b, c.a};
        EXPECT_EQ(GeoPointsInBox(reversed, 2, units), c.hit);
    }
}

TEST(GeoContainmentTest, RingEdgesAreHalfOpen)
{
    const GeoPoint square[4] = {{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}};
    const GeoMapPoint squareUnits[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        const char* name;
        double x, y;
        int inside;
    } const cases[] = {
        {"lower edge", 5, 0, 1}, {"upper edge", 5, 10, 0}, {"left edge", 0, 5, 1},
        {"right edge", 10, 5, 0}, {"centre", 5, 5, 1},     {"outside", 11, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GeoPointInRing({c.x, c.y}, square, 4), c.inside);
        const GeoMapPoint p{static_cast<int32_t>(c.x), static_cast<int32_t>(c.y)};
        EXPECT_EQ(GeoCrossingCount(p, squareUnits, 4), c.inside);
        const CCoordScale unit{{1.0, 1.0}, {0.0, 0.0}};
        EXPECT_EQ(GeomPointInPolygon({c.x, c.y}, squareUnits, 4, unit), c.inside);
    }
    EXPECT_EQ(GeoPointInRing({0.0, 0.0}, square, 0), 0);
    EXPECT_EQ(GeoCrossingCount({0, 0}, squareUnits, 0), 0);
}

TEST(GeoContainmentTest, BoxRunsCollectContextAndStopAtTheLimit)
{
    const CMapBox box{0, 0, 10, 10};
    // Vertices 0-1 outside, 2-3 inside, 4-6 outside, 7 inside again.
    const GeoMapPoint line[8] = {{-30, 5}, {-20, 5}, {2, 5}, {4, 5}, {30, 5}, {40, 5}, {50, 5}, {5, 5}};
    uint16_t indices[16] = {};
    uint32_t count = 0;
    EXPECT_EQ(GeoPolylineBoxRuns(16, count, indices, line, 8, box), 1);
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + count), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6}));

    EXPECT_EQ(GeoPolylineBoxRuns(2, count, indices, line, 8, box), 1);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + count), (std::vector<uint16_t>{0, 1}));

    const GeoMapPoint away[3] = {{20, 20}, {30, 30}, {40, 40}};
    EXPECT_EQ(GeoPolylineBoxRuns(16, count, indices, away, 3, box), 0);
    EXPECT_EQ(count, 0u);
    const GeoMapPoint single[1] = {{10, 10}};
    EXPECT_EQ(GeoPolylineBoxRuns(16, count, indices, single, 1, box), 1);
    EXPECT_EQ(count, 0u);
}

// Coordinates near the ends of the 32-bit range: the products of their differences pass 64
// bits, where 32-bit products wrapped and gave wrong answers.
__extension__ typedef __int128 Int128;

int ReferenceCrossing(GeoMapPoint p, const GeoMapPoint* ring, int count)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        GeoMapPoint lo = ring[i], hi = ring[j];
        if (hi.y < lo.y)
            std::swap(lo, hi);
        if (!(lo.y <= p.y && p.y < hi.y))
            continue;
        if (Int128(int64_t(p.x) - lo.x) * (int64_t(hi.y) - lo.y) < Int128(int64_t(p.y) - lo.y) * (int64_t(hi.x) - lo.x))
            inside = !inside;
    }
    return inside ? 1 : 0;
}

TEST(GeoContainmentTest, LargeDifferencesCompareExactly)
{
    constexpr int32_t kMax = INT32_MAX;
    constexpr int32_t kMin = INT32_MIN;
    // A thin wedge across the whole range: its slanted edge passes one unit from the points.
    const GeoMapPoint wedge[3] = {{kMin, kMin}, {kMax, kMin + 2}, {kMax, kMax}};
    const GeoMapPoint points[] = {{0, 1}, {0, 0}, {kMax - 1, kMin + 1}, {kMin + 5, kMin + 5},
                                  {100000, -100000}, {kMax - 1, kMax - 1}, {-3, -2}};
    for (const GeoMapPoint& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(GeoCrossingCount(p, wedge, 3), ReferenceCrossing(p, wedge, 3));
    }
    // The point (0, 0) lies just left of the edge from (kMin, kMin) to (kMax, kMax): inside.
    EXPECT_EQ(GeoCrossingCount({0, 0}, wedge, 3), 1);
    EXPECT_EQ(GeoCrossingCount({1, 0}, wedge, 3), ReferenceCrossing({1, 0}, wedge, 3));

    // A diagonal across the whole range misses a box one unit beside it.
    const GeoMapPoint diagonal[2] = {{kMin, kMin}, {kMax, kMax}};
    EXPECT_EQ(GeoPointsInBox(diagonal, 2, {10, -10, 20, 8}), 0);
    EXPECT_EQ(GeoPointsInBox(diagonal, 2, {10, -10, 20, 10}), 1);
    EXPECT_EQ(GeoPointsInBox(diagonal, 2, {1000000000, 1000000002, 1000000001, 1500000000}), 0);
    EXPECT_EQ(GeoPointsInBox(diagonal, 2, {1000000000, 1000000001, 1000000001, 1500000000}), 1);
}

}  // namespace
