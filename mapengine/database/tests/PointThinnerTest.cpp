// Point thinning: which vertices of a line stay, which flagged vertices of an area's parts go,
// how parts are closed again and where the part starts and trailing points end up.
#include "CPointThinner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CProjection.h"

// Found by argument lookup, so beside GridPoint in the global namespace.
static bool operator==(const GridPoint& a, const GridPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

static std::ostream& operator<<(std::ostream& out, const GridPoint& p)
{
    return out << "(" << p.x << "," << p.y << ")";
}

namespace {

struct Shape {
    std::vector<GridPoint> points;
    std::vector<uint8_t> flags;
    std::vector<uint16_t> starts;
    ThinShapeData data{};

    Shape(std::vector<GridPoint> p, std::vector<uint8_t> f, std::vector<uint16_t> s)
        : points(std::move(p)), flags(std::move(f)), starts(std::move(s))
    {
        data = ThinShapeData{points.data(), flags.data(), starts.data(), static_cast<uint16_t>(starts.size() - 1),
                             static_cast<uint16_t>(points.size())};
    }
    std::vector<GridPoint> Points() const { return {points.begin(), points.begin() + data.pointCount}; }
    std::vector<uint8_t> Flags() const { return {flags.begin(), flags.begin() + data.pointCount}; }
};

CPointThinner Thinner(int32_t dx, int32_t dy)
{
    CPointThinner thinner;
    thinner.SetTolerance(dx, dy);
    return thinner;
}

TEST(PointThinnerPolyline, KeepsPointsAtLeastOneToleranceAwayFromTheLastKept)
{
    struct Case {
        const char* name;
        std::vector<GridPoint> in;
        std::vector<GridPoint> out;
    };
    const std::vector<Case> cases = {
        {"all near the first", {{0, 0}, {9, 4}, {-9, -4}, {5, 0}}, {{0, 0}}},
        {"exactly dx away in x", {{0, 0}, {10, 0}}, {{0, 0}, {10, 0}}},
        {"exactly dy away in y", {{0, 0}, {0, -5}}, {{0, 0}, {0, -5}}},
        {"measured from the last kept", {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {24, 0}}, {{0, 0}, {12, 0}, {24, 0}}},
        {"single point", {{3, 3}}, {{3, 3}}},
        {"far apart across the range", {{INT32_MIN, 0}, {INT32_MAX, 0}}, {{INT32_MIN, 0}, {INT32_MAX, 0}}},
    };
    const CPointThinner thinner = Thinner(10, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GridPoint> points = c.in;
        ThinPointList list{points.data(), static_cast<uint16_t>(points.size())};
        EXPECT_EQ(thinner.ThinPolyline(list), 1);
        EXPECT_EQ(std::vector<GridPoint>(points.begin(), points.begin() + list.count), c.out);
    }
}

TEST(PointThinnerRun, DropsOnlyCloseFlaggedPointsBetweenFlaggedNeighbours)
{
    struct Case {
        const char* name;
        std::vector<GridPoint> points;
        std::vector<uint8_t> flags;
        std::vector<GridPoint> kept;
    };
    const std::vector<Case> cases = {
        {"close and all flagged", {{0, 0}, {3, 1}, {6, 2}, {9, 3}, {100, 0}}, {1, 1, 1, 1, 1}, {{0, 0}, {9, 3}, {100, 0}}},
        {"close in x only", {{0, 0}, {3, 5}, {6, 6}}, {1, 1, 1}, {{0, 0}, {3, 5}, {6, 6}}},
        {"flagged between unflagged", {{0, 0}, {3, 3}, {6, 6}}, {0, 1, 0}, {{0, 0}, {3, 3}, {6, 6}}},
        {"reference unflagged", {{0, 0}, {3, 3}, {6, 6}}, {0, 1, 1}, {{0, 0}, {3, 3}, {6, 6}}},
        {"next unflagged", {{0, 0}, {3, 3}, {6, 6}}, {1, 1, 0}, {{0, 0}, {3, 3}, {6, 6}}},
        {"run's last stays", {{0, 0}, {1, 1}}, {1, 1}, {{0, 0}, {1, 1}}},
        {"exactly dx from the reference", {{0, 0}, {10, 0}, {12, 0}}, {1, 1, 1}, {{0, 0}, {10, 0}, {12, 0}}},
        {"next exactly 4 dx away", {{0, 0}, {1, 0}, {41, 0}}, {1, 1, 1}, {{0, 0}, {1, 0}, {41, 0}}},
        {"next just inside 4 dx", {{0, 0}, {1, 0}, {40, 0}, {90, 0}}, {1, 1, 1, 1}, {{0, 0}, {40, 0}, {90, 0}}},
    };
    const CPointThinner thinner = Thinner(10, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two points ahead of the run: it is written from index 0 on, read from index 2.
        std::vector<GridPoint> points = {{-1, -1}, {-2, -2}};
        points.insert(points.end(), c.points.begin(), c.points.end());
        std::vector<uint8_t> flags = {9, 9};
        flags.insert(flags.end(), c.flags.begin(), c.flags.end());
        ThinShapeData shape{points.data(), flags.data(), nullptr, 0, static_cast<uint16_t>(points.size())};
        const int kept = thinner.ThinRun(shape, 2, static_cast<int>(c.points.size()), 0);
        ASSERT_EQ(kept, static_cast<int>(c.kept.size()));
        EXPECT_EQ(std::vector<GridPoint>(points.begin(), points.begin() + kept), c.kept);
        EXPECT_EQ(flags[0], c.flags[0]);
    }
}

// Two rings stored closed: each loses its close flagged points and is closed again with its
// first point, flag 0; the second part starts where the first now ends.
TEST(PointThinnerShape, ClosesEveryRingOfAMultiPartShape)
{
    Shape shape({{0, 0}, {2, 0}, {4, 0}, {6, 0}, {30, 0}, {0, 0},
                 {500, 500}, {501, 500}, {502, 500}, {600, 500}, {500, 500}},
                {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 6, 11});
    ASSERT_EQ(Thinner(10, 10).ThinShape(shape.data), 1);
    EXPECT_EQ(shape.Points(),
              (std::vector<GridPoint>{{0, 0}, {30, 0}, {0, 0}, {500, 500}, {502, 500}, {600, 500}, {500, 500}}));
    EXPECT_EQ(shape.Flags(), (std::vector<uint8_t>{1, 1, 0, 1, 1, 1, 0}));
    EXPECT_EQ(shape.starts, (std::vector<uint16_t>{0, 3, 7}));
    EXPECT_EQ(shape.data.pointCount, 7);
}

TEST(PointThinnerShape, ASinglePartLosesItsLastPointAndGetsNoClosingPoint)
{
    Shape shape({{0, 0}, {1, 0}, {30, 0}, {50, 50}, {0, 0}}, {1, 1, 1, 1, 1}, {0, 5});
    ASSERT_EQ(Thinner(10, 10).ThinShape(shape.data), 1);
    EXPECT_EQ(shape.Points(), (std::vector<GridPoint>{{0, 0}, {30, 0}, {50, 50}}));
    EXPECT_EQ(shape.starts, (std::vector<uint16_t>{0, 3}));
    EXPECT_EQ(shape.data.pointCount, 3);
}

// Three parts carry one point after the last part: it follows the new end, with flag 0.
TEST(PointThinnerShape, MovesThePointsAfterTheLastPartBehindTheNewEnd)
{
    Shape shape({{0, 0}, {1, 1}, {2, 2}, {90, 0}, {0, 0},   // part 0: one point goes
                 {7, 7}, {7, 7},                           // part 1: a ring of one point
                 {0, 50}, {1, 50}, {90, 50}, {0, 50},      // part 2: flags 0, nothing goes
                 {33, 44}},
                {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 5}, {0, 5, 7, 11});
    ASSERT_EQ(Thinner(10, 10).ThinShape(shape.data), 1);
    EXPECT_EQ(shape.Points(), (std::vector<GridPoint>{{0, 0}, {2, 2}, {90, 0}, {0, 0}, {7, 7}, {7, 7}, {0, 50},
                                                      {1, 50}, {90, 50}, {0, 50}, {33, 44}}));
    EXPECT_EQ(shape.Flags(), (std::vector<uint8_t>{1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(shape.starts, (std::vector<uint16_t>{0, 4, 6, 10}));
    EXPECT_EQ(shape.data.pointCount, 11);
}

// Part starts come with the data: starts that fall or run past the points change nothing.
TEST(PointThinnerShape, RefusesPartStartsOutsideThePoints)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> starts;
    };
    for (const Case& c : {Case{"falling", {0, 4, 2}}, Case{"end past the points", {0, 7}},
                          Case{"no room for the trailing points", {0, 2, 4, 6}}}) {
        SCOPED_TRACE(c.name);
        Shape shape({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {1, 1, 1, 1, 1, 1}, c.starts);
        const std::vector<GridPoint> before = shape.points;
        EXPECT_EQ(Thinner(10, 10).ThinShape(shape.data), 0);
        EXPECT_EQ(shape.points, before);
        EXPECT_EQ(shape.starts, c.starts);
        EXPECT_EQ(shape.data.pointCount, 6);
    }
}

TEST(PointThinnerTolerance, IsTheExtentPerTargetUnitOfTheViewBox)
{
    CPointThinner thinner;
    thinner.SetTolerance(3, 7);
    EXPECT_EQ(thinner.WideDx(), 12);
    EXPECT_EQ(thinner.WideDy(), 28);

    const CProjection identity;
    // 0..1000 holds target units 0..100 (101 of them), 0..500 units 0..10.
    thinner.SetToleranceFromView(0, 0, 1000, 500, identity, GridDefinition{10.0, 50.0, 0.0, 0.0});
    EXPECT_EQ(thinner.Dx(), 1000 / 101);
    EXPECT_EQ(thinner.Dy(), 500 / 11);
    EXPECT_EQ(thinner.WideDx(), 4 * (1000 / 101));
    EXPECT_EQ(thinner.WideDy(), 4 * (500 / 11));

    // A unit larger than the view: one unit each way, the whole extent.
    thinner.SetToleranceFromView(0, 0, 1000, 500, identity, GridDefinition{1e6, 1e6, 0.0, 0.0});
    EXPECT_EQ(thinner.Dx(), 1000);
    EXPECT_EQ(thinner.Dy(), 500);

    thinner.SetToleranceFromView(0, 0, 1000, 500, identity, GridDefinition{0.0, 1.0, 0.0, 0.0});
    EXPECT_EQ(thinner.Dx(), 0);
    EXPECT_EQ(thinner.Dy(), 0);
}

}   // namespace
