// The route of a finished search as path pieces: one-level grid runs whose fed chain must be
// contiguous and re-sum to the optimum, a hand-drawn two-level network lifted on both sides,
// segment lists, the meeting's walk between two points and the feed into a sink.
#include "CRoutingConfig.h"
#include "GridConfig.h"
#include "GridNetwork.h"
#include "GridSearch.h"
#include "TestEvaluator.h"
#include "TwoLevelNetwork.h"
#include "cvnRCResultPath.h"
#include "cvnRCSearchStats.h"
#include "ISegmentList.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// A sink that takes at most capacity segments.
class Sink final : public ISegmentList {
public:
    explicit Sink(uint32_t capacity = UINT32_MAX) : m_capacity(capacity) {}
    void Clear() override { segments.clear(); }
    uint32_t GetCount() const override { return static_cast<uint32_t>(segments.size()); }
    int Add(const CRoadSegment& s) override
    {
        if (segments.size() >= m_capacity) {
            return 0;
        }
        segments.push_back(s);
        return 1;
    }
    const CRoadSegment* GetAtConst(uint32_t i) const override { return &segments[i]; }
    CRoadSegment* GetAt(uint32_t i) override { return &segments[i]; }
    CRoadSegment* GetData() override { return segments.data(); }

    std::vector<CRoadSegment> segments;

private:
    uint32_t m_capacity;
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

cvnRCFrontLevel MakeLevel()
{
    cvnRCNodeOrder order;
    order.mode = 2;
    cvnRCFrontLevel level;
    level.workSet = std::make_unique<cvnRCWorkSet>(order, cvnRCNodeAllocator{});
    return level;
}

// The work set's nodes again in index order, with their parents.
void CopyNodes(cvnRCWorkSet& from, cvnRCFrontLevel& to)
{
    for (uint32_t k = 0; k < from.Size(); ++k) {
        ASSERT_TRUE(to.workSet->Insert(*from.Node(k)));
    }
}

bool Same(const CRoadSegment& a, const CRoadSegment& b)
{
    return a.SameSegment(b) == CRoadSegment::kSameDirection;
}

class PathPieces : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGridMeasure(m_config);
        CRoutingConfig::SetCurrent(&m_config);
        levelMap.fill(255);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    cvnRCPathPieceServices Services(ISuccessorSource& network, IRCPathMap& map)
    {
        cvnRCPathPieceServices s;
        s.unpack.network = &network;
        s.unpack.map = &map;
        s.unpack.cancel = &cancel;
        s.stats = &stats;
        s.configuredLevels = 2;
        return s;
    }
    // An evaluator over an open map with the quickest profile and no penalties.
    cvnRCTransitionEvaluator& Evaluator(IRCTransitionMap& map) { return m_evaluator.Over(map); }

    // A connected one-level run as the search result: its work sets copied into fronts,
    // the destination side first.
    cvnRCSearchResult OneLevel(GridSearch& search, std::vector<cvnRCFrontLevel>& fronts)
    {
        fronts.clear();
        fronts.push_back(MakeLevel());
        fronts.push_back(MakeLevel());
        CopyNodes(search.Set(1), fronts[0]);
        CopyNodes(search.Set(0), fronts[1]);
        cvnRCSearchResult result;
        result.levels = 1;
        result.levelMap = levelMap.data();
        result.meetStart = static_cast<uint32_t>(search.Connection(0));
        result.meetDest = static_cast<uint32_t>(search.Connection(1));
        result.fronts = fronts.data();
        result.frontCount = 2;
        return result;
    }

    std::array<uint8_t, 10> levelMap{};
    std::atomic<uint32_t> cancel{0};
    cvnRCSearchStats stats;

private:
    CRoutingConfig m_config;
    TestEvaluator m_evaluator;
};

