// The route calculator made by its factory over a map's real default session: a small road map
// of fixture roads (three streets, four avenues, one of them one-way, and a diagonal), its
// endpoints found by the endpoint search, the route calculated through the session's road
// network and compared with Dijkstra over the same written segments; and the session and
// configuration reads the calculation makes of that map.
#include "CFixtureMapParts.h"
#include "CFixtureRoutingMap.h"
#include "CFixtureSegmentGeometry.h"
#include "CAttributeTables.h"
#include "CEngSyncProvider.h"
#include "CMapContext.h"
#include "CMapSessions.h"
#include "CMapSetPartsFactory.h"
#include "CNodeDecoder.h"
#include "CRWLock.h"
#include "CRouteProfileTable.h"
#include "CRoutingDatabaseServices.h"
#include "CRoutingLayers.h"
#include "EndpointHandles.h"
#include "EngServices.h"
#include "EngHooks.h"
#include "EnginePoolTest.h"
#include "GeoFixedMetric.h"
#include "GridHierarchy.h"
#include "MapDatabaseServices.h"
#include "SessionCalculationMap.h"
#include "SessionRouteLeg.h"
#include "SessionRoutePathMap.h"
#include "cvnRCCalculation.h"
#include "cvnRCCreateCalculator.h"
#include "cvnRCNetworkSuccessors.h"
#include "cvnRCSuccessorCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using cvnMapTesting::CFixtureMapParts;
using cvnMapTesting::CFixtureRoutingMap;
using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;

GeoPoint At(double x, double y) { return {x * kDeg, y * kDeg}; }

// Time-rule tables that count their lock.
struct CountedRules final : ITimeRules {
    int locks = 0;
    int Lock() override { return ++locks; }
    int Unlock() override
    {
        --locks;
        return 1;
    }
    bool HasRow(uint32_t) const override { return true; }
    bool HasRules(uint32_t, uint32_t) const override { return false; }
    const void* FindRoadRule(uint32_t, uint32_t, uint32_t) override { return nullptr; }
    const void* FindLayerRule(uint32_t, uint32_t, uint32_t) override { return nullptr; }
    int EvaluateRoad(CRuleFeature*, const void*, void*) override { return 0; }
    int EvaluateFeature(CRuleFeature*, const void*, void*) override { return 0; }
};

struct RulesDatabase final : CMapDatabaseServices {
    CountedRules* rules = nullptr;
    void ResetRoutingState() override {}
    std::unique_ptr<CCostTables> CreateCostTables() override { return nullptr; }
    std::unique_ptr<ITimeRules> CreateTimeRules(const CRoutingConfig&) override
    {
        return std::unique_ptr<ITimeRules>(rules = new CountedRules);
    }
};

// Streets at y 0, 4000 and 7000, avenues at x 0, 2500, 7000 and 10000 (the last one-way
// southwards), and a diagonal from (2500, 0) to (7000, 7000). The fixture draws a segment's
// speed category from its record number (modulo 8) and makes every seventh record one-way;
// the records here all give category 5, the one the network's moves read from the map's
// default route bytes, and only 21 is one-way.
void DrawMap(CFixtureRoadNetwork& fixture)
{
    const int32_t xs[] = {0, 2500, 7000, 10000};
    const int32_t ys[] = {0, 4000, 7000};
    const uint32_t streets[] = {5, 13, 29};
    const uint32_t avenues[] = {37, 45, 53, 21};
    for (uint32_t i = 0; i < 3; ++i) {
        CFixtureRoadNetwork::Feature f;
        f.record = streets[i];
        for (const int32_t x : xs) {
            f.points.push_back({x, ys[i]});
        }
        fixture.AddFeature(f);
    }
    for (uint32_t i = 0; i < 4; ++i) {
        CFixtureRoadNetwork::Feature f;
        f.record = avenues[i];
        for (const int32_t y : ys) {
            f.points.push_back({xs[i], y});
        }
        fixture.AddFeature(f);
    }
    CFixtureRoadNetwork::Feature diagonal;
    diagonal.record = 61;
    diagonal.points = {{2500, 0}, {4750, 3500}, {7000, 7000}};
    fixture.AddFeature(diagonal);
}

// Dijkstra over the written segments: a junction per shape point, an edge per segment in each
// direction its travel code allows, weighted by the move the road network makes of it.
class MapDijkstra {
public:
    // The segment of a feature that starts at its shape point e; unfilled for none.
    using SegmentAt = std::function<CRoadSegment(const CFixtureRoadNetwork::Feature&, uint32_t)>;

    // Without the roads of the left-out records.
    MapDijkstra(const CFixtureRoadNetwork& fixture, cvnRCNetworkSuccessors& moves,
                const std::vector<uint32_t>& leftOut = {},
                const SegmentAt& segmentAt = &CFixtureSegmentGeometry::Segment)
    {
        for (const CFixtureRoadNetwork::Feature& f : fixture.Features()) {
            if (std::find(leftOut.begin(), leftOut.end(), f.record) != leftOut.end()) {
                continue;
            }
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                const CRoadSegment s = segmentAt(f, e);
                if (!s.IsFilled() || std::min(s.PointIndexA(), s.PointIndexB()) != e) {
                    continue;   // an edge inside a segment that starts further back
                }
                for (const CRoadSegment& way : {s, s.Reversed()}) {
                    const uint32_t code = way.DirectionCode();
                    if (code != CRoadSegment::kBothWays && code != CRoadSegment::kOneWayAToB) {
                        continue;
                    }
                    cvnRCSuccessor move;
                    bool travelled = false;
                    if (moves.MakeMove(way, move, travelled) && travelled) {
                        m_edges[Node(way, false)].push_back({Node(way, true), move.costWord});
                        m_costs[Key(way)] = move.costWord;
                    }
                }
            }
        }
    }

    // The cheapest cost from junction a to junction b; UINT64_MAX when b cannot be reached.
    uint64_t Query(uint64_t a, uint64_t b) const
    {
        std::map<uint64_t, uint64_t> best;
        using Item = std::pair<uint64_t, uint64_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        best[a] = 0;
        open.push({0, a});
        while (!open.empty()) {
            const auto [d, n] = open.top();
            open.pop();
            if (d != best[n]) {
                continue;
            }
            if (n == b) {
                return d;
            }
            const auto it = m_edges.find(n);
            if (it == m_edges.end()) {
                continue;
            }
            for (const auto& [to, w] : it->second) {
                const auto known = best.find(to);
                if (known == best.end() || d + w < known->second) {
                    best[to] = d + w;
                    open.push({d + w, to});
                }
            }
        }
        return UINT64_MAX;
    }
    // The junction at a segment's end B (or end A).
    static uint64_t Node(const CRoadSegment& s, bool endB)
    {
        const int32_t x = CRoadSegment::Coordinate(endB ? s.endBx : s.endAx);
        const int32_t y = CRoadSegment::Coordinate(endB ? s.endBy : s.endAy);
        return static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y);
    }
    // What the whole segment costs in its running sense; UINT64_MAX when it cannot be taken.
    uint64_t Cost(const CRoadSegment& s) const
    {
        const auto it = m_costs.find(Key(s));
        return it == m_costs.end() ? UINT64_MAX : it->second;
    }

private:
    static std::pair<uint64_t, uint64_t> Key(const CRoadSegment& s) { return {Node(s, false), Node(s, true)}; }

    std::map<uint64_t, std::vector<std::pair<uint64_t, uint64_t>>> m_edges;
    std::map<std::pair<uint64_t, uint64_t>, uint64_t> m_costs;
};

// The search starts from each candidate's associated segment, its own. A segment's two
// candidates share between them what a move over the whole segment costs.
void ExpectSharesOfTheirSegments(const MapDijkstra& reference, const RouteEndpoint& e)
{
    for (uint32_t i = 0; i < e.GetCandidateCount(); ++i) {
        const cvnRCEndpointCandidate& c = *e.GetCandidate(i);
        EXPECT_EQ(c.associated.SameSegment(c.segment), CRoadSegment::kSameDirection) << i;
        EXPECT_GT(c.startDistanceCopy, 0u) << i;
        for (uint32_t j = i + 1; j < e.GetCandidateCount(); ++j) {
            const cvnRCEndpointCandidate& other = *e.GetCandidate(j);
            if (other.segment.SameSegment(c.segment) == CRoadSegment::kReversed) {
                const uint64_t whole = std::min(reference.Cost(c.segment), reference.Cost(other.segment));
                ASSERT_NE(whole, UINT64_MAX) << i;
                EXPECT_NEAR(double(c.startDistanceCopy) + other.startDistanceCopy, double(whole), 1.0) << i;
            }
        }
    }
}

