// Exact runs on the grid of 10^5 junctions: a few pairs at growing straight distance equal
// Dijkstra and end by the key rule. Longer pairs and the timings are the benchmark's.
#include "GridConfig.h"
#include "GridNetwork.h"
#include "GridSearch.h"
#include "cvnRCLevelRun.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(LargeGrid, ExactRunsEqualDijkstra)
{
    GridConfig config;
    constexpr uint32_t kSide = 316;
    GridNetwork net(kSide, kSide, 42);
    GridDijkstra reference(net);
    std::mt19937 random(23);
    for (const uint32_t reach : {4u, 8u, 16u, 26u}) {
        const uint32_t x = random() % (kSide - reach);
        const uint32_t y = random() % (kSide - reach);
        const uint32_t a = y * kSide + x;
        const uint32_t b = (y + reach) * kSide + x + reach;
        ASSERT_FALSE(net.Incident(a).empty());
        ASSERT_FALSE(net.Incident(b).empty());
        const uint32_t ra = net.Incident(a)[0];
        const uint32_t rb = net.Incident(b)[0];
        const GridEndpoint start{ra, a, net.RoadAt(ra).cost / 2};
        const GridEndpoint destination{rb, b, net.RoadAt(rb).cost / 2};
        const uint64_t optimum = reference.Query(start, destination);
        ASSERT_NE(optimum, kRCExcludedCost) << reach;
        GridSearch search(net, start, destination);
        uint32_t cost = kRCExcludedCost;
        ASSERT_EQ(search.Run(cost), cvnRCLevelRun::kConnected) << reach;
        EXPECT_EQ(cost, optimum) << reach;
        EXPECT_EQ(search.Limit(), 65535u) << reach;   // ended by the key rule, not a limit
    }
}

}  // namespace
