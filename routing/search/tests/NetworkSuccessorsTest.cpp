// Searches over a map's road records: the grid of 10^4 junctions as arc and road feature
// records, read through the map database's segment geometry and the road network, its moves
// from the connected-segment enumeration. Level runs equal Dijkstra over the same network
// exported through that enumeration.
#include "CArcDecoder.h"
#include "CFixtureRoadNetwork.h"
#include "CFixtureSegmentGeometry.h"
#include "CLayerCell.h"
#include "CMapSegmentGeometry.h"
#include "CRoadGridRecords.h"
#include "CRoadNetwork.h"
#include "CRoutingLayers.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "EngAllocators.h"
#include "GeoFixedMetric.h"
#include "EnginePoolTest.h"
#include "GridConfig.h"
#include "GridNetwork.h"
#include "GridSearch.h"
#include "cvnRCContext.h"
#include "cvnRCLevelRun.h"
#include "cvnRCNetworkSuccessors.h"
#include "cvnRCSearchStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <vector>

namespace {

using cvnMapTesting::CFixtureSegmentGeometry;
using cvnMapTesting::CRoadGridRecords;
using cvnMapTesting::IniContent;

// Speeds of 100 km/h and below: the travel time in the map's length units then never falls
// below the straight measure of a flat cosine table, and the estimates stay admissible. The
// cosine is one, as the multiplier: the straight measure counts map units.
IniContent RoutingCfg()
{
    return IniContent{{{"COS_LAT_TABLE_INFO", {{"STEP", "100"}, {"BITS_QTY", "0"}, {"ORIGIN_INDEX", "0"},
                                               {"TABLE_SIZE", "1"}}},
                       {"COS_LAT_TABLE", {{"0", "1"}}},
                       {"ROUTING", {{"ROUTING_SETS", "1 1"}}},
                       {"SPEED", {{"CATEGORIES_QTY", "8"}, {"V_CAT_0", "100"}, {"V_CAT_1", "90"}, {"V_CAT_2", "80"},
                                  {"V_CAT_3", "70"}, {"V_CAT_4", "60"}, {"V_CAT_5", "40"}, {"V_CAT_6", "20"},
                                  {"V_CAT_7", "10"}}}}};
}

// Where a route starts or ends: road r reaching junction j, and the partial cost of the road.
struct Endpoint {
    uint32_t road;
    uint32_t junction;
    uint32_t cost;
};

// The open map comes first among the bases, so that it stands before the harness's evaluator.
class OpenMapHolder {
protected:
    OpenTransitionMap m_map;
};

// A one-level search over a successor source, set up as the grid tests' harness sets it up:
// the fronts seeded from the given segments, the grid's penalties, the successor caches in a
// block of search memory.
class SourceSearch : private OpenMapHolder, public LevelRunHarness {
public:
    SourceSearch(ISuccessorSource& source, const CRoadSegment& start, uint32_t startCost, const CRoadSegment& destination,
                 uint32_t destinationCost)
        : LevelRunHarness(m_map, source, EndB(start), EndB(destination), {1, 1}, nullptr, 0, true)
    {
        Seed(0, start, startCost);
        Seed(1, destination, destinationCost);
    }

private:
    static GeoMapPoint EndB(const CRoadSegment& s)
    {
        return {CRoadSegment::Coordinate(s.endBx), CRoadSegment::Coordinate(s.endBy)};
    }
    void Seed(uint32_t front, const CRoadSegment& segment, uint32_t cost)
    {
        cvnRCNode n;
        n.segment = segment;
        n.distance = cost;
        n.exitKey = cvnRCSuccessor::kNoKey;
        n.flags = 0;
        Push(front, n);
    }
};

class NetworkSuccessorsTest : public cvnMapTesting::EnginePoolTest {
protected:
    static constexpr uint32_t kSide = 100;

    static void SetUpTestSuite() { s_grid = new CRoadGridRecords(kSide, kSide, 42); }
    static void TearDownTestSuite()
    {
        delete s_grid;
        s_grid = nullptr;
    }