// The cheapest start stretch, way between the junctions and destination stretch over every pair
// of candidates; UINT64_MAX when no pair is joined.
uint64_t Optimum(const MapDijkstra& reference, const RouteEndpoint& start, const RouteEndpoint& destination)
{
    uint64_t optimum = UINT64_MAX;
    for (uint32_t i = 0; i < start.GetCandidateCount(); ++i) {
        for (uint32_t j = 0; j < destination.GetCandidateCount(); ++j) {
            const cvnRCEndpointCandidate& s = *start.GetCandidate(i);
            const cvnRCEndpointCandidate& d = *destination.GetCandidate(j);
            const uint64_t between =
                reference.Query(MapDijkstra::Node(s.segment, true), MapDijkstra::Node(d.segment, true));
            if (between != UINT64_MAX) {
                optimum = std::min(optimum, s.startDistanceCopy + between + d.startDistanceCopy);
            }
        }
    }
    return optimum;
}

// The path runs without a gap from a start candidate's segment to a destination candidate's
// turned round, and its two candidates' shares and the whole segments between them re-sum to
// the optimum.
void ExpectPathCosts(const MapDijkstra& reference, const RouteEndpoint& start, const RouteEndpoint& destination,
                     const CRoutePath& path, uint64_t optimum)
{
    const uint32_t n = path.GetSegmentCount();
    ASSERT_GE(n, 2u);
    ASSERT_NE(n, CRoutePath::kNoList);
    bool fromStart = false;
    bool toDestination = false;
    uint64_t resum = 0;
    for (uint32_t i = 0; i < start.GetCandidateCount(); ++i) {
        if (path.GetSegment(0)->SameSegment(start.GetCandidate(i)->segment) == CRoadSegment::kSameDirection) {
            fromStart = true;
            resum += start.GetCandidate(i)->startDistanceCopy;
        }
    }
    for (uint32_t j = 0; j < destination.GetCandidateCount(); ++j) {
        if (path.GetSegment(n - 1)->SameSegment(destination.GetCandidate(j)->segment) == CRoadSegment::kReversed) {
            toDestination = true;
            resum += destination.GetCandidate(j)->startDistanceCopy;
        }
    }
    EXPECT_TRUE(fromStart);
    EXPECT_TRUE(toDestination);
    for (uint32_t i = 1; i < n; ++i) {
        const CRoadSegment& a = *path.GetSegment(i - 1);
        const CRoadSegment& b = *path.GetSegment(i);
        ASSERT_TRUE(a.endBx >> 1 == b.endAx >> 1 && a.endBy >> 1 == b.endAy >> 1) << "gap before " << i;
        if (i + 1 < n) {
            ASSERT_NE(reference.Cost(b), UINT64_MAX) << i;
            resum += reference.Cost(b);
        }
    }
    EXPECT_EQ(resum, optimum);
}

class CreateCalculator : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        Draw(fixture);
        ASSERT_TRUE(map.Open());
        session = CMapSetSessions::GetDefaultSession(node);
        ASSERT_NE(session, nullptr);
        // Every level worked by both fronts with weight 1 and no maneuver penalties: the search
        // finds the cheapest route.
        table.Load("/nonexistent/", "", 1);
        cvnRCProfile exact = grid_hierarchy::ExactProfile(1);
        exact.available = 1;
        ASSERT_EQ(table.StoreProfile(kRCQuickest, exact), 1);
        endpoints = SessionRoutePathMap::ForMap(node);
        ASSERT_NE(endpoints, nullptr);
        search = CreateEndpointSearchService(endpoints->GetEndpointSearchMap());
        ASSERT_NE(search, nullptr);
    }
    void TearDown() override
    {
        search.reset();
        endpoints.reset();
        map.Close();
        config.database = nullptr;
        EnginePoolTest::TearDown();
    }

    virtual void Draw(CFixtureRoadNetwork& f) { DrawMap(f); }
    RouteEndpoint Find(GeoPoint position, int destination)
    {
        RouteEndpoint e;
        EXPECT_EQ(search->FindByPosition(position, destination, EndpointSearcher::kNearestOnly, e, nullptr), 0);
        return e;
    }

    CFixtureRoutingMap map;
    CFixtureRoadNetwork& fixture = map.fixture;
    CRoutingConfig& config = map.config;
    CLayerData& layerData = map.layerData;
    CFixtureMapParts& parts = map.parts;
    CMapListNode*& node = map.node;
    CDefaultSession* session = nullptr;
    CRouteProfileTable table;
    std::unique_ptr<SessionRoutePathMap> endpoints;
    std::unique_ptr<IEndpointSearchService> search;
};

// A client's adjuster that closes one record's roads and sees when it is asked.
class ClosingAdjuster final : public IRouteCostAdjuster {
public:
    explicit ClosingAdjuster(uint32_t record) : m_record(record) {}
    uint32_t SegmentCost(const CRoadSegment& segment, uint32_t value, const CDateTime& time) override
    {
        ++asked;
        year = time.year;
        return segment.featureId.recordNumber == m_record ? kRCExcludedCost : value;
    }
    uint32_t MovePenalty(const CRoadSegment&, const CRoadSegment&, uint32_t value, const CDateTime&) override
    {
        return value;
    }
    uint32_t asked = 0;
    uint32_t year = 0;

private:
    uint32_t m_record;
};

// An adjuster that sees how often the attribute tables are locked while the search asks it.
class LockWatcher final : public IRouteCostAdjuster {
public:
    explicit LockWatcher(const CountedRules& rules) : m_rules(rules) {}
    uint32_t SegmentCost(const CRoadSegment&, uint32_t value, const CDateTime&) override
    {
        ++asked;
        fewestLocks = std::min(fewestLocks, m_rules.locks);
        return value;
    }
    uint32_t MovePenalty(const CRoadSegment&, const CRoadSegment&, uint32_t value, const CDateTime&) override
    {
        return value;
    }
    uint32_t asked = 0;
    int fewestLocks = 1 << 30;

private:
    const CountedRules& m_rules;
};

bool UsesRecord(const CRoutePath& path, uint32_t record)
{
    for (uint32_t i = 0; i < path.GetSegmentCount(); ++i) {
        if (path.GetSegment(i)->featureId.recordNumber == record) {
            return true;
        }
    }
    return false;
}

// Between endpoints the endpoint search found: status 0, a path that runs without a gap from a
// start candidate's segment to a destination candidate's turned around, re-sums to its cost,
// and costs what Dijkstra over the written segments gives between the same candidates.
TEST_F(CreateCalculator, CalculatesTheCheapestRouteBetweenFoundEndpoints)
{
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {3, 4}, table);
    ASSERT_NE(calculator, nullptr);
    const uint32_t* params = session->MapSet().RoutingParams();
    EXPECT_EQ(std::vector<uint32_t>(params, params + CMapSet::kRoutingParamCount),
              (std::vector<uint32_t>{0, 3, 7, 0, 0, 0, 0}));

    cvnRCNetworkSuccessors moves(*session->GetRoadNetwork());
    const MapDijkstra reference(fixture, moves);
    const struct Pair {
        const char* name;
        GeoPoint start;
        GeoPoint destination;
    } pairs[] = {
        {"across the map", At(1200, 200), At(8500, 6800)},
        {"onto the one-way avenue", At(6000, 3900), At(9900, 1500)},
        {"against the one-way avenue", At(9900, 1500), At(9900, 6000)},
        {"along the diagonal", At(3100, 1000), At(6400, 6000)},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        const RouteEndpoint start = Find(p.start, 0);
        const RouteEndpoint destination = Find(p.destination, 1);
        ASSERT_GT(start.GetCandidateCount(), 0u);
        ASSERT_GT(destination.GetCandidateCount(), 0u);
        ExpectSharesOfTheirSegments(reference, start);
        ExpectSharesOfTheirSegments(reference, destination);
        const uint64_t optimum = Optimum(reference, start, destination);
        ASSERT_NE(optimum, UINT64_MAX);

        CRoutePath path;
        cvnRCCalcResult result;
        calculator->Calculate(result, start, destination, path, nullptr, nullptr, 0, nullptr);
        ASSERT_EQ(result.status, 0);
        EXPECT_DOUBLE_EQ(result.cost, config.LengthToDistance(static_cast<uint32_t>(optimum)));
        ASSERT_NO_FATAL_FAILURE(ExpectPathCosts(reference, start, destination, path, optimum));
        EXPECT_GT(result.length, 0.0);
        EXPECT_GT(result.time, 0.0);
    }
}