TEST_F(PathPieces, OneLevelRunsReSumToTheOptimum)
{
    GridNetwork net(60, 60, 17);
    GridDijkstra reference(net);
    GridPathMap map;
    std::mt19937 random(23);
    uint32_t routes = 0;
    for (uint32_t pair = 0; pair < 200; ++pair) {
        const GridEndpoint start = RandomEndpoint(net, random);
        const GridEndpoint destination = RandomEndpoint(net, random);
        const uint64_t optimum = reference.Query(start, destination);
        GridSearch search(net, start, destination);
        uint32_t cost = kRCExcludedCost;
        if (search.Run(cost) != cvnRCLevelRun::kConnected) {
            EXPECT_EQ(optimum, kRCExcludedCost) << pair;
            continue;
        }
        ASSERT_EQ(cost, optimum) << pair;
        ASSERT_GE(search.Connection(0), 0);
        ASSERT_GE(search.Connection(1), 0);
        std::vector<cvnRCFrontLevel> fronts;
        cvnRCSearchResult result = OneLevel(search, fronts);
        cvnRCPathPieces pieces(Services(net, map));
        const uint32_t count = pieces.CollectPieces(result);
        ASSERT_NE(count, kRCPieceFailed) << pair;
        result.resultEmpty = count == 0;
        Sink sink;
        cvnRCRouteTotals totals;
        ASSERT_EQ(pieces.FeedRoute(result, sink, totals), count == 0 ? 0 : 1) << pair;
        ASSERT_EQ(sink.segments.size(), count);

        // The whole route: the start road, the fed chain, the destination road the right way.
        std::vector<CRoadSegment> route{net.Away(start.road, net.Far(start.road, start.junction))};
        route.insert(route.end(), sink.segments.begin(), sink.segments.end());
        route.push_back(net.Away(destination.road, destination.junction));
        ASSERT_TRUE(Contiguous(route)) << pair;
        uint64_t sum = static_cast<uint64_t>(start.cost) + destination.cost;
        uint64_t lengths = 0;
        for (size_t i = 1; i < route.size(); ++i) {
            sum += GridNetwork::Penalty(route[i - 1], route[i]);
            if (i + 1 < route.size()) {
                // Fed segments run the way they are travelled; the endpoints' roads are partial.
                const uint32_t code = route[i].DirectionCode();
                EXPECT_TRUE(code == CRoadSegment::kBothWays || code == CRoadSegment::kOneWayAToB) << pair;
                sum += net.RoadAt(route[i].featureId.recordNumber).cost;
                lengths += net.RoadAt(route[i].featureId.recordNumber).cost;
            }
        }
        EXPECT_EQ(sum, optimum) << pair;
        EXPECT_NEAR(totals.length * 1000.0, static_cast<double>(lengths), 1e-6) << pair;
        EXPECT_FALSE(totals.cancelled);
        ++routes;
    }
    EXPECT_GT(routes, 150u);
}

// The node indices of the chain that ends at node k, root first.
std::vector<uint32_t> ChainOf(cvnRCWorkSet& set, uint32_t k)
{
    std::vector<uint32_t> chain{k};
    while (set.Node(chain.back())->Parent() != kRCNoParent && chain.size() <= set.Size()) {
        chain.push_back(set.Node(chain.back())->Parent());
    }
    return {chain.rbegin(), chain.rend()};
}

// Spreads a one-level chain over three levels (2 the base, then 1, then 0) as lifts leave it:
// each upper level starts with the next node lifted along its road (mapped) or with the last
// node below taken over as it is, its origin the last node below. The meeting node's index at
// level 0.
uint32_t SpreadChain(cvnRCWorkSet& set, const std::vector<uint32_t>& chain, cvnRCSide side, std::mt19937& random,
                     std::vector<cvnRCFrontLevel>& fronts)
{
    const uint32_t k = static_cast<uint32_t>(chain.size() - 1);
    uint32_t end = static_cast<uint32_t>(random() % (k + 1));   // the base level holds chain[0..end]
    cvnRCWorkSet& base = *fronts[4 + static_cast<uint32_t>(side)].workSet;
    for (uint32_t i = 0; i <= end; ++i) {
        cvnRCNode n = *set.Node(chain[i]);
        n.SetParent(i == 0 ? kRCNoParent : i - 1);
        EXPECT_TRUE(base.Insert(n));
    }
    uint32_t lastBelow = end;
    for (uint32_t level = 2; level-- > 0;) {
        cvnRCFrontLevel& front = fronts[2 * level + static_cast<uint32_t>(side)];
        const bool mapped = end < k && random() % 2 == 0;
        const uint32_t first = mapped ? end + 1 : end;
        const uint32_t last = level == 0 ? k : first + static_cast<uint32_t>(random() % (k - first + 1));
        for (uint32_t i = first; i <= last; ++i) {
            cvnRCNode n = *set.Node(chain[i]);
            n.SetParent(i == first ? kRCNoParent : i - first - 1);
            EXPECT_TRUE(front.workSet->Insert(n));
        }
        front.origins[0] = {lastBelow, mapped ? set.Node(chain[end])->segment : CRoadSegment(), mapped, -1};
        lastBelow = last - first;
        end = last;
    }
    return lastBelow;
}

