// The real leg over the search tests' grid: the search's route between two endpoints becomes a
// path that costs Dijkstra's optimum between the same candidates, runs on without a gap from
// the start candidate's segment to the destination's turned around, and re-sums to that cost;
// a failed search gives its status and no path.
#include "CIniTextWriter.h"
#include "CRouteProfileTable.h"
#include "ConfigTestFixture.h"
#include "GridConfig.h"
#include "GridHierarchy.h"
#include "GridNetwork.h"
#include "PathBuilder.h"
#include "cvnRCCalculation.h"
#include "cvnRCLeg.h"
#include "cvnRCSearchStats.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <thread>

namespace {

using namespace grid_hierarchy;

bool NoSegments(const CRoutePath& path)
{
    const uint32_t n = path.GetSegmentCount();
    return n == 0 || n == CRoutePath::kNoList;
}

// The leg's parts over one grid, wired as a session's set-up wires them over the map.
class GridLeg {
public:
    GridLeg(GridNetwork& net, LeveledGrid& grid, const cvnRCProfile& profile)
        : m_net(net), m_grid(grid), m_profile(profile)
    {
        m_penalties[kRCPenaltyFerry] = GridNetwork::kFerryPenalty;
        m_penalties[kRCPenaltyToll] = GridNetwork::kTollPenalty;
        m_penalties[kRCPenaltyControlledAccess] = GridNetwork::kAccessPenalty;
        m_view.penalties = m_penalties;
        m_cost = std::make_unique<cvnRCSegmentCost>(nullptr, nullptr, m_profile, kRCQuickest, 0);
        m_evaluator = std::make_unique<cvnRCTransitionEvaluator>(net, *m_cost, m_view, m_params, nullptr, nullptr);
        m_services.unpack.network = &m_grid;
        m_services.unpack.map = &m_map;
        m_services.unpack.cancel = &m_router.cancel;
        m_services.evaluator = m_evaluator.get();
        m_services.segmentLevels = &m_grid;
        m_services.stats = &m_stats;
        m_services.configuredLevels = 1;
        m_services.profileIndex = kRCQuickest;
        m_paths = std::make_unique<cvnRCPathPieces>(m_services);
        m_pieces = std::make_unique<cvnRCSearchPieces>(*m_paths);

        cvnRCPreparationContext& c = m_parts.search.context;
        c.levels = 1;
        for (uint32_t i = 0; i < 2; ++i) {
            c.exits[i] = &m_exits[i];
        }
        c.source = &m_grid;
        c.segmentLevels = &m_grid;
        c.cost = m_cost.get();
        c.evaluator = m_evaluator.get();
        c.stats = &m_stats;
        c.profileIndex = kRCQuickest;
        c.walk = m_pieces.get();
        m_parts.search.pieces = m_pieces.get();
        m_parts.search.profile = &m_profile;
        m_parts.search.distance = 1e9;
        m_parts.pieces = m_paths.get();
        m_parts.pathMap = &m_map;
        m_leg = std::make_unique<cvnRCLeg>(m_context, m_router, m_parts);
    }

    // The grid endpoint as the endpoint search leaves it: one candidate whose segment runs to
    // the junction the front first stands at.
    RouteEndpoint Endpoint(const GridEndpoint& e) const
    {
        cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
        c.segment = m_grid.Mark(m_net.Away(e.road, m_net.Far(e.road, e.junction)));
        c.associated = c.segment;
        c.startDistance = e.cost;
        c.startDistanceCopy = e.cost;
        c.byte = m_net.Key(e.road, e.junction);
        RouteEndpoint endpoint;
        endpoint.AddCandidate(c);
        const GeoMapPoint p = m_net.Point(e.junction);
        endpoint.SetMapPoint(p.x, p.y);
        return endpoint;
    }

