// The route path walk over a two-segment fixture route: east along y = 0 from (0, 0) to
// (300, 0), then north to (300, 300) on a road drawn from north to south, so the second
// segment runs against its feature's order.
#include "CFixtureSegmentGeometry.h"
#include "CRoadNetwork.h"
#include "CRoutePath.h"
#include "CSegmentList.h"
#include "EnginePoolTest.h"
#include "RouteWalk.h"
#include "TwoRoadRoute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;

struct Point {
    double x;
    double y;
    bool operator==(const Point& o) const { return std::abs(x - o.x) < 1e-9 && std::abs(y - o.y) < 1e-9; }
};

std::ostream& operator<<(std::ostream& os, const Point& p) { return os << '(' << p.x / kDeg << ", " << p.y / kDeg << ')'; }

class VectorSink final : public IPointSink {
public:
    void AddPoint(double x, double y) override { points.push_back({x, y}); }
    std::vector<Point> points;
};

Point Units(double x, double y) { return {x * kDeg, y * kDeg}; }

class RouteWalkTest : public cvnMapTesting::EnginePoolTest, public IRoutePathMap {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_TRUE(
            cvnRoutePathTesting::InstallTwoRoads(fixture, config, {{300, 300}, {300, 200}, {300, 100}, {300, 0}}));

        first = cvnRoutePathTesting::WholeSegment(fixture.Features()[0]);
        second = cvnRoutePathTesting::WholeSegment(fixture.Features()[1]).Reversed();
        // Starts at (50, 0) on edge 0, ends at (300, 250) on the north road's edge 0.
        CSegmentList list;
        list.Add(first);
        list.Add(second);
        ASSERT_EQ(path.SetFromList(Record(first, 0, 50, 0), Record(second.Reversed(), 0, 300, 250), list, nullptr),
                  1);
    }
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }

    CRoadNetwork* GetRoadNetwork() override { return &network; }
    ISegmentGeometry* GetSegmentGeometry() override { return &geometry; }
    IRoadNameSource* GetNameSource() override { return nullptr; }
    int MapToLevel(const CRoadSegment&, uint32_t, ISegmentList&) override { return 0; }
    int GetLinkedSegments(const CRoadSegment&, ISegmentList&) override { return 0; }
    int VisitLinks(const CRoadSegment&, ISegmentList&) override { return 0; }
    double GetPointFraction(const CRoadSegment&, double, double) override { return -1.0; }

    static EndpointRecord Record(const CRoadSegment& segment, uint16_t shapeIndex, double x, double y)
    {
        RouteEndpoint e;
        cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
        c.segment = segment;
        c.x = x * kDeg;
        c.y = y * kDeg;
        c.fraction = 0.5;
        c.nodeIndex = shapeIndex;
        EXPECT_EQ(e.AddCandidate(c), 1);
        EndpointRecord r;
        EXPECT_EQ(e.MakeRecord(r, 0), 1);
        return r;
    }
    RouteWalkRequest Request(uint32_t segment, double x, double y, float limit = 1e9f)
    {
        RouteWalkRequest r;
        r.path = &path;
        r.startSegment = segment;
        r.startX = x * kDeg;
        r.startY = y * kDeg;
        r.distanceLimit = limit;
        r.session = this;
        return r;
    }
    uint32_t Distance(const Point& a, const Point& b) const
    {
        GeoMapPoint ma{0, 0};
        GeoMapPoint mb{0, 0};
        config.GeoToMapPoint(GeoPoint{a.x, a.y}, ma);
        config.GeoToMapPoint(GeoPoint{b.x, b.y}, mb);
        return config.MapDistance(ma, mb, nullptr);
    }

    CFixtureRoadNetwork fixture;
    CRoutingConfig config;
    CFixtureSegmentGeometry geometry{fixture};
    CRoadNetwork network{geometry};
    CRoadSegment first;
    CRoadSegment second;
    CRoutePath path;
};

// The whole route ahead: the shape points from the piece the start lies on, each joint once,
// the reversed segment's points in travel order, then the destination's projected point.
const std::vector<Point> kAheadOf150 = {Units(100, 0), Units(200, 0), Units(300, 0), Units(300, 100),
                                        Units(300, 200), Units(300, 250)};