TEST_F(PathPieces, ChainsSpreadOverThreeLevelsFeedTheSameRoute)
{
    GridNetwork net(40, 40, 29);
    GridPathMap map;
    std::mt19937 random(31);
    uint32_t spread = 0;
    for (uint32_t pair = 0; pair < 80; ++pair) {
        const GridEndpoint start = RandomEndpoint(net, random);
        const GridEndpoint destination = RandomEndpoint(net, random);
        GridSearch search(net, start, destination);
        uint32_t cost = kRCExcludedCost;
        if (search.Run(cost) != cvnRCLevelRun::kConnected) {
            continue;
        }
        std::vector<cvnRCFrontLevel> flat;
        const cvnRCSearchResult one = OneLevel(search, flat);
        cvnRCPathPieces onePieces(Services(net, map));
        const uint32_t count = onePieces.CollectPieces(one);
        ASSERT_NE(count, kRCPieceFailed);
        if (count == 0) {
            continue;
        }
        Sink expected;
        cvnRCRouteTotals oneTotals;
        ASSERT_EQ(onePieces.FeedRoute(one, expected, oneTotals), 1);

        std::array<uint8_t, 10> map3{};
        map3.fill(255);
        map3[2] = 1;
        map3[1] = 0;
        std::vector<cvnRCFrontLevel> fronts;
        for (uint32_t i = 0; i < 6; ++i) {
            fronts.push_back(MakeLevel());
        }
        cvnRCSearchResult three;
        three.levels = 3;
        three.levelMap = map3.data();
        three.meetStart = SpreadChain(search.Set(0), ChainOf(search.Set(0), one.meetStart), cvnRCSide::kStart,
                                      random, fronts);
        three.meetDest = SpreadChain(search.Set(1), ChainOf(search.Set(1), one.meetDest), cvnRCSide::kDestination,
                                     random, fronts);
        three.fronts = fronts.data();
        three.frontCount = 6;
        cvnRCPathPieces pieces(Services(net, map));
        ASSERT_EQ(pieces.CollectPieces(three), count) << pair;
        Sink fed;
        cvnRCRouteTotals totals;
        ASSERT_EQ(pieces.FeedRoute(three, fed, totals), 1);
        ASSERT_EQ(fed.segments.size(), expected.segments.size());
        for (size_t i = 0; i < fed.segments.size(); ++i) {
            EXPECT_TRUE(Same(fed.segments[i], expected.segments[i])) << pair << " " << i;
        }
        EXPECT_NEAR(totals.length, oneTotals.length, 1e-9);
        EXPECT_NEAR(totals.time, oneTotals.time, 1e-6);
        ++spread;
    }
    EXPECT_GT(spread, 50u);
}