    cvnRCLegResult Leg(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path)
    {
        return m_leg->CalculateLeg(start, destination, path, 0, nullptr);
    }
    cvnRCContext& Context() { return m_context; }
    cvnRCRouterState& Router() { return m_router; }
    cvnRCLeg& Calculator() { return *m_leg; }

private:
    GridNetwork& m_net;
    LeveledGrid& m_grid;
    const cvnRCProfile& m_profile;
    cvnRCContext m_context;
    cvnRCRouterState m_router;
    uint32_t m_penalties[kRCPenaltyCount] = {};
    cvnRCPenaltyView m_view;
    cvnRCEvaluatorParams m_params;
    cvnRCSearchStats m_stats;
    cvnRCExitCounter m_exits[2];
    GridPathMap m_map;
    cvnRCPathPieceServices m_services;
    std::unique_ptr<cvnRCSegmentCost> m_cost;
    std::unique_ptr<cvnRCTransitionEvaluator> m_evaluator;
    std::unique_ptr<cvnRCPathPieces> m_paths;
    std::unique_ptr<cvnRCSearchPieces> m_pieces;
    cvnRCLegParts m_parts;
    std::unique_ptr<cvnRCLeg> m_leg;
};

class Leg : public ::testing::Test {
public:
    static constexpr uint32_t kSide = 100;

    static GridEndpoint Pick(const GridNetwork& net, std::mt19937& random)
    {
        const uint32_t r = random() % net.RoadCount();
        const GridNetwork::Road& road = net.RoadAt(r);
        return {r, random() % 2 == 0 ? road.a : road.b, road.cost / 2};
    }

    // The path's roads and moves with the endpoints' parts, as the reference counts them.
    uint64_t Resum(const CRoutePath& path, const GridEndpoint& start, const GridEndpoint& destination) const
    {
        uint64_t sum = static_cast<uint64_t>(start.cost) + destination.cost;
        const uint32_t n = path.GetSegmentCount();
        for (uint32_t i = 1; i < n; ++i) {
            sum += GridNetwork::Penalty(*path.GetSegment(i - 1), *path.GetSegment(i));
            if (i + 1 < n) {
                sum += m_net.RoadAt(path.GetSegment(i)->featureId.recordNumber).cost;
            }
        }
        return sum;
    }

protected:
    GridConfig m_config;
    GridNetwork m_net{kSide, kSide, 31};
    LeveledGrid m_grid{m_net, kSide, 1, 4};
    cvnRCProfile m_profile = ExactProfile(1);
};

TEST_F(Leg, FoundRoutesCostTheOptimumAndRunWithoutAGap)
{
    GridDijkstra reference(m_net);
    GridLeg leg(m_net, m_grid, m_profile);
    std::mt19937 random(9);
    uint32_t routes = 0;
    for (uint32_t pair = 0; pair < GridPairs(10); ++pair) {
        GridEndpoint a = Pick(m_net, random);
        GridEndpoint b = Pick(m_net, random);
        if (a.road == b.road) {
            continue;   // the direct route's case
        }
        const uint64_t optimum = reference.Query(a, b);
        const RouteEndpoint start = leg.Endpoint(a);
        const RouteEndpoint destination = leg.Endpoint(b);
        CRoutePath path;
        const cvnRCLegResult r = leg.Leg(start, destination, path);
        if (optimum == kRCExcludedCost) {
            EXPECT_EQ(r.status, 1) << pair;   // no connection
            EXPECT_TRUE(NoSegments(path)) << pair;
            continue;
        }
        ++routes;
        ASSERT_EQ(r.status, 0) << pair;
        EXPECT_DOUBLE_EQ(r.cost, m_config.config.LengthToDistance(static_cast<uint32_t>(optimum))) << pair;
        const uint32_t n = path.GetSegmentCount();
        ASSERT_GE(n, 2u) << pair;
        EXPECT_EQ(path.GetSegment(0)->SameSegment(start.GetCandidate(0)->segment), 1) << pair;
        EXPECT_EQ(path.GetSegment(n - 1)->SameSegment(destination.GetCandidate(0)->segment), 2) << pair;
        for (uint32_t i = 1; i < n; ++i) {
            const CRoadSegment& p = *path.GetSegment(i - 1);
            const CRoadSegment& s = *path.GetSegment(i);
            ASSERT_TRUE(p.endBx == s.endAx && p.endBy == s.endAy) << pair << " at " << i;
        }
        EXPECT_EQ(Resum(path, a, b), optimum) << pair;
        // Length and time: the endpoints' parts and each road between, by the time rule.
        double length = 0.0;
        double time = 0.0;
        cvnRC_AddByTimeRule(*path.GetSegment(0), a.cost, length, time);
        for (uint32_t i = 1; i + 1 < n; ++i) {
            const CRoadSegment& s = *path.GetSegment(i);
            cvnRC_AddByTimeRule(s, m_net.RoadAt(s.featureId.recordNumber).cost, length, time);
        }
        cvnRC_AddByTimeRule(destination.GetCandidate(0)->segment, b.cost, length, time);
        EXPECT_GT(r.length, 0.0) << pair;
        EXPECT_NEAR(r.length, length, 1e-9 * length) << pair;
        EXPECT_NEAR(r.time, time, 1e-9 * time) << pair;
        EXPECT_GT(r.time, 0.0) << pair;
    }
    EXPECT_GT(routes, 0u);
    uint32_t statistics[kRCStatisticsWords] = {};
    EXPECT_NE(std::memcmp(leg.Context().statistics, statistics, sizeof statistics), 0);
}

// A found route the path cannot take whole: asked to expand to the base level with nothing to
// expand over, the leg gives 3 and leaves no path.
TEST_F(Leg, AnExpansionThatCannotBeMadeGivesThree)
{
    GridLeg leg(m_net, m_grid, m_profile);
    std::mt19937 random(9);
    GridEndpoint a = Pick(m_net, random);
    GridEndpoint b = Pick(m_net, random);
    GridDijkstra reference(m_net);
    while (a.road == b.road || reference.Query(a, b) == kRCExcludedCost) {
        b = Pick(m_net, random);
    }
    leg.Router().options.expandToBaseLevel = 1;
    CRoutePath path;
    const cvnRCLegResult r = leg.Leg(leg.Endpoint(a), leg.Endpoint(b), path);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.cost, -1.0);
    EXPECT_TRUE(NoSegments(path));
}

