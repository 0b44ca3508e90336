// The level run on one search level: fronts seeded from the endpoints' roads, cached
// successors, every move checked and priced, meetings, and the stop rules. Exact runs must
// equal Dijkstra over the edge-expanded network; weighted runs stay within their weight.
#include "GridConfig.h"
#include "GridNetwork.h"
#include "GridSearch.h"
#include "TraceRecorder.h"
#include "cvnRCContext.h"
#include "cvnRCLevelRun.h"
#include "cvnRCSearchStats.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class LevelRun : public ::testing::Test {
protected:
    GridConfig m_grid;
    CRoutingConfig& m_config = m_grid.config;
};

TEST_F(LevelRun, ExactRunsEqualDijkstraOnTheEdgeExpandedNetwork)
{
    GridNetwork net(100, 100, 11);
    GridDijkstra reference(net);
    std::mt19937 random(5);
    uint32_t unreachable = 0;
    uint32_t scanning = 0;
    const uint32_t pairs = GridPairs(200);
    for (uint32_t pair = 0; pair < pairs; ++pair) {
        const GridEndpoint start = RandomEndpoint(net, random);
        const GridEndpoint destination = RandomEndpoint(net, random);
        const uint64_t optimum = reference.Query(start, destination);
        GridSearch search(net, start, destination);
        uint32_t cost = kRCExcludedCost;
        const int r = search.Run(cost);
        if (optimum == kRCExcludedCost) {
            ++unreachable;
            EXPECT_EQ(r, cvnRCLevelRun::kNoConnection) << pair;
            continue;
        }
        ASSERT_EQ(r, cvnRCLevelRun::kConnected) << pair;
        EXPECT_EQ(cost, optimum) << pair;
        EXPECT_EQ(search.Limit(), 65535u) << pair;   // ended by the key rule, not a limit
        // The other open set is scanned whole only where the full estimate may end the run, and
        // within a few entries an extraction in all.
        if (search.BoundScans() != 0) {
            ++scanning;
        }
        // (Extractions: the expansions, and after the connection those the bound dropped.)
        const uint64_t extractions = search.Stats().Get(cvnRCSearchStats::kExpansions) + search.BoundCalls();
        EXPECT_LE(search.BoundScans(), 4 * extractions + 4096 + search.Open(0).Size() + search.Open(1).Size() + 64)
            << pair;
    }
    EXPECT_LT(unreachable, pairs);
    EXPECT_GT(scanning, 0u);
}

TEST_F(LevelRun, DeadEndsAreUnreachableBothWays)
{
    // Random pairs on the grid are all connected: a junction whose roads all leave it one-way
    // cannot be reached, one whose roads all arrive cannot be left.
    GridNetwork net(100, 100, 13);
    GridDijkstra reference(net);
    std::mt19937 random(4);
    uint32_t found[2] = {};
    for (uint32_t j = 0; j < net.JunctionCount(); ++j) {
        uint32_t ways[2] = {};
        for (const uint32_t r : net.Incident(j)) {
            const uint32_t code = net.Away(r, j).DirectionCode();
            ways[0] += code == CRoadSegment::kOneWayBToA ? 1 : 0;
            ways[1] += code == CRoadSegment::kOneWayAToB ? 1 : 0;
        }
        const size_t roads = net.Incident(j).size();
        if (roads == 0 || (ways[0] != roads && ways[1] != roads)) {
            continue;
        }
        const bool leaves = ways[1] == roads;
        const uint32_t r = net.Incident(j)[0];
        const GridEndpoint dead{r, j, net.RoadAt(r).cost / 2};
        const uint32_t other = random() % net.RoadCount();
        const GridEndpoint elsewhere{other, net.RoadAt(other).a, net.RoadAt(other).cost / 2};
        const GridEndpoint& start = leaves ? elsewhere : dead;
        const GridEndpoint& destination = leaves ? dead : elsewhere;
        ASSERT_EQ(reference.Query(start, destination), kRCExcludedCost) << j;
        GridSearch search(net, start, destination);
        uint32_t cost = kRCExcludedCost;
        EXPECT_EQ(search.Run(cost), cvnRCLevelRun::kNoConnection) << j;
        EXPECT_EQ(cost, kRCExcludedCost) << j;
        ++found[leaves ? 1 : 0];
    }
    EXPECT_GT(found[0], 0u);
    EXPECT_GT(found[1], 0u);
}