// Start side: root on 0 -> 1, node on 1 -> 2 at the base level (1); lifted along 2 -> 3 -> 4
// into level 0 as the node on 3 -> 4, which goes on along 4 -> 5. Destination side: root on
// 9 -> 8, node on 8 -> 7 at the base level; lifted along 7 -> 6 -> 5 as the node on 6 -> 5. The
// fronts meet at 5 in level 0.
class TwoLevels : public PathPieces {
protected:
    void SetUp() override
    {
        PathPieces::SetUp();
        for (uint32_t j = 0; j < 9; ++j) {
            roads.push_back(net.Add({j, j + 1, 100 + 10 * j}));
        }
        levelMap[1] = 0;
        fronts.push_back(MakeLevel());   // level 0 destination side
        fronts.push_back(MakeLevel());   // level 0 start side
        fronts.push_back(MakeLevel());
        fronts.push_back(MakeLevel());
        cvnRCWorkSet& startBase = *fronts[3].workSet;
        cvnRCWorkSet& destBase = *fronts[2].workSet;
        cvnRCWorkSet& startUpper = *fronts[1].workSet;
        cvnRCWorkSet& destUpper = *fronts[0].workSet;
        Insert(startBase, net.NodeOn(roads[0], 0), kRCNoParent);
        Insert(startBase, net.NodeOn(roads[1], 1), 0);
        Insert(destBase, net.NodeOn(roads[8], 9), kRCNoParent);
        Insert(destBase, net.NodeOn(roads[7], 8), 0);
        cvnRCNode lifted = net.NodeOn(roads[3], 3);
        lifted.length = net.RoadAt(roads[2]).cost + net.RoadAt(roads[3]).cost;
        Insert(startUpper, lifted, kRCNoParent);
        Insert(startUpper, net.NodeOn(roads[4], 4), 0);
        fronts[1].origins[0] = {1, net.NodeOn(roads[1], 1).segment, true, -1};
        cvnRCNode destLifted = net.NodeOn(roads[5], 6);
        destLifted.length = net.RoadAt(roads[6]).cost + net.RoadAt(roads[5]).cost;
        Insert(destUpper, destLifted, kRCNoParent);
        fronts[0].origins[0] = {1, net.NodeOn(roads[7], 8).segment, true, -1};

        result.levels = 2;
        result.levelMap = levelMap.data();
        result.meetLevel = 0;
        result.meetStart = 1;
        result.meetDest = 0;
        result.fronts = fronts.data();
        result.frontCount = static_cast<uint32_t>(fronts.size());
    }
    static void Insert(cvnRCWorkSet& set, cvnRCNode n, uint32_t parent)
    {
        n.SetParent(parent);
        ASSERT_TRUE(set.Insert(n));
    }
    std::vector<CRoadSegment> Fed(cvnRCPathPieces& pieces, cvnRCRouteTotals* totals = nullptr)
    {
        Sink sink;
        cvnRCRouteTotals t;
        EXPECT_EQ(pieces.FeedRoute(result, sink, t), 1);
        if (totals != nullptr) {
            *totals = t;
        }
        return sink.segments;
    }

    TwoLevelNetwork net{10};
    std::vector<uint32_t> roads;
    std::vector<cvnRCFrontLevel> fronts;
    cvnRCSearchResult result;
};

TEST_F(TwoLevels, LiftedChainsComeBackInRouteOrder)
{
    cvnRCPathPieces pieces(Services(net, net));
    ASSERT_EQ(pieces.CollectPieces(result), 7u);
    // The start side runs backward, the destination side comes turned.
    const cvnRCPathPiece& startUpper = pieces.Piece(0, cvnRCSide::kStart);
    ASSERT_EQ(startUpper.Count(), 3u);
    EXPECT_TRUE(Same(startUpper.segments[0], net.Away(roads[4], 4)));
    EXPECT_TRUE(Same(pieces.Piece(0, cvnRCSide::kDestination).segments.at(0), net.Away(roads[5], 5)));
    cvnRCRouteTotals totals;
    const std::vector<CRoadSegment> fed = Fed(pieces, &totals);
    ASSERT_EQ(fed.size(), 7u);
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(Same(fed[i], net.Away(roads[i + 1], i + 1))) << i;
    }
    std::vector<CRoadSegment> route{net.Away(roads[0], 0)};
    route.insert(route.end(), fed.begin(), fed.end());
    route.push_back(net.Away(roads[8], 8));
    EXPECT_TRUE(Contiguous(route));
    // Node lengths only: the lifted nodes carry their chains, the walked gaps nothing.
    double lengths = 0;
    for (uint32_t i = 1; i < 8; ++i) {
        lengths += net.RoadAt(roads[i]).cost;
    }
    EXPECT_NEAR(totals.length * 1000.0, lengths, 1e-6);
}

TEST_F(TwoLevels, NodesTakenOverUnchangedAddNothingBelow)
{
    // The upper roots taken over as they were: their roads are the lower chains' own.
    fronts[1].origins[0].mapped = false;
    fronts[0].origins[0].mapped = false;
    cvnRCPathPieces pieces(Services(net, net));
    ASSERT_EQ(pieces.CollectPieces(result), 3u);
    EXPECT_EQ(pieces.Piece(0, cvnRCSide::kStart).Count(), 1u);
    EXPECT_EQ(pieces.Piece(0, cvnRCSide::kDestination).Count(), 0u);
    EXPECT_EQ(net.queries, 0u);
    // An origin missing from the map fails the collection.
    fronts[1].origins.clear();
    EXPECT_EQ(pieces.CollectPieces(result), kRCPieceFailed);
}