    void SetUp() override
    {
        EnginePoolTest::SetUp();
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        CFixtureSegmentGeometry::CIniContentFile file(RoutingCfg());
        ASSERT_TRUE(config_.settings.Load(file));
        config_.AllocMapRecords(1);
        CRoadGridRecords::ConfigureRecord(config_.records[0]);
        ASSERT_NE(config_.SetCoordScale(CCoordScale{{CFixtureSegmentGeometry::kDegreesPerUnit,
                                                     CFixtureSegmentGeometry::kDegreesPerUnit},
                                                    {0.0, 0.0}}),
                  0);
        config_.metricLength = 1;
        CRoutingConfig::SetCurrent(&config_);
        CRoutingSummary::Refresh();
        s_grid->WriteArcRecords(config_.records[0]);
        cell_ = CLayerCell::Make(1);
        ASSERT_NE(cell_, nullptr);
        s_grid->SetCell(cell_);
        EngSetRecordDecoderKinds(s_grid);
        features_ = std::make_unique<CSegmentAttributeReader>(nullptr, *s_grid);
        geometry_ = std::make_unique<CSegmentGeometry>(nullptr, *s_grid, *features_, nullptr, nullptr);
        geometry_->Init();
        adapter_ = std::make_unique<CMapSegmentGeometry>(*geometry_, *features_, *s_grid);
        arcs_ = std::make_unique<CArcDecoder>(nullptr, *s_grid);
        network_ = std::make_unique<CRoadNetwork>(*adapter_);
        CRoadRecordSources sources;
        sources.access = s_grid;
        sources.arcs = arcs_.get();
        sources.segments = geometry_.get();
        network_->SetRecordSources(sources);
        source_ = std::make_unique<cvnRCNetworkSuccessors>(*network_);
    }
    void TearDown() override
    {
        source_.reset();
        network_.reset();
        arcs_.reset();
        adapter_.reset();
        geometry_.reset();
        features_.reset();
        EngSetRecordDecoderKinds(nullptr);
        s_grid->SetCell(nullptr);
        CLayerCell::Destroy(cell_);
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EngFreeAllocators();
        EnginePoolTest::TearDown();
    }

    // Road r travelled towards junction j, as the map's arc decodes it and the source fills it.
    CRoadSegment Towards(uint32_t r, uint32_t j)
    {
        CRoadSegment s;
        EXPECT_TRUE(arcs_->LoadByAddress(0, 0, CRoadGridRecords::CellOf(r), 1));
        arcs_->DecodeSegment(0, s_grid->RoadAt(r).b == j ? 0 : 1, &s);
        cvnRCSuccessor move;
        bool travelled = false;
        EXPECT_TRUE(source_->MakeMove(s, move, travelled));
        return move.toSegment;
    }
    static uint32_t Vertex(const CRoadSegment& s)
    {
        return 2 * (s.featureId.recordNumber - 1) + (s.PointIndexA() < s.PointIndexB() ? 0u : 1u);
    }