// Dijkstra over the directed segments, turn by turn: a move into the next segment is refused
// when the turn mask the geometry keeps for the arriving segment's far end has the bit of the
// next segment's key byte in the sense running into the junction; no turn back onto the same
// segment. The cheapest start share, segments between and destination share.
uint64_t LegalOptimum(const CFixtureRoadNetwork& fixture, const CFixtureSegmentGeometry& geometry,
                      cvnRCNetworkSuccessors& moves, const RouteEndpoint& start, const RouteEndpoint& destination)
{
    using Way = std::tuple<uint32_t, uint32_t, uint32_t>;   // record, point index A, point index B
    const auto way = [](const CRoadSegment& s) { return Way{s.featureId.recordNumber, s.PointIndexA(), s.PointIndexB()}; };
    std::map<Way, std::pair<CRoadSegment, uint64_t>> ways;
    for (const CFixtureRoadNetwork::Feature& f : fixture.Features()) {
        for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
            const CRoadSegment s = CFixtureSegmentGeometry::Segment(f, e);
            for (const CRoadSegment& w : {s, s.Reversed()}) {
                cvnRCSuccessor move;
                bool travelled = false;
                const uint32_t code = w.DirectionCode();
                if ((code == CRoadSegment::kBothWays || code == CRoadSegment::kOneWayAToB) &&
                    moves.MakeMove(w, move, travelled) && travelled) {
                    ways[way(w)] = {w, move.costWord};
                }
            }
        }
    }
    const auto allowed = [&](const CRoadSegment& from, const CRoadSegment& to) {
        if (MapDijkstra::Node(from, true) != MapDijkstra::Node(to, false) || to.SameSegment(from) != CRoadSegment::kDifferent) {
            return false;
        }
        const auto mask = geometry.turnMasks.find({from.featureId.recordNumber, from.PointIndexA(), from.PointIndexB(), 1});
        uint8_t key = 255;
        return mask == geometry.turnMasks.end() || !CFixtureSegmentGeometry::KeyByte(to.Reversed(), key) ||
               (mask->second >> key & 1u) == 0;
    };
    std::map<Way, uint64_t> best;
    using Item = std::pair<uint64_t, Way>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    for (uint32_t i = 0; i < start.GetCandidateCount(); ++i) {
        const cvnRCEndpointCandidate& c = *start.GetCandidate(i);
        best[way(c.segment)] = c.startDistanceCopy;
        open.push({c.startDistanceCopy, way(c.segment)});
    }
    uint64_t optimum = UINT64_MAX;
    while (!open.empty()) {
        const auto [d, w] = open.top();
        open.pop();
        if (d != best[w] || d >= optimum) {
            continue;
        }
        const auto at = ways.find(w);
        const CRoadSegment from = at != ways.end() ? at->second.first : start.GetCandidate(0)->segment;
        for (uint32_t j = 0; j < destination.GetCandidateCount(); ++j) {
            const cvnRCEndpointCandidate& c = *destination.GetCandidate(j);
            if (allowed(from, c.segment.Reversed())) {
                optimum = std::min(optimum, d + c.startDistanceCopy);
            }
        }
        for (const auto& [next, entry] : ways) {
            if (!allowed(from, entry.first)) {
                continue;
            }
            const auto known = best.find(next);
            if (known == best.end() || d + entry.second < known->second) {
                best[next] = d + entry.second;
                open.push({d + entry.second, next});
            }
        }
    }
    return optimum;
}

// A turn the map forbids is never taken: with a turn of the cheapest route forbidden, the route
// turns elsewhere and costs the cheapest legal route, which is dearer.
TEST_F(CreateCalculator, ARouteAvoidsATurnTheMapForbidsAndCostsTheLegalOptimum)
{
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {3, 4}, table);
    ASSERT_NE(calculator, nullptr);
    cvnRCNetworkSuccessors moves(*session->GetRoadNetwork());
    const RouteEndpoint start = Find(At(1200, 200), 0);
    const RouteEndpoint destination = Find(At(8500, 6800), 1);
    ASSERT_GT(start.GetCandidateCount(), 0u);
    ASSERT_GT(destination.GetCandidateCount(), 0u);

    CRoutePath open;
    cvnRCCalcResult result;
    calculator->Calculate(result, start, destination, open, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(result.status, 0);
    const uint64_t unrestricted = LegalOptimum(fixture, map.geometry, moves, start, destination);
    ASSERT_EQ(result.cost, config.LengthToDistance(static_cast<uint32_t>(unrestricted)));
    const uint32_t n = open.GetSegmentCount();
    ASSERT_GE(n, 4u);

    // Forbid each turn of that route in turn, those out of the start segment and into the
    // destination's too.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const CRoadSegment from = *open.GetSegment(i);
        const CRoadSegment to = *open.GetSegment(i + 1);
        uint8_t key = 255;
        ASSERT_TRUE(CFixtureSegmentGeometry::KeyByte(to.Reversed(), key));
        map.geometry.turnMasks.clear();
        map.geometry.turnMasks[{from.featureId.recordNumber, from.PointIndexA(), from.PointIndexB(), 1}] = 1u << key;
        SCOPED_TRACE(::testing::Message() << "forbidden after segment " << i);
        // Found again: an endpoint carries the turn mask of its segment's junction.
        const RouteEndpoint from0 = Find(At(1200, 200), 0);
        const RouteEndpoint to0 = Find(At(8500, 6800), 1);
        const uint64_t legal = LegalOptimum(fixture, map.geometry, moves, from0, to0);
        ASSERT_NE(legal, UINT64_MAX);
        EXPECT_GT(legal, unrestricted);

        std::unique_ptr<IRouteCalculator> fresh = cvnRC_CreateCalculator(node, {3, 4}, table);
        ASSERT_NE(fresh, nullptr);
        CRoutePath path;
        fresh->Calculate(result, from0, to0, path, nullptr, nullptr, 0, nullptr);
        ASSERT_EQ(result.status, 0);
        EXPECT_DOUBLE_EQ(result.cost, config.LengthToDistance(static_cast<uint32_t>(legal)));
        for (uint32_t k = 0; k + 1 < path.GetSegmentCount(); ++k) {
            EXPECT_FALSE(path.GetSegment(k)->SameSegment(from) == CRoadSegment::kSameDirection &&
                         path.GetSegment(k + 1)->SameSegment(to) == CRoadSegment::kSameDirection)
                << "the forbidden turn at " << k;
        }
    }
}

