// The search over the levels of a grid network whose arterial sub-grids form the upper levels:
// each upper level lists the same roads as the base level, so costs add up across levels and
// Dijkstra over the edge-expanded base network is the reference.
#include "GridConfig.h"
#include "GridNetwork.h"
#include "ISegmentList.h"
#include "cvnRCContext.h"
#include "cvnRCOpenSet.h"
#include "cvnRCPathPieces.h"
#include "cvnRCProfile.h"
#include "cvnRCSearch.h"
#include "cvnRCSearchStats.h"
#include "cvnRCStartCandidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kFinal = 0x80;

// Level bits of a road: 0 on every spacing^(levels-1)-th line of the grid, 1 on every
// spacing^(levels-2)-th, and so on down to levels - 1 for the rest. Level L lists, at a
// junction, the roads of levels up to L, each final there.
class LeveledGrid final : public ISuccessorSource, public IRCSegmentLevels {
public:
    LeveledGrid(GridNetwork& net, uint32_t width, uint32_t levels, uint32_t spacing)
        : m_net(net), m_width(width), m_levels(levels), m_spacing(spacing)
    {
    }

    uint32_t RoadLevel(uint32_t r) const
    {
        const GridNetwork::Road& road = m_net.RoadAt(r);
        const uint32_t ax = road.a % m_width, ay = road.a / m_width;
        const uint32_t bx = road.b % m_width, by = road.b / m_width;
        const uint32_t line = ay == by ? ay : ax;
        (void)bx;
        uint32_t step = 1;
        for (uint32_t i = 1; i < m_levels; ++i) {
            step *= m_spacing;
        }
        for (uint32_t level = 0; level + 1 < m_levels; ++level) {
            if (line % step == 0) {
                return level;
            }
            step /= m_spacing;
        }
        return m_levels - 1;
    }
    CRoadSegment Mark(CRoadSegment s) const
    {
        s.featureId.layerWord = static_cast<uint16_t>((s.featureId.layerWord & ~0x380u) |
                                                      RoadLevel(s.featureId.recordNumber) << 7);
        return s;
    }
    int EnumerateSuccessors(const CRoadSegment& node, const uint32_t (&query)[9],
                            std::vector<cvnRCSuccessor>& out) override
    {
        const uint32_t level = query[cvnRCSuccessorGenerator::kLevelSlot];
        m_list.clear();
        if (m_net.EnumerateSuccessors(node, query, m_list) == 0) {
            return 0;
        }
        for (cvnRCSuccessor s : m_list) {
            if (RoadLevel(s.toSegment.featureId.recordNumber) > level) {
                continue;
            }
            s.toSegment = Mark(s.toSegment);
            s.nodeSegment = Mark(s.nodeSegment);
            if (level + 1 < m_levels) {
                s.toSegment.attributes |= kFinal;
            }
            out.push_back(s);
        }
        return 1;
    }
    uint32_t LevelIndex(const CRoadSegment& s) override { return RoadLevel(s.featureId.recordNumber); }

private:
    GridNetwork& m_net;
    uint32_t m_width;
    uint32_t m_levels;
    uint32_t m_spacing;
    std::vector<cvnRCSuccessor> m_list;
};

// Every layer of the grid is a routable road layer; nothing is composite or linked.
class GridPathMap final : public IRCPathMap {
public:
    bool IsRoutableRoadLayer(uint32_t) override { return true; }
    int GetBaseSegments(const CRoadSegment&, uint32_t, std::vector<CRoadSegment>&) override { return 0; }
    int GetLinkedSegments(const CRoadSegment&, std::vector<CRoadSegment>&) override { return 1; }
    int MapToLevel(const CRoadSegment&, uint32_t, std::vector<CRoadSegment>&) override { return 0; }
    int GetSuperArcs(const CRoadSegment&, uint32_t, uint8_t, std::vector<cvnRCSuperArc>&) override { return 0; }
    bool LayerHasNodeSegments(uint32_t) override { return false; }
    uint32_t CountedLevels(const CRoadSegment&) override { return 1; }
};