TEST_F(LevelRun, WeightedRunsStayWithinTheirBound)
{
    GridNetwork net(100, 100, 12);
    GridDijkstra reference(net);
    std::mt19937 random(6);
    for (const cvnRCWeight w : {cvnRCWeight{4, 3}, cvnRCWeight{8, 3}}) {
        for (uint32_t pair = 0; pair < GridPairs(30); ++pair) {
            const GridEndpoint start = RandomEndpoint(net, random);
            const GridEndpoint destination = RandomEndpoint(net, random);
            const uint64_t optimum = reference.Query(start, destination);
            GridSearch search(net, start, destination, w);
            uint32_t cost = kRCExcludedCost;
            const int r = search.Run(cost);
            if (optimum == kRCExcludedCost) {
                EXPECT_EQ(r, cvnRCLevelRun::kNoConnection);
                continue;
            }
            ASSERT_EQ(r, cvnRCLevelRun::kConnected);
            EXPECT_GE(cost, optimum);
            EXPECT_LE(static_cast<uint64_t>(cost) * w.denominator, optimum * w.numerator);
        }
    }
}

TEST_F(LevelRun, ConnectionKindsAndThePercentageRule)
{
    GridNetwork net(40, 40, 21, 8);
    GridDijkstra reference(net);
    std::mt19937 random(3);
    uint32_t ferries = 0;
    uint32_t chains = 0;
    for (uint32_t pair = 0; pair < 40; ++pair) {
        const GridEndpoint start = RandomEndpoint(net, random);
        const GridEndpoint destination = RandomEndpoint(net, random);
        GridSearch search(net, start, destination);
        search.Params().front.ferryCheck = true;
        uint32_t cost = kRCExcludedCost;
        if (search.Run(cost) != cvnRCLevelRun::kConnected) {
            continue;
        }
        // A traffic-chain connection adds 250 and a ferry connection 1000, each once however often
        // found again; counted in 32 bits, the allowances do not wrap the limit.
        const uint32_t extra = search.Limit() - 65535u;
        EXPECT_TRUE(extra == 0 || extra == 250 || extra == 1000 || extra == 1250) << search.Limit();
        ferries += extra >= 1000 ? 1 : 0;
        chains += extra == 250 || extra == 1250 ? 1 : 0;
        EXPECT_EQ(cost, reference.Query(start, destination));
    }
    EXPECT_GT(ferries, 0u);
    EXPECT_GT(chains, 0u);

    // The percentage rule: the minimum after the first connection, then the allowances.
    for (uint32_t pair = 0; pair < 10; ++pair) {
        const GridEndpoint start = RandomEndpoint(net, random);
        const GridEndpoint destination = RandomEndpoint(net, random);
        GridSearch search(net, start, destination);
        search.Params().minimumAfter = 5;
        search.Params().percentageAfter = 0.0f;
        uint32_t cost = kRCExcludedCost;
        if (search.Run(cost) == cvnRCLevelRun::kConnected) {
            EXPECT_TRUE(search.Limit() == 5u || search.Limit() == 5u + 250u) << search.Limit();   // and a chain's 250
        }
    }
}

TEST_F(LevelRun, TraceDoesNotChangeTheResult)
{
    GridNetwork net(12, 12, 3);
    std::mt19937 random(9);
    for (uint32_t pair = 0; pair < 10; ++pair) {
        const GridEndpoint start = RandomEndpoint(net, random);
        const GridEndpoint destination = RandomEndpoint(net, random);
        uint32_t plain = kRCExcludedCost;
        uint32_t traced = kRCExcludedCost;
        TraceRecorder sink;
        GridSearch a(net, start, destination);
        GridSearch b(net, start, destination, {1, 1}, &sink);
        EXPECT_EQ(a.Run(plain), b.Run(traced));
        EXPECT_EQ(plain, traced);
        EXPECT_NE(sink.text.find(" extracted !!!"), std::string::npos);
    }
}