// Eight roads cut out of a bent grid whose shapes pass through junctions between their ends:
// 589 and 4157 cross at a shape point inside both, 1173 leaves 4173 in the middle of its shape,
// and 4221 (every seventh record is one-way against its drawing) runs north to south only.
class ShapeJunctions : public CreateCalculator {
protected:
    struct Road {
        uint32_t record;
        std::vector<GeoMapPoint> points;
    };
    static const std::vector<Road>& Roads()
    {
        static const std::vector<Road> roads = {
            {589, {{2452, 1723}, {2636, 1709}, {2799, 1753}, {2981, 1722}, {3141, 1725}, {3351, 1719}}},
            {1173, {{3014, 2616}, {3129, 2608}, {3369, 2637}}},
            {1261, {{2969, 2776}, {3170, 2793}}},
            {2053, {{2471, 4444}, {2602, 4391}, {2796, 4430}, {2947, 4432}}},
            {4157, {{2958, 1564}, {2981, 1722}, {2975, 1878}}},
            {4173, {{2975, 1878}, {2962, 2064}, {2959, 2246}, {2981, 2407}, {3014, 2616}, {2969, 2776}}},
            {4221, {{2969, 2776}, {2983, 2995}, {2969, 3175}, {3013, 3371}, {3013, 3491}}},
            {4229, {{3013, 3491}, {2973, 3686}, {2954, 3898}, {2990, 4092}, {2974, 4258}, {2947, 4432}}},
        };
        return roads;
    }
    // The middle of a road's shape edge.
    static GeoPoint MidEdge(uint32_t record, uint32_t edge)
    {
        for (const Road& r : Roads()) {
            if (r.record == record) {
                const GeoMapPoint a = r.points[edge];
                const GeoMapPoint b = r.points[edge + 1];
                return At((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
            }
        }
        return {};
    }
    void Draw(CFixtureRoadNetwork& f) override
    {
        for (const Road& r : Roads()) {
            CFixtureRoadNetwork::Feature feature;
            feature.record = r.record;
            feature.points = r.points;
            f.AddFeature(feature);
        }
    }
};

// Junctions where a front's list of moves has two entries are real junctions, not bends: the
// route leaves 4221 onto 4173 where 1261 joins, passes 1173's junction and is built, gapless
// and at the optimum. Northwards the one-way road leaves no way: none is found.
TEST_F(ShapeJunctions, ARouteThroughJunctionsInsideFeatureShapesIsBuiltAtTheOptimum)
{
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {0, 0}, table);
    ASSERT_NE(calculator, nullptr);
    cvnRCNetworkSuccessors moves(*session->GetRoadNetwork());
    const MapDijkstra reference(fixture, moves);
    const struct Pair {
        const char* name;
        GeoPoint start;
        GeoPoint destination;
        bool reachable;
    } pairs[] = {
        {"2053 to 589", MidEdge(2053, 1), MidEdge(589, 2), true},
        {"589 to 1173", MidEdge(589, 2), MidEdge(1173, 1), true},
        {"1261 to 4157", MidEdge(1261, 0), MidEdge(4157, 0), true},
        {"4229 to 4173", MidEdge(4229, 2), MidEdge(4173, 2), true},
        {"1173 to 2053", MidEdge(1173, 1), MidEdge(2053, 1), false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        const RouteEndpoint start = Find(p.start, 0);
        const RouteEndpoint destination = Find(p.destination, 1);
        ASSERT_GT(start.GetCandidateCount(), 0u);
        ASSERT_GT(destination.GetCandidateCount(), 0u);
        const uint64_t optimum = Optimum(reference, start, destination);
        CRoutePath path;
        cvnRCCalcResult result;
        calculator->Calculate(result, start, destination, path, nullptr, nullptr, 0, nullptr);
        if (!p.reachable) {
            EXPECT_EQ(optimum, UINT64_MAX);
            EXPECT_EQ(result.status, 1);
            continue;
        }
        ASSERT_NE(optimum, UINT64_MAX);
        ASSERT_EQ(result.status, 0);
        EXPECT_DOUBLE_EQ(result.cost, config.LengthToDistance(static_cast<uint32_t>(optimum)));
        ASSERT_NO_FATAL_FAILURE(ExpectPathCosts(reference, start, destination, path, optimum));
    }
}

// A timed calculation holds row 1 of the keyed attribute tables while its search runs and gives
// it back on its way out, a failed one too; the row is never locked twice nor given back unheld.
TEST_F(CreateCalculator, ATimedCalculationHoldsTheAttributeRowOnlyForItsLegs)
{
    EXPECT_EQ(session->GetTileInfo(1), 0);   // no tables
    EXPECT_FALSE(session->HoldsTileInfo());
    RulesDatabase database;
    config.database = &database;
    ASSERT_NE(config.GetAttributeTables(), nullptr);
    CountedRules& rules = *database.rules;

    EXPECT_EQ(session->GetTileInfo(1), 1);
    EXPECT_EQ(rules.locks, 1);
    EXPECT_EQ(session->GetTileInfo(1), 0);
    EXPECT_EQ(rules.locks, 1);
    EXPECT_EQ(session->GetTileInfo(0), 1);
    EXPECT_EQ(rules.locks, 0);
    EXPECT_EQ(session->GetTileInfo(0), 0);
    EXPECT_EQ(rules.locks, 0);
    EXPECT_EQ(session->GetTileCount(), 0u);

    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {0, 0}, table);
    ASSERT_NE(calculator, nullptr);
    const RouteEndpoint start = Find(At(1200, 200), 0);
    const RouteEndpoint destination = Find(At(8500, 6800), 1);
    const RouteEndpoint nowhere;
    // The search's moves are priced while the row is held.
    LockWatcher watcher(rules);
    const cvnRCDateTime when{2026, 12, 20, 8, 0, 0};
    const cvnRCDepartureHolder departure{&when};
    cvnRCRouteRequest request;
    request.departure = &departure;
    request.costAdjuster = &watcher;
    for (const RouteEndpoint* to : {&destination, &nowhere}) {
        CRoutePath path;
        cvnRCCalcResult result;
        calculator->Calculate(result, start, *to, path, &request, nullptr, 1, nullptr);
        EXPECT_EQ(result.status, to == &destination ? 0 : 2);
        EXPECT_EQ(rules.locks, 0);
        EXPECT_FALSE(session->HoldsTileInfo());
    }
    ASSERT_GT(watcher.asked, 0u);
    EXPECT_EQ(watcher.fewestLocks, 1);
    // A session that goes while it holds the row gives it back.
    ASSERT_EQ(session->GetTileInfo(1), 1);
    calculator.reset();
    search.reset();
    endpoints.reset();
    delete node;
    node = nullptr;
    EXPECT_EQ(rules.locks, 0);
    config.database = nullptr;
}

// What the calculation reads of the map through the session, on the written map.
TEST_F(CreateCalculator, TheSessionAnswersTheCalculationsMapQuestions)
{
    SessionCalculationMap map(*session);
    config.AllocMapRecords(3);
    ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
    config.records.resize(3);
    config.records[1].mapType = CMapRoutingRecord::kApproximated;
    config.records[1].routingSetCount = 3;
    config.records[1].countryCode = 0x4544;
    const struct Layer {
        uint32_t layer;
        bool routable;
        uint32_t flags;
        int32_t region;
    } layers[] = {{0, true, 1, -1}, {1, true, 3, 0x4544}, {2, false, 0, -1}, {3, false, 0, -1}};
    ConfigLegMap legLayers;
    SessionTransitionMap transitions(session->GetRoadNetwork());
    for (const Layer& l : layers) {
        // Only a detailed map's roads are routable roads; every layer with levels has level 0.
        EXPECT_EQ(transitions.IsRoutableRoadLayer(l.layer), l.layer == 0) << l.layer;
        EXPECT_EQ(transitions.LayerHasLevelZero(l.layer), l.flags != 0) << l.layer;
        EXPECT_EQ(map.IsLayerRoutable(l.layer), l.routable) << l.layer;
        EXPECT_EQ(config.GetLayerFlags(l.layer), l.flags) << l.layer;
        EXPECT_EQ(legLayers.LayerFlags(l.layer), l.flags) << l.layer;
        EXPECT_EQ(legLayers.LayerRegion(l.layer), l.region) << l.layer;
    }

    // The map has no time-of-day layer: no turn is restricted either way.
    const CRoadSegment east = CFixtureSegmentGeometry::Segment(fixture.Features()[0], 0);
    const CRoadSegment north = CFixtureSegmentGeometry::Segment(fixture.Features()[4], 0);
    uint8_t exitKey = 7;
    uint8_t entryKey = 9;
    for (const uint32_t direction : {0u, 1u}) {
        EXPECT_EQ(transitions.GetTurnRestrictionKind(east, north, direction, exitKey, entryKey), 0u);
    }
    EXPECT_EQ(exitKey, 7);
    EXPECT_EQ(entryKey, 9);
    EXPECT_EQ(transitions.TimeRulesFor(east), nullptr);
    uint32_t record = 0;
    EXPECT_FALSE(transitions.TrafficRecordOf(east, record));

    // 0.01 degrees along the equator.
    EXPECT_NEAR(map.StraightKm({0, 0}, {1000, 0}), 1.112, 0.005);
    EXPECT_EQ(map.StraightKm({500, 500}, {500, 500}), 0.0);
    EXPECT_EQ(map.BaseSpeed(), 130);
    EXPECT_EQ(map.DistanceToLength(1.5), config.DistanceToLength(1.5));

    // Keys are whole 32-bit values; a trailing part of one is dropped.
    const int32_t keys[] = {5, -1, 3};
    map.SetSearchKey(keys, sizeof keys);
    EXPECT_EQ(session->MapSet().SearchKeys(), (std::vector<int32_t>{-1, 3, 5}));
    map.SetSearchKey(keys, 7);
    EXPECT_EQ(session->MapSet().SearchKeys(), (std::vector<int32_t>{5}));
    map.SetSearchKey(keys, 3);
    EXPECT_TRUE(session->MapSet().SearchKeys().empty());
    map.SetSearchKey(keys, sizeof keys);
    map.SetSearchKey(nullptr, 12);
    EXPECT_TRUE(session->MapSet().SearchKeys().empty());
    EXPECT_NE(map.BlockedMap(), nullptr);
    EXPECT_NE(map.TimeMap(), nullptr);

    CRoutingConfig::SetCurrent(nullptr);
    EXPECT_FALSE(map.IsLayerRoutable(0));
    EXPECT_EQ(map.StraightKm({0, 0}, {1000, 0}), 0.0);
    CRoutingConfig::SetCurrent(&config);
}

// A request's search key is the map set's during the calculation only.
TEST_F(CreateCalculator, TheRequestsSearchKeyIsClearedAfterTheCalculation)
{
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {0, 0}, table);
    ASSERT_NE(calculator, nullptr);
    const int32_t keys[] = {9, 4};
    cvnRCRouteRequest request;
    request.searchKey = keys;
    request.searchKeyLength = sizeof keys;
    session->MapSet().SetSearchKey(keys, 2);
    CRoutePath path;
    cvnRCCalcResult result;
    calculator->Calculate(result, Find(At(1200, 200), 0), Find(At(8500, 6800), 1), path, &request, nullptr, 0,
                          nullptr);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(session->MapSet().SearchKeys().empty());
}

