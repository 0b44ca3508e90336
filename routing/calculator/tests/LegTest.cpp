// The real leg over the search tests' grid: the search's route between two endpoints becomes a
// path that costs Dijkstra's optimum between the same candidates, runs on without a gap from
// the start candidate's segment to the destination's turned around, and re-sums to that cost;
// a failed search gives its status and no path. The search gets its levels from the layers' flag
// words, the calculation's progress observer and the leg's guide line.
#include "CIniTextWriter.h"
#include "CRouteProfileTable.h"
#include "ConfigTestFixture.h"
#include "GridConfig.h"
#include "GridHierarchy.h"
#include "GridLeg.h"
#include "GridNetwork.h"
#include "PathBuilder.h"
#include "cvnRCCalculation.h"
#include "cvnRCCalculatorRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <utility>

namespace {

using namespace grid_hierarchy;

bool NoSegments(const CRoutePath& path)
{
    const uint32_t n = path.GetSegmentCount();
    return n == 0 || n == CRoutePath::kNoList;
}

// The grid's moves, noting the deepest level a search asked for.
class LevelNotingSource final : public ISuccessorSource {
public:
    explicit LevelNotingSource(ISuccessorSource& source) : m_source(source) {}
    int EnumerateSuccessors(const CRoadSegment& node, const uint32_t (&query)[9],
                            std::vector<cvnRCSuccessor>& out) override
    {
        levelsAsked = std::max(levelsAsked, query[cvnRCSuccessorGenerator::kLevelSlot] + 1);
        return m_source.EnumerateSuccessors(node, query, out);
    }
    uint32_t levelsAsked = 0;

private:
    ISuccessorSource& m_source;
};

// The layers' flag and group words by layer id; what the leg does with the geometry reader.
struct LayerMap final : IRCLegMap {
    uint32_t LayerFlags(uint32_t layer) override { return flags.count(layer) != 0 ? flags[layer] : 1; }
    int32_t LayerGroup(uint32_t layer) override { return groups.count(layer) != 0 ? groups[layer] : -1; }
    int32_t LayerRegion(uint32_t layer) override { return regions.count(layer) != 0 ? regions[layer] : -1; }
    void ResetGeometry() override { ++resets; }
    void ClearGeometryMark() override { ++cleared; }

    std::map<uint32_t, uint32_t> flags;
    std::map<uint32_t, int32_t> groups;
    std::map<uint32_t, int32_t> regions;
    uint32_t resets = 0;
    uint32_t cleared = 0;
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
    // Two endpoints on different roads: no direct route between them.
    static std::pair<GridEndpoint, GridEndpoint> PickApart(const GridNetwork& net, std::mt19937& random)
    {
        const GridEndpoint a = Pick(net, random);
        GridEndpoint b = Pick(net, random);
        while (b.road == a.road) {
            b = Pick(net, random);
        }
        return {a, b};
    }