    static inline CRoadGridRecords* s_grid = nullptr;
    CRoutingConfig config_;
    CLayerCell* cell_ = nullptr;
    std::unique_ptr<CSegmentAttributeReader> features_;
    std::unique_ptr<CSegmentGeometry> geometry_;
    std::unique_ptr<CMapSegmentGeometry> adapter_;
    std::unique_ptr<CArcDecoder> arcs_;
    std::unique_ptr<CRoadNetwork> network_;
    std::unique_ptr<cvnRCNetworkSuccessors> source_;
};

// The arc as the map database's link decoder reads the written record: ends, feature, nodes
// and one-way code from the record; no length, cost, turn masks, end words or arm numbers.
TEST_F(NetworkSuccessorsTest, TheLinkRecordCarriesNoLengthsCostsMasksOrArms)
{
    for (const uint32_t r : {0u, 3u, 17u, 1000u}) {
        const CRoadGridRecords::Road& road = s_grid->RoadAt(r);
        ASSERT_EQ(arcs_->LoadByAddress(0, 0, CRoadGridRecords::CellOf(r), 1), 1) << r;
        const CArcRecordDecoder& a = *arcs_->Decoder();
        EXPECT_EQ(a.endA.x, s_grid->Point(road.a).x) << r;
        EXPECT_EQ(a.endA.y, s_grid->Point(road.a).y) << r;
        EXPECT_EQ(a.endB.x, s_grid->Point(road.b).x) << r;
        EXPECT_EQ(a.endB.y, s_grid->Point(road.b).y) << r;
        EXPECT_EQ(a.recordNumber, CRoadGridRecords::CellOf(r));
        EXPECT_EQ(a.nodeB, 1u);
        EXPECT_EQ(a.oneWay, road.oneWay);
        EXPECT_EQ(a.length + a.flagWord + a.endWordA + a.endWordB + a.endMask, 0u);
        EXPECT_EQ(a.cost, CArcRecordValues::kCostUnknown);
        EXPECT_EQ(a.turnMasks[0] | a.turnMasks[1] | a.turnMasks[2] | a.turnMasks[3], 0u);
        EXPECT_EQ(a.armA, CArcRecordDecoder::kNoArm);
        EXPECT_EQ(a.armB, CArcRecordDecoder::kNoArm);
    }
}

TEST_F(NetworkSuccessorsTest, MovesCarryTheRecordsAttributesAndNothingElse)
{
    // Every road leaving a junction once, the one arrived by among them, its attributes from
    // the route bytes.
    uint32_t checked = 0;
    for (uint32_t r = 0; r < s_grid->RoadCount() && checked < 400; r += 7, ++checked) {
        const CRoadGridRecords::Road& road = s_grid->RoadAt(r);
        const CRoadSegment in = Towards(r, road.b);
        std::vector<cvnRCSuccessor> out;
        const uint32_t query[9] = {};
        ASSERT_EQ(source_->EnumerateSuccessors(in, query, out), 1) << r;
        uint32_t expected = 0;
        for (uint32_t q = 0; q < s_grid->RoadCount(); ++q) {
            const CRoadGridRecords::Road& o = s_grid->RoadAt(q);
            expected += o.a == road.b || o.b == road.b ? 1 : 0;
        }
        ASSERT_EQ(out.size(), expected) << r;
        for (const cvnRCSuccessor& m : out) {
            const uint32_t q = m.toSegment.featureId.recordNumber - 1;
            const CRoadGridRecords::Road& o = s_grid->RoadAt(q);
            EXPECT_EQ(CRoadSegment::Coordinate(m.toSegment.endAx), s_grid->Point(road.b).x);
            EXPECT_EQ(CRoadSegment::Coordinate(m.toSegment.endAy), s_grid->Point(road.b).y);
            EXPECT_EQ(m.toSegment.SpeedCategory(), o.speedCategory);
            EXPECT_EQ((m.toSegment.attributes & CRoadSegment::kFerry) != 0, o.ferry);
            EXPECT_EQ((m.toSegment.endWordB & 0x4000) != 0, o.toll);
            EXPECT_EQ((m.toSegment.endWordA & 0x2000) != 0, o.access);
            const bool forward = o.a == road.b;
            const uint32_t code = o.oneWay == 2 ? 2u : (o.oneWay == 0) == forward ? 0u : 1u;
            EXPECT_EQ(m.toSegment.DirectionCode(), code) << q;
            if (q == r) {
                // The way back is the move over the arriving road turned round.
                cvnRCSuccessor back;
                bool travelled = false;
                ASSERT_TRUE(source_->MakeMove(in.Reversed(), back, travelled)) << r;
                EXPECT_EQ(m.toSegment.SameSegment(in), CRoadSegment::kReversed) << r;
                EXPECT_EQ(m.lengthWord, back.lengthWord) << r;
            } else {
                EXPECT_GT(m.Length(), 0u);
            }
            uint32_t time = m.Length();
            GeoTravelTime(o.speedCategory, time);
            EXPECT_EQ(m.costWord, time);
            EXPECT_EQ(m.entryKey, cvnRCSuccessor::kNoKey);
            EXPECT_EQ(m.exitKey, cvnRCSuccessor::kNoKey);
            EXPECT_EQ(m.restrictionMask, 0u);
            EXPECT_EQ(m.trafficReference, 0u);
            EXPECT_EQ(m.lengthWord & cvnRCSuccessor::kTrafficStretch, 0u);
            EXPECT_TRUE(CRoadSegment::SameGeometry(m.nodeSegment, m.toSegment));
        }
    }
}

// A category without a speed cannot be travelled: its roads are no moves. A segment that is
// not filled has no junction to read.
TEST_F(NetworkSuccessorsTest, ASpeedlessCategoryIsLeftOutAndAnUnfilledSegmentFails)
{
    config_.settings.speeds[7] = 0;
    const uint32_t query[9] = {};
    uint32_t left = 0, kept = 0;
    for (uint32_t r = 0; r < 300; ++r) {
        const CRoadGridRecords::Road& road = s_grid->RoadAt(r);
        std::vector<cvnRCSuccessor> out;
        ASSERT_EQ(source_->EnumerateSuccessors(Towards(r, road.b), query, out), 1) << r;
        for (uint32_t q = 0; q < s_grid->RoadCount(); ++q) {
            const CRoadGridRecords::Road& o = s_grid->RoadAt(q);
            if (q == r || (o.a != road.b && o.b != road.b)) {
                continue;
            }
            const bool listed = std::any_of(out.begin(), out.end(), [q](const cvnRCSuccessor& m) {
                return m.toSegment.featureId.recordNumber == CRoadGridRecords::CellOf(q);
            });
            EXPECT_EQ(listed, o.speedCategory != 7) << q;
            (listed ? kept : left) += 1;
        }
    }
    EXPECT_GT(left, 0u);
    EXPECT_GT(kept, 0u);
    std::vector<cvnRCSuccessor> out;
    EXPECT_EQ(source_->EnumerateSuccessors(CRoadSegment::Empty(), query, out), 0);
    EXPECT_TRUE(out.empty());
}

// The network exported through the enumeration as an edge-expanded graph (a vertex per road
// and direction, an edge per allowed move weighted by the next road's cost and the move's
// penalty); level runs between 20 fixed pairs equal its Dijkstra optimum and end by the key
// rule, unreachable pairs end unconnected on both sides.
TEST_F(NetworkSuccessorsTest, LevelRunsEqualDijkstraOverTheExportedNetwork)
{
    using Graph = GridDijkstra::Graph;
    const uint32_t roads = s_grid->RoadCount();
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    std::vector<uint64_t> weights;
    std::vector<std::vector<uint32_t>> incident(s_grid->JunctionCount());
    const uint32_t query[9] = {};
    for (uint32_t r = 0; r < roads; ++r) {
        incident[s_grid->RoadAt(r).a].push_back(r);
        incident[s_grid->RoadAt(r).b].push_back(r);
        for (const uint32_t j : {s_grid->RoadAt(r).a, s_grid->RoadAt(r).b}) {
            const CRoadSegment from = Towards(r, j);
            std::vector<cvnRCSuccessor> out;
            ASSERT_EQ(source_->EnumerateSuccessors(from, query, out), 1) << r;
            for (const cvnRCSuccessor& m : out) {
                const uint32_t code = m.toSegment.DirectionCode();
                // Admissible: no move costs less than the straight measure over it.
                const GeoMapPoint a{CRoadSegment::Coordinate(m.toSegment.endAx), CRoadSegment::Coordinate(m.toSegment.endAy)};
                const GeoMapPoint b{CRoadSegment::Coordinate(m.toSegment.endBx), CRoadSegment::Coordinate(m.toSegment.endBy)};
                ASSERT_GE(m.costWord, cvnRC_StraightEstimate(a, b)) << r;
                if (code != CRoadSegment::kClosed && code != CRoadSegment::kOneWayBToA) {
                    edges.emplace_back(Vertex(from), Vertex(m.toSegment));
                    weights.push_back(uint64_t{m.costWord} + GridNetwork::Penalty(from, m.toSegment));
                }
            }
        }
    }
    const Graph graph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(), 2 * roads);
    std::vector<uint64_t> distance(2 * roads);

