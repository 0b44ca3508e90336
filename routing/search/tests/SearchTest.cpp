// The search over the levels of a grid network whose arterial sub-grids form the upper levels:
// each upper level lists the same roads as the base level, so costs add up across levels and
// Dijkstra over the edge-expanded base network is the reference.
#include "GridConfig.h"
#include "GridHierarchy.h"
#include "GridNetwork.h"
#include "ISegmentList.h"
#include "cvnRCContext.h"
#include "cvnRCOpenSet.h"
#include "cvnRCResultPath.h"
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

using namespace grid_hierarchy;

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

    // Every road of the top level's east-west lines runs one way westwards: at the top a front
    // from the west never gets east of its start, and one from the east never gets west of its
    // destination. The lines below it run both ways, so the fronts meet one level lower.
    static void CutTopLevel(GridNetwork& net, const LeveledGrid& grid, uint32_t width)
    {
        for (uint32_t r = 0; r < net.RoadCount(); ++r) {
            const GridNetwork::Road& road = net.RoadAt(r);
            const bool eastWest = road.a / width == road.b / width;
            if (grid.RoadLevel(r) == 0 && eastWest) {
                net.SetCode(r, 1);   // b (east) -> a (west)
            } else if (grid.RoadLevel(r) == 1) {
                net.SetCode(r, 2);
            }
        }
    }
    // A pair from the west edge of that grid to its east edge.
    static std::pair<GridEndpoint, GridEndpoint> WestToEast(const GridNetwork& net, uint32_t width,
                                                            std::mt19937& random)
    {
        const uint32_t from = (8 + random() % 48) * width + 1 + random() % 4;
        const uint32_t to = (8 + random() % 48) * width + width - 2 - random() % 4;
        return {{net.Incident(from)[0], from, net.RoadAt(net.Incident(from)[0]).cost / 2},
                {net.Incident(to)[0], to, net.RoadAt(net.Incident(to)[0]).cost / 2}};
    }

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
                // No route only where there is none, said after the base level alone was searched.
                EXPECT_EQ(optimum, kRCExcludedCost) << pair;
                EXPECT_EQ(out.result.type, static_cast<uint32_t>(cvnRCLevelRun::kNoConnection)) << pair;
                EXPECT_EQ(out.startLevel, levels - 1) << pair;
                EXPECT_EQ(out.restarts, levels - 1) << pair;
            }
        }
        // One-way roads cut the sparse top lines of three levels: the pairs whose fronts climbed
        // there are found by searching again lower.
        EXPECT_EQ(found, reachable);
    }
}

// Asked to pass through two-road junctions, the fronts do so only on levels that climb no
// further; on the others every junction is one where exits are counted.
TEST_F(Search, PassThroughOnlyOnTheLevelWithoutNextLevel)
{
    GridNetwork net(40, 40, 13);
    LeveledGrid grid(net, 40, 2, 4);
    cvnRCProfile profile = ExactProfile(2);
    profile.nodeReplaceMode = 1;
    GridHierarchy search(net, grid, 2, profile);
    std::mt19937 random(7);
    uint32_t top = 0;
    uint32_t base = 0;
    for (uint32_t pair = 0; pair < 40; ++pair) {
        const SearchOutcome out = search.Run(Pick(net, random), Pick(net, random));
        ASSERT_TRUE(out.ok) << pair;
        top += out.passedThroughAtTop;
        base += out.passedThroughBelow;
    }
    EXPECT_GT(top, 0u);
    EXPECT_EQ(base, 0u);
}

// The active profile's flag word decides whether the fronts mark the junctions they expand, in
// the preparation's expansion of the candidates and in the level runs alike; the route costs
// the same either way.
TEST_F(Search, TheProfilesFlagWordGivesExpandedNodesTheirJunctionMarks)
{
    GridNetwork net(40, 40, 13);
    LeveledGrid grid(net, 40, 2, 4);
    std::vector<uint32_t> costs;
    for (const int32_t flags : {0, 1}) {
        SCOPED_TRACE(flags);
        cvnRCProfile profile = ExactProfile(2);
        profile.flags = flags;
        GridHierarchy search(net, grid, 2, profile);
        std::mt19937 random(7);
        for (uint32_t pair = 0; pair < 10; ++pair) {
            const GridEndpoint start = Pick(net, random);
            const GridEndpoint destination = Pick(net, random);
            const SearchOutcome out = search.Run(start, destination);
            ASSERT_TRUE(out.ok) << pair;
            ASSERT_EQ(out.result.type, cvnRCBestConnection::kConnected) << pair;
            if (flags == 0) {
                costs.push_back(out.result.cost);
            } else {
                EXPECT_EQ(out.result.cost, costs[pair]) << pair;
            }
            ASSERT_GT(out.closed, 1u) << pair;
            EXPECT_EQ(out.candidateMarked, flags != 0) << pair;
            if (flags != 0) {
                // Every node the runs expanded; those skipped behind a connection are closed unexpanded.
                EXPECT_GT(out.junctionMarked, 1u) << pair;
            } else {
                EXPECT_EQ(out.junctionMarked, 0u) << pair;
            }
        }
    }
}

