// Box and polygon relations against shapely on random cases and by hand on the borders, the
// visibility of a map's coverage in every mode with its scale limit, display setting and
// outline, and the view-bound clipper's set-ups.
#include "CMapCoverageState.h"
#include "CViewClipper.h"
#include "EngSettings.h"
#include "GeoBoxRelation.h"
#include "ViewContextDouble.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

// Found by argument lookup, so beside ScreenPoint.
static bool operator==(const ScreenPoint& a, const ScreenPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

static void PrintTo(const ScreenPoint& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}

namespace {

#include "coverageReference.inc"

void ExpectRelation(const BoxRelation& r, int overlap, int inside, int centre)
{
    EXPECT_EQ(r.overlap, overlap);
    EXPECT_EQ(r.inside, inside);
    EXPECT_EQ(r.centre, centre);
}

CGeoBox BoundsOf(const std::vector<GeoPoint>& points)
{
    CGeoBox b{points[0].x, points[0].x, points[0].y, points[0].y};
    for (const GeoPoint& p : points) {
        b.minX = p.x < b.minX ? p.x : b.minX;
        b.maxX = p.x > b.maxX ? p.x : b.maxX;
        b.minY = p.y < b.minY ? p.y : b.minY;
        b.maxY = p.y > b.maxY ? p.y : b.maxY;
    }
    return b;
}

std::vector<GeoPoint> PolygonOf(const CoverageCase& c)
{
    std::vector<GeoPoint> points;
    for (int i = 0; i < c.count; ++i) {
        points.push_back({c.x[i], c.y[i]});
    }
    return points;
}

TEST(BoxRelationTest, BoxesAreClosed)
{
    const CGeoBox b{0.0, 10.0, 0.0, 10.0};
    struct Case {
        const char* what;
        CGeoBox a;
        int overlap, inside, centre;
    } const cases[] = {
        {"shares the right edge", {10.0, 12.0, 2.0, 4.0}, 1, 0, 0},
        {"touches a corner", {-2.0, 0.0, -2.0, 0.0}, 1, 0, 0},
        {"just beyond the top", {2.0, 4.0, 10.0 + 1e-9, 12.0}, 0, 0, 0},
        {"inside, edges on the box", {0.0, 10.0, 0.0, 10.0}, 1, 1, 1},
        {"centre inside only", {5.0, 12.0, 5.0, 12.0}, 1, 0, 1},
        {"centre on the edge", {8.0, 12.0, 2.0, 4.0}, 1, 0, 1},
        {"larger than the box", {-5.0, 15.0, -5.0, 15.0}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRelation(GeoBoxRelation(c.a, b), c.overlap, c.inside, c.centre);
    }
}

TEST(BoxRelationTest, PolygonsAgreeWithShapely)
{
    for (const CoverageCase& c : kCoverageCases) {
        SCOPED_TRACE(testing::Message() << c.minX << " " << c.maxX << " " << c.minY << " " << c.maxY);
        const std::vector<GeoPoint> polygon = PolygonOf(c);
        const CGeoBox view{c.minX, c.maxX, c.minY, c.maxY};
        const int boxOverlap = GeoBoxRelation(view, BoundsOf(polygon)).overlap;
        ExpectRelation(GeoPolygonBoxRelation(boxOverlap, view, polygon.data(), static_cast<uint16_t>(c.count)),
                       c.overlap, c.inside, c.centre);
    }
}

TEST(BoxRelationTest, PolygonBordersAndDegenerateShapes)
{
    // An L-shaped ring: the square 0..10 without its upper right quarter.
    const GeoPoint ring[] = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
    struct Case {
        const char* what;
        CGeoBox box;
        int overlap, inside, centre;
    } const cases[] = {
        {"wholly inside, no crossing", {1, 3, 1, 3}, 1, 1, 1},
        {"crosses an edge, centre inside", {8, 11, 1, 3}, 1, 0, 1},
        {"crosses an edge, centre outside", {4, 9, 4, 9}, 1, 0, 0},
        {"in the notch, meeting no edge", {6, 9, 6, 9}, 0, 0, 0},
        {"touches the notch's corner", {5, 7, 5, 7}, 1, 0, 0},
        {"meets only the closing edge", {-2, 0.5, 6, 8}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRelation(GeoPolygonBoxRelation(1, c.box, ring, 6), c.overlap, c.inside, c.centre);
    }
    // Without box overlap nothing is tested.
    ExpectRelation(GeoPolygonBoxRelation(0, {1, 3, 1, 3}, ring, 6), 0, 0, 0);
    // One point is one degenerate edge.
    const GeoPoint point[] = {{2, 2}};
    ExpectRelation(GeoPolygonBoxRelation(1, {1, 3, 1, 3}, point, 1), 1, 0, 0);
    ExpectRelation(GeoPolygonBoxRelation(1, {4, 6, 1, 3}, point, 1), 0, 0, 0);
    ExpectRelation(GeoPolygonBoxRelation(1, {1, 3, 1, 3}, nullptr, 0), 0, 0, 0);
}

// Keeps the engine settings the coverage reads as each test found them.
class MapCoverage : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngGetSetting(kEngSettingDetailIndex, &m_detail);
        EngGetSetting(kEngSettingCoverage, &m_display);
        const int32_t on = 0;
        EngSetSetting(kEngSettingCoverage, &on);
        const uint8_t detail = 0;
        EngSetSetting(kEngSettingDetailIndex, &detail);
    }
    void TearDown() override
    {
        EngSetSetting(kEngSettingDetailIndex, &m_detail);
        EngSetSetting(kEngSettingCoverage, &m_display);
    }

    // A loaded, enabled polygon coverage shown up to scale 100000 at every detail setting.
    void Cover(const std::vector<GeoPoint>& polygon)
    {
        m_polygon = polygon;
        m_screen.assign(polygon.size(), ScreenPoint{-1, -1});
        m_record = MapCoverageRecord{};
        m_record.loaded = m_record.enabled = true;
        m_record.coverageKind = MapCoverageRecord::kPolygonCoverage;
        m_record.polygon = m_polygon.data();
        m_record.pointCount = static_cast<uint16_t>(m_polygon.size());
        m_record.box = BoundsOf(m_polygon);
        m_record.screenPoints = m_screen.data();
        for (double& s : m_record.maxScales) {
            s = 100000.0;
        }
        m_state.Clear();
        m_state.record = &m_record;
    }
    void Evaluate(int32_t mode, const CGeoBox& box)
    {
        m_state.mode = mode;
        m_state.Evaluate(m_view.Transform(), box);
    }

    ViewContextDouble m_view;
    std::vector<GeoPoint> m_polygon;
    std::vector<ScreenPoint> m_screen;
    MapCoverageRecord m_record;
    CMapCoverageState m_state;

private:
    uint8_t m_detail = 0;
    int32_t m_display = 0;
};

TEST_F(MapCoverage, VisibilityAgreesWithShapelyInEveryMode)
{
    for (const CoverageCase& c : kCoverageCases) {
        SCOPED_TRACE(testing::Message() << c.minX << " " << c.maxX << " " << c.minY << " " << c.maxY);
        Cover(PolygonOf(c));
        const CGeoBox view{c.minX, c.maxX, c.minY, c.maxY};
        const struct {
            int32_t mode;
            int shown;
        } modes[] = {{CMapCoverageState::kModeCentre, c.centre}, {CMapCoverageState::kModeOverlap, c.overlap},
                     {3, c.inside}};
        for (const auto& m : modes) {
            Evaluate(m.mode, view);
            EXPECT_EQ(m_state.shown, m.shown) << "mode " << m.mode;
            EXPECT_EQ(m_state.visible, m.shown) << "mode " << m.mode;
            EXPECT_EQ(m_state.partlyVisible, c.overlap != 0 && c.inside == 0 ? 1 : 0) << "mode " << m.mode;
        }
    }
}

TEST_F(MapCoverage, CentreOutsideButCrossingIsPartlyVisibleWithItsOutline)
{
    // The view's left half is covered, its centre (10, 50) lies just outside.
    Cover({{9.8, 49.8}, {9.99, 49.8}, {9.99, 50.2}, {9.8, 50.2}});
    Evaluate(CMapCoverageState::kModeCentre, m_view.ViewBox());
    EXPECT_EQ(m_state.visible, 0);
    EXPECT_EQ(m_state.shown, 0);
    EXPECT_EQ(m_state.partlyVisible, 1);
    EXPECT_FALSE(m_record.redraw);
    for (size_t i = 0; i < m_polygon.size(); ++i) {
        const ScreenPoint p = m_view.projection.ApplyAffine({m_polygon[i].x, m_polygon[i].y});
        EXPECT_EQ(m_screen[i].x, p.x);
        EXPECT_EQ(m_screen[i].y, p.y);
    }
    EXPECT_EQ(m_screen[1].x, 110);   // 0.01 degree left of the centre pixel

    Evaluate(CMapCoverageState::kModeOverlap, m_view.ViewBox());
    EXPECT_EQ(m_state.visible, 1);
    EXPECT_EQ(m_state.partlyVisible, 1);
}

TEST_F(MapCoverage, ScaleSettingsAndRecordStateDecide)
{
    const std::vector<GeoPoint> around = {{9.0, 49.0}, {11.0, 49.0}, {11.0, 51.0}, {9.0, 51.0}};
    const CGeoBox view = m_view.ViewBox();

    Cover(around);
    Evaluate(CMapCoverageState::kModeCentre, view);
    EXPECT_EQ(m_state.visible, 1);
    EXPECT_EQ(m_state.partlyVisible, 0);

    EXPECT_FALSE(m_record.redraw);

    // Beyond the scale limit the view is not shown, and not partly either: it lies inside.
    Cover(around);
    m_view.scale = 100000.5;
    Evaluate(CMapCoverageState::kModeCentre, view);
    EXPECT_EQ(m_state.visible, 0);
    EXPECT_EQ(m_state.shown, 0);
    EXPECT_EQ(m_state.partlyVisible, 0);
    EXPECT_TRUE(m_record.redraw);
    EXPECT_EQ(m_screen[0].x, -1);   // nothing projected

    // The detail setting picks the scale limit; a setting beyond the row takes its last one.
    m_record.maxScales[2] = 200000.0;
    m_record.maxScales[4] = 300000.0;
    const uint8_t details[] = {2, 9};
    for (uint8_t d : details) {
        EngSetSetting(kEngSettingDetailIndex, &d);
        Evaluate(CMapCoverageState::kModeCentre, view);
        EXPECT_EQ(m_state.visible, 1) << int{d};
    }
    m_view.scale = 50000.0;

    // Setting 5 at 2 switches every polygon coverage off; other kinds stay visible.
    const int32_t off = CMapCoverageState::kCoverageDisplayOff;
    EngSetSetting(kEngSettingCoverage, &off);
    Evaluate(CMapCoverageState::kModeOverlap, view);
    EXPECT_EQ(m_state.visible + m_state.partlyVisible + m_state.shown, 0);
    m_record.coverageKind = 1;
    Evaluate(CMapCoverageState::kModeOverlap, view);
    EXPECT_EQ(m_state.visible, 1);
    EXPECT_EQ(m_state.partlyVisible + m_state.shown, 0);

    // A map not both enabled and loaded stays invisible whatever its kind.
    const struct {
        bool enabled, loaded;
    } states[] = {{false, true}, {true, false}};
    for (const auto& s : states) {
        m_record.enabled = s.enabled;
        m_record.loaded = s.loaded;
        Evaluate(CMapCoverageState::kModeOverlap, view);
        EXPECT_EQ(m_state.visible + m_state.partlyVisible + m_state.shown, 0);
    }
    m_state.record = nullptr;
    Evaluate(CMapCoverageState::kModeOverlap, view);
    EXPECT_EQ(m_state.visible, 0);
}

TEST_F(MapCoverage, TheBoxOnlyFlagSkipsThePolygon)
{
    // A thin diagonal band whose box holds the view but which misses the view itself.
    Cover({{9.0, 49.0}, {9.1, 49.0}, {11.0, 51.0}, {10.9, 51.0}, {9.0, 49.1}});
    const CGeoBox view{10.3, 10.5, 49.5, 49.7};
    Evaluate(3, view);
    EXPECT_EQ(m_state.visible, 0);
    EXPECT_EQ(m_state.partlyVisible, 0);
    m_record.boxOnly = true;
    Evaluate(3, view);
    EXPECT_EQ(m_state.visible, 1);
    EXPECT_EQ(m_state.partlyVisible, 0);
}

TEST_F(MapCoverage, StyleEntriesNeedAResultAndALoadedRecord)
{
    const MapCoverageRecord::StyleEntry styles[] = {{7, 3}, {8, 0}};
    Cover({{9.8, 49.8}, {9.99, 49.8}, {9.99, 50.2}, {9.8, 50.2}});
    m_record.styles = styles;
    m_record.styleCount = 2;

    MapCoverageRecord::StyleEntry out{0, 0};
    EXPECT_EQ(m_state.GetStyleEntry(0, &out), 0);   // not evaluated yet
    EXPECT_EQ(out.first, 0);

    Evaluate(CMapCoverageState::kModeCentre, m_view.ViewBox());   // partly visible only
    EXPECT_EQ(m_state.GetStyleEntry(0, &out), 0);
    EXPECT_EQ(out.first, 7);

    Evaluate(CMapCoverageState::kModeOverlap, m_view.ViewBox());   // visible
    EXPECT_EQ(m_state.GetStyleEntry(0, &out), 1);
    EXPECT_EQ(m_state.GetStyleEntry(0, nullptr), 1);
    EXPECT_EQ(m_state.GetStyleEntry(1, &out), 0);
    EXPECT_EQ(out.first, 8);
    out = {0, 0};
    EXPECT_EQ(m_state.GetStyleEntry(2, &out), 0);   // beyond the table
    EXPECT_EQ(out.first, 0);
    m_record.loaded = false;
    EXPECT_EQ(m_state.GetStyleEntry(0, &out), 0);
    EXPECT_EQ(out.first, 0);
}

// Map units of 1e-4 degrees from the origin.
constexpr GridDefinition kUnits{1e-4, 1e-4, 0.0, 0.0};

ScreenPoint Unit(double px, double py)
{
    return {static_cast<int32_t>(10.0e4 + (px - 120) * 10), static_cast<int32_t>(50.0e4 + (py - 160) * 10)};
}

CClipShape Shape(const std::vector<ScreenPoint>& points)
{
    CClipShape shape;
    shape.count = static_cast<uint16_t>(points.size());
    shape.points = points.data();
    return shape;
}

std::vector<ScreenPoint> Points(const CLineClipper::LineResult* r)
{
    return r != nullptr ? std::vector<ScreenPoint>(r->points, r->points + r->count) : std::vector<ScreenPoint>{};
}

std::vector<ScreenPoint> Points(const CLineClipper::PolygonResult* r)
{
    return r != nullptr ? std::vector<ScreenPoint>(r->points, r->points + r->count) : std::vector<ScreenPoint>{};
}

TEST(ViewClipperTest, EachSetUpCutsToItsBox)
{
    ViewContextDouble view;
    CViewClipper clipper(&view);
    const std::vector<ScreenPoint> across = {{-50, 100}, {300, 100}};
    CClipShape line = Shape(across);
    EXPECT_EQ(Points(clipper.ClipLineInViewBox(line)), (std::vector<ScreenPoint>{{0, 100}, {240, 100}}));
    EXPECT_EQ(Points(clipper.ClipLineInBox(line, {10, 0, 20, 200})), (std::vector<ScreenPoint>{{10, 100}, {20, 100}}));

    const std::vector<ScreenPoint> square = {{-20, -20}, {100, -20}, {100, 100}, {-20, 100}};
    CClipShape area = Shape(square);
    const std::vector<ScreenPoint> cut = Points(clipper.ClipAreaInViewBox(area));
    ASSERT_FALSE(cut.empty());
    for (const ScreenPoint& p : cut) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 100);
    }
    EXPECT_EQ(Points(clipper.ClipAreaInBox(area, {200, 200, 240, 320})), std::vector<ScreenPoint>{});

    // Map-unit input: the view's own box, the pixels of its geographic box and, rotated, that
    // box in map units give the same pixels for an unrotated view.
    const std::vector<ScreenPoint> units = {Unit(-50, 100), Unit(100, 100), Unit(100, 400)};
    const std::vector<ScreenPoint> expected = {{0, 100}, {100, 100}, {100, 320}};
    CClipShape mapLine = Shape(units);
    EXPECT_EQ(Points(clipper.ClipPointsInViewBox(mapLine, kUnits)), expected);
    EXPECT_EQ(Points(clipper.ClipPointsInView(mapLine, view.ViewBox(), kUnits)), expected);
    EXPECT_EQ(Points(clipper.ClipPointsRotated(mapLine, view.ViewBox(), kUnits)), expected);
    EXPECT_EQ(clipper.Clipper().mode, CLineClipper::kModeOffset);
    // A smaller geographic box cuts tighter: 9.95 .. 10.05 E is pixels 70 .. 170.
    const CGeoBox middle{9.95, 10.05, 49.84, 50.16};
    EXPECT_EQ(Points(clipper.ClipPointsInView(mapLine, middle, kUnits)),
              (std::vector<ScreenPoint>{{70, 100}, {100, 100}, {100, 320}}));

    const std::vector<ScreenPoint> ring = {Unit(-20, -20), Unit(100, -20), Unit(100, 100), Unit(-20, 100)};
    CClipShape mapRing = Shape(ring);
    const std::vector<ScreenPoint> inView = Points(clipper.ClipPolygonInViewBox(mapRing, kUnits));
    ASSERT_FALSE(inView.empty());
    EXPECT_EQ(Points(clipper.ClipPolygonInView(mapRing, view.ViewBox(), kUnits)), inView);
    EXPECT_EQ(Points(clipper.ClipPolygonRotated(mapRing, view.ViewBox(), kUnits)), inView);
    clipper.Destroy();
    EXPECT_EQ(Points(clipper.ClipPolygonInViewBox(mapRing, kUnits)), inView);
}

TEST(ViewClipperTest, WithoutAProjectionOrGridMapUnitsAreRefused)
{
    const std::vector<ScreenPoint> units = {Unit(-50, 100), Unit(100, 100)};
    CClipShape mapLine = Shape(units);
    ViewContextDouble view;
    CViewClipper clipper(&view);
    EXPECT_EQ(clipper.Clipper().mode, CLineClipper::kModeInvalid);   // before any set-up
    const GridDefinition flat{0.0, 1e-4, 0.0, 0.0};
    EXPECT_EQ(clipper.ClipPointsRotated(mapLine, view.ViewBox(), flat), nullptr);
    EXPECT_EQ(clipper.Clipper().mode, CLineClipper::kModeInvalid);
    EXPECT_EQ(clipper.ClipPointsInViewBox(mapLine, flat), nullptr);

    CViewClipper detached(nullptr);
    EXPECT_EQ(detached.ClipPointsInView(mapLine, view.ViewBox(), kUnits), nullptr);
    EXPECT_EQ(detached.ClipPolygonRotated(mapLine, view.ViewBox(), kUnits), nullptr);
}

}   // namespace