TEST_F(RouteWalkTest, WalkReportsTheShapeAheadInOrder)
{
    struct Case {
        const char* name;
        uint32_t segment;
        double x;
        double y;
        std::vector<Point> expected;
    };
    const Case cases[] = {
        {"from the middle of the first segment", 0, 150, 5, kAheadOf150},
        {"before the route's start: the start first", 0, 10, -3, {Units(50, 0), Units(100, 0), Units(200, 0),
                                                                   Units(300, 0), Units(300, 100), Units(300, 200),
                                                                   Units(300, 250)}},
        {"on the reversed last segment", 1, 302, 150, {Units(300, 100), Units(300, 200), Units(300, 250)}},
        {"beyond the destination: the destination alone", 1, 300, 280, {Units(300, 250)}},
        {"on the destination's piece short of it", 1, 300, 220, {Units(300, 250)}},
    };
    for (const Case& c : cases) {
        VectorSink sink;
        EXPECT_EQ(WalkRoutePath(Request(c.segment, c.x, c.y), sink), 1) << c.name;
        EXPECT_EQ(sink.points, c.expected) << c.name;
    }
}

TEST_F(RouteWalkTest, LimitStopsBeforeTheStepThatWouldPassIt)
{
    VectorSink sink;
    ASSERT_EQ(WalkRoutePath(Request(0, 150, 5, 0.0f), sink), 1);
    EXPECT_EQ(sink.points, std::vector<Point>{kAheadOf150[0]}) << "a limit of 0 reports the first point only";

    // Each limit between two step sums: the reported steps stay within it, the next would pass it.
    for (size_t reported = 1; reported < kAheadOf150.size(); ++reported) {
        uint32_t within = 0;
        for (size_t k = 1; k < reported; ++k) {
            within += Distance(kAheadOf150[k - 1], kAheadOf150[k]);
        }
        const uint32_t next = Distance(kAheadOf150[reported - 1], kAheadOf150[reported]);
        ASSERT_GT(next, 1u);
        VectorSink limited;
        ASSERT_EQ(WalkRoutePath(Request(0, 150, 5, static_cast<float>(within + next - 1)), limited), 1);
        EXPECT_EQ(limited.points, std::vector<Point>(kAheadOf150.begin(), kAheadOf150.begin() + reported))
            << "limit " << within + next - 1;
    }
}

TEST_F(RouteWalkTest, PointsAreAppendedAfterThoseHeld)
{
    VectorSink sink;
    sink.points = {Units(-1, -1), Units(-2, -2)};
    ASSERT_EQ(WalkRoutePath(Request(1, 300, 280), sink), 1);
    EXPECT_EQ(sink.points, (std::vector<Point>{Units(-1, -1), Units(-2, -2), Units(300, 250)}));
}

TEST_F(RouteWalkTest, WalkThatCannotStartReportsNothing)
{
    CRoutePath empty;
    CRoutePath unreadable;
    CSegmentList list;
    CRoadSegment missing = first;
    missing.featureId.recordNumber = 99;   // no such feature: its shape cannot be read
    list.Add(missing);
    ASSERT_EQ(unreadable.SetFromList(Record(missing, 0, 50, 0), Record(missing.Reversed(), 0, 60, 0), list, nullptr),
              1);

    struct Case {
        const char* name;
        RouteWalkRequest request;
    };
    RouteWalkRequest noSession = Request(0, 150, 5);
    noSession.session = nullptr;
    RouteWalkRequest noPath = Request(0, 150, 5);
    noPath.path = nullptr;
    RouteWalkRequest noList = Request(0, 150, 5);
    noList.path = &empty;
    RouteWalkRequest noShape = Request(0, 150, 5);
    noShape.path = &unreadable;
    const Case cases[] = {
        {"no session", noSession},
        {"no path", noPath},
        {"a path without segments", noList},
        {"the index at the count", Request(2, 150, 5)},
        {"a shape that cannot be read", noShape},
    };
    for (const Case& c : cases) {
        VectorSink sink;
        EXPECT_EQ(WalkRoutePath(c.request, sink), 0) << c.name;
        EXPECT_TRUE(sink.points.empty()) << c.name;
    }
}

}  // namespace
