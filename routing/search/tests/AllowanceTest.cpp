// The level run's allowances after a connection: a traffic-chain connection adds 250 and a
// ferry connection 1000 to the extraction limit, each once however often such connections
// are found or improved.
#include "GridConfig.h"
#include "GridNetwork.h"
#include "GridSearch.h"
#include "cvnRCLevelRun.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Counts the extractions that found or improved a connection; each makes the front answer
// with the connection's kind.
struct ImprovingSteps final : IRCProgressObserver {
    void ReportStep(GeoMapPoint, uint32_t, uint32_t) override { counted = false; }
    void ReportConnection(GeoMapPoint, uint32_t, bool rejected) override
    {
        if (!rejected && !counted) {
            counted = true;
            ++steps;
        }
    }
    bool counted = false;
    uint32_t steps = 0;
};

GridEndpoint Pick(const GridNetwork& net, std::mt19937& random)
{
    const uint32_t r = random() % net.RoadCount();
    return {r, random() % 2 == 0 ? net.RoadAt(r).a : net.RoadAt(r).b, net.RoadAt(r).cost / 2};
}

TEST(Allowance, TrafficChainConnectionsAdd250Once)
{
    GridConfig config;
    // Every road a traffic stretch: every connection past the seeds is a traffic chain's.
    GridNetwork net(30, 30, 41, 1);
    GridDijkstra reference(net);
    std::mt19937 random(8);
    uint32_t repeated = 0;
    for (uint32_t pair = 0; pair < 20; ++pair) {
        const GridEndpoint start = Pick(net, random);
        const GridEndpoint destination = Pick(net, random);
        GridSearch search(net, start, destination);
        ImprovingSteps observer;
        search.Params().front.progress = &observer;
        uint32_t cost = kRCExcludedCost;
        if (search.Run(cost) != cvnRCLevelRun::kConnected || observer.steps == 0) {
            continue;
        }
        EXPECT_EQ(search.Limit(), 65535u + 250u) << pair << " after " << observer.steps;
        EXPECT_EQ(cost, reference.Query(start, destination)) << pair;
        repeated += observer.steps >= 2 ? 1 : 0;
    }
    EXPECT_GT(repeated, 2u);   // runs whose front answered 5 more than once
}

TEST(Allowance, TrafficChainAndFerryConnectionsAddBoth)
{
    GridConfig config;
    // Traffic stretches rare enough that a ferry connection may come first.
    GridNetwork net(40, 40, 21, 30);
    std::mt19937 random(3);
    uint32_t both = 0;
    for (uint32_t pair = 0; pair < 60; ++pair) {
        const GridEndpoint start = Pick(net, random);
        const GridEndpoint destination = Pick(net, random);
        GridSearch search(net, start, destination);
        search.Params().front.ferryCheck = true;
        uint32_t cost = kRCExcludedCost;
        if (search.Run(cost) == cvnRCLevelRun::kConnected) {
            both += search.Limit() == 65535u + 1250u ? 1 : 0;
        }
    }
    EXPECT_GT(both, 0u);
}

}  // namespace
