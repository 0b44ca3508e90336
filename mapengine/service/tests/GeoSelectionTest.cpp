// Hit tests in square kilometres against points, lines and areas (clipped edges left out),
// and icon rectangles of label features in north-up and rotated views.
#include "CGeoBoxCache.h"
#include "CGeoSelection.h"
#include "CProjection.h"
#include "CViewTransform.h"
#include "EngGeoHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr MapUnitParams kParams{1e-5, 1e-5, 8.0, 45.0};

GeoPoint Geo(GeoMapPoint p) { return {p.x * kParams.xScale + kParams.xOrigin, p.y * kParams.yScale + kParams.yOrigin}; }

// The same measure the selection takes, on a cache of its own.
double Km2ToSegment(GeoPoint reference, GeoMapPoint a, GeoMapPoint b)
{
    CGeoBoxCache cache;
    EXPECT_EQ(cache.Init(), 1);
    CCoordScale scale{};
    scale.scale[0] = kParams.xScale;
    scale.scale[1] = kParams.yScale;
    scale.origin[0] = kParams.xOrigin;
    scale.origin[1] = kParams.yOrigin;
    cache.SetTransform(scale);
    cache.Update2(reference);
    return GeoSquaredDegreesToKm2(cache.DistanceToSegmentMap(reference, a, b));
}

TEST(GeoSelection, PointsAndLinesGiveTheirNearestPoint)
{
    CGeoSelection selection;
    ASSERT_TRUE(selection.IsUsable());
    const GeoPoint reference{8.01, 45.01};
    CHitResult hit;

    selection.HitTestPoint(&hit, reference, {2000, 1000}, kParams);
    EXPECT_NEAR(hit.nearest.x, 8.02, 1e-12);
    EXPECT_NEAR(hit.nearest.y, 45.01, 1e-12);
    EXPECT_NEAR(hit.distance, Km2ToSegment(reference, {2000, 1000}, {2000, 1000}), 1e-9);
    EXPECT_GT(hit.distance, 0.5);   // about 0.78 km away

    // One point: the point itself.
    const GeoMapPoint one[1] = {{3000, 500}};
    selection.HitTestLine(&hit, reference, one, 1, kParams);
    EXPECT_NEAR(hit.nearest.x, Geo(one[0]).x, 1e-12);
    EXPECT_NEAR(hit.nearest.y, Geo(one[0]).y, 1e-12);
    EXPECT_NEAR(hit.distance, Km2ToSegment(reference, one[0], one[0]), 1e-9);

    // A bend: the nearest segment is the second; the foot lies on it.
    const GeoMapPoint line[3] = {{-5000, -5000}, {0, 0}, {0, 3000}};
    selection.HitTestLine(&hit, reference, line, 3, kParams);
    EXPECT_NEAR(hit.nearest.x, 8.0, 1e-9);
    EXPECT_NEAR(hit.nearest.y, 45.01, 1e-6);
    EXPECT_NEAR(hit.distance, Km2ToSegment(reference, line[1], line[2]), 1e-9);

    // Nothing to test: the start values.
    selection.HitTestLine(&hit, reference, line, 0, kParams);
    EXPECT_EQ(hit.distance, 0.0);
    EXPECT_EQ(hit.nearest.x, -360.0);
}

TEST(GeoSelection, AreasCountOnlyTheirDrawnEdges)
{
    CGeoSelection selection;
    // A square ring stored closed and a second part of one point, which ends the walk.
    const GeoMapPoint points[6] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {5000, 5000}};
    uint8_t flags[6] = {1, 1, 1, 1, 1, 1};
    const uint16_t starts[3] = {0, 5, 6};
    const HitAreaShape square{points, flags, 5, starts, 2};
    CHitResult hit;

    // Inside, 0.002 degrees from the west edge and further from the others.
    const GeoPoint inside{8.002, 45.005};
    selection.HitTestArea(&hit, inside, square, kParams);
    EXPECT_EQ(hit.inside, 1);
    EXPECT_NEAR(hit.nearest.x, 8.0, 1e-9);
    EXPECT_NEAR(hit.nearest.y, 45.005, 1e-6);
    EXPECT_NEAR(hit.distance, Km2ToSegment(inside, points[3], points[4]), 1e-9);

    // The west edge came from clipping: the south edge is the nearest one drawn.
    flags[3] = 0;
    const GeoPoint south{8.002, 45.003};
    selection.HitTestArea(&hit, south, square, kParams);
    EXPECT_NEAR(hit.nearest.y, 45.0, 1e-9);
    EXPECT_NEAR(hit.distance, Km2ToSegment(south, points[0], points[1]), 1e-9);

    // Outside to the east: not inside, the east edge nearest.
    const GeoPoint east{8.03, 45.005};
    selection.HitTestArea(&hit, east, square, kParams);
    EXPECT_EQ(hit.inside, 0);
    EXPECT_NEAR(hit.nearest.x, 8.01, 1e-9);

    // The same ring stored open: it still closes from its last point to its first.
    const uint16_t openStarts[2] = {0, 4};
    const uint8_t drawn[4] = {1, 1, 1, 1};
    selection.HitTestArea(&hit, inside, {points, drawn, 4, openStarts, 1}, kParams);
    EXPECT_NEAR(hit.nearest.x, 8.0, 1e-9);
    EXPECT_NEAR(hit.distance, Km2ToSegment(inside, points[3], points[0]), 1e-9);

    // No drawn edge at all: only the inside flag.
    for (uint8_t& f : flags)
        f = 0;
    selection.HitTestArea(&hit, inside, square, kParams);
    EXPECT_EQ(hit.inside, 1);
    EXPECT_EQ(hit.distance, 1e99);
    EXPECT_EQ(hit.nearest.x, -360.0);
    EXPECT_EQ(hit.nearest.y, -360.0);
}