class Sink final : public ISegmentList {
public:
    void Clear() override { segments.clear(); }
    uint32_t GetCount() const override { return static_cast<uint32_t>(segments.size()); }
    int Add(const CRoadSegment& s) override
    {
        segments.push_back(s);
        return 1;
    }
    const CRoadSegment* GetAtConst(uint32_t i) const override { return &segments[i]; }
    CRoadSegment* GetAt(uint32_t i) override { return &segments[i]; }
    CRoadSegment* GetData() override { return segments.data(); }

    std::vector<CRoadSegment> segments;
};

struct SearchOutcome {
    bool ok = false;
    bool fed = false;             // the route was fed in order, each segment where the last one ended
    uint64_t fedCost = 0;         // the fed route's roads and moves, with the endpoints' parts
    cvnRCSearchOutcome result;
    uint32_t startLevel = 0;
    std::vector<cvnRCWeight> weights;
    bool basePrepared = false;
};

// One search between two grid endpoints, set up as a calculation sets it up.
class GridHierarchy {
public:
    GridHierarchy(GridNetwork& net, LeveledGrid& grid, uint32_t levels, const cvnRCProfile& profile)
        : m_net(net), m_grid(grid), m_levels(levels), m_profile(profile)
    {
        m_penalties[kRCPenaltyFerry] = GridNetwork::kFerryPenalty;
        m_penalties[kRCPenaltyToll] = GridNetwork::kTollPenalty;
        m_penalties[kRCPenaltyControlledAccess] = GridNetwork::kAccessPenalty;
        m_view.penalties = m_penalties;
        m_cost = std::make_unique<cvnRCSegmentCost>(nullptr, nullptr, m_profile, kRCQuickest, 0);
        m_evaluator = std::make_unique<cvnRCTransitionEvaluator>(net, *m_cost, m_view, m_params, nullptr, nullptr);
        m_evaluator->SetThroughTrafficRule(false, false);
    }

    SearchOutcome Run(const GridEndpoint& start, const GridEndpoint& destination, bool nonRoutable[2] = nullptr,
                      const std::atomic<uint32_t>* cancel = nullptr, bool withDestination = true)
    {
        cvnRCStartCandidates candidates[2];
        candidates[1].AppendCandidate({Node(start), 0}, 0);
        if (withDestination) {
            candidates[0].AppendCandidate({Node(destination), 0}, 0);
        }
        cvnRCSearchStats stats;
        OpenSet open[2] = {OpenSet(&stats), OpenSet(&stats)};
        cvnRCExitCounter exits[2];
        cvnRCSearchSetup s;
        cvnRCPreparationContext& c = s.context;
        c.levels = m_levels;
        for (uint32_t i = 0; i < 2; ++i) {
            c.open[i] = &open[i];
            c.candidates[i] = &candidates[i];
            c.exits[i] = &exits[i];
            c.nonRoutable[i] = nonRoutable != nullptr && nonRoutable[i];
        }
        c.distanceClass = &m_profile.classes[0];
        c.endpoints[0] = m_net.Point(destination.junction);
        c.endpoints[1] = m_net.Point(start.junction);
        c.order.mode = 2;
        c.source = &m_grid;
        c.segmentLevels = &m_grid;
        c.cost = m_cost.get();
        c.evaluator = m_evaluator.get();
        c.stats = &stats;
        c.profileIndex = kRCQuickest;
        GridPathMap map;
        std::atomic<uint32_t> noCancel{0};
        cvnRCPathPieceServices services;
        services.unpack.network = &m_grid;
        services.unpack.map = &map;
        services.unpack.cancel = &noCancel;
        services.evaluator = m_evaluator.get();
        services.segmentLevels = &m_grid;
        services.stats = &stats;
        services.configuredLevels = m_levels;
        services.profileIndex = kRCQuickest;
        cvnRCPathPieces paths(services);
        cvnRCSearchPieces pieces(paths);
        c.walk = &pieces;
        s.pieces = &pieces;
        s.profile = &m_profile;
        s.distance = 1e9;
        s.cancel = cancel;
        cvnRCSearch search(s);
        SearchOutcome out;
        out.ok = search.Run(out.result);
        out.startLevel = search.Level(cvnRCSide::kStart);
        out.weights = search.RunWeights();
        out.basePrepared = search.Front(m_levels - 1, cvnRCSide::kStart).workSet != nullptr;
        if (out.ok && out.result.type == cvnRCBestConnection::kConnected && out.result.pieces != kRCPieceFailed) {
            Sink sink;
            cvnRCRouteTotals totals;
            const int fed = paths.FeedRoute(search.PieceView(), sink, totals);
            std::vector<CRoadSegment> route{m_net.Away(start.road, m_net.Far(start.road, start.junction))};
            route.insert(route.end(), sink.segments.begin(), sink.segments.end());
            route.push_back(m_net.Away(destination.road, destination.junction));
            out.fed = fed == (out.result.empty ? 0 : 1) && sink.segments.size() == out.result.pieces;
            out.fedCost = static_cast<uint64_t>(start.cost) + destination.cost;
            for (size_t i = 1; i < route.size(); ++i) {
                out.fed = out.fed && route[i - 1].endBx == route[i].endAx && route[i - 1].endBy == route[i].endAy;
                out.fedCost += GridNetwork::Penalty(route[i - 1], route[i]);
                if (i + 1 < route.size()) {
                    out.fedCost += m_net.RoadAt(route[i].featureId.recordNumber).cost;
                }
            }
        }
        return out;
    }

private:
    cvnRCNode Node(const GridEndpoint& e) const
    {
        cvnRCNode n;
        n.segment = m_grid.Mark(m_net.Away(e.road, m_net.Far(e.road, e.junction)));
        n.distance = e.cost;
        n.exitKey = m_net.Key(e.road, e.junction);
        n.flags = 0;
        return n;
    }