TEST_F(TwoLevels, MeetingAtTheBaseFeedsItsOwnPiecesOnly)
{
    cvnRCPathPieces pieces(Services(net, net));
    ASSERT_EQ(pieces.CollectPieces(result), 7u);
    // Met at the base level between the two base nodes (1 -> 2 and 7 -> 8 made to meet at 2 by
    // a walked piece): the upper pieces of the collection before stay out.
    result.meetLevel = 1;
    result.meetStart = 1;
    result.meetDest = 1;
    cvnRCPathPiece walked;
    for (uint32_t i = 2; i < 7; ++i) {
        cvnRC_AppendSegmentWithTotals(walked, net.Away(roads[i], i), 0);
    }
    result.bestPiece = &walked;
    ASSERT_EQ(pieces.CollectPieces(result), 7u);
    const std::vector<CRoadSegment> fed = Fed(pieces);
    ASSERT_EQ(fed.size(), 7u);
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(Same(fed[i], net.Away(roads[i + 1], i + 1))) << i;
    }
    // A connection at one point leaves the best piece empty: nothing of it is fed.
    walked.Clear();
    ASSERT_EQ(pieces.CollectPieces(result), 2u);
    EXPECT_EQ(Fed(pieces).size(), 2u);
}

TEST_F(TwoLevels, FeedStopsAtARefusalAndReportsTheCancelFlag)
{
    cvnRCPathPieces pieces(Services(net, net));
    ASSERT_EQ(pieces.CollectPieces(result), 7u);
    Sink small(3);
    cvnRCRouteTotals totals;
    EXPECT_EQ(pieces.FeedRoute(result, small, totals), 0);
    EXPECT_EQ(small.segments.size(), 3u);
    Sink sink;
    cancel = 1;
    EXPECT_EQ(pieces.FeedRoute(result, sink, totals), 1);
    EXPECT_TRUE(totals.cancelled);
    result.resultEmpty = true;
    sink.Clear();
    EXPECT_EQ(pieces.FeedRoute(result, sink, totals), 0);
    EXPECT_TRUE(sink.segments.empty());
}

TEST_F(TwoLevels, SuperArcEndTakesTheArcThatEndsOnItsRoad)
{
    // The upper start root stands on a link-layer road 2 -> 4 reached by a super arc from the
    // base node's end at 2.
    TwoLevelNetwork::Road link(2, 4, 230);
    link.base = {roads[2], roads[3]};
    const uint32_t arcRoad = net.Add(link);
    cvnRCNode root = net.NodeOn(arcRoad, 2);
    root.length = 230;
    fronts[1].workSet->SetPayload(0, root);
    cvnRCSuperArc other;
    other.segments = {net.Away(roads[2], 2)};
    cvnRCSuperArc arc;
    arc.segments = {net.Away(roads[2], 2), net.Away(roads[3], 3), net.Away(arcRoad, 2)};
    arc.length = 230;
    net.superArcs = {other, arc};
    // The node on 4 -> 5 now hangs on the arc's end at 4.
    cvnRCPathPieces pieces(Services(net, net));
    ASSERT_EQ(pieces.CollectPieces(result), 8u);
    const cvnRCPathPiece& p = pieces.Piece(0, cvnRCSide::kStart);
    ASSERT_EQ(p.Count(), 4u);
    EXPECT_TRUE(Same(p.segments[1], net.Away(arcRoad, 2)));
    EXPECT_TRUE(Same(p.segments[3], net.Away(roads[2], 2)));
    net.superArcs = {other};
    EXPECT_EQ(pieces.CollectPieces(result), kRCPieceFailed);
}