TEST_F(Search, TopLevelCutByOneWayRoadsStillRoutes)
{
    constexpr uint32_t kWidth = 65;
    GridNetwork net(kWidth, kWidth, 29);
    LeveledGrid grid(net, kWidth, 3, 4);
    CutTopLevel(net, grid, kWidth);
    GridDijkstra reference(net);
    struct Case {
        const char* name;
        cvnRCProfile profile;
        double bound;   // the weights' bound over the optimum; 0: none (the levels alone cost more)
        bool reachesTop;  // its fronts climb to the top on this grid
    };
    const Case cases[] = {{"exact", ExactProfile(3), 0.0, true},
                          {"shipped-like", ShippedLikeProfile(), 8.0 / 3.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridHierarchy search(net, grid, 3, c.profile);
        std::mt19937 random(31);
        uint32_t restarted = 0;
        for (uint32_t pair = 0; pair < 12; ++pair) {
            const auto [start, destination] = WestToEast(net, kWidth, random);
            const uint64_t optimum = reference.Query(start, destination);
            if (optimum == kRCExcludedCost) {
                continue;
            }
            const SearchOutcome out = search.Run(start, destination);
            ASSERT_TRUE(out.ok) << pair;
            ASSERT_EQ(out.result.type, cvnRCBestConnection::kConnected) << pair;
            EXPECT_GE(out.result.cost, optimum) << pair;
            if (c.bound > 0) {
                EXPECT_LE(static_cast<double>(out.result.cost), c.bound * static_cast<double>(optimum)) << pair;
            }
            EXPECT_TRUE(out.fed) << pair;
            EXPECT_EQ(out.fedCost, out.result.cost) << pair;
            // Held below the top, not sent down to the base level alone.
            EXPECT_LE(out.restarts, 1u) << pair;
            restarted += out.restarts;
        }
        // The cut is what the search meets: its fronts climbed to the top and were sent back.
        if (c.reachesTop) {
            EXPECT_GT(restarted, 0u);
        }
    }
}

// Asks the grid and counts the questions by level.
class CountingSource final : public ISuccessorSource {
public:
    explicit CountingSource(ISuccessorSource& inner) : m_inner(inner) {}
    int EnumerateSuccessors(const CRoadSegment& node, const uint32_t (&query)[9],
                            std::vector<cvnRCSuccessor>& out) override
    {
        const uint32_t level = query[cvnRCSuccessorGenerator::kLevelSlot];
        if (level < std::size(byLevel)) {
            ++byLevel[level];
        }
        return m_inner.EnumerateSuccessors(node, query, out);
    }
    void Clear() { std::fill(std::begin(byLevel), std::end(byLevel), 0); }
    uint64_t byLevel[4] = {};

private:
    ISuccessorSource& m_inner;
};

TEST_F(Search, HeldLowerGoesOnFromTheLevelItClimbedFrom)
{
    // Sent back from the cut top, the search takes up the middle level where its fronts left it:
    // the levels below are not worked again, and the route is the one a search never allowed
    // to the top finds.
    constexpr uint32_t kWidth = 65;
    GridNetwork net(kWidth, kWidth, 29);
    LeveledGrid grid(net, kWidth, 3, 4);
    CutTopLevel(net, grid, kWidth);
    GridDijkstra reference(net);
    const cvnRCProfile profile = ExactProfile(3);
    cvnRCProfile lowered = profile;
    lowered.levelUse[0].used = 0;
    CountingSource climbing(grid), held(grid);
    GridHierarchy search(net, grid, 3, profile);
    GridHierarchy heldSearch(net, grid, 3, lowered);
    search.AskThrough(&climbing);
    heldSearch.AskThrough(&held);
    std::mt19937 random(31);
    uint32_t restarted = 0;
    for (uint32_t pair = 0; pair < 12; ++pair) {
        const auto [start, destination] = WestToEast(net, kWidth, random);
        const uint64_t optimum = reference.Query(start, destination);
        if (optimum == kRCExcludedCost) {
            continue;
        }
        climbing.Clear();
        held.Clear();
        const SearchOutcome out = search.Run(start, destination);
        const SearchOutcome lower = heldSearch.Run(start, destination);
        ASSERT_TRUE(out.ok && lower.ok) << pair;
        ASSERT_EQ(out.result.type, cvnRCBestConnection::kConnected) << pair;
        ASSERT_EQ(lower.result.type, cvnRCBestConnection::kConnected) << pair;
        EXPECT_EQ(lower.restarts, 0u) << pair;
        EXPECT_TRUE(out.fed) << pair;
        EXPECT_EQ(out.fedCost, out.result.cost) << pair;
        if (out.restarts == 0) {
            continue;
        }
        ++restarted;
        EXPECT_EQ(out.restarts, 1u) << pair;
        EXPECT_EQ(out.startLevel, 1u) << pair;
        EXPECT_EQ(out.result.cost, lower.result.cost) << pair;
        // The base level asked once for each move, as by the search that never climbed so high.
        EXPECT_EQ(climbing.byLevel[2], held.byLevel[2]) << pair;
        EXPECT_GT(climbing.byLevel[0], 0u) << pair;
        EXPECT_EQ(held.byLevel[0], 0u) << pair;
    }
    EXPECT_GT(restarted, 0u);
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
            // A pair whose fronts did not meet above is searched again at the base level alone;
            // its runs are not those of the climb.
            if (once.restarts != 0 || twice.restarts != 0) {
                EXPECT_EQ(twice.result.type == cvnRCBestConnection::kConnected, best != kRCExcludedCost) << pair;
            } else if (once.startLevel == 1) {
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

// With the shipped-like profile the base level is worked by one front with weight 4/3, so a node
// can be reached again more cheaply after its successors were expanded: their costs stay as they
// were while their parent chains now run the cheaper way, and a connection through such a chain
// totals more than the route handed on costs. The hand-over reports the chains' own cost: the
// fixed pairs are four whose totals were dearer (the last meets above the base level, so the
// costs left behind lie in the base level's chains under the lifted roots), the spread pairs
// find more on a larger grid.
TEST_F(Search, CostIsTheCostOfTheRouteHandedOn)
{
    const cvnRCProfile profile = ShippedLikeProfile();
    {
        GridNetwork net(48, 48, 1);
        LeveledGrid grid(net, 48, 3, 4);
        GridDijkstra reference(net);
        GridHierarchy search(net, grid, 3, profile);
        const struct {
            uint32_t startRoad, startJunction, destinationRoad, destinationJunction;
        } pairs[] = {{1597, 839, 3428, 1860}, {2842, 1505, 3546, 1874}, {2650, 1406, 4294, 2282},
                     {360, 187, 4109, 2219}};
        for (const auto& p : pairs) {
            SCOPED_TRACE(p.startRoad);
            const GridEndpoint start{p.startRoad, p.startJunction, net.RoadAt(p.startRoad).cost / 2};
            const GridEndpoint destination{p.destinationRoad, p.destinationJunction,
                                           net.RoadAt(p.destinationRoad).cost / 2};
            const SearchOutcome out = search.Run(start, destination);
            ASSERT_TRUE(out.ok);
            ASSERT_EQ(out.result.type, cvnRCBestConnection::kConnected);
            EXPECT_TRUE(out.fed);
            EXPECT_EQ(out.fedCost, out.result.cost);
            EXPECT_GE(out.result.cost, reference.Query(start, destination));
        }
    }
    GridNetwork net(64, 64, 1);
    LeveledGrid grid(net, 64, 3, 4);
    GridDijkstra reference(net);
    GridHierarchy search(net, grid, 3, profile);
    std::mt19937 random(64);
    uint32_t found = 0;
    for (uint32_t pair = 0; pair < 400; ++pair) {
        const GridEndpoint start = Pick(net, random);
        const GridEndpoint destination = Pick(net, random);
        const SearchOutcome out = search.Run(start, destination);
        ASSERT_TRUE(out.ok) << pair;
        if (out.result.type != cvnRCBestConnection::kConnected) {
            continue;
        }
        ++found;
        EXPECT_TRUE(out.fed) << pair;
        EXPECT_EQ(out.fedCost, out.result.cost) << pair;
        // Priced again, a chain never comes out cheaper than the cheapest route.
        EXPECT_GE(out.result.cost, reference.Query(start, destination)) << pair;
    }
    EXPECT_GE(found, 390u);
}

}   // namespace
