// The point at a fraction of a line and its keeping away from the vertices.
#include "GeoLineFraction.h"
#include "GeoMetric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class LineFractionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scale_.scale[0] = scale_.scale[1] = 1e-4;   // one map unit is about 11 m
        scale_.origin[0] = 8.0;
        scale_.origin[1] = 0.0;
    }
    GeoPoint Deg(GeoMapPoint p) const { return cs_.ToDegrees(p); }

    CCoordScale scale_;
    CCoordSystem cs_{1.0, &scale_};
    // Three segments of 100 units along the equator, then a repeated vertex.
    std::vector<GeoMapPoint> line_ = {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {300, 0}};
};

TEST_F(LineFractionTest, FractionsAndRangesGiveTheVertexOrThePointBetween)
{
    struct Case {
        double fraction;
        int16_t first, last;
        GeoPoint point;   // map units
        int16_t segment;
        GeoPoint start, end;
    };
    const uint16_t count = 4;   // without the repeated vertex
    for (const Case& c : {Case{0.0, -1, -1, {0, 0}, 0, {0, 0}, {100, 0}},
                          Case{-0.5, -1, -1, {0, 0}, 0, {0, 0}, {100, 0}},
                          Case{1.0, -1, -1, {300, 0}, 2, {200, 0}, {300, 0}},
                          Case{1.0 / 3.0, -1, -1, {100, 0}, 0, {0, 0}, {100, 0}},
                          Case{0.5, -1, -1, {150, 0}, 1, {100, 0}, {200, 0}},
                          Case{0.25, 1, 3, {150, 0}, 1, {100, 0}, {200, 0}},
                          Case{0.5, 2, 2, {200, 0}, 2, {200, 0}, {200, 0}},
                          Case{0.9, 0, 1, {90, 0}, 0, {0, 0}, {100, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.fraction << " [" << c.first << ", " << c.last << "]");
        GeoLineFraction out;
        ASSERT_EQ(GeoPointAtFraction(cs_, line_.data(), count, c.fraction, c.first, c.last, false, &out), 1);
        EXPECT_NEAR(out.point.x, 8.0 + c.point.x * 1e-4, 1e-12);
        EXPECT_NEAR(out.point.y, c.point.y * 1e-4, 1e-12);
        EXPECT_EQ(out.segment, c.segment);
        EXPECT_NEAR(out.start.x, 8.0 + c.start.x * 1e-4, 1e-12);
        EXPECT_NEAR(out.end.x, 8.0 + c.end.x * 1e-4, 1e-12);
    }
    GeoLineFraction out;
    EXPECT_EQ(GeoPointAtFraction(cs_, line_.data(), count, 0.5, 0, 4, false, &out), 0);   // last beyond
    EXPECT_EQ(GeoPointAtFraction(cs_, line_.data(), count, 0.5, 2, 1, false, &out), 0);   // last below first
    EXPECT_EQ(GeoPointAtFraction(cs_, line_.data(), count, 0.5, -3, 2, false, &out), 0);
    EXPECT_EQ(GeoPointAtFraction(cs_, line_.data(), 0, 0.5, -1, -1, false, &out), 0);
}

TEST_F(LineFractionTest, SegmentsWithoutLengthHoldThePointAtTheirStart)
{
    // All of the range is one repeated vertex: no division by its zero length.
    GeoLineFraction out;
    ASSERT_EQ(GeoPointAtFraction(cs_, line_.data(), 5, 0.5, 3, 4, false, &out), 1);
    EXPECT_FALSE(std::isnan(out.point.x));
    EXPECT_NEAR(out.point.x, 8.0 + 300 * 1e-4, 1e-12);
    EXPECT_EQ(out.segment, 3);
}

TEST_F(LineFractionTest, KeptAwayPointsLieOneMapUnitFromTheNearVertex)
{
    const uint32_t unit = static_cast<uint32_t>(2e-4 * 55555.5555555);   // 11 m
    // Half a unit from the start and from the end of a 100-unit segment.
    for (double fraction : {0.005, 0.995}) {
        SCOPED_TRACE(fraction);
        const std::vector<GeoMapPoint> segment = {{0, 0}, {100, 0}};
        GeoLineFraction plain;
        GeoLineFraction kept;
        ASSERT_EQ(GeoPointAtFraction(cs_, segment.data(), 2, fraction, -1, -1, false, &plain), 1);
        ASSERT_EQ(GeoPointAtFraction(cs_, segment.data(), 2, fraction, -1, -1, true, &kept), 1);
        const GeoPoint nearVertex = Deg(fraction < 0.5 ? segment[0] : segment[1]);
        EXPECT_LT(GeoDistanceMetersDeg(plain.point, nearVertex), unit);
        const uint32_t moved = GeoDistanceMetersDeg(kept.point, nearVertex);
        EXPECT_GE(moved + 1, unit);
        EXPECT_LE(moved, unit + 1);
        EXPECT_EQ(kept.point.y, 0.0);   // along the segment
    }
    // Far from both vertices the point stays.
    const std::vector<GeoMapPoint> segment = {{0, 0}, {100, 0}};
    GeoLineFraction plain;
    GeoLineFraction kept;
    GeoPointAtFraction(cs_, segment.data(), 2, 0.4, -1, -1, false, &plain);
    GeoPointAtFraction(cs_, segment.data(), 2, 0.4, -1, -1, true, &kept);
    EXPECT_EQ(kept.point.x, plain.point.x);

    // A segment of two units or less gives its midpoint.
    const std::vector<GeoMapPoint> shortSegment = {{0, 0}, {2, 0}};
    GeoPointAtFraction(cs_, shortSegment.data(), 2, 0.1, -1, -1, true, &kept);
    EXPECT_NEAR(kept.point.x, 8.0 + 1e-4, 1e-12);

    GeoPoint out{};
    EXPECT_EQ(GeoKeepAwayFromVertices(cs_, segment.data(), 2, Deg({50, 0}), 1, &out), 0);   // no such segment
    EXPECT_EQ(GeoKeepAwayFromVertices(cs_, segment.data(), 1, Deg({50, 0}), 0, &out), 1);   // one vertex
    EXPECT_NEAR(out.x, Deg({50, 0}).x, 1e-15);
}

}  // namespace