    std::mt19937 random(7);
    uint32_t connected = 0;
    for (uint32_t pair = 0; pair < GridPairs(20); ++pair) {
        uint32_t a = 0, b = 0;
        do {
            a = random() % s_grid->JunctionCount();
            b = random() % s_grid->JunctionCount();
        } while (a == b || incident[a].empty() || incident[b].empty());
        const uint32_t ra = incident[a][random() % incident[a].size()];
        const uint32_t rb = incident[b][random() % incident[b].size()];
        const CRoadSegment start = Towards(ra, a);
        const CRoadSegment destination = Towards(rb, b);
        cvnRCSuccessor move;
        bool travelled = false;
        ASSERT_TRUE(source_->MakeMove(start, move, travelled));
        const uint32_t startCost = move.costWord / 2;
        ASSERT_TRUE(source_->MakeMove(destination, move, travelled));
        const uint32_t destinationCost = move.costWord / 2;

        boost::dijkstra_shortest_paths(graph, Vertex(start),
                                       boost::distance_map(GridDistanceMap(distance))
                                           .distance_inf(UINT64_MAX)
                                           .distance_zero(0)
                                           .distance_compare(std::less<>()));
        // The destination road leaving b, joined from every road arriving at b: the
        // enumeration offers the turn back onto the road a move arrives by too.
        const CRoadSegment last = destination.Reversed();
        uint64_t best = UINT64_MAX;
        for (const uint32_t r : incident[b]) {
            const CRoadSegment arriving = Towards(r, b);
            const uint64_t d = distance[Vertex(arriving)];
            if (d != UINT64_MAX) {
                best = std::min(best, startCost + d + GridNetwork::Penalty(arriving, last) + destinationCost);
            }
        }
        SourceSearch search(*source_, start, startCost, destination, destinationCost);
        uint32_t cost = kRCExcludedCost;
        const int result = search.Run(cost);
        if (best == UINT64_MAX) {
            EXPECT_EQ(result, cvnRCLevelRun::kNoConnection) << pair;
            continue;
        }
        ++connected;
        ASSERT_EQ(result, cvnRCLevelRun::kConnected) << pair;
        EXPECT_EQ(cost, best) << pair;
        EXPECT_EQ(search.Limit(), 65535u) << pair;
    }
    EXPECT_GT(connected, GridPairs(20) / 2);
}