TEST_F(Leg, EndpointsWithoutCandidatesOrLayerGiveTwo)
{
    GridLeg leg(m_net, m_grid, m_profile);
    const RouteEndpoint some = leg.Endpoint({0, m_net.RoadAt(0).a, 1});
    const RouteEndpoint none;
    CRoutePath path;
    EXPECT_EQ(leg.Leg(none, some, path).status, 2);
    EXPECT_EQ(leg.Leg(some, none, path).status, 2);
}

// Two candidates on one road: ahead of the start the road itself is the leg and no search runs;
// behind it the search finds the way round.
TEST_F(Leg, OneRoadAheadIsTheDirectRouteAndBehindItTheSearchRuns)
{
    GridDijkstra reference(m_net);
    GridLeg leg(m_net, m_grid, m_profile);
    uint32_t r = 0;
    while (m_net.RoadAt(r).code != 2) {
        ++r;   // a road both ways, so the way round exists either way
    }
    const GridNetwork::Road& road = m_net.RoadAt(r);
    const CRoadSegment along = m_grid.Mark(m_net.Away(r, road.a));
    const auto on = [&](const CRoadSegment& s, double f) {
        cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
        c.segment = s;
        c.associated = s;
        c.fraction = f;
        c.startDistance = static_cast<uint32_t>(f * road.cost + 0.5);
        c.startDistanceCopy = c.startDistance;
        RouteEndpoint e;
        EXPECT_EQ(e.AddCandidate(c), 1);
        return e;
    };
    {
        CRoutePath path;
        const cvnRCLegResult d = leg.Leg(on(along, 0.2), on(along.Reversed(), 0.7), path);
        ASSERT_EQ(d.status, 0);
        ASSERT_EQ(path.GetSegmentCount(), 1u);
        EXPECT_EQ(path.GetSegment(0)->SameSegment(along), 1);
        EXPECT_DOUBLE_EQ(d.cost, d.length);
        const uint32_t none[kRCStatisticsWords] = {};
        EXPECT_EQ(std::memcmp(leg.Context().statistics, none, sizeof none), 0);
    }
    CRoutePath path;
    const cvnRCLegResult back = leg.Leg(on(along, 0.7), on(along.Reversed(), 0.2), path);
    ASSERT_EQ(back.status, 0);
    EXPECT_GT(path.GetSegmentCount(), 2u);   // off the road and back onto it
    uint32_t none[kRCStatisticsWords] = {};
    EXPECT_NE(std::memcmp(leg.Context().statistics, none, sizeof none), 0);
}

