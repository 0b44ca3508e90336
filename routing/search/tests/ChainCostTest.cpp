// A front's final parent chains priced again on a small hand-drawn network (no move penalties,
// so a chain costs its root plus its roads): costs a reopened node left behind in its children,
// runs along roads without junctions, lifted roots over the level below, and damaged chains.
#include "CRoutingConfig.h"
#include "GridConfig.h"
#include "TestEvaluator.h"
#include "TwoLevelNetwork.h"
#include "cvnRCChainCost.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kNoParent = kRCNoParent;

class ChainCost : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGridMeasure(m_config);
        CRoutingConfig::SetCurrent(&m_config);
        m_evaluator.Over(net);
        levelMap.fill(255);
        for (auto& f : fronts) {
            cvnRCNodeOrder order;
            order.mode = 2;
            f.workSet = std::make_unique<cvnRCWorkSet>(order, cvnRCNodeAllocator{});
        }
        // 0 -100- 1 -200- 2 -300- 3 -400- 4, and 4 -50- 5 -60- 6 on to the level above.
        for (const auto& [a, b, c] : {std::array<uint32_t, 3>{0, 1, 100}, {1, 2, 200}, {2, 3, 300}, {3, 4, 400},
                                      {4, 5, 50}, {5, 6, 60}}) {
            roads.push_back(net.Add({a, b, c}));
        }
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    cvnRCFrontLevel& Front(uint32_t level, cvnRCSide side) { return fronts[2 * level + static_cast<uint32_t>(side)]; }
    // Road r arriving at its far end from junction j, at the stored cost; its node index.
    uint32_t Node(uint32_t level, uint32_t r, uint32_t j, uint32_t distance, uint32_t parent = kNoParent,
                  uint32_t origin = 0)
    {
        cvnRCFrontLevel& f = Front(level, cvnRCSide::kStart);
        cvnRCNode n = net.NodeOn(r, j, distance);
        n.SetParent(parent);
        const uint32_t k = f.workSet->Size();
        EXPECT_TRUE(f.workSet->Insert(n));
        if (parent == kNoParent) {
            f.origins[k] = cvnRCNodeOrigin{origin, CRoadSegment(), false, -1};
        }
        return k;
    }
    cvnRCSearchResult Result(uint32_t levels)
    {
        cvnRCSearchResult r;
        r.levels = levels;
        r.levelMap = levelMap.data();
        r.fronts = fronts.data();
        r.frontCount = static_cast<uint32_t>(fronts.size());
        return r;
    }
    bool Cost(uint32_t levels, uint32_t level, uint32_t node, uint64_t& cost)
    {
        cvnRCChainCost chains(net, m_evaluator.Get(), kRCQuickest);
        return chains.NodeCost(Result(levels), levels - 1, level, cvnRCSide::kStart, node, cost);
    }

    TwoLevelNetwork net{8};
    std::vector<uint32_t> roads;
    std::array<cvnRCFrontLevel, 4> fronts;
    std::array<uint8_t, 10> levelMap{};

private:
    CRoutingConfig m_config;
    TestEvaluator m_evaluator;
};

TEST_F(ChainCost, ChildrenOfAReopenedNodeCostTheirChainNotWhatTheyStored)
{
    // The node on 1 -> 2 was first reached for 600 and gave the node on 2 -> 3 its 900; reached
    // again for 300, it kept its slot, so 2 -> 3 now costs 600 through it.
    const uint32_t root = Node(0, roads[0], 0, 100);
    const uint32_t reopened = Node(0, roads[1], 1, 300, root);
    const uint32_t child = Node(0, roads[2], 2, 900, reopened);
    const uint32_t grandchild = Node(0, roads[3], 3, 1300, child);
    uint64_t cost = 0;
    ASSERT_TRUE(Cost(1, 0, root, cost));
    EXPECT_EQ(cost, 100u);
    ASSERT_TRUE(Cost(1, 0, reopened, cost));
    EXPECT_EQ(cost, 300u);
    ASSERT_TRUE(Cost(1, 0, child, cost));
    EXPECT_EQ(cost, 600u);
    ASSERT_TRUE(Cost(1, 0, grandchild, cost));
    EXPECT_EQ(cost, 1000u);
}

TEST_F(ChainCost, RunsAlongRoadsWithoutJunctionsArePricedMoveByMove)
{
    // Junctions 2 and 3 hold two roads each: the node on 3 -> 4 took the slots of 1 -> 2 and
    // 2 -> 3 and links straight to the root.
    const uint32_t root = Node(0, roads[0], 0, 100);
    const uint32_t replaced = Node(0, roads[3], 3, 1000, root);
    uint64_t cost = 0;
    ASSERT_TRUE(Cost(1, 0, replaced, cost));
    EXPECT_EQ(cost, 1000u);
    // A third road at 2 leaves the way between them open: no price.
    net.Add({2, 7, 10});
    EXPECT_FALSE(Cost(1, 0, replaced, cost));
}

TEST_F(ChainCost, LiftedRootsAddTheirLiftToTheOriginsChain)
{
    // Base level 1 climbs to 0. The origin on 3 -> 4 stored 1300 over a chain of 1000; the lift
    // added 40 to it, the upper level 50 and 60 more.
    levelMap[1] = 0;
    const uint32_t root = Node(1, roads[0], 0, 100);
    const uint32_t a = Node(1, roads[1], 1, 300, root);
    const uint32_t b = Node(1, roads[2], 2, 900, a);
    const uint32_t origin = Node(1, roads[3], 3, 1300, b);
    const uint32_t lifted = Node(0, roads[4], 4, 1340, kNoParent, origin);
    const uint32_t top = Node(0, roads[5], 5, 1400, lifted);
    uint64_t cost = 0;
    ASSERT_TRUE(Cost(2, 0, top, cost));
    EXPECT_EQ(cost, 1000u + 40 + 60);
    // A lifted root cheaper than its origin, or an origin past the set below, is no chain.
    Front(1, cvnRCSide::kStart).workSet->Node(origin)->distance = 1500;
    EXPECT_FALSE(Cost(2, 0, top, cost));
    Front(1, cvnRCSide::kStart).workSet->Node(origin)->distance = 1300;
    Front(0, cvnRCSide::kStart).origins[lifted].origin = 99;
    EXPECT_FALSE(Cost(2, 0, top, cost));
}

TEST_F(ChainCost, DamagedChainsAreNoPrice)
{
    const uint32_t root = Node(0, roads[0], 0, 100);
    const uint32_t a = Node(0, roads[1], 1, 300, root);
    const uint32_t b = Node(0, roads[2], 2, 600, a);
    cvnRCWorkSet& set = *Front(0, cvnRCSide::kStart).workSet;
    uint64_t cost = 0;
    struct Case {
        const char* what;
        uint32_t parentOfA;
    };
    for (const Case& c : {Case{"links that loop", b}, Case{"a link past the set", 40}}) {
        SCOPED_TRACE(c.what);
        set.Node(a)->SetParent(c.parentOfA);
        EXPECT_FALSE(Cost(1, 0, b, cost));
    }
    // A root without an origin, and a child that no move of its parent reaches.
    set.Node(a)->SetParent(root);
    Front(0, cvnRCSide::kStart).origins.clear();
    EXPECT_FALSE(Cost(1, 0, b, cost));
    Front(0, cvnRCSide::kStart).origins[root] = {};
    ASSERT_TRUE(Cost(1, 0, b, cost));
    EXPECT_EQ(cost, 600u);
    set.Node(b)->segment = net.Away(roads[0], 0);
    EXPECT_FALSE(Cost(1, 0, b, cost));
}

}   // namespace