    GridNetwork& m_net;
    LeveledGrid& m_grid;
    uint32_t m_levels;
    const cvnRCProfile& m_profile;
    uint32_t m_penalties[kRCPenaltyCount] = {};
    cvnRCPenaltyView m_view;
    cvnRCEvaluatorParams m_params;
    std::unique_ptr<cvnRCSegmentCost> m_cost;
    std::unique_ptr<cvnRCTransitionEvaluator> m_evaluator;
};

// Exact settings: weight 1/1, every level worked by both fronts, no limits after a connection.
cvnRCProfile ExactProfile(uint32_t levels)
{
    cvnRCProfile p;
    p.classes = {cvnRCDistanceClass::Default(levels)};
    for (cvnRCIteration& it : p.classes[0].iterations) {
        it.solveType = 1;
        it.weights = {cvnRCFraction::Of(1, 1)};
        it.extrasBeforeFirst = {0};
    }
    p.levelUse.assign(levels, cvnRCSearchSetUse{});
    p.changeDirectionOften = 0;
    p.bidirectionalExtraAfterConnection = 65535;
    p.oneDirectionExtraAfterConnection = 65535;
    p.minimumExtraAfterConnection = 0xFFFF;
    return p;
}

class Search : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGridMeasure(m_config);
        // Exits towards level s: roads whose level bits are below s + 1.
        m_config.records.resize(1);
        for (uint32_t s = 0; s < 4; ++s) {
            m_config.records[0].routingSets[s] = static_cast<uint16_t>(s + 1);
        }
        CRoutingConfig::SetCurrent(&m_config);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    static GridEndpoint Pick(const GridNetwork& net, std::mt19937& random)
    {
        const uint32_t r = random() % net.RoadCount();
        const GridNetwork::Road& road = net.RoadAt(r);
        return {r, random() % 2 == 0 ? road.a : road.b, road.cost / 2};
    }

    CRoutingConfig m_config;
};