TEST_F(CreateCalculator, AMapSetWithoutADefaultSessionGivesNone)
{
    EXPECT_EQ(cvnRC_CreateCalculator(nullptr, {1, 2}, table), nullptr);
    // A map without a context, and one whose sessions have no parts to be made with.
    CMapListNode* bare = new CMapListNode;
    EXPECT_EQ(cvnRC_CreateCalculator(bare, {1, 2}, table), nullptr);
    delete bare;
    CMapListNode* other = new CMapListNode;
    CMapListNode::Init(other, map.NewContext(), nullptr, true);
    CMapSetSessions::SetPartsFactory(nullptr);
    EXPECT_EQ(cvnRC_CreateCalculator(other, {1, 2}, table), nullptr);
    CMapSetSessions::SetPartsFactory(&parts);
    delete other;
}

// Without chain records the search has nothing to read its levels from: the calculator is made,
// and its legs fail.
TEST_F(CreateCalculator, AMapSetWithoutChainRecordsGivesLegsThatFail)
{
    const RouteEndpoint start = Find(At(1200, 200), 0);
    const RouteEndpoint destination = Find(At(8500, 6800), 1);
    CMapListNode* other = new CMapListNode;
    CMapListNode::Init(other, map.NewContext(), nullptr, true);
    parts.chains = false;
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(other, {0, 0}, table);
    ASSERT_NE(calculator, nullptr);
    CRoutePath path;
    cvnRCCalcResult result;
    calculator->Calculate(result, start, destination, path, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(result.status, 2);
    calculator.reset();
    delete other;
}

// The routing context and router state hang off the session: a calculator made later on the
// same map set sees the options an earlier one set.
TEST_F(CreateCalculator, TheRoutingContextStaysWithTheSession)
{
    cvnRCRouteOptions options;
    options.searchMode = 0;
    options.arrivalTolerancePercent = 12;
    {
        std::unique_ptr<IRouteCalculator> first = cvnRC_CreateCalculator(node, {0, 0}, table);
        ASSERT_NE(first, nullptr);
        first->SetOptions(options);
        first->SetAttributeAction(6, 0);
    }
    ASSERT_NE(cvnRC_GetRouterState(session), nullptr);
    EXPECT_EQ(cvnRC_GetRouterState(session)->options.searchMode, 0u);
    std::unique_ptr<IRouteCalculator> second = cvnRC_CreateCalculator(node, {0, 0}, table);
    ASSERT_NE(second, nullptr);
    cvnRCRouteOptions seen;
    second->GetOptions(seen);
    EXPECT_EQ(seen.searchMode, 0u);
    EXPECT_EQ(seen.arrivalTolerancePercent, 12);
    EXPECT_EQ(second->GetAttributeAction(6), 0u);
}

// With a stop found by the endpoint search: the first leg ends at the stop, the second starts
// on the segment where the first arrived, the path carries one via marker where the first leg
// ends, and the route costs what the two legs cost calculated one by one.
TEST_F(CreateCalculator, AStopJoinsTwoLegsCalculatedOverTheMap)
{
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {0, 0}, table);
    ASSERT_NE(calculator, nullptr);
    const RouteEndpoint start = Find(At(1200, 200), 0);
    const RouteEndpoint destination = Find(At(8500, 6800), 1);
    RouteStop stop;
    ASSERT_EQ(search->FindStop(At(9900, 1500), 0, stop), 0);
    RouteStopList stops;
    ASSERT_EQ(stops.Append(stop), 1);
    const cvnRCStopListHolder holder{0, &stops};

    CRoutePath first;
    cvnRCCalcResult one;
    calculator->Calculate(one, start, stop.GetSecondEndpoint(), first, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(one.status, 0);
    RouteEndpoint from;
    ASSERT_TRUE(cvnRC_LegStartFromStop(stop.GetFirstEndpoint(), first, false, 0, from));
    CRoutePath second;
    cvnRCCalcResult two;
    calculator->Calculate(two, from, destination, second, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(two.status, 0);

    CRoutePath path;
    cvnRCCalcResult both;
    calculator->Calculate(both, start, destination, path, nullptr, &holder, 0, nullptr);
    ASSERT_EQ(both.status, 0);
    EXPECT_DOUBLE_EQ(both.cost, one.cost + two.cost);
    EXPECT_DOUBLE_EQ(both.length, one.length + two.length);
    ASSERT_EQ(path.GetMarkerCount(), 1u);
    EXPECT_EQ(path.GetMarker(0).segmentIndex, first.GetSegmentCount() - 1);
    const uint32_t n = path.GetSegmentCount();
    ASSERT_EQ(n, first.GetSegmentCount() + second.GetSegmentCount() - 1);
    for (uint32_t i = 1; i < n; ++i) {
        const CRoadSegment& a = *path.GetSegment(i - 1);
        const CRoadSegment& b = *path.GetSegment(i);
        ASSERT_TRUE(a.endBx >> 1 == b.endAx >> 1 && a.endBy >> 1 == b.endAy >> 1) << "gap before " << i;
    }
}

// With a departure the client's cost adjuster prices every move of the search: closing the
// diagonal sends the route round the avenues, at what Dijkstra without the diagonal gives.
// Without a departure it is not asked, as no time-dependent rule applies.
TEST_F(CreateCalculator, WithADepartureTheClientsCostAdjusterPricesTheMoves)
{
    constexpr uint32_t kDiagonal = 61;
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {0, 0}, table);
    ASSERT_NE(calculator, nullptr);
    const RouteEndpoint start = Find(At(1200, 200), 0);
    const RouteEndpoint destination = Find(At(8500, 6800), 1);
    ClosingAdjuster closing(kDiagonal);
    cvnRCRouteRequest request;
    request.costAdjuster = &closing;

    CRoutePath plain;
    cvnRCCalcResult result;
    calculator->Calculate(result, start, destination, plain, &request, nullptr, 0, nullptr);
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(UsesRecord(plain, kDiagonal));
    EXPECT_EQ(closing.asked, 0u);

    const cvnRCDateTime when{2026, 12, 20, 8, 0, 0};
    const cvnRCDepartureHolder departure{&when};
    request.departure = &departure;
    CRoutePath around;
    calculator->Calculate(result, start, destination, around, &request, nullptr, 0, nullptr);
    ASSERT_EQ(result.status, 0);
    EXPECT_FALSE(UsesRecord(around, kDiagonal));
    EXPECT_GT(closing.asked, 0u);
    EXPECT_EQ(closing.year, 2026u);

    cvnRCNetworkSuccessors moves(*session->GetRoadNetwork());
    const MapDijkstra reference(fixture, moves, {kDiagonal});
    uint64_t optimum = UINT64_MAX;
    for (uint32_t i = 0; i < start.GetCandidateCount(); ++i) {
        for (uint32_t j = 0; j < destination.GetCandidateCount(); ++j) {
            const cvnRCEndpointCandidate& s = *start.GetCandidate(i);
            const cvnRCEndpointCandidate& d = *destination.GetCandidate(j);
            const uint64_t between =
                reference.Query(MapDijkstra::Node(s.segment, true), MapDijkstra::Node(d.segment, true));
            if (between != UINT64_MAX) {
                optimum = std::min(optimum, s.startDistanceCopy + between + d.startDistanceCopy);
            }
        }
    }
    ASSERT_NE(optimum, UINT64_MAX);
    EXPECT_DOUBLE_EQ(result.cost, config.LengthToDistance(static_cast<uint32_t>(optimum)));
}

// What the session answers a calculation, with the search's memory in a block of the caller's.
class BlockMemoryMap final : public IRCCalculationMap {
public:
    BlockMemoryMap(CDefaultSession& session, std::vector<uint8_t>& block) : m_session(session), m_block(block) {}
    bool IsLayerRoutable(uint32_t layerId) override { return m_session.IsLayerRoutable(layerId); }
    double StraightKm(GeoMapPoint a, GeoMapPoint b) override { return m_session.StraightKm(a, b); }
    void SetTileInfo(int on) override { m_session.SetTileInfo(on); }
    void SetSearchKey(const void* data, uint32_t length) override { m_session.SetSearchKey(data, length); }
    int16_t BaseSpeed() override { return m_session.BaseSpeed(); }
    uint32_t DistanceToLength(double distance) override { return m_session.DistanceToLength(distance); }
    IBlockedSetMap* BlockedMap() override { return m_session.BlockedMap(); }
    IEndpointTimeMap* TimeMap() override { return m_session.TimeMap(); }
    cvnRCMemoryRequest MemorySettings() override
    {
        cvnRCMemoryRequest r;
        r.kind = cvnRCMemoryRequest::kOwnBlock;
        r.blockStart = reinterpret_cast<uintptr_t>(m_block.data());
        r.blockEnd = r.blockStart + m_block.size();
        return r;
    }
    void ReportError(int code) override { m_session.ReportError(code); }

private:
    SessionCalculationMap m_session;
    std::vector<uint8_t>& m_block;
};

// The search's memory as the set-up prepared it: in a block of the caller's, the work sets'
// nodes take pages from the block's bottom and the level's successor cache, which keeps the
// moves asked of the road network, pages from its top. The route is the one the engine pool's
// search finds.
class BlockMemoryRoute : public CreateCalculator {
protected:
    void TearDown() override
    {
        // The router state stays with the session: its regions go before the block does.
        if (cvnRCRouterState* router = cvnRC_GetRouterState(session)) {
            router->memory.Regions().ReleaseAll();
        }
        CreateCalculator::TearDown();
    }

    std::vector<uint8_t> block = std::vector<uint8_t>(64 * kRCSearchPageSize);
};

TEST_F(BlockMemoryRoute, TheSearchKeepsItsNodesAndSuccessorCachesInTheCallersBlock)
{
    cvnRCContext* context = cvnRC_GetContext(session);
    cvnRCRouterState* router = cvnRC_GetRouterState(session);
    ASSERT_NE(context, nullptr);
    ASSERT_NE(router, nullptr);
    SessionRouteLeg leg(*session, *context, *router);
    ASSERT_TRUE(leg.IsComplete());
    SessionCalculationMap poolMap(*session);
    BlockMemoryMap blockMap(*session, block);
    cvnRCCalculator pooled(*context, *router, table, poolMap, leg);
    cvnRCCalculator inBlock(*context, *router, table, blockMap, leg);
    SearchRegionManager& regions = router->memory.Regions();
    const uintptr_t start = reinterpret_cast<uintptr_t>(block.data());
    const uintptr_t end = start + block.size();

    const struct Pair {
        const char* name;
        GeoPoint start;
        GeoPoint destination;
    } pairs[] = {
        {"across the map", At(1200, 200), At(8500, 6800)},
        {"against the one-way avenue", At(9900, 1500), At(9900, 6000)},
        {"corner to corner", At(7000, 100), At(100, 6950)},
    };
    std::vector<cvnRCCalcResult> poolResults;
    std::vector<uint32_t> poolSegments;
    for (const Pair& p : pairs) {
        CRoutePath path;
        cvnRCCalcResult result;
        pooled.Calculate(result, Find(p.start, 0), Find(p.destination, 1), path, nullptr, nullptr, 0, nullptr);
        ASSERT_EQ(result.status, 0) << p.name;
        poolResults.push_back(result);
        poolSegments.push_back(path.GetSegmentCount());
    }
    // The engine pool gives no block: no region is made.
    EXPECT_EQ(regions.RegionCount(), 0u);

    constexpr uint32_t kSuccessorQueries = 9;
    for (size_t i = 0; i < std::size(pairs); ++i) {
        SCOPED_TRACE(pairs[i].name);
        CRoutePath path;
        cvnRCCalcResult result;
        inBlock.Calculate(result, Find(pairs[i].start, 0), Find(pairs[i].destination, 1), path, nullptr, nullptr, 0,
                          nullptr);
        ASSERT_EQ(result.status, 0);
        EXPECT_DOUBLE_EQ(result.cost, poolResults[i].cost);
        EXPECT_EQ(path.GetSegmentCount(), poolSegments[i]);

        // The level's cache is still held after the search, in pages off the block's top, with
        // a list for every junction the search asked about.
        ASSERT_EQ(regions.RegionCount(), 1u);
        EXPECT_GT(regions.RegionUse(), 0u);
        EXPECT_GE(regions.Pages().top, start);
        EXPECT_LT(regions.Pages().top, end);
        cvnRCSuccessorCache* cache = nullptr;
        for (uint32_t slot = 0; slot < kRoutingMaxSets && cache == nullptr; ++slot) {
            cache = static_cast<cvnRCSuccessorCache*>(regions.GetRegion(slot, false));
        }
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->Count(0) + cache->Count(1), context->statistics[kSuccessorQueries]);
        uint32_t size = 0;
        uint32_t used = 0;
        ASSERT_EQ(router->memory.GetMemoryUse(size, used), 1);
        EXPECT_EQ(size, block.size());
        // Beside the cache, the nodes' pages from the bottom.
        EXPECT_GT(used, regions.RegionUse());
    }
}