TEST_F(PathPieces, SegmentListsComeTurnedAndReversedOnTheBackwardSide)
{
    TwoLevelNetwork net(6);
    std::vector<uint32_t> roads;
    for (uint32_t j = 0; j < 3; ++j) {
        roads.push_back(net.Add({j, j + 1, 100}));
    }
    TwoLevelNetwork::Road linkRoad(3, 4, 100);
    linkRoad.base = {roads[0]};
    linkRoad.linked = static_cast<int32_t>(roads[2]);
    const uint32_t link = net.Add(linkRoad);
    const std::vector<CRoadSegment> list{net.Away(roads[0], 0), net.Away(link, 3), net.Away(roads[1], 1)};
    cvnRCPathPieces pieces(Services(net, net));
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward);
        cvnRCPathPiece piece;
        ASSERT_TRUE(pieces.AppendSegmentList(list, 500, forward, piece));
        ASSERT_EQ(piece.Count(), 3u);
        EXPECT_TRUE(Same(piece.segments[0], forward ? list[2] : list[2].Reversed()));
        EXPECT_TRUE(Same(piece.segments[1], forward ? list[1] : list[1].Reversed()));
        EXPECT_TRUE(Same(piece.segments[2], forward ? list[0] : list[0].Reversed()));
        EXPECT_DOUBLE_EQ(piece.length, 0.5);
    }
    // Restriction option 0 never asks the connection finder.
    EXPECT_EQ(net.linkQueries, 0u);
    cvnRCPathPieceServices s = Services(net, net);
    s.unpack.recordSwitch = 1;
    cvnRCPathPieces linked(s);
    cvnRCPathPiece piece;
    ASSERT_TRUE(linked.AppendSegmentList(list, 500, true, piece));
    EXPECT_EQ(net.linkQueries, 1u);
    ASSERT_EQ(piece.Count(), 3u);
    EXPECT_TRUE(Same(piece.segments[1], net.Away(roads[2], 2)));   // the link's routable road

    // A list that begins on a link road: its routable road's base counterparts up to the
    // list's own start point, as the finder gives them.
    TwoLevelNetwork::Road upper(1, 3, 500);
    upper.counterparts = {roads[0], roads[1], roads[2]};   // 0 -> 1 -> 2 -> 3
    upper.counterpartStart = 0;
    const uint32_t high = net.Add(upper);
    TwoLevelNetwork::Road begins(1, 3, 500);
    begins.base = {roads[1], roads[2]};
    begins.linked = static_cast<int32_t>(high);
    const uint32_t first = net.Add(begins);
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward);
        piece.Clear();
        ASSERT_TRUE(linked.AppendSegmentList({net.Away(first, 1)}, 500, forward, piece));
        ASSERT_EQ(piece.Count(), 2u);
        EXPECT_TRUE(Same(piece.segments[0], forward ? net.Away(roads[2], 2) : net.Away(roads[2], 3)));
        EXPECT_TRUE(Same(piece.segments[1], forward ? net.Away(roads[1], 1) : net.Away(roads[1], 2)));
        // The list's only segment is its first taken: each counterpart carries its length.
        EXPECT_DOUBLE_EQ(piece.length, 1.0);
    }
}

// The request's segment check: refuses the roads listed, and remembers what it was asked.
class SegmentCheck final : public IRCSegmentVisitor {
public:
    int Check(const CRoadSegment& segment, uint32_t) override
    {
        asked.push_back(segment.featureId.recordNumber);
        return refused.count(segment.featureId.recordNumber) != 0 ? 0 : 1;
    }
    std::set<uint32_t> refused;
    std::vector<uint32_t> asked;
};

class MeetingWalk : public PathPieces {
protected:
    // S arrives at 1 on 0 -> 1; D arrives at 4 from 5 (the destination side's orientation).
    bool Walk(TwoLevelNetwork& net, uint32_t s, uint32_t f, uint32_t d, cvnRCPathPiece& piece, uint32_t& added,
              uint32_t level = 0, IRCSegmentVisitor* check = nullptr)
    {
        cvnRCPathPieceServices services = Services(net, net);
        services.evaluator = &Evaluator(net);
        services.segmentLevels = &net;
        services.segmentCheck = check;
        cvnRCPathPieces pieces(services);
        return pieces.WalkBetween(net.NodeOn(s, 0), net.NodeOn(d, 5), net.Away(f, 1), level, piece, added);
    }
};

TEST_F(MeetingWalk, TakesTheFirstSegmentThenTheFirstUsableMoveToDsPoint)
{
    TwoLevelNetwork net(8);
    const uint32_t r0 = net.Add({0, 1, 100});
    net.Add({1, 6, 50});                                                 // listed first at 1
    net.Add(TwoLevelNetwork::Road(2, 7, 10, CRoadSegment::kBothWays, true));   // minor: above the level
    const uint32_t r1 = net.Add({1, 2, 200});
    const uint32_t r2 = net.Add({2, 3, 300});
    const uint32_t r3 = net.Add({3, 4, 400});
    const uint32_t d = net.Add({4, 5, 50});
    cvnRCPathPiece piece;
    uint32_t added = 0;
    ASSERT_TRUE(Walk(net, r0, r1, d, piece, added));
    EXPECT_EQ(added, 900u);
    ASSERT_EQ(piece.Count(), 3u);
    EXPECT_TRUE(Same(piece.segments[0], net.Away(r1, 1)));
    EXPECT_TRUE(Same(piece.segments[2], net.Away(r3, 3)));
    EXPECT_TRUE(Contiguous(piece.segments));
    EXPECT_DOUBLE_EQ(piece.length, 0.9);
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kSuccessorQueries), 3u);
    // At level 1 the minor road at 2 is the first usable move: a dead end.
    EXPECT_FALSE(Walk(net, r0, r1, d, piece, added, 1));
    EXPECT_EQ(piece.Count(), 0u);
    (void)r2;
}