TEST_F(Search, OneLevelFindsTheOptimum)
{
    GridNetwork net(40, 40, 11);
    LeveledGrid grid(net, 40, 1, 4);
    GridDijkstra reference(net);
    const cvnRCProfile profile = ExactProfile(1);
    GridHierarchy search(net, grid, 1, profile);
    std::mt19937 random(5);
    for (uint32_t pair = 0; pair < 100; ++pair) {
        const GridEndpoint start = Pick(net, random);
        const GridEndpoint destination = Pick(net, random);
        const uint64_t optimum = reference.Query(start, destination);
        const SearchOutcome out = search.Run(start, destination);
        ASSERT_TRUE(out.ok) << pair;
        if (optimum == kRCExcludedCost) {
            EXPECT_EQ(out.result.type, static_cast<uint32_t>(cvnRCLevelRun::kNoConnection)) << pair;
            continue;
        }
        ASSERT_EQ(out.result.type, cvnRCBestConnection::kConnected) << pair;
        EXPECT_EQ(out.result.cost, optimum) << pair;
        EXPECT_TRUE(out.fed) << pair;
        EXPECT_EQ(out.fedCost, out.result.cost) << pair;
        EXPECT_EQ(out.result.startCandidate, 0u);
        EXPECT_EQ(out.result.destCandidate, 0u);
    }
}

TEST_F(Search, UpperLevelsNeverBeatTheOptimum)
{
    for (const uint32_t levels : {2u, 3u}) {
        SCOPED_TRACE(levels);
        GridNetwork net(40, 40, 13);
        LeveledGrid grid(net, 40, levels, 4);
        GridDijkstra reference(net);
        const cvnRCProfile profile = ExactProfile(levels);
        GridHierarchy search(net, grid, levels, profile);
        std::mt19937 random(7);
        uint32_t reachable = 0, found = 0;
        for (uint32_t pair = 0; pair < 100; ++pair) {
            const GridEndpoint start = Pick(net, random);
            const GridEndpoint destination = Pick(net, random);
            const uint64_t optimum = reference.Query(start, destination);
            const SearchOutcome out = search.Run(start, destination);
            ASSERT_TRUE(out.ok) << pair;
            if (optimum != kRCExcludedCost) {
                ++reachable;
            }
            if (out.result.type == cvnRCBestConnection::kConnected) {
                ++found;
                EXPECT_GE(out.result.cost, optimum) << pair;
                // The route as fed runs on where it left off and costs what the search said.
                EXPECT_TRUE(out.fed) << pair;
                EXPECT_EQ(out.fedCost, out.result.cost) << pair;
                EXPECT_NE(optimum, kRCExcludedCost) << pair;
            } else {
                // Nothing else ends a search that climbed: the top level holds no connection.
                EXPECT_EQ(out.result.type, static_cast<uint32_t>(cvnRCLevelRun::kNoConnection)) << pair;
                EXPECT_EQ(out.startLevel, 0u) << pair;
            }
        }
        // One-way roads cut the sparse top lines of three levels, and a front never comes down
        // again: a few pairs go without a route there.
        if (levels == 2) {
            EXPECT_EQ(found, reachable);
        } else {
            EXPECT_GE(found * 10, reachable * 8);
        }
    }
}