// The engine pool's blocks of one size, counted as they are asked for.
struct SizedPool {
    static inline uint32_t size = 0;
    static inline int asked = 0;
    static void* Alloc(uint32_t n)
    {
        asked += n == size ? 1 : 0;
        return cvnMapTesting::CCountingEnginePool::Alloc(n);
    }
};

// Without a block of the caller's, the session names the engine pool: the work sets' first node
// pages (300 records each) are the pool's, one for each front, and go back to it with the search.
TEST_F(CreateCalculator, TheSearchsNodePagesAreTheEnginePools)
{
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {0, 0}, table);
    ASSERT_NE(calculator, nullptr);
    const RouteEndpoint start = Find(At(1200, 200), 0);
    const RouteEndpoint destination = Find(At(8500, 6800), 1);
    SizedPool::size = cvnRCNodeTable::kHeapFirstPage * sizeof(cvnRCNode);
    SizedPool::asked = 0;
    EngPoolSetCallbacks(&SizedPool::Alloc, &Pool::Realloc, &Pool::Free, &Pool::Size);
    const int live = Pool::live;
    CRoutePath path;
    cvnRCCalcResult result;
    calculator->Calculate(result, start, destination, path, nullptr, nullptr, 0, nullptr);
    EngPoolSetCallbacks(&Pool::Alloc, &Pool::Realloc, &Pool::Free, &Pool::Size);
    ASSERT_EQ(result.status, 0);
    EXPECT_GE(SizedPool::asked, 2);
    EXPECT_EQ(Pool::live, live);
}

// The map service's own parts over the same roads read as records of a road-feature layer:
// the default session's road network, decoders and geometry are the map database's readers,
// and the calculator finds the route Dijkstra over the written segments finds.
class ProductionPartsRoute : public cvnMapTesting::EnginePoolTest {
protected:
    static constexpr uint32_t kFeatureLayer = 40;