TEST_F(LevelRun, OneFrontRunsAndStops)
{
    GridNetwork net(6, 6, 4);
    std::mt19937 random(1);
    const GridEndpoint start = RandomEndpoint(net, random);
    const GridEndpoint destination = RandomEndpoint(net, random);
    {
        // One front alone finds no connection: it runs dry and answers 1.
        GridSearch search(net, start, destination, {1, 1}, nullptr, 3);
        uint32_t cost = kRCExcludedCost;
        EXPECT_EQ(search.Run(cost), cvnRCLevelRun::kNoConnection);
        EXPECT_EQ(search.Open(0).Size(), 0u);
    }
    {
        GridSearch search(net, start, destination, {1, 1}, nullptr, 4);
        cvnRCExitCounter exits;
        exits.Reset(0, 0, 300, 0);
        m_config.records.resize(1);
        m_config.records[0].routingSets[0] = 8;   // every road is an exit
        search.Params().exits[1] = &exits;
        uint32_t cost = kRCExcludedCost;
        EXPECT_EQ(search.Run(cost), cvnRCLevelRun::kGoUp);
        EXPECT_GT(exits.Exits(), 0u);
    }
    {
        GridSearch search(net, start, destination, {1, 1}, nullptr, 0);
        search.Params().beforeConnection = 1;
        uint32_t cost = kRCExcludedCost;
        EXPECT_EQ(search.Run(cost), cvnRCLevelRun::kLimitBeforeConnection);
    }
    {
        GridSearch search(net, start, destination);
        search.Cancel() = 1;
        uint32_t cost = kRCExcludedCost;
        EXPECT_EQ(search.Run(cost), cvnRCLevelRun::kCancelled);
    }
}

// The fronts pass through two-road junctions only where the router asks for it, both fronts run
// and the level has no next level to count exits for.
TEST_F(LevelRun, PassThroughOnlyForTwoFrontsOnALevelWithoutNextLevel)
{
    GridNetwork net(6, 6, 4);
    std::mt19937 random(3);
    const GridEndpoint start = RandomEndpoint(net, random);
    const GridEndpoint destination = RandomEndpoint(net, random);
    struct Row {
        uint32_t kind;
        bool asked;
        uint8_t nextLevel;
        bool passes;
    };
    const Row rows[] = {
        {0, true, 255, true},  {2, true, 255, true},  {0, true, 1, false},
        {0, false, 255, false}, {3, true, 255, false}, {4, true, 255, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " asked " << row.asked << " next "
                                        << static_cast<int>(row.nextLevel));
        GridSearch search(net, start, destination, {1, 1}, nullptr, row.kind);
        search.Params().passThrough = row.asked;
        search.Params().nextLevel = row.nextLevel;
        cvnRCLevelRun run(search.Params());
        for (uint32_t i = 0; i < 2; ++i) {
            if (run.Front(i) != nullptr) {
                EXPECT_EQ(run.Front(i)->Params().passThrough, row.passes) << i;
            }
        }
    }
}

TEST_F(LevelRun, FrontChoice)
{
    GridNetwork net(20, 20, 8);
    std::mt19937 random(2);
    const GridEndpoint start = RandomEndpoint(net, random);
    const GridEndpoint destination = RandomEndpoint(net, random);
    for (const bool alternate : {true, false}) {
        GridSearch search(net, start, destination);
        std::vector<uint32_t> chosen;
        search.Params().alternate = alternate;
        search.Params().beforeConnection = 0;
        cvnRCPathCounts counts;
        counts.active = 9;
        search.Params().front.counts = &counts;
        // A progress observer records each extraction's front and the open-set sizes before it,
        // and the front the counts record names then.
        struct Steps final : IRCProgressObserver {
            void ReportStep(GeoMapPoint, uint32_t, uint32_t direction) override
            {
                fronts.push_back(direction);
                named.push_back(counts->active);
            }
            void ReportConnection(GeoMapPoint, uint32_t, bool) override {}
            const cvnRCPathCounts* counts = nullptr;
            std::vector<uint32_t> fronts;
            std::vector<uint32_t> named;
        } steps;
        steps.counts = &counts;
        search.Params().front.progress = &steps;
        uint32_t cost = kRCExcludedCost;
        search.Run(cost);
        ASSERT_GT(steps.fronts.size(), 4u);
        EXPECT_EQ(steps.named, steps.fronts);
        if (alternate) {
            for (size_t i = 0; i < steps.fronts.size(); ++i) {
                EXPECT_EQ(steps.fronts[i], i % 2) << i;
            }
        } else {
            EXPECT_EQ(steps.fronts[0], 0u);   // equal open sets: front 0
        }
    }
}

}  // namespace