TEST_F(Search, RetriesWithTheNextWeightAndTheExtraRun)
{
    GridNetwork net(30, 30, 19);
    LeveledGrid grid(net, 30, 2, 4);
    GridDijkstra reference(net);
    std::mt19937 random(9);
    GridEndpoint start = Pick(net, random);
    GridEndpoint destination = Pick(net, random);
    while (reference.Query(start, destination) == kRCExcludedCost ||
           cvnRC_StraightEstimate(net.Point(start.junction), net.Point(destination.junction)) < 8000) {
        start = Pick(net, random);
        destination = Pick(net, random);
    }
    const uint64_t optimum = reference.Query(start, destination);
    {
        // A run stopped before its first connection is run again with the next weight; without a
        // next weight the search fails.
        cvnRCProfile profile = ExactProfile(1);
        cvnRCIteration& it = profile.classes[0].iterations[0];
        it.weights = {cvnRCFraction::Of(1, 1), cvnRCFraction::Of(3, 2)};
        it.extrasBeforeFirst = {2, 0};
        LeveledGrid flat(net, 30, 1, 4);
        GridHierarchy search(net, flat, 1, profile);
        SearchOutcome out = search.Run(start, destination);
        ASSERT_TRUE(out.ok);
        ASSERT_EQ(out.result.type, cvnRCBestConnection::kConnected);
        EXPECT_GE(out.result.cost, optimum);
        ASSERT_EQ(out.weights.size(), 2u);
        EXPECT_EQ(out.weights[1].numerator, 3u);
        it.weights.resize(1);
        GridHierarchy stuck(net, flat, 1, profile);
        out = stuck.Run(start, destination);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.result.type, cvnRCSearch::kStateFailed);
    }
    {
        // Fronts that climb from the base level while close to each other get one more run there
        // when the level counts as extreme; the extra run never makes a route dearer.
        cvnRCProfile profile = ExactProfile(2);
        // Exits at the base level are complete after the first few: the fronts climb early.
        profile.classes[0].iterations[1].initialContainerSize = 20;
        profile.classes[0].iterations[1].extraQuantityAfterFirst = 0;
        GridHierarchy plain(net, grid, 2, profile);
        cvnRCProfile extremeProfile = profile;
        extremeProfile.exceptionalSituationLevels = 2;
        GridHierarchy extreme(net, grid, 2, extremeProfile);
        uint32_t extraRuns = 0;
        for (uint32_t pair = 0; pair < 60; ++pair) {
            const GridEndpoint a = Pick(net, random);
            const GridEndpoint b = Pick(net, random);
            const uint64_t best = reference.Query(a, b);
            const SearchOutcome once = plain.Run(a, b);
            const SearchOutcome twice = extreme.Run(a, b);
            ASSERT_TRUE(once.ok && twice.ok) << pair;
            if (once.startLevel == 1) {
                // Met at the base level: nothing to add.
                EXPECT_EQ(twice.weights.size(), once.weights.size()) << pair;
                EXPECT_EQ(twice.startLevel, 1u) << pair;
            } else if (twice.startLevel == 1) {
                // The extra run at the base level met where the plain search climbed.
                ++extraRuns;
                EXPECT_EQ(twice.weights.size(), 2u) << pair;
            }
            if (twice.result.type == cvnRCBestConnection::kConnected) {
                EXPECT_GE(twice.result.cost, best) << pair;
                if (once.result.type == cvnRCBestConnection::kConnected) {
                    EXPECT_LE(twice.result.cost, once.result.cost) << pair;
                }
            }
        }
        EXPECT_GT(extraRuns, 0u);
    }
}

TEST(SearchLevelMap, AdmittedLevelsByDistanceAndLayerGroup)
{
    const std::vector<cvnRCSearchSetUse> use = {{5000.0, 1}, {2000.0, 1}, {0.0, 0}, {100.0, 1}, {0.0, 1}};
    struct Case {
        const char* what;
        uint32_t lowest;
        double distance;
        cvnRCLevelMap expect;
    };
    constexpr uint8_t N = kRCNoLevel;
    const Case cases[] = {
        {"far: every used level climbs to the next used one", 0, 9000.0, {N, 0, 1, 1, 3, N, N, N, N, N}},
        {"middle distance leaves level 0 out", 0, 3000.0, {N, N, 1, 1, 3, N, N, N, N, N}},
        {"a layer group topped at 2 keeps nothing above 2", 2, 9000.0, {N, N, N, N, 3, N, N, N, N, N}},
        {"below every threshold nothing climbs", 0, 50.0, {N, N, N, N, N, N, N, N, N, N}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cvnRC_BuildLevelMap(5, c.lowest, c.distance, use), c.expect);
    }
}