    void SetUp() override
    {
        EnginePoolTest::SetUp();
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        CMapRoutingRecord& r = config.records[0];
        r.ResetDirections();
        r.groupCount = 1;
        r.groupLayers[0] = kFeatureLayer;
        r.rdbLayers[0] = kRoutingNoValue;   // no arcs: segments run from shape point to shape point
        r.primLsQty = 0;
        CRoutingConfig::SetCurrent(&config);
        CRoutingSummary::Refresh();
        CFixtureRoadNetwork drawn;
        DrawMap(drawn);
        records.scale = &config.coordScale;
        records.AddLayer(kFeatureLayer, 13, 60, 0);
        for (CFixtureRoadNetwork::Feature f : drawn.Features()) {
            f.layer = kFeatureLayer;
            f.cell = f.record;
            f.block.presence = 1;
            records.AddFeature(f);
        }
        EngSetRecordDecoderKinds(&records);
        auto* context = new CMapContext;
        context->layerData = &layerData;
        context->coordSystem = new CCoordSystem(0.5, &config.coordScale);
        CMapListNode::Init(node, context, nullptr, true);
        CMapSetSessions::SetPartsFactory(&parts);
        session = CMapSetSessions::GetDefaultSession(node);
        ASSERT_NE(session, nullptr);
        table.Load("/nonexistent/", "", 1);
        cvnRCProfile exact = grid_hierarchy::ExactProfile(1);
        exact.available = 1;
        ASSERT_EQ(table.StoreProfile(kRCQuickest, exact), 1);
    }
    void TearDown() override
    {
        delete node;
        CMapSetSessions::SetPartsFactory(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EngFreeAllocators();
        EnginePoolTest::TearDown();
    }

    CFixtureRoadNetwork records;
    CRoutingConfig config;
    CLayerData layerData;
    CMapSetPartsFactory parts{&records};
    CMapListNode* node = new CMapListNode;
    CDefaultSession* session = nullptr;
    CRouteProfileTable table;
};

TEST_F(ProductionPartsRoute, TheSessionsRoadNetworkIsTheMapDatabasesAndARouteIsCalculatedOnIt)
{
    CMapSet& set = session->MapSet();
    ASSERT_NE(session->GetRoadNetwork(), nullptr);
    EXPECT_NE(dynamic_cast<CSegmentGeometry*>(set.Peek(MapSetPart::kSegmentGeometry)), nullptr);
    EXPECT_NE(dynamic_cast<CSegmentAttributeReader*>(set.Peek(MapSetPart::kSegmentAttributes)), nullptr);
    EXPECT_NE(dynamic_cast<CArcDecoder*>(set.Peek(MapSetPart::kArcDecoder)), nullptr);
    EXPECT_NE(dynamic_cast<CNodeDecoder*>(set.Peek(MapSetPart::kNodeDecoder)), nullptr);
    EXPECT_EQ(session->GetRoadNetwork()->RecordSources().access, &records);

    std::unique_ptr<SessionRoutePathMap> endpoints = SessionRoutePathMap::ForMap(node);
    ASSERT_NE(endpoints, nullptr);
    std::unique_ptr<IEndpointSearchService> search = CreateEndpointSearchService(endpoints->GetEndpointSearchMap());
    ASSERT_NE(search, nullptr);
    RouteEndpoint start;
    RouteEndpoint destination;
    ASSERT_EQ(search->FindByPosition(At(1200, 200), 0, EndpointSearcher::kNearestOnly, start, nullptr), 0);
    ASSERT_EQ(search->FindByPosition(At(8500, 6800), 1, EndpointSearcher::kNearestOnly, destination, nullptr), 0);
    ASSERT_GT(start.GetCandidateCount(), 0u);
    ASSERT_GT(destination.GetCandidateCount(), 0u);

    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {0, 0}, table);
    ASSERT_NE(calculator, nullptr);
    CRoutePath path;
    cvnRCCalcResult result;
    calculator->Calculate(result, start, destination, path, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(result.status, 0);
    const uint32_t n = path.GetSegmentCount();
    ASSERT_NE(n, CRoutePath::kNoList);

    // The segments as the map database cuts the features: from junction to junction.
    auto* geometry = dynamic_cast<CSegmentGeometry*>(set.Peek(MapSetPart::kSegmentGeometry));
    ASSERT_NE(geometry, nullptr);
    const auto segmentAt = [geometry](const CFixtureRoadNetwork::Feature& f, uint32_t e) {
        CFeatureKey key;
        key.recordNumber = f.cell;
        key.value = static_cast<uint16_t>(f.record);
        key.mapIndex = 0;
        key.level = 0;
        CRoadSegment s;
        if (!geometry->SegmentAtPoint(key, e, 0, &s)) {
            return CRoadSegment{};
        }
        return s;
    };
    cvnRCNetworkSuccessors moves(*session->GetRoadNetwork());
    const MapDijkstra reference(records, moves, {}, segmentAt);
    // A move costs what the map database keeps for its segment (a shape's cost distance at its
    // speed), not the travel time of its measured length.
    for (uint32_t i = 0; i < n; ++i) {
        cvnRCSuccessor move;
        bool travelled = false;
        ASSERT_TRUE(moves.MakeMove(*path.GetSegment(i), move, travelled)) << i;
        int32_t length = -1;
        int32_t kept = -1;
        ASSERT_EQ(session->GetRoadNetwork()->GetSegmentMeasure(move.toSegment, length, kept), 1) << i;
        ASSERT_GT(kept, 0) << i;
        uint32_t travel = static_cast<uint32_t>(length);
        GeoTravelTime(move.toSegment.SpeedCategory(), travel);
        EXPECT_EQ(move.costWord, static_cast<uint32_t>(kept)) << i;
        EXPECT_NE(move.costWord, travel) << i;
    }
    // The stretches to the first junction and from the last are priced on the scale of the moves
    // between them: the whole route costs the optimum over the candidates and the segments.
    ExpectSharesOfTheirSegments(reference, start);
    ExpectSharesOfTheirSegments(reference, destination);
    const uint64_t optimum = Optimum(reference, start, destination);
    ASSERT_NE(optimum, UINT64_MAX);
    EXPECT_DOUBLE_EQ(result.cost, config.LengthToDistance(static_cast<uint32_t>(optimum)));
    ASSERT_NO_FATAL_FAILURE(ExpectPathCosts(reference, start, destination, path, optimum));
    EXPECT_GT(result.length, 0.0);
    EXPECT_GT(result.time, 0.0);
}

// The request's roads to avoid come in lists, each with its own rule, and the dearest rule that
// matches a segment prices it: a forbidding or dear enough rule on the roads of the cheapest
// route sends the route round them at what Dijkstra without them gives; a neutral one leaves the
// route as it was. The map set has no approximated map, so its roads have no links to follow.
TEST_F(ProductionPartsRoute, TheRequestsAvoidListsPriceTheirRoadsByTheirRules)
{
    std::unique_ptr<SessionRoutePathMap> endpoints = SessionRoutePathMap::ForMap(node);
    ASSERT_NE(endpoints, nullptr);
    std::unique_ptr<IEndpointSearchService> search = CreateEndpointSearchService(endpoints->GetEndpointSearchMap());
    ASSERT_NE(search, nullptr);
    RouteEndpoint start;
    RouteEndpoint destination;
    ASSERT_EQ(search->FindByPosition(At(1200, 200), 0, EndpointSearcher::kNearestOnly, start, nullptr), 0);
    ASSERT_EQ(search->FindByPosition(At(8500, 6800), 1, EndpointSearcher::kNearestOnly, destination, nullptr), 0);
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {0, 0}, table);
    ASSERT_NE(calculator, nullptr);

