// Unpacking a front's parent chain into road segments on a small hand-drawn network:
// contiguous chains, composite segments, gaps walked through unique continuations, and the
// totals that only node lengths enter.
#include "CRoutingConfig.h"
#include "TwoLevelNetwork.h"
#include "cvnRCPathUnpack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class PathUnpack : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_config.metricLength = 1;
        CRoutingConfig::SetCurrent(&m_config);
        context.network = &net;
        context.map = &net;
        context.cancel = &cancel;
        cvnRCNodeOrder order;
        order.mode = 2;
        set = std::make_unique<cvnRCWorkSet>(order, cvnRCNodeAllocator{});
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    // Appends the node with the given parent (none for a root); its node index.
    uint32_t Node(uint32_t road, uint32_t from, uint32_t parent = kRCNoParent)
    {
        cvnRCNode n = net.NodeOn(road, from);
        n.SetParent(parent);
        const uint32_t k = set->Size();
        EXPECT_TRUE(set->Insert(n));
        return k;
    }
    static bool Same(const CRoadSegment& a, const CRoadSegment& b)
    {
        return a.SameSegment(b) == CRoadSegment::kSameDirection;
    }
    // The route order of a start-side piece, which runs from the meeting back to the start.
    static std::vector<CRoadSegment> RouteOrder(const cvnRCPathPiece& piece, bool startSide)
    {
        std::vector<CRoadSegment> route = piece.segments;
        if (startSide) {
            route.assign(piece.segments.rbegin(), piece.segments.rend());
        }
        return route;
    }

    TwoLevelNetwork net{10};
    cvnRCUnpackContext context;
    std::atomic<uint32_t> cancel{0};
    std::unique_ptr<cvnRCWorkSet> set;

private:
    CRoutingConfig m_config;
};

TEST_F(PathUnpack, TotalsFollowTheSpeedTable)
{
    const uint32_t r = net.Add({0, 1, 100});
    cvnRCPathPiece piece;
    CRoadSegment s = net.Away(r, 0);
    s.featureId.layerWord = static_cast<uint16_t>(2 << 10);   // speed category 2: 95
    cvnRC_AppendSegmentWithTotals(piece, s, 2000);
    cvnRC_AppendSegment(piece, s);
    cvnRC_AppendSegmentWithTotals(piece, s, 0);
    ASSERT_EQ(piece.Count(), 3u);
    EXPECT_DOUBLE_EQ(piece.length, 2.0);
    EXPECT_DOUBLE_EQ(piece.time, 95.0 * 2.0 * 0.2777777777777778);
    // Without a routing configuration there is nothing to convert with.
    CRoutingConfig::SetCurrent(nullptr);
    cvnRC_AppendSegmentWithTotals(piece, s, 5000);
    EXPECT_EQ(piece.Count(), 4u);
    EXPECT_DOUBLE_EQ(piece.length, 2.0);
}

TEST_F(PathUnpack, ContiguousChainNeedsNoQuery)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 200});
    const uint32_t r2 = net.Add({2, 3, 300});
    const uint32_t root = Node(r0, 0);
    const uint32_t a = Node(r1, 1, root);
    const uint32_t b = Node(r2, 2, a);
    uint32_t count = 0;
    uint32_t found = 99;
    ASSERT_EQ(cvnRC_CountChainSegments(context, *set, b, count, found), 1);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(found, root);
    for (const bool forward : {false, true}) {
        SCOPED_TRACE(forward);
        cvnRCPathPiece piece;
        ASSERT_EQ(cvnRC_UnpackChain(context, *set, b, piece, 1, forward), 1);
        ASSERT_EQ(piece.Count(), 2u);   // the root's road is the endpoint's, not the chain's
        // From the node's end of the route towards the root; the destination side turned.
        EXPECT_TRUE(Same(piece.segments[0], forward ? net.Away(r2, 3) : net.Away(r2, 2)));
        EXPECT_TRUE(Same(piece.segments[1], forward ? net.Away(r1, 2) : net.Away(r1, 1)));
        EXPECT_TRUE(Contiguous(RouteOrder(piece, !forward)));
        EXPECT_DOUBLE_EQ(piece.length, 0.5);
    }
    EXPECT_EQ(net.queries, 0u);
    // A root alone: no segment at all.
    cvnRCPathPiece piece;
    ASSERT_EQ(cvnRC_CountChainSegments(context, *set, root, count, found), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(found, root);
    ASSERT_EQ(cvnRC_UnpackChain(context, *set, root, piece, 1, false), 1);
    EXPECT_EQ(piece.Count(), 0u);
}