// The cancel flag is the one value another thread may write: set while the search of a long leg
// runs, it ends the leg with 6 and no path. The writer repeats until the leg is back, as the
// search clears the flag when it starts.
TEST(LegCancel, ACancelFromAnotherThreadEndsALongSearchWithSix)
{
    GridConfig config;
    constexpr uint32_t kSide = 316;
    GridNetwork net(kSide, kSide, 42);
    LeveledGrid grid(net, kSide, 1, 4);
    const cvnRCProfile profile = ExactProfile(1);
    GridLeg leg(net, grid, profile);
    const uint32_t a = net.Incident(0).empty() ? net.RoadAt(0).a : 0;
    const uint32_t b = kSide * kSide - 1;
    ASSERT_FALSE(net.Incident(a).empty());
    ASSERT_FALSE(net.Incident(b).empty());
    const uint32_t ra = net.Incident(a)[0];
    const uint32_t rb = net.Incident(b)[0];
    const RouteEndpoint start = leg.Endpoint({ra, a, net.RoadAt(ra).cost / 2});
    const RouteEndpoint destination = leg.Endpoint({rb, b, net.RoadAt(rb).cost / 2});
    std::atomic<bool> back{false};
    std::thread canceller([&] {
        while (!back.load()) {
            leg.Router().cancel.store(1);
            std::this_thread::yield();
        }
    });
    CRoutePath path;
    const cvnRCLegResult r = leg.Leg(start, destination, path);
    back.store(true);
    canceller.join();
    EXPECT_EQ(r.status, 6);
    EXPECT_TRUE(NoSegments(path));
}

TEST(LegStatus, NoRouteGivesTheStatusOfTheSearchsState)
{
    const struct {
        uint32_t type;
        int32_t status;
    } rows[] = {{1, 1}, {2, 4}, {3, 4}, {5, 6}, {7, 9}, {0, 2}, {6, 2}};
    for (const auto& row : rows) {
        EXPECT_EQ(cvnRCLeg::StatusOf(row.type), row.status) << row.type;
    }
}

// The map as a calculation reads it over the grid: every layer routable, no blocked set, no
// time rules.
class GridCalculationMap final : public IRCCalculationMap {
public:
    bool IsLayerRoutable(uint32_t) override { return true; }
    double StraightKm(GeoMapPoint a, GeoMapPoint b) override { return (std::abs(b.x - a.x) + std::abs(b.y - a.y)) * 0.001; }
    void SetTileInfo(int) override {}
    void SetSearchKey(const void*, uint32_t) override {}
    int16_t BaseSpeed() override { return 100; }
    uint32_t DistanceToLength(double distance) override { return static_cast<uint32_t>(distance * 1000.0 + 0.5); }
    IBlockedSetMap* BlockedMap() override { return nullptr; }
    IEndpointTimeMap* TimeMap() override { return nullptr; }
    void ReportError(int) override {}
    cvnRCMemoryRequest MemorySettings() override { return {}; }
};

// Whole calculations over the grid with the real leg: with a stop, the legs' routes joined.
class GridCalculation : public cvnConfigTesting::ConfigTest {
protected:
    static constexpr uint32_t kSide = 100;

    void SetUp() override
    {
        ConfigTest::SetUp();
        const std::string folder = "SDMMC/gridcalc/";
        ASSERT_TRUE(cvnMapTesting::CIniTextWriter::Write(
            cvnMapTesting::IniContent{{{"QUICKEST", {{"REAL_UTURN", "2"}}}}}, Host(folder + "r_modes.cfg")));
        ASSERT_TRUE(cvnMapTesting::CIniTextWriter::Write(
            cvnMapTesting::IniContent{{{"FERRY", {{"AVOID", "2/1 2/1 2/1 2/1 2/1 2/1 2/1 2/1*"}}}}},
            Host(folder + "avoid.cfg")));
        ASSERT_EQ(m_table.Load(Device(folder).c_str(), "", 3), 1);
    }