// A junction at (1000, 0) where the road arriving from the west may not turn north: the
// fixture's key bytes are compass ways (0 east, 1 north, 2 west, 3 south) in each running sense
// and the west road's mask at its east end forbids leaving along the arc whose key, running
// into the junction, is south. The forward front refuses the north road after the west road;
// the backward front, coming from the north road, refuses the west road after it; every other
// move stays open.
class JunctionMaskTest : public cvnMapTesting::EnginePoolTest {
protected:
    static constexpr uint32_t kWest = 5, kNorth = 13, kEast = 29, kSouth = 37;

    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config_));
        CRoutingConfig::SetCurrent(&config_);
        CRoutingSummary::Refresh();
        Road(kWest, {{0, 0}, {1000, 0}});
        Road(kNorth, {{1000, 0}, {1000, 1000}});
        Road(kEast, {{1000, 0}, {2000, 0}});
        Road(kSouth, {{1000, -1000}, {1000, 0}});
        geometry_.turnMasks[{kWest, 0, 1, 1}] = 1u << 3;
    }
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EnginePoolTest::TearDown();
    }
    void Road(uint32_t record, std::vector<GeoMapPoint> points)
    {
        cvnMapTesting::CFixtureRoadNetwork::Feature f;
        f.record = record;
        f.points = std::move(points);
        fixture_.AddFeature(f);
    }
    CRoadSegment Drawn(uint32_t record) const
    {
        for (const auto& f : fixture_.Features()) {
            if (f.record == record) {
                return CFixtureSegmentGeometry::Segment(f, 0);
            }
        }
        return CRoadSegment::Empty();
    }
    // The records of the moves out of the node's far end that its mask forbids.
    std::vector<uint32_t> Forbidden(const CRoadSegment& node, bool backward)
    {
        cvnRCSuccessor own;
        bool travelled = false;
        EXPECT_TRUE(source_.MakeMove(node, own, travelled, backward));
        uint32_t query[9] = {};
        query[0] = backward ? 0u : 1u;
        std::vector<cvnRCSuccessor> out;
        EXPECT_EQ(source_.EnumerateSuccessors(node, query, out), 1);
        // The three other roads and the way back along the node's own.
        EXPECT_EQ(out.size(), 4u);
        std::vector<uint32_t> forbidden;
        for (const cvnRCSuccessor& m : out) {
            EXPECT_LT(m.entryKey, 4u);
            EXPECT_LT(m.exitKey, 4u);
            if ((own.restrictionMask >> m.entryKey & 1u) != 0) {
                forbidden.push_back(m.toSegment.featureId.recordNumber);
            }
        }
        return forbidden;
    }

    CRoutingConfig config_;
    cvnMapTesting::CFixtureRoadNetwork fixture_;
    CFixtureSegmentGeometry geometry_{fixture_};
    CRoadNetwork network_{geometry_, &geometry_};
    cvnRCNetworkSuccessors source_{network_};
};