    auto* geometry = dynamic_cast<CSegmentGeometry*>(session->MapSet().Peek(MapSetPart::kSegmentGeometry));
    ASSERT_NE(geometry, nullptr);
    const auto segmentAt = [geometry](const CFixtureRoadNetwork::Feature& f, uint32_t e) {
        CFeatureKey key;
        key.recordNumber = f.cell;
        key.value = static_cast<uint16_t>(f.record);
        key.mapIndex = 0;
        key.level = 0;
        CRoadSegment s;
        return geometry->SegmentAtPoint(key, e, 0, &s) ? s : CRoadSegment{};
    };
    cvnRCNetworkSuccessors moves(*session->GetRoadNetwork());
    const uint64_t optimum = Optimum(MapDijkstra(records, moves, {}, segmentAt), start, destination);
    ASSERT_NE(optimum, UINT64_MAX);
    // The roads of the cheapest route between its first and last, with the segments they are cut
    // into, and the cheapest way round them all.
    CRoutePath plain;
    cvnRCCalcResult result;
    calculator->Calculate(result, start, destination, plain, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(result.status, 0);
    const uint32_t n = plain.GetSegmentCount();
    ASSERT_GE(n, 3u);
    std::vector<uint32_t> avoided;
    for (uint32_t i = 1; i + 1 < n; ++i) {
        const uint32_t record = plain.GetSegment(i)->featureId.recordNumber;
        if (record != plain.GetSegment(0)->featureId.recordNumber &&
            record != plain.GetSegment(n - 1)->featureId.recordNumber &&
            std::find(avoided.begin(), avoided.end(), record) == avoided.end()) {
            avoided.push_back(record);
        }
    }
    ASSERT_FALSE(avoided.empty());
    const uint64_t around = Optimum(MapDijkstra(records, moves, avoided, segmentAt), start, destination);
    ASSERT_NE(around, UINT64_MAX);
    std::vector<CRoadSegment> roads;
    for (const CFixtureRoadNetwork::Feature& f : records.Features()) {
        for (uint32_t e = 0; std::find(avoided.begin(), avoided.end(), f.cell) != avoided.end() && e + 1 < f.points.size();
             ++e) {
            roads.push_back(segmentAt(f, e));
            ASSERT_TRUE(roads.back().IsFilled()) << e;
        }
    }

    const struct Case {
        const char* name;
        std::vector<cvnRCCostRule> rules;   // one list over the diagonal's roads each
        bool around;
    } cases[] = {
        {"forbidden", {{2, 0}}, true},
        {"a detour of 1000 km added", {{0, 1000}}, true},
        {"times one", {{1, 1}}, false},
        {"times one, then forbidden", {{1, 1}, {2, 0}}, true},
        {"nothing added", {{0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<cvnRCAvoidList> lists;
        for (const cvnRCCostRule& rule : c.rules) {
            lists.push_back({roads.data(), static_cast<uint16_t>(roads.size()), rule});
        }
        cvnRCRouteRequest request;
        request.avoidedSegments = lists.data();
        request.avoidedCount = static_cast<uint16_t>(lists.size());
        CRoutePath path;
        calculator->Calculate(result, start, destination, path, &request, nullptr, 0, nullptr);
        ASSERT_EQ(result.status, 0);
        EXPECT_DOUBLE_EQ(result.cost, config.LengthToDistance(static_cast<uint32_t>(c.around ? around : optimum)));
        if (c.around) {
            for (const uint32_t record : avoided) {
                EXPECT_FALSE(UsesRecord(path, record)) << record;
            }
            continue;
        }
        ASSERT_EQ(path.GetSegmentCount(), n);
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_EQ(path.GetSegment(i)->SameSegment(*plain.GetSegment(i)), CRoadSegment::kSameDirection) << i;
        }
    }
}

// The same roads with one road event on the four avenues and the diagonal (ten times their cost)
// in the routing configuration's own attribute tables: every way north pays it.
class KeyedEventRoute : public ProductionPartsRoute {
protected:
        static constexpr int32_t kEventKey = -7;   // a key the filter must find at the top of its order

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProductionPartsRoute::SetUp());
        EngSetRWLockProvider(&provider);
        CRWLock::Install();
        config.database = &database;
        tables = dynamic_cast<CAttributeTables*>(config.GetAttributeTables());
        ASSERT_NE(tables, nullptr);
        // The production geometry names a feature's segments by its cell and record, map 0,
        // level 0.
        CEventItem items[5];
        const uint32_t northward[5] = {37, 45, 53, 21, 61};
        for (uint32_t i = 0; i < 5; ++i) {
            items[i].record = northward[i];
            items[i].segmentKey = static_cast<uint16_t>(northward[i]);
        }
        const CLocationRef locations[2] = {};
        ASSERT_EQ(tables->AddEvent(items, 5, nullptr, 0, {CRoutingValue::kFactor, 10.0f},
                                   {static_cast<uint32_t>(kEventKey), 1}, CEventBox{}, locations),
                  1);
    }
    void TearDown() override
    {
        // The tables go before the engine allocators their nodes come from.
        delete node;
        node = nullptr;
        config.Clear();
        config.database = nullptr;
        EngSetRWLockMaker(nullptr);
        EngSetRWLockProvider(nullptr);
        ProductionPartsRoute::TearDown();
    }

    CSegmentGeometry& Geometry() { return *dynamic_cast<CSegmentGeometry*>(session->MapSet().GetSegmentGeometry()); }

    // What the route costs by Dijkstra over the moves the road network makes while the row is
    // held with the keys (none: not held).
    uint64_t Reference(const RouteEndpoint& start, const RouteEndpoint& destination, const std::vector<int32_t>* keys)
    {
        CMapSet& set = session->MapSet();
        if (keys != nullptr) {
            set.SetSearchKey(keys->empty() ? nullptr : keys->data(), static_cast<uint32_t>(keys->size()));
            EXPECT_EQ(set.LoadKeyedRow(1), 1);
        }
        CSegmentGeometry& geometry = Geometry();
        const auto segmentAt = [&geometry](const CFixtureRoadNetwork::Feature& f, uint32_t e) {
            CFeatureKey key;
            key.recordNumber = f.cell;
            key.value = static_cast<uint16_t>(f.record);
            key.mapIndex = 0;
            key.level = 0;
            CRoadSegment s;
            return geometry.SegmentAtPoint(key, e, 0, &s) ? s : CRoadSegment{};
        };
        cvnRCNetworkSuccessors moves(*session->GetRoadNetwork());
        const MapDijkstra reference(records, moves, {}, segmentAt);
        if (keys != nullptr) {
            set.LoadKeyedRow(0);
            set.SetSearchKey(nullptr, 0);
        }
        return Optimum(reference, start, destination);
    }

    CEngSyncProvider provider;
    CRoutingDatabaseServices database;
    CAttributeTables* tables = nullptr;
};

// A timed calculation prices the road event: the route costs what Dijkstra over
// the priced moves gives, more than the plain route. The request's search key that names the
// event leaves it out, and the route costs the plain optimum again. Another key changes nothing; an untimed calculation holds no row.
TEST_F(KeyedEventRoute, TheSearchKeyDecidesWhetherARoadEventPricesTheRoute)
{
    ASSERT_NE(session->GetRoadNetwork(), nullptr);
    std::unique_ptr<SessionRoutePathMap> endpoints = SessionRoutePathMap::ForMap(node);
    ASSERT_NE(endpoints, nullptr);
    std::unique_ptr<IEndpointSearchService> search = CreateEndpointSearchService(endpoints->GetEndpointSearchMap());
    ASSERT_NE(search, nullptr);
    RouteEndpoint start;
    RouteEndpoint destination;
    ASSERT_EQ(search->FindByPosition(At(1200, 200), 0, EndpointSearcher::kNearestOnly, start, nullptr), 0);
    ASSERT_EQ(search->FindByPosition(At(8500, 6800), 1, EndpointSearcher::kNearestOnly, destination, nullptr), 0);
    std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(node, {0, 0}, table);
    ASSERT_NE(calculator, nullptr);

    const std::vector<int32_t> noKeys;
    const std::vector<int32_t> eventKey{3, kEventKey};
    const std::vector<int32_t> otherKeys{3, 8};
    const uint64_t plain = Reference(start, destination, nullptr);
    const uint64_t priced = Reference(start, destination, &noKeys);
    ASSERT_NE(plain, UINT64_MAX);
    ASSERT_NE(priced, UINT64_MAX);
    ASSERT_GT(priced, plain);
    EXPECT_EQ(Reference(start, destination, &eventKey), plain);

    const cvnRCDateTime when{2026, 12, 20, 8, 0, 0};
    const cvnRCDepartureHolder departure{&when};
    const struct Case {
        const char* name;
        const std::vector<int32_t>* keys;
        uint32_t timeFlag;
        uint64_t optimum;
    } cases[] = {
        {"untimed", &noKeys, 0, plain},
        {"timed", &noKeys, 1, priced},
        {"timed, the event's key", &eventKey, 1, plain},
        {"timed, other keys", &otherKeys, 1, priced},
        {"untimed, the event's key", &eventKey, 0, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cvnRCRouteRequest request;
        request.departure = &departure;
        request.searchKey = c.keys->empty() ? nullptr : c.keys->data();
        request.searchKeyLength = static_cast<uint32_t>(c.keys->size() * sizeof(int32_t));
        CRoutePath path;
        cvnRCCalcResult result;
        calculator->Calculate(result, start, destination, path, &request, nullptr, c.timeFlag, nullptr);
        ASSERT_EQ(result.status, 0);
        EXPECT_DOUBLE_EQ(result.cost, config.LengthToDistance(static_cast<uint32_t>(c.optimum)));
        EXPECT_FALSE(session->HoldsTileInfo());
        EXPECT_TRUE(session->MapSet().SearchKeys().empty());
    }
}

}  // namespace