TEST_F(PathUnpack, CompositeSegmentsExpandAndCountTheirNodeLengthOnce)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t b1 = net.Add({1, 2, 400});
    const uint32_t b2 = net.Add({3, 2, 300});   // stored against the composite's sense
    TwoLevelNetwork::Road link{1, 3, 700};
    link.base = {b1, b2};
    const uint32_t composite = net.Add(link);
    const uint32_t r3 = net.Add({3, 4, 200});
    const uint32_t root = Node(r0, 0);
    const uint32_t c = Node(composite, 1, root);
    const uint32_t d = Node(r3, 3, c);
    uint32_t count = 0;
    uint32_t found = 0;
    ASSERT_EQ(cvnRC_CountChainSegments(context, *set, d, count, found), 1);
    EXPECT_EQ(count, 3u);
    for (const bool forward : {false, true}) {
        SCOPED_TRACE(forward);
        cvnRCPathPiece piece;
        ASSERT_EQ(cvnRC_UnpackChain(context, *set, d, piece, 1, forward), 1);
        ASSERT_EQ(piece.Count(), 3u);
        EXPECT_TRUE(Same(piece.segments[1], forward ? net.Away(b2, 3) : net.Away(b2, 2)));
        EXPECT_TRUE(Same(piece.segments[2], forward ? net.Away(b1, 2) : net.Away(b1, 1)));
        EXPECT_TRUE(Contiguous(RouteOrder(piece, !forward)));
        // The composite's own node length, not its base roads' costs.
        EXPECT_DOUBLE_EQ(piece.length, 0.9);
    }
    EXPECT_EQ(net.queries, 0u);
    net.unreadable = {composite};
    cvnRCPathPiece piece;
    EXPECT_EQ(cvnRC_CountChainSegments(context, *set, d, count, found), 0);
    EXPECT_EQ(cvnRC_UnpackChain(context, *set, d, piece, 1, false), 0);
}

TEST_F(PathUnpack, GapsAreWalkedThroughUniqueContinuations)
{
    // The node on 3 -> 4 hangs on the root arriving at 1: the walk fills 1 -> 2 -> 3.
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 200});
    const uint32_t r2 = net.Add({2, 3, 300});
    const uint32_t r3 = net.Add({3, 4, 400});
    const uint32_t root = Node(r0, 0);
    const uint32_t n = Node(r3, 3, root);
    for (const bool forward : {false, true}) {
        SCOPED_TRACE(forward);
        cvnRCPathPiece piece;
        ASSERT_EQ(cvnRC_UnpackChain(context, *set, n, piece, 7, forward), 1);
        ASSERT_EQ(piece.Count(), 3u);
        EXPECT_TRUE(Same(piece.segments[1], forward ? net.Away(r2, 3) : net.Away(r2, 2)));
        EXPECT_TRUE(Same(piece.segments[2], forward ? net.Away(r1, 2) : net.Away(r1, 1)));
        EXPECT_TRUE(Contiguous(RouteOrder(piece, !forward)));
        EXPECT_DOUBLE_EQ(piece.length, 0.4);   // gap roads add no length
        ASSERT_EQ(net.lastQuery.size(), 9u);
        EXPECT_EQ(net.lastQuery, (std::vector<uint32_t>{forward ? 1u : 0u, 0, 1, 0, 3, 2, 7, 1, 0xFFFFFFFFu}));
    }

    // The walk takes two roads: a limit of one ends it.
    cvnRCPathPiece piece;
    const cvnRCNode parent = net.NodeOn(r0, 0);
    context.stepLimit = 1;
    EXPECT_EQ(cvnRC_WalkToPoint(context, parent, net.Away(r3, 3), false, 7, piece), 0);
    context.stepLimit = 2;
    piece.Clear();
    EXPECT_EQ(cvnRC_WalkToPoint(context, parent, net.Away(r3, 3), false, 7, piece), 1);
    EXPECT_EQ(piece.Count(), 2u);

    // A side road at 2 is a second continuation: the gap cannot be filled.
    net.Add({2, 5, 50});
    piece.Clear();
    EXPECT_EQ(cvnRC_UnpackChain(context, *set, n, piece, 7, false), 0);
}