// One pixel a map unit, the map's origin at the screen's; rotated about the screen origin.
class IconPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { SetRotation(0.0); }
    void SetRotation(double degrees)
    {
        projection_ = CProjection();
        ASSERT_NE(projection_.SetupFromScale({0, 0}, {0.0, 0.0}, 1.0, CProjection::kPixelsPerUnit), 0);
        if (degrees != 0.0)
            projection_.RotateAbout({0.0, 0.0}, degrees * std::numbers::pi / 180.0);
        projection_.SetGrid({1.0, 1.0, 0.0, 0.0}, {-1e6, 1e6, -1e6, 1e6});
    }
    CFeatureLabelRecord Label(int32_t width, int32_t height, uint8_t code) const
    {
        CFeatureLabelRecord label;
        label.box[0] = 0;
        label.box[1] = 0;
        label.box[2] = width;
        label.box[3] = height;
        label.anchorCode = code;
        return label;
    }

    CProjection projection_;
    CViewTransform view_{&projection_};
};

TEST_F(IconPlacementTest, NorthUpAnchorsFollowTheCode)
{
    const IntRect box = view_.MapBoxToView({0, 0, 100, 50});
    ASSERT_EQ(box.right - box.left, 100);
    ASSERT_EQ(box.bottom - box.top, 50);
    const int32_t L = box.left, T = box.top, R = box.right, B = box.bottom;
    struct Case {
        uint8_t code;
        IntRect expected;
    } cases[] = {
        {0x10, {L + 45, T + 21, L + 55, T + 29}},   // centred
        {0x18, {L + 45, T + 21, L + 55, T + 29}},
        {0x00, {L, T, L + 10, T + 8}},
        {0x08, {L + 4, T + 3, L + 14, T + 11}},
        {0x0A, {R - 14, T + 3, R - 4, T + 11}},
        {0x05, {L, B - 8, L + 10, B}},
        {0x0F, {R - 14, B - 11, R - 4, B - 3}},
        {0x09, {L + 5, T + 3, L + 15, T + 11}},   // top edge, 3 pixels down
        {0x06, {L + 5, B - 8, L + 15, B}},
        {0xF1, {R - 15, T, R - 5, T + 8}},         // k = 15: 16/17 along
        {0x03, {L, T, L + 10, T + 8}},             // would start above the top
        {0xF4, {R - 10, T + 39, R, T + 47}},
        {0xFC, {R - 14, T + 39, R - 4, T + 47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        const IntRect r = PlaceIcon(Label(100, 50, c.code), 10, 8, view_);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    // Top edge, k = 0, on 170 pixels: anchored at 10, the icon's left at 10 - w / 17.
    const IntRect wide = PlaceIcon(Label(170, 50, 0x01), 34, 8, view_);
    EXPECT_EQ(wide.left - view_.MapBoxToView({0, 0, 170, 50}).left, 8);
    EXPECT_EQ(wide.right - wide.left, 34);
}

TEST_F(IconPlacementTest, TurnsBelowATenThousandthDegreeStayNorthUp)
{
    SetRotation(0.000001);
    const IntRect box = view_.MapBoxToView({0, 0, 170, 50});
    const IntRect tiny = PlaceIcon(Label(170, 50, 0x01), 34, 8, view_);
    EXPECT_EQ(tiny.left, box.left + 8);
    EXPECT_EQ(tiny.top, box.top);

    // Half a degree: the rotated corners, with the matrices of 0 whole degrees.
    SetRotation(0.5);
    const GridPoint corners[4] = {{0, 0}, {170, 0}, {170, 50}, {0, 50}};
    ScreenPoint P[4]{};
    ASSERT_EQ(view_.MapToViewPoints(corners, 4, P), 1);
    // The top-left corner of the view is the box's (left, top) point.
    const IntRect centred = PlaceIcon(Label(170, 50, 0x10), 10, 8, view_);
    EXPECT_EQ(centred.left, (P[2].x + P[0].x - 10) / 2);
    EXPECT_EQ(centred.top, (P[2].y + P[0].y - 8) / 2);
    EXPECT_EQ(centred.right - centred.left, 10);

    // Top edge at 1/17 from P0 towards P1; the icon would cover that point, so it moves
    // below it.
    const IntRect edge = PlaceIcon(Label(170, 50, 0x01), 34, 8, view_);
    const int32_t x = P[0].x + static_cast<int32_t>((P[1].x - P[0].x) * (1.0 / 17.0));
    const int32_t y = P[0].y + static_cast<int32_t>((P[1].y - P[0].y) * (1.0 / 17.0));
    EXPECT_EQ(edge.left, x);
    EXPECT_EQ(edge.top, y + 4);
    EXPECT_EQ(edge.bottom - edge.top, 8);
    // Margins through the 0-degree matrix of the top-left corner: (4, 3) straight.
    const IntRect corner = PlaceIcon(Label(170, 50, 0x08), 10, 8, view_);
    EXPECT_EQ(corner.left, P[0].x + 4);
}

}  // namespace