    // An endpoint of one candidate at fraction f along s, a road of the given cost.
    static RouteEndpoint Along(const CRoadSegment& s, uint32_t roadCost, double f)
    {
        cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
        c.segment = s;
        c.associated = s;
        c.fraction = f;
        c.startDistance = static_cast<uint32_t>(f * roadCost + 0.5);
        c.startDistanceCopy = c.startDistance;
        RouteEndpoint e;
        EXPECT_EQ(e.AddCandidate(c), 1);
        return e;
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

// The search works as many levels as the greater flag word of the two endpoints' layers, never
// more than are set up; the geometry reader is reset only between layers of one group word, and
// its mark cleared after every search.
TEST_F(Leg, SearchLevelsFollowTheGreaterLayerFlagWordAndTheGeometryReaderIsKept)
{
    constexpr uint32_t kLevels = 3;
    LeveledGrid grid(m_net, kSide, kLevels, 4);
    const cvnRCProfile profile = ExactProfile(kLevels);
    const struct {
        uint32_t startFlags, destFlags;
        int32_t startGroup, destGroup;
        uint32_t levels;
        uint32_t resets;
    } rows[] = {
        {3, 3, 1, 1, 3, 1},     // one group
        {2, 3, 1, 2, 3, 0},     // the destination's is greater
        {3, 2, -1, -1, 3, 1},   // neither has a group: the words are equal
        {1, 2, 4, 5, 2, 0},
        {2, 1, 4, 4, 2, 1},     // the start's is greater
        {1, 1, 0, 1, 1, 0},
        {7, 5, 0, 0, 3, 1},     // no more than the levels set up
    };
    std::mt19937 random(5);
    const auto [a, b] = PickApart(m_net, random);
    for (const auto& row : rows) {
        LayerMap layers;
        layers.flags = {{1, row.startFlags}, {2, row.destFlags}};
        layers.groups = {{1, row.startGroup}, {2, row.destGroup}};
        LevelNotingSource source(grid);
        GridLeg leg(m_net, grid, profile, kLevels, &layers, &source);
        CRoutePath path;
        leg.Leg(leg.Endpoint(a, 1), leg.Endpoint(b, 2), path);
        EXPECT_EQ(source.levelsAsked, row.levels) << row.startFlags << " " << row.destFlags;
        EXPECT_EQ(layers.resets, row.resets) << row.startGroup << " " << row.destGroup;
        EXPECT_EQ(layers.cleared, 1u) << row.startFlags << " " << row.destFlags;
    }
}

// The search checks borders only for a leg within one layer or within layers of one region.
TEST_F(Leg, BordersAreCheckedWithinOneLayerOrOneRegion)
{
    const struct {
        uint16_t startLayer, destLayer;
        int32_t startRegion, destRegion;
        bool withMap;
        uint32_t check;
    } rows[] = {
        {1, 1, -1, -1, true, 1},   // one layer
        {1, 1, 3, 4, false, 1},    // one layer, no map to ask
        {1, 2, 3, 3, true, 1},     // one region
        {1, 2, 3, 4, true, 0},
        {1, 2, -1, -1, true, 0},   // no regions
        {1, 2, 3, -1, true, 0},
        {1, 2, 3, 3, false, 0},
    };
    std::mt19937 random(11);
    const auto [a, b] = PickApart(m_net, random);
    for (const auto& row : rows) {
        LayerMap layers;
        layers.regions = {{row.startLayer, row.startRegion}, {row.destLayer, row.destRegion}};
        GridLeg leg(m_net, m_grid, m_profile, 1, row.withMap ? &layers : nullptr);
        leg.Router().borderCheck = 7;
        CRoutePath path;
        leg.Leg(leg.Endpoint(a, row.startLayer), leg.Endpoint(b, row.destLayer), path);
        EXPECT_EQ(leg.Router().borderCheck, row.check)
            << row.startLayer << " " << row.destLayer << " " << row.startRegion << " " << row.destRegion;
    }
}

// What the client's listener hears: each report with the search's phase and level.
struct HeardReports final : IRouteProgressListener {
    void Report(float, uint32_t) override { ++reports; }
    void Step(int32_t, int32_t, uint32_t, uint32_t phase, uint32_t, uint32_t level) override
    {
        levelRunSteps += phase == static_cast<uint32_t>(cvnRCSearchPhase::kLevelRun) && level == 0 ? 1 : 0;
    }
    void Connection(int32_t, int32_t, uint32_t, bool) override {}
    uint32_t reports = 0;
    uint32_t levelRunSteps = 0;
};

// The observer hears a search's steps with its phase and level; before every leg, a direct
// route's too, its fronts' closest points are the endpoints' map points again and nothing of
// the way is covered yet.
TEST_F(Leg, TheProgressObserverStartsEachLegAtTheEndpointsAndHearsTheSearch)
{
    LayerMap layers;
    layers.groups = {{0, 3}};
    GridLeg leg(m_net, m_grid, m_profile, 1, &layers);
    HeardReports heard;
    cvnRCProgress progress;
    progress.SetListener(&heard);
    leg.Context().progressObserver = &progress;
    const uint32_t a = kSide + 1;
    const uint32_t b = kSide * kSide - kSide - 2;
    ASSERT_FALSE(m_net.Incident(a).empty());
    ASSERT_FALSE(m_net.Incident(b).empty());
    const uint32_t ra = m_net.Incident(a)[0];
    const uint32_t rb = m_net.Incident(b)[0];
    CRoutePath path;
    ASSERT_EQ(leg.Leg(leg.Endpoint({ra, a, 1}), leg.Endpoint({rb, b, 1}), path).status, 0);
    EXPECT_GT(heard.reports, 0u);
    EXPECT_EQ(heard.levelRunSteps, heard.reports);
    EXPECT_GT(progress.LastPercent(), 0.0f);
    EXPECT_EQ(layers.cleared, 1u);

    // One road, the destination ahead: the direct route, no search.
    const GridNetwork::Road& road = m_net.RoadAt(ra);
    const CRoadSegment along = m_grid.Mark(m_net.Away(ra, road.a));
    const auto on = [&](const CRoadSegment& s, double f, GeoMapPoint p) {
        RouteEndpoint e = Along(s, road.cost, f);
        e.SetMapPoint(p.x, p.y);
        return e;
    };
    const GeoMapPoint from{1200, 700};
    const GeoMapPoint to{900, 1500};
    const uint32_t reports = heard.reports;
    CRoutePath direct;
    ASSERT_EQ(leg.Leg(on(along, 0.2, from), on(along.Reversed(), 0.7, to), direct).status, 0);
    EXPECT_EQ(direct.GetSegmentCount(), 1u);
    EXPECT_EQ(progress.Closest(0).x, from.x);
    EXPECT_EQ(progress.Closest(0).y, from.y);
    EXPECT_EQ(progress.Closest(1).x, to.x);
    EXPECT_EQ(progress.Closest(1).y, to.y);
    EXPECT_EQ(progress.Total(), 300u + 800u);
    EXPECT_EQ(progress.LastPercent(), 0.0f);
    EXPECT_EQ(heard.reports, reports);
    EXPECT_EQ(layers.resets, 1u);   // only before the search
    EXPECT_EQ(layers.cleared, 1u);
}

// The nearest the path's junctions come to a point, Manhattan in map units.
int64_t NearestApproach(const CRoutePath& path, GeoMapPoint p)
{
    int64_t nearest = INT64_MAX;
    for (uint32_t i = 0; i < path.GetSegmentCount(); ++i) {
        const CRoadSegment& s = *path.GetSegment(i);
        const int64_t d = std::llabs(CRoadSegment::Coordinate(s.endBx) - static_cast<int64_t>(p.x)) +
                          std::llabs(CRoadSegment::Coordinate(s.endBy) - static_cast<int64_t>(p.y));
        nearest = std::min(nearest, d);
    }
    return nearest;
}

// A guide line through a far corner draws the route towards it at a cost above the optimum; the
// evaluator follows no line after that leg, so the next unguided leg costs the optimum again.
TEST_F(Leg, AGuideLineDrawsTheSearchTowardsItForThatLegOnly)
{
    GridDijkstra reference(m_net);
    GridLeg leg(m_net, m_grid, m_profile);
    const uint32_t a = kSide + 1;
    const uint32_t b = 2 * kSide - 2;   // the same row: the optimum runs along it
    const uint32_t corner = kSide * (kSide - 2) + kSide / 2;
    const uint32_t ra = m_net.Incident(a)[0];
    const uint32_t rb = m_net.Incident(b)[0];
    const GridEndpoint ea{ra, a, m_net.RoadAt(ra).cost / 2};
    const GridEndpoint eb{rb, b, m_net.RoadAt(rb).cost / 2};
    const uint64_t optimum = reference.Query(ea, eb);
    ASSERT_NE(optimum, kRCExcludedCost);
    const auto degrees = [&](uint32_t j) {
        const GeoMapPoint p = m_net.Point(j);
        return GeoPoint{p.x * 1e-5, p.y * 1e-5};
    };
    const GeoPoint line[] = {degrees(a), degrees(corner), degrees(b)};
    const RouteEndpoint start = leg.Endpoint(ea);
    const RouteEndpoint destination = leg.Endpoint(eb);
    const double best = m_config.config.LengthToDistance(static_cast<uint32_t>(optimum));

    CRoutePath plain;
    ASSERT_EQ(leg.Leg(start, destination, plain).status, 0);
    EXPECT_DOUBLE_EQ(leg.Leg(start, destination, plain).cost, best);

    const cvnRCGuideLine guide{line, 3};
    CRoutePath guided;
    const cvnRCLegResult r = leg.Leg(start, destination, guided, &guide);
    ASSERT_EQ(r.status, 0);
    EXPECT_GT(r.cost, best);
    const GeoMapPoint far = m_net.Point(corner);
    EXPECT_LT(NearestApproach(guided, far), NearestApproach(plain, far) / 2);

    // Without points or without a count the line is none.
    for (const cvnRCGuideLine none : {cvnRCGuideLine{nullptr, 3}, cvnRCGuideLine{line, 0}}) {
        CRoutePath again;
        EXPECT_DOUBLE_EQ(leg.Leg(start, destination, again, &none).cost, best);
    }
    CRoutePath after;
    EXPECT_DOUBLE_EQ(leg.Leg(start, destination, after).cost, best);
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
    const auto on = [&](const CRoadSegment& s, double f) { return Along(s, road.cost, f); };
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

// The calculation hands each leg its own guide-line record: the first leg of a route with a stop
// follows its line, the second, without points, costs its optimum.
TEST_F(GridCalculation, EachLegsSearchGetsItsOwnGuideLineRecord)
{
    GridDijkstra reference(m_net);
    GridLeg leg(m_net, m_grid, m_profile);
    const auto at = [&](uint32_t j) {
        const uint32_t r = m_net.Incident(j)[0];
        return GridEndpoint{r, j, m_net.RoadAt(r).cost / 2};
    };
    const auto degrees = [&](uint32_t j) {
        const GeoMapPoint p = m_net.Point(j);
        return GeoPoint{p.x * 1e-5, p.y * 1e-5};
    };
    const GridEndpoint a = at(kSide + 1);
    const GridEndpoint s = at(2 * kSide - 2);
    const GridEndpoint sOut = Leaving(m_net, s);
    const GridEndpoint b = at(kSide * (kSide - 2) + kSide - 2);
    const uint64_t first = reference.Query(a, s);
    const uint64_t second = reference.Query(sOut, b);
    ASSERT_NE(first, kRCExcludedCost);
    ASSERT_NE(second, kRCExcludedCost);
    const GeoPoint line[] = {degrees(kSide + 1), degrees(kSide * (kSide - 2) + kSide / 2), degrees(2 * kSide - 2)};
    const cvnRCGuideLine guides[2] = {{line, 3}, {}};
    RouteStopList stops;
    RouteStop stop;
    stop.set = 1;
    stop.GetSecondEndpoint() = leg.Endpoint(s);
    stop.GetFirstEndpoint() = leg.Endpoint(sOut);
    ASSERT_EQ(stops.Append(stop), 1);

    CRoutePath alone;
    const cvnRCGuideLine& guided = guides[0];
    const cvnRCLegResult firstLeg = leg.Leg(leg.Endpoint(a), stops.GetAt(0).GetSecondEndpoint(), alone, &guided);
    ASSERT_EQ(firstLeg.status, 0);
    ASSERT_GT(firstLeg.cost, m_config.LengthToDistance(static_cast<uint32_t>(first)));

    CRoutePath path;
    cvnRCCalculation calc(leg.Context(), leg.Router(), m_table, m_map, leg.Calculator());
    const cvnRCLegResult r = calc.Calculate(leg.Endpoint(a), leg.Endpoint(b), path, nullptr, &stops, 0,
                                            reinterpret_cast<const uint8_t*>(guides));
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.cost, firstLeg.cost + m_config.LengthToDistance(static_cast<uint32_t>(second)), 1e-9);
}

}   // namespace