TEST_F(JunctionMaskTest, EachFrontRefusesTheForbiddenTurnAndNoOther)
{
    const struct {
        const char* name;
        CRoadSegment node;
        bool backward;
        std::vector<uint32_t> forbidden;
    } cases[] = {
        {"forward from the west road", Drawn(kWest), false, {kNorth}},
        {"forward from the south road", Drawn(kSouth), false, {}},
        {"forward from the north road", Drawn(kNorth).Reversed(), false, {}},
        {"backward from the north road", Drawn(kNorth).Reversed(), true, {kWest}},
        {"backward from the east road", Drawn(kEast).Reversed(), true, {}},
        {"backward from the west road", Drawn(kWest), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Forbidden(c.node, c.backward), c.forbidden);
    }
}

TEST_F(JunctionMaskTest, KeysAreTheMovesOwnAtBothJunctionsAndUnreadableWordsFailTheMove)
{
    cvnRCSuccessor move;
    bool travelled = false;
    ASSERT_TRUE(source_.MakeMove(Drawn(kWest), move, travelled));
    EXPECT_EQ(move.exitKey, 0u);    // eastwards into the far junction
    EXPECT_EQ(move.entryKey, 2u);   // westwards into the near one
    EXPECT_EQ(move.restrictionMask, 1u << 3);
    ASSERT_TRUE(source_.MakeMove(Drawn(kWest).Reversed(), move, travelled));
    EXPECT_EQ(move.exitKey, 2u);
    EXPECT_EQ(move.entryKey, 0u);
    EXPECT_EQ(move.restrictionMask, 0u);

    geometry_.failJunctions = true;
    EXPECT_FALSE(source_.MakeMove(Drawn(kWest), move, travelled));
    const uint32_t query[9] = {1};
    std::vector<cvnRCSuccessor> out;
    EXPECT_EQ(source_.EnumerateSuccessors(Drawn(kSouth), query, out), 0);

    // A network without junction data keeps the moves' "none" values.
    geometry_.failJunctions = false;
    CRoadNetwork plain(geometry_);
    ASSERT_TRUE(cvnRCNetworkSuccessors(plain).MakeMove(Drawn(kWest), move, travelled));
    EXPECT_EQ(move.exitKey, cvnRCSuccessor::kNoKey);
    EXPECT_EQ(move.entryKey, cvnRCSuccessor::kNoKey);
    EXPECT_EQ(move.restrictionMask, 0u);
}

}  // namespace