    // A stop where the route arrives on road r at junction j and leaves on along it.
    static GridEndpoint Leaving(const GridNetwork& net, const GridEndpoint& arrival)
    {
        return {arrival.road, net.Far(arrival.road, arrival.junction), arrival.cost};
    }

    // Current before the grid is drawn: its road costs follow the measure.
    GridConfig m_gridConfig;
    CRoutingConfig& m_config = m_gridConfig.config;
    CRouteProfileTable m_table;
    GridNetwork m_net{kSide, kSide, 31};
    LeveledGrid m_grid{m_net, kSide, 1, 4};
    cvnRCProfile m_profile = ExactProfile(1);
    GridCalculationMap m_map;
};

TEST_F(GridCalculation, AStopJoinsTwoOptimalLegsWithItsMarkerWhereTheFirstEnds)
{
    GridDijkstra reference(m_net);
    GridLeg leg(m_net, m_grid, m_profile);
    std::mt19937 random(17);
    uint32_t routes = 0;
    for (uint32_t trial = 0; trial < GridPairs(10); ++trial) {
        const GridEndpoint a = Leg::Pick(m_net, random);
        const GridEndpoint s = Leg::Pick(m_net, random);
        const GridEndpoint b = Leg::Pick(m_net, random);
        const GridEndpoint sOut = Leaving(m_net, s);
        if (a.road == s.road || s.road == b.road) {
            continue;
        }
        const uint64_t first = reference.Query(a, s);
        const uint64_t second = reference.Query(sOut, b);
        if (first == kRCExcludedCost || second == kRCExcludedCost) {
            continue;
        }
        ++routes;
        const RouteEndpoint start = leg.Endpoint(a);
        const RouteEndpoint destination = leg.Endpoint(b);
        RouteStopList stops;
        RouteStop stop;
        stop.set = 1;
        stop.value = 0;
        stop.GetSecondEndpoint() = leg.Endpoint(s);
        stop.GetFirstEndpoint() = leg.Endpoint(sOut);
        ASSERT_EQ(stops.Append(stop), 1);

        // The first leg alone, for where the marker belongs.
        CRoutePath alone;
        ASSERT_EQ(leg.Leg(start, stops.GetAt(0).GetSecondEndpoint(), alone).status, 0) << trial;
        const uint32_t firstCount = alone.GetSegmentCount();

        CRoutePath path;
        cvnRCCalculation calc(leg.Context(), leg.Router(), m_table, m_map, leg.Calculator());
        const cvnRCLegResult r = calc.Calculate(start, destination, path, nullptr, &stops, 0, nullptr);
        ASSERT_EQ(r.status, 0) << trial;
        EXPECT_NEAR(r.cost, m_config.LengthToDistance(static_cast<uint32_t>(first)) +
                                m_config.LengthToDistance(static_cast<uint32_t>(second)), 1e-9) << trial;
        const uint32_t n = path.GetSegmentCount();
        ASSERT_GT(n, firstCount) << trial;
        for (uint32_t i = 1; i < n; ++i) {
            const CRoadSegment& p = *path.GetSegment(i - 1);
            const CRoadSegment& q = *path.GetSegment(i);
            ASSERT_TRUE(p.endBx == q.endAx && p.endBy == q.endAy) << trial << " at " << i;
        }
        EXPECT_EQ(path.GetSegment(0)->SameSegment(start.GetCandidate(0)->segment), 1) << trial;
        EXPECT_EQ(path.GetSegment(n - 1)->SameSegment(destination.GetCandidate(0)->segment), 2) << trial;
        ASSERT_EQ(path.GetMarkerCount(), 1u) << trial;
        EXPECT_EQ(path.GetMarker(0).segmentIndex, firstCount - 1) << trial;
        EXPECT_EQ(path.GetSegment(firstCount - 1)->featureId.recordNumber, s.road) << trial;
    }
    EXPECT_GT(routes, 0u);
}

}   // namespace