TEST_F(PathUnpack, OneWayRoadsAgainstTheWalkAreNoContinuation)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    net.Add({1, 2, 200});
    net.Add({2, 3, 300});
    const uint32_t r3 = net.Add({3, 4, 400});
    // Leaves 2 towards 5 only: the route cannot have come along it into 2.
    net.Add({2, 5, 50, CRoadSegment::kOneWayAToB});
    const uint32_t root = Node(r0, 0);
    const uint32_t n = Node(r3, 3, root);
    cvnRCPathPiece piece;
    EXPECT_EQ(cvnRC_UnpackChain(context, *set, n, piece, 1, false), 1);
    EXPECT_EQ(piece.Count(), 3u);
    // A pedestrian walks every road, one-way or not: two continuations at 2.
    context.pedestrian = true;
    piece.Clear();
    EXPECT_EQ(cvnRC_UnpackChain(context, *set, n, piece, 1, false), 0);
}

TEST_F(PathUnpack, GapRoundARingEndsTheWalk)
{
    // Backwards from 3 the only continuation enters a one-way ring 3 <- 5 <- 6 <- 3 that never
    // passes the parent's point 1: followed for ever without the bound.
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r3 = net.Add({3, 4, 400});
    net.Add({5, 3, 10, CRoadSegment::kOneWayAToB});
    net.Add({6, 5, 10, CRoadSegment::kOneWayAToB});
    net.Add({3, 6, 10, CRoadSegment::kOneWayAToB});
    const uint32_t root = Node(r0, 0);
    const uint32_t n = Node(r3, 3, root);
    cvnRCPathPiece piece;
    EXPECT_EQ(cvnRC_UnpackChain(context, *set, n, piece, 1, false), 0);
    EXPECT_LT(net.queries, 10u);
}

TEST_F(PathUnpack, CancelAndDamagedLinksEndTheUnpacking)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 200});
    const uint32_t root = Node(r0, 0);
    const uint32_t a = Node(r1, 1, root);
    cvnRCPathPiece piece;
    cancel = 1;
    EXPECT_EQ(cvnRC_UnpackChain(context, *set, a, piece, 1, false), 0);
    cancel = 0;
    // Parent links that loop, or point past the set, never end a chain of their own.
    set->Node(root)->SetParent(a);
    uint32_t count = 0;
    uint32_t found = 0;
    EXPECT_EQ(cvnRC_CountChainSegments(context, *set, a, count, found), 0);
    EXPECT_EQ(cvnRC_UnpackChain(context, *set, a, piece, 1, false), 0);
    set->Node(root)->SetParent(5);
    EXPECT_EQ(cvnRC_CountChainSegments(context, *set, a, count, found), 0);
    EXPECT_EQ(cvnRC_UnpackChain(context, *set, a, piece, 1, false), 0);
    cvnRCWorkSet empty(cvnRCNodeOrder{}, cvnRCNodeAllocator{});
    EXPECT_EQ(cvnRC_UnpackChain(context, empty, 0, piece, 1, false), 0);
}

TEST_F(PathUnpack, RecordSwitchTakesTheOneLinkedSegment)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t parallel = net.Add({1, 2, 250});
    TwoLevelNetwork::Road r{1, 2, 200};
    r.linked = static_cast<int32_t>(parallel);
    const uint32_t r1 = net.Add(r);
    const uint32_t root = Node(r0, 0);
    const uint32_t a = Node(r1, 1, root);
    cvnRCPathPiece piece;
    ASSERT_EQ(cvnRC_UnpackChain(context, *set, a, piece, 1, false), 1);
    EXPECT_TRUE(Same(piece.segments.at(0), net.Away(r1, 1)));
    EXPECT_EQ(net.linkQueries, 0u);
    context.recordSwitch = 1;
    for (const bool forward : {false, true}) {
        piece.Clear();
        ASSERT_EQ(cvnRC_UnpackChain(context, *set, a, piece, 1, forward), 1);
        EXPECT_TRUE(Same(piece.segments.at(0), forward ? net.Away(parallel, 2) : net.Away(parallel, 1)));
        EXPECT_DOUBLE_EQ(piece.length, 0.2);   // the node's own length
    }
}

}   // namespace