TEST_F(Search, FirstLevelsWeightsAndEndings)
{
    GridNetwork net(30, 30, 17);
    LeveledGrid grid(net, 30, 2, 4);
    GridDijkstra reference(net);
    std::mt19937 random(3);
    GridEndpoint start = Pick(net, random);
    GridEndpoint destination = Pick(net, random);
    while (reference.Query(start, destination) == kRCExcludedCost || grid.RoadLevel(start.road) != 0 ||
           grid.RoadLevel(destination.road) != 0) {
        start = Pick(net, random);
        destination = Pick(net, random);
    }
    const uint64_t optimum = reference.Query(start, destination);
    {
        // Both endpoints off the routable roads: both fronts start at level 0 in one run of
        // both, and the base level is never prepared.
        const cvnRCProfile profile = ExactProfile(2);
        GridHierarchy search(net, grid, 2, profile);
        bool nonRoutable[2] = {true, true};
        const SearchOutcome out = search.Run(start, destination, nonRoutable);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.startLevel, 0u);
        EXPECT_EQ(out.weights.size(), 1u);
        EXPECT_FALSE(out.basePrepared);
        if (out.result.type == cvnRCBestConnection::kConnected) {
            EXPECT_GE(out.result.cost, optimum);
        } else {
            EXPECT_EQ(out.result.type, static_cast<uint32_t>(cvnRCLevelRun::kNoConnection));
        }
        const SearchOutcome routable = search.Run(start, destination);
        EXPECT_TRUE(routable.basePrepared);
    }
    {
        // A short trip worked by one front at the base level starts with the last weight.
        cvnRCProfile profile = ExactProfile(1);
        cvnRCIteration& it = profile.classes[0].iterations[0];
        it.solveType = 0;
        it.weights = {cvnRCFraction::Of(1, 1), cvnRCFraction::Of(4, 3), cvnRCFraction::Of(8, 3)};
        it.extrasBeforeFirst = {0, 0, 0};
        LeveledGrid flat(net, 30, 1, 4);
        GridHierarchy plain(net, flat, 1, profile);
        SearchOutcome out = plain.Run(start, destination);
        ASSERT_EQ(out.result.type, cvnRCBestConnection::kConnected);
        ASSERT_FALSE(out.weights.empty());
        EXPECT_EQ(out.weights[0].numerator, 1u);
        profile.smallPathLengthGiven = 1;
        profile.smallPathLength = 2e9;
        GridHierarchy small(net, flat, 1, profile);
        out = small.Run(start, destination);
        ASSERT_EQ(out.result.type, cvnRCBestConnection::kConnected);
        ASSERT_FALSE(out.weights.empty());
        EXPECT_EQ(out.weights[0].numerator, 8u);
        EXPECT_EQ(out.weights[0].denominator, 3u);
        EXPECT_GE(out.result.cost, optimum);
    }
    const cvnRCProfile profile = ExactProfile(2);
    GridHierarchy search(net, grid, 2, profile);
    {
        // Endpoints on two roads of one junction connect while the base level is prepared; the
        // level run finds nothing cheaper and the connection stands.
        const uint32_t j = net.RoadAt(start.road).a;
        ASSERT_GE(net.Incident(j).size(), 2u);
        const uint32_t other = net.Incident(j)[0] == start.road ? net.Incident(j)[1] : net.Incident(j)[0];
        const GridEndpoint here{start.road, j, 10};
        const GridEndpoint there{other, j, 20};
        const uint64_t best = reference.Query(here, there);
        const SearchOutcome out = search.Run(here, there);
        ASSERT_TRUE(out.ok);
        ASSERT_EQ(out.result.type, cvnRCBestConnection::kConnected);
        EXPECT_EQ(out.result.cost, best);
        EXPECT_EQ(out.weights.size(), 1u);
    }
    {
        // An endpoint without candidates is not a failure.
        const SearchOutcome out = search.Run(start, destination, nullptr, nullptr, false);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.result.type, cvnRCSearch::kStateNoCandidates);
    }
    {
        // A cancel raised by another thread ends the search with type 5.
        std::atomic<uint32_t> cancel{0};
        std::thread other([&cancel] { cancel.store(1); });
        other.join();
        const SearchOutcome out = search.Run(start, destination, nullptr, &cancel);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.result.type, static_cast<uint32_t>(cvnRCLevelRun::kCancelled));
    }
}

}   // namespace