TEST_F(MeetingWalk, FailsWhereOnlyTheWayBackRemainsOrAMoveIsRefused)
{
    TwoLevelNetwork net(8);
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 200});
    const uint32_t d = net.Add({4, 5, 50});
    cvnRCPathPiece piece;
    uint32_t added = 0;
    EXPECT_FALSE(Walk(net, r0, r1, d, piece, added));   // at 2 only 2 -> 1
    EXPECT_EQ(piece.Count(), 0u);
    net.Add({2, 4, 100, CRoadSegment::kOneWayBToA});    // closed the walk's way
    EXPECT_FALSE(Walk(net, r0, r1, d, piece, added));
    EXPECT_FALSE(Walk(net, r0, d, d, piece, added));      // f does not leave S's point
}

TEST_F(MeetingWalk, TrafficStretchesAskTheRequestsSegmentCheck)
{
    // 0 -> 1 -> 2 -> 3 -> 4; road 2 -> 3 is a traffic stretch.
    struct Case {
        const char* name;
        bool stretch;
        bool withCheck;
        bool refuse;
        bool walks;
        std::vector<uint32_t> asked;
    };
    const Case cases[] = {
        {"a stretch passes the check", true, true, false, true, {2}},
        {"a stretch the check refuses ends the walk", true, true, true, false, {2}},
        {"no check: the stretch is taken", true, false, false, true, {}},
        {"a plain road is never asked about", false, true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoLevelNetwork net(8);
        const uint32_t r0 = net.Add({0, 1, 100});
        const uint32_t r1 = net.Add({1, 2, 200});
        TwoLevelNetwork::Road r2(2, 3, 300);
        r2.stretch = c.stretch;
        EXPECT_EQ(net.Add(r2), 2u);
        net.Add({3, 4, 400});
        const uint32_t d = net.Add({4, 5, 50});
        SegmentCheck check;
        if (c.refuse) {
            check.refused.insert(2);
        }
        cvnRCPathPiece piece;
        uint32_t added = 0;
        EXPECT_EQ(Walk(net, r0, r1, d, piece, added, 0, c.withCheck ? &check : nullptr), c.walks);
        EXPECT_EQ(check.asked, c.asked);
        EXPECT_EQ(piece.Count(), c.walks ? 3u : 0u);
    }
}

TEST_F(MeetingWalk, CostPastThirtyTwoBitsFailsRatherThanWraps)
{
    // Three roads of almost 2^31 each: in 32 bits the sum would wrap to a cheap walk.
    TwoLevelNetwork net(8);
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 0x7FFFFFF0});
    net.Add({2, 3, 0x7FFFFFF0});
    net.Add({3, 4, 0x7FFFFFF0});
    const uint32_t d = net.Add({4, 5, 50});
    cvnRCPathPiece piece;
    uint32_t added = 0;
    EXPECT_FALSE(Walk(net, r0, r1, d, piece, added));
    EXPECT_EQ(added, 0u);
    EXPECT_EQ(piece.Count(), 0u);
}

TEST_F(MeetingWalk, RingWithoutDsPointEndsTheWalk)
{
    // From 2 the first usable move runs round 2 -> 3 -> 5 -> 2 for ever: D's point 4 is not on
    // it.
    TwoLevelNetwork net(8);
    net.Add({2, 3, 10});
    net.Add({3, 5, 10});
    net.Add({5, 2, 10});
    const uint32_t r1 = net.Add({1, 2, 200});
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t d = net.Add({4, 5, 50});
    net.Add({4, 6, 50});
    cvnRCPathPiece piece;
    uint32_t added = 0;
    EXPECT_FALSE(Walk(net, r0, r1, d, piece, added));
    EXPECT_EQ(piece.Count(), 0u);
    EXPECT_LT(net.queries, 10u);
}

}   // namespace
