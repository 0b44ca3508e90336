// Lifting a front into the next level on small hand-drawn networks: following a node along the
// lower level until the upper level takes it, the meeting table, and seeding the level.
#include "CRoutingConfig.h"
#include "GridConfig.h"
#include "cvnRCContext.h"
#include "cvnRCLevelSeeding.h"
#include "cvnRCLevelPreparation.h"
#include "cvnRCLift.h"
#include "cvnRCMeetingTrial.h"
#include "cvnRCOpenSet.h"
#include "cvnRCProfile.h"
#include "cvnRCSearchFront.h"
#include "cvnRCSearchStats.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCStartCandidates.h"
#include "cvnRCSuccessorGenerator.h"
#include "OpenTransitionMap.h"
#include "TraceRecorder.h"
#include "cvnRCTransitionEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr uint32_t kFinal = 0x80;

// Junctions on a line of points, roads between them. Every road is of the upper class unless
// listed as minor; the upper level holds the roads at its own junctions only, marked final where
// a lift ends. The lower level lists a junction's minor roads first.
class LiftNetwork final : public IRCSegmentLevels, public OpenTransitionMap {
public:
    struct Road {
        uint32_t a, b, cost;
        bool minor = false;
        bool traffic = false;
    };

    explicit LiftNetwork(uint32_t junctions)
    {
        for (uint32_t j = 0; j < junctions; ++j) {
            m_points.push_back({static_cast<int32_t>(j * 1000), static_cast<int32_t>(j % 2 * 500)});
        }
    }
    uint32_t Add(const Road& r)
    {
        m_roads.push_back(r);
        return static_cast<uint32_t>(m_roads.size() - 1);
    }
    CRoadSegment Away(uint32_t r, uint32_t j) const
    {
        const Road& road = m_roads[r];
        CRoadSegment s;
        s.featureId.recordNumber = r;
        s.endWordA = static_cast<uint16_t>(road.a);
        s.endWordB = static_cast<uint16_t>(road.b);
        s.endAx = m_points[road.a].x * 2;
        s.endAy = m_points[road.a].y * 2;
        s.endBx = m_points[road.b].x * 2;
        s.endBy = m_points[road.b].y * 2;
        s.attributes = CRoadSegment::kFilled | CRoadSegment::kBothWays << 3 | CRoadSegment::kNoHeadings;
        return road.a == j ? s : s.Reversed();
    }
    uint32_t Far(uint32_t r, uint32_t j) const { return m_roads[r].a == j ? m_roads[r].b : m_roads[r].a; }
    cvnRCSuccessor Move(uint32_t r, uint32_t j) const
    {
        cvnRCSuccessor s;
        s.toSegment = Away(r, j);
        s.nodeSegment = s.toSegment;
        s.lengthWord = m_roads[r].cost | (m_roads[r].traffic ? cvnRCSuccessor::kTrafficStretch : 0u);
        s.costWord = m_roads[r].cost;
        s.exitKey = static_cast<uint8_t>(r);
        return s;
    }
    uint32_t JunctionAt(const CRoadSegment& node) const
    {
        for (uint32_t j = 0; j < m_points.size(); ++j) {
            if (m_points[j].x == CRoadSegment::Coordinate(node.endBx) &&
                m_points[j].y == CRoadSegment::Coordinate(node.endBy)) {
                return j;
            }
        }
        return UINT32_MAX;
    }

    // The lower level: every road at the junction, minor ones first.
    class Lower final : public ISuccessorSource {
    public:
        explicit Lower(LiftNetwork& net) : m_net(net) {}
        int EnumerateSuccessors(const CRoadSegment& node, const uint32_t (&)[9],
                                std::vector<cvnRCSuccessor>& out) override
        {
            ++queries;
            const uint32_t j = m_net.JunctionAt(node);
            if (j == UINT32_MAX || m_net.failAt.count(j) != 0) {
                return 0;
            }
            for (int pass = 0; pass < 2; ++pass) {
                for (uint32_t r = 0; r < m_net.m_roads.size(); ++r) {
                    const Road& road = m_net.m_roads[r];
                    if ((road.a == j || road.b == j) && road.minor == (pass == 0)) {
                        out.push_back(m_net.Move(r, j));
                    }
                }
            }
            return 1;
        }
        uint32_t queries = 0;

    private:
        LiftNetwork& m_net;
    };

    // The upper level: at its junctions, the upper roads there, and any longer connections.
    class Upper final : public ISuccessorSource {
    public:
        explicit Upper(LiftNetwork& net) : m_net(net) {}
        int EnumerateSuccessors(const CRoadSegment& node, const uint32_t (&)[9],
                                std::vector<cvnRCSuccessor>& out) override
        {
            const uint32_t j = m_net.JunctionAt(node);
            if (m_net.upperJunctions.count(j) == 0) {
                return 1;
            }
            for (const cvnRCSuccessor& c : m_net.longMoves) {
                if (m_net.JunctionAt(c.toSegment.Reversed()) == j) {
                    out.push_back(c);
                }
            }
            for (uint32_t r = 0; r < m_net.m_roads.size(); ++r) {
                const Road& road = m_net.m_roads[r];
                if ((road.a == j || road.b == j) && !road.minor) {
                    cvnRCSuccessor s = m_net.Move(r, j);
                    if (m_net.finalJunctions.count(j) != 0) {
                        s.toSegment.attributes |= kFinal;
                    }
                    out.push_back(s);
                }
            }
            return 1;
        }

    private:
        LiftNetwork& m_net;
    };

    uint32_t LevelIndex(const CRoadSegment& s) override { return m_roads[s.featureId.recordNumber].minor ? 1 : 0; }


    std::set<uint32_t> upperJunctions;
    std::set<uint32_t> finalJunctions;
    std::set<uint32_t> failAt;
    std::vector<cvnRCSuccessor> longMoves;

private:
    std::vector<GeoMapPoint> m_points;
    std::vector<Road> m_roads;
};

class LiftFixture : public ::testing::Test {
protected:
    void Build(cvnRCSide side = cvnRCSide::kStart)
    {
        m_cost = std::make_unique<cvnRCSegmentCost>(&moves, nullptr, profile, kRCQuickest, 0);
        m_view.penalties = m_penalties;
        m_evaluator = std::make_unique<cvnRCTransitionEvaluator>(net, *m_cost, m_view, m_params, nullptr, nullptr);
        m_evaluator->SetThroughTrafficRule(false, false);
        m_lowerGen = std::make_unique<cvnRCSuccessorGenerator>(lower, nullptr, 1, false, 0, false, 0, nullptr);
        m_upperGen = std::make_unique<cvnRCSuccessorGenerator>(upper, nullptr, 0, false, 0, false, 0, nullptr);
        levels.lower = m_lowerGen.get();
        levels.upper = m_upperGen.get();
        levels.evaluator = m_evaluator.get();
        levels.cost = m_cost.get();
        levels.levels = &net;
        levels.upperLevel = 0;
        levels.side = side;
    }
    cvnRCNode NodeOn(uint32_t r, uint32_t from, uint32_t distance = 0)
    {
        cvnRCNode n;
        n.segment = net.Away(r, from);
        n.distance = distance;
        n.flags = 2;
        return n;
    }
    cvnRCChainResult Follow(cvnRCNode& n)
    {
        Build(levels.side);
        cvnRCChainFollower f(levels);
        uint32_t reference = 0;
        int32_t polyline = -1;
        return f.FollowChain(n, reference, polyline);
    }

    LiftNetwork net{8};
    LiftNetwork::Lower lower{net};
    LiftNetwork::Upper upper{net};
    cvnRCLiftLevels levels;
    cvnRCProfile profile;
    cvnRCMoveList moves;

private:
    uint32_t m_penalties[kRCPenaltyCount] = {};
    cvnRCPenaltyView m_view;
    cvnRCEvaluatorParams m_params;
    std::unique_ptr<cvnRCSegmentCost> m_cost;
    std::unique_ptr<cvnRCTransitionEvaluator> m_evaluator;
    std::unique_ptr<cvnRCSuccessorGenerator> m_lowerGen;
    std::unique_ptr<cvnRCSuccessorGenerator> m_upperGen;
};

TEST_F(LiftFixture, ChainFollowsTheUpperClassRoadsToAFinalNode)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    net.Add({1, 5, 7, true});   // minor: listed first, never followed
    const uint32_t r1 = net.Add({1, 2, 200});
    const uint32_t r2 = net.Add({2, 3, 300});
    net.upperJunctions = {3};
    net.finalJunctions = {3};
    cvnRCNode n = NodeOn(r0, 0, 50);
    n.length = 100;
    ASSERT_EQ(Follow(n), cvnRCChainResult::kReached);
    EXPECT_EQ(n.distance, 50u + 200 + 300);
    EXPECT_EQ(n.length, 100u + 200 + 300);
    EXPECT_TRUE(n.segment.SameSegment(net.Away(r2, 2)) == CRoadSegment::kSameDirection);
    EXPECT_EQ(n.exitKey, r2);
    (void)r1;
}

TEST_F(LiftFixture, ChainEndsWithoutAnUpperNode)
{
    // A dead end, a failed query, and a ring of upper-class roads with no final node: the ring
    // would be followed round for ever.
    const uint32_t r0 = net.Add({0, 1, 100});
    net.Add({1, 2, 100});
    {
        cvnRCNode n = NodeOn(r0, 0);
        EXPECT_EQ(Follow(n), cvnRCChainResult::kSkipped);
    }
    net.failAt = {2};
    {
        cvnRCNode n = NodeOn(r0, 0);
        EXPECT_EQ(Follow(n), cvnRCChainResult::kFailed);
    }
    net.failAt.clear();
    net.Add({2, 3, 100});
    net.Add({3, 1, 100});
    {
        cvnRCNode n = NodeOn(r0, 0);
        EXPECT_EQ(Follow(n), cvnRCChainResult::kSkipped);
        EXPECT_LT(lower.queries, 20u);
    }
    {
        // The step limit alone ends a chain too.
        levels.stepLimit = 2;
        net.upperJunctions = {3};
        net.finalJunctions = {3};
        cvnRCNode n = NodeOn(r0, 0);
        EXPECT_EQ(Follow(n), cvnRCChainResult::kSkipped);
        levels.stepLimit = 3;
        n = NodeOn(r0, 0);
        EXPECT_EQ(Follow(n), cvnRCChainResult::kReached);
    }
}

TEST_F(LiftFixture, NodeOfTheUpperLevelTakesOneStep)
{
    // At 1 the node is of the upper level but not final: one step along an upper road.
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 200});
    net.Add({2, 3, 300});
    net.upperJunctions = {1, 2};
    cvnRCNode n = NodeOn(r0, 0);
    ASSERT_EQ(Follow(n), cvnRCChainResult::kReached);
    EXPECT_EQ(n.distance, 200u);
    EXPECT_TRUE(n.segment.SameSegment(net.Away(r1, 1)) == CRoadSegment::kSameDirection);
}

TEST_F(LiftFixture, LongTrafficConnectionIsWalkedOnTheLowerLevel)
{
    // The upper level offers 1 -> 4 as one traffic connection; the chain walks 1-2-3-4 below it
    // instead, taking each road's own cost and traffic reference.
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 200, false, true});
    const uint32_t r2 = net.Add({2, 3, 300});
    const uint32_t r3 = net.Add({3, 4, 400});
    cvnRCSuccessor longMove = net.Move(r1, 1);
    longMove.nodeSegment = net.Away(r3, 3);
    longMove.lengthWord = 900 | cvnRCSuccessor::kTrafficStretch;
    longMove.costWord = 850;
    net.longMoves = {longMove};
    net.upperJunctions = {1, 4};
    net.finalJunctions = {4};
    cvnRCNode n = NodeOn(r0, 0);
    ASSERT_EQ(Follow(n), cvnRCChainResult::kReached);
    EXPECT_EQ(n.distance, 200u + 300 + 400);
    EXPECT_EQ(n.length, 900u);
    EXPECT_TRUE(n.segment.SameSegment(net.Away(r3, 3)) == CRoadSegment::kSameDirection);
    EXPECT_NE(n.flags & kRCTrafficStretch, 0);
    (void)r2;
}

TEST_F(LiftFixture, OverflowingCostFailsTheChain)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    net.Add({1, 2, 0x7FFFFFF0});
    net.upperJunctions = {2};
    net.finalJunctions = {2};
    cvnRCNode n = NodeOn(r0, 0, 0xFFFFFF00u);
    EXPECT_EQ(Follow(n), cvnRCChainResult::kFailed);
    EXPECT_EQ(n.distance, 0xFFFFFFFEu);
}

TEST_F(LiftFixture, IsFinalNeedsTheNodesOwnRoadUpstairs)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 100, true});
    net.upperJunctions = {1};
    net.finalJunctions = {1};
    Build();
    cvnRCChainFollower f(levels);
    bool member = false;
    EXPECT_TRUE(f.IsFinal(NodeOn(r0, 0), nullptr, member));
    EXPECT_TRUE(member);
    // A minor road is not of the upper level even at its junction, unless its identity is.
    EXPECT_FALSE(f.IsFinal(NodeOn(r1, 2), nullptr, member));
    EXPECT_FALSE(member);
    const CRoadSegment identity = net.Away(r0, 0);
    EXPECT_TRUE(f.IsFinal(NodeOn(r1, 2), &identity, member));
    net.finalJunctions.clear();
    EXPECT_FALSE(f.IsFinal(NodeOn(r0, 0), nullptr, member));
    EXPECT_TRUE(member);
}

TEST(MeetingTable, KeysSeparateRoadsAndDirections)
{
    LiftNetwork net(3);
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 100});
    cvnRCMeetingTable table;
    table.Add(cvnRCMeetingKey::Of(net.Away(r0, 0)), {7, 40, net.Away(r0, 0)});
    table.Add(cvnRCMeetingKey::Of(net.Away(r0, 0)), {8, 50, net.Away(r0, 0)});
    const auto* list = table.Find(cvnRCMeetingKey::Of(net.Away(r0, 0)));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].origin, 8u);
    EXPECT_EQ(table.Find(cvnRCMeetingKey::Of(net.Away(r0, 1))), nullptr);   // the other way
    EXPECT_EQ(table.Find(cvnRCMeetingKey::Of(net.Away(r1, 1))), nullptr);   // unknown road
    table.Clear();
    EXPECT_EQ(table.Find(cvnRCMeetingKey::Of(net.Away(r0, 0))), nullptr);
    EXPECT_EQ(cvnRC_LiftDirection(cvnRCSide::kStart), cvnRCDirection::kForward);
    EXPECT_EQ(cvnRC_LiftDirection(cvnRCSide::kDestination), cvnRCDirection::kBackward);
}

cvnRCFrontLevel MakeLevel()
{
    cvnRCNodeOrder order;
    order.mode = 2;
    cvnRCFrontLevel level;
    level.workSet = std::make_unique<cvnRCWorkSet>(order, cvnRCNodeAllocator{});
    return level;
}

TEST_F(LiftFixture, AddToWorkSetKeepsTheCheaperNodeAndItsOrigin)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({2, 1, 100});
    cvnRCFrontLevel level = MakeLevel();
    cvnRCSearchStats stats;
    cvnRCNode a = NodeOn(r0, 0, 100);
    a.flags = 0x01 | kRCUsedMarked | 0x40;   // closed below, bit 6 never carried up
    a.marks = 0x40 | 0x01;
    a.SetParent(3);
    ASSERT_TRUE(cvnRC_AddToWorkSet(level, a, {5, {}, false, 2}, true, &stats, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(level, NodeOn(r1, 2, 70), {6, {}, false, 3}, false, &stats, nullptr));
    a.distance = 150;
    ASSERT_TRUE(cvnRC_AddToWorkSet(level, a, {7, {}, false, 4}, false, &stats, nullptr));
    ASSERT_EQ(level.workSet->Size(), 2u);
    const cvnRCNode& stored = *level.workSet->Node(0);
    EXPECT_EQ(stored.distance, 100u);
    EXPECT_EQ(stored.flags, kRCUsedMarked | kRCLiftedTraffic);   // list state 0: open
    EXPECT_EQ(stored.marks, 0x01);
    EXPECT_EQ(stored.Parent(), kRCNoParent);
    EXPECT_EQ(level.origins.at(0).origin, 5u);

    a.distance = 60;
    cvnRCNodeOrigin mapped{9, net.Away(r1, 2), true, 8};
    ASSERT_TRUE(cvnRC_AddToWorkSet(level, a, mapped, false, &stats, nullptr));
    EXPECT_EQ(level.workSet->Size(), 2u);
    EXPECT_EQ(level.workSet->Node(0)->distance, 60u);
    EXPECT_EQ(level.origins.at(0).origin, 9u);
    EXPECT_TRUE(level.origins.at(0).mapped);
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kLookups), 4u);
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kInsertions), 2u);
    // As the preparation has it, the set counting into the same counters: still one each.
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        cvnRCFrontLevel counted = MakeLevel();
        cvnRCSearchStats sums;
        if (own) {
            counted.workSet->SetStats(&sums);
        }
        ASSERT_TRUE(cvnRC_AddToWorkSet(counted, NodeOn(r0, 0, 100), {5, {}, false, 2}, false, &sums, nullptr));
        ASSERT_TRUE(cvnRC_AddToWorkSet(counted, NodeOn(r0, 0, 90), {5, {}, false, 2}, false, &sums, nullptr));
        EXPECT_EQ(sums.Get(cvnRCSearchStats::kLookups), 2u);
        EXPECT_EQ(sums.Get(cvnRCSearchStats::kInsertions), 1u);
    }

    // A node whose origin entry went missing cannot be lowered.
    level.origins.erase(1);
    EXPECT_FALSE(cvnRC_AddToWorkSet(level, NodeOn(r1, 2, 10), {6, {}, false, 3}, false, &stats, nullptr));
}

TEST_F(LiftFixture, AddToWorkSetTracesEachAddition)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({2, 1, 100});
    cvnRCFrontLevel level = MakeLevel();
    TraceRecorder trace;
    const cvnRCNodeOrigin plain{5, {}, false, 2};
    const cvnRCNodeOrigin mapped{9, net.Away(r1, 2), true, 8};
    const struct {
        cvnRCNode node;
        const cvnRCNodeOrigin* origin;
        const char* text;
    } rows[] = {
        {NodeOn(r0, 0, 100), &plain, "Node is added to next WS. Index = 0\n\n"},
        {NodeOn(r1, 2, 70), &mapped, "Mapped node is added to next WS. Index = 1\n\n"},
        {NodeOn(r0, 0, 150), &plain, "\n"},   // not cheaper: the set stays as it is
        {NodeOn(r0, 0, 60), &mapped, "Mapped node is found in next WS. Index = 0\n\n"},
        {NodeOn(r1, 2, 50), &plain, "Node is found in next WS. Index = 1\n\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        trace.text.clear();
        ASSERT_TRUE(cvnRC_AddToWorkSet(level, row.node, *row.origin, false, nullptr, &trace));
        EXPECT_EQ(trace.text, row.text);
    }
    EXPECT_EQ(level.workSet->Size(), 2u);
}

TEST_F(LiftFixture, SeededKeysSaturateAndFollowTheWeight)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({2, 3, 100});
    cvnRCFrontLevel level = MakeLevel();
    cvnRCSearchStats stats;
    ASSERT_TRUE(cvnRC_AddToWorkSet(level, NodeOn(r0, 0, 0xFFFFFF00u), {0, {}, false, 11}, false, nullptr, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(level, NodeOn(r1, 2, 500), {1, {}, false, 12}, false, nullptr, nullptr));
    // The first node's key passes 32 bits: in 32 bits it would wrap to a small key and be taken
    // first.
    GridConfig grid;   // a measure of twice dx plus dy
    cvnRCWeight weight{8, 3};
    const cvnRCTarget target{{100000, 100000}, &weight};
    ASSERT_GT(cvnRC_StraightEstimate({1000, 500}, target.point), 200u);
    OpenSet open(&stats);
    ASSERT_TRUE(cvnRC_SeedOpenSet(level, open, target));
    ASSERT_EQ(open.Size(), 2u);
    const uint16_t far = open.SlotOf(0);
    const uint16_t near = open.SlotOf(1);
    EXPECT_EQ(open.At(far).key, 0xFFFFFFFEu);
    EXPECT_EQ(open.At(far).reference, 11u);
    const uint64_t straight = cvnRC_StraightEstimate({3000, 500}, target.point);
    const uint64_t weighted = 500 + straight * 8 / 3;
    EXPECT_EQ(open.At(near).key, weighted > 0xFFFFFFFEu ? 0xFFFFFFFEu : weighted);

    weight = {1, 1};
    cvnRC_Reestimate(level, open, target);
    EXPECT_EQ(open.At(near).key, std::min<uint64_t>(500 + straight, 0xFFFFFFFEu));
    cvnRCOpenEntry top;
    ASSERT_EQ(open.Pop(top), 1);
    EXPECT_EQ(top.node, 1u);

    level.origins.erase(0);
    EXPECT_FALSE(cvnRC_SeedOpenSet(level, open, target));
}

TEST_F(LiftFixture, ConnectInLevelTakesTheCheapestPairAtAPoint)
{
    // All arrive at junction 1; the destination side's nodes at 1 are tried in turn.
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({2, 1, 100});
    const uint32_t r2 = net.Add({3, 1, 100});
    const uint32_t r3 = net.Add({4, 5, 100});
    cvnRCFrontLevel start = MakeLevel();
    cvnRCFrontLevel dest = MakeLevel();
    ASSERT_TRUE(cvnRC_AddToWorkSet(start, NodeOn(r3, 4, 1), {0, {}, false, -1}, false, nullptr, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(start, NodeOn(r0, 0, 100), {0, {}, false, -1}, false, nullptr, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(dest, NodeOn(r1, 2, 50), {0, {}, false, -1}, false, nullptr, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(dest, NodeOn(r2, 3, 30), {0, {}, false, -1}, false, nullptr, nullptr));
    Build();
    cvnRCTransitionEvaluator& evaluator = *levels.evaluator;
    cvnRCLevelConnection c = cvnRC_ConnectInLevel(*start.workSet, *dest.workSet, evaluator, 0xFFFFFFFFu, nullptr);
    ASSERT_TRUE(c.found);
    EXPECT_EQ(c.cost, 130u);
    EXPECT_EQ(c.start, 1u);
    EXPECT_EQ(c.destination, 1u);
    // The bound is strict.
    EXPECT_FALSE(cvnRC_ConnectInLevel(*start.workSet, *dest.workSet, evaluator, 130, nullptr).found);
    // One lookup a start node, whether or not the destination set counts its own.
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        cvnRCSearchStats sums;
        dest.workSet->SetStats(own ? &sums : nullptr);
        cvnRC_ConnectInLevel(*start.workSet, *dest.workSet, evaluator, 0xFFFFFFFFu, &sums);
        EXPECT_EQ(sums.Get(cvnRCSearchStats::kLookups), 2u);
    }
    dest.workSet->SetStats(nullptr);
    // An equal cost keeps the pair found first.
    dest.workSet->Node(0)->distance = 30;
    c = cvnRC_ConnectInLevel(*start.workSet, *dest.workSet, evaluator, 0xFFFFFFFFu, nullptr);
    ASSERT_TRUE(c.found);
    EXPECT_EQ(c.cost, 130u);
    EXPECT_EQ(c.destination, 0u);   // the lower road number sorts first at the point
}

struct MeetingLog final : IRCMeetingSink {
    bool TryMeeting(const cvnRCMeetingRecord& start, const cvnRCMeetingRecord& destination, bool allowWalk) override
    {
        calls.push_back({start.origin, destination.origin, destination.length, allowWalk ? 1u : 0u});
        return true;
    }
    std::vector<std::vector<uint32_t>> calls;
};

TEST_F(LiftFixture, LiftNotesTheStartSideAndMeetsItFromTheDestination)
{
    // Frontier node on 0 -> 1; at 1 a minor road (not lifted) and the upper road on to 3.
    const uint32_t r0 = net.Add({0, 1, 100});
    net.Add({1, 6, 5, true});
    const uint32_t r1 = net.Add({1, 2, 200});
    const uint32_t r2 = net.Add({2, 3, 300});
    net.upperJunctions = {3};
    net.finalJunctions = {3};
    Build();
    cvnRCFrontLevel upperSet = MakeLevel();
    cvnRCMeetingTable table;
    cvnRCSearchStats stats;
    cvnRCChainFollower start(levels);
    const cvnRCNode v = NodeOn(r0, 0, 40);
    ASSERT_TRUE(start.LiftThroughConnections(v, nullptr, false, 7, -1, upperSet, table, nullptr, &stats, nullptr));
    ASSERT_EQ(upperSet.workSet->Size(), 1u);
    const cvnRCNode& lifted = *upperSet.workSet->Node(0);
    EXPECT_EQ(lifted.distance, 40u + 200 + 300);
    EXPECT_EQ(lifted.length, 500u);
    EXPECT_EQ(upperSet.origins.at(0).origin, 7u);
    EXPECT_FALSE(upperSet.origins.at(0).mapped);
    const auto* noted = table.Find(cvnRCMeetingKey::Of(net.Away(r2, 2)));
    ASSERT_NE(noted, nullptr);
    ASSERT_EQ(noted->size(), 1u);
    EXPECT_EQ((*noted)[0].origin, 7u);
    EXPECT_EQ((*noted)[0].length, 500u);
    EXPECT_EQ((*noted)[0].entry.SameSegment(net.Away(r1, 1)), CRoadSegment::kSameDirection);

    // The destination side looks its connection up under the upper road's node segment: an
    // unknown key meets nothing, a noted one is tried with each start record.
    levels.side = cvnRCSide::kDestination;
    Build(cvnRCSide::kDestination);
    cvnRCChainFollower dest(levels);
    cvnRCFrontLevel destSet = MakeLevel();
    MeetingLog log;
    cvnRCMeetingTable empty;
    ASSERT_TRUE(dest.LiftThroughConnections(v, nullptr, false, 3, -1, destSet, empty, &log, &stats, nullptr));
    EXPECT_TRUE(log.calls.empty());
    // The upper road at 3 is 300 long, the lifted chain 500: nothing is left over to count.
    table.Add(cvnRCMeetingKey::Of(net.Away(r2, 3)), {7, 500, net.Away(r1, 1)});
    table.Add(cvnRCMeetingKey::Of(net.Away(r2, 3)), {8, 0, net.Away(r1, 1)});
    cvnRCFrontLevel destSet2 = MakeLevel();
    ASSERT_TRUE(dest.LiftThroughConnections(v, nullptr, false, 3, -1, destSet2, table, &log, &stats, nullptr));
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0], (std::vector<uint32_t>{7, 3, 0, 1}));
    EXPECT_EQ(log.calls[1], (std::vector<uint32_t>{8, 3, 0, 1}));
}

TEST_F(LiftFixture, LiftCandidatesMovesTheFrontierUp)
{
    net.Add({0, 1, 100});
    net.Add({1, 2, 200});
    net.Add({2, 3, 300});
    const uint32_t minor = net.Add({4, 5, 7, true});
    const uint32_t r4 = net.Add({6, 3, 50});
    net.upperJunctions = {3};
    net.finalJunctions = {3};
    Build();
    cvnRCFrontLevel lower = MakeLevel();
    cvnRCSearchStats stats;
    cvnRCNode onTraffic = NodeOn(0, 0, 40);
    onTraffic.flags |= kRCTrafficStretch;
    ASSERT_TRUE(cvnRC_AddToWorkSet(lower, NodeOn(r4, 6, 10), {0, {}, false, 4}, false, nullptr, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(lower, NodeOn(minor, 4, 5), {0, {}, false, 5}, false, nullptr, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(lower, onTraffic, {0, {}, false, 6}, false, nullptr, nullptr));
    OpenSet open(&stats);
    open.Bind(lower.workSet.get());
    for (uint32_t k = 0; k < 3; ++k) {
        ASSERT_EQ(open.Push(k, k, 0xFFFFFFFFu, 20 + k), 0);
    }
    cvnRCFrontLevel upperSet = MakeLevel();
    cvnRCMeetingTable table;
    cvnRCChainFollower f(levels);
    TraceRecorder trace;
    ASSERT_TRUE(f.LiftCandidates(open, *lower.workSet, 1, upperSet, table, nullptr, &stats, &trace));
    // Each candidate's block, numbered in heap order; the minor road's node is no candidate.
    const size_t first = trace.text.find("Process 0th candidat\n");
    const size_t second = trace.text.find("Process 1th candidat\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(trace.text.find("Process 2th candidat"), std::string::npos);
    EXPECT_NE(trace.text.find("Distance = 10\n", first), std::string::npos);
    EXPECT_NE(trace.text.find("Distance = 40\n", second), std::string::npos);
    EXPECT_EQ(trace.text.find("Distance = 5\n"), std::string::npos);
    // The node already final upstairs moves as it is; the minor road's stays; the third climbs.
    ASSERT_EQ(upperSet.workSet->Size(), 2u);
    EXPECT_EQ(upperSet.workSet->Node(0)->distance, 10u);
    EXPECT_EQ(upperSet.origins.at(0).origin, 0u);
    EXPECT_FALSE(upperSet.origins.at(0).mapped);
    EXPECT_EQ(upperSet.origins.at(0).polylineValue, 20);
    EXPECT_EQ(upperSet.workSet->Node(0)->flags & kRCLiftedTraffic, 0);
    EXPECT_EQ(upperSet.workSet->Node(1)->distance, 540u);
    EXPECT_EQ(upperSet.origins.at(1).origin, 2u);
    EXPECT_TRUE(upperSet.origins.at(1).mapped);
    EXPECT_NE(upperSet.workSet->Node(1)->flags & kRCLiftedTraffic, 0);
    EXPECT_EQ(table.KeyCount(), 1u);
}

TEST_F(LiftFixture, TrafficChainRuleFollowsParentsAndSurvivesALoop)
{
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 100});
    cvnRCFrontLevel level = MakeLevel();
    cvnRCNode a = NodeOn(r0, 0);
    cvnRCNode b = NodeOn(r1, 1);
    ASSERT_TRUE(cvnRC_AddToWorkSet(level, a, {0, {}, false, -1}, false, nullptr, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(level, b, {0, {}, false, -1}, true, nullptr, nullptr));
    cvnRCWorkSet& set = *level.workSet;
    set.Node(0)->SetParent(1);
    EXPECT_TRUE(cvnRC_ChainTouchesTraffic(set, 0));   // ends at a node that has bit 5
    set.Node(1)->flags = 2;
    EXPECT_FALSE(cvnRC_ChainTouchesTraffic(set, 0));
    set.Node(1)->SetParent(0);   // damaged links: a loop
    EXPECT_FALSE(cvnRC_ChainTouchesTraffic(set, 0));
    set.Node(0)->flags |= kRCTrafficStretch;
    EXPECT_TRUE(cvnRC_ChainTouchesTraffic(set, 1));
}

// Super arcs by the junction they start at.
struct ArcSource final : IRCMappedNodeSource {
    bool MappedNodes(const CRoadSegment& at, uint32_t, uint8_t, std::vector<cvnRCSuperArc>& out) override
    {
        ++queries;
        const auto it = arcs.find(net->JunctionAt(at));
        if (it != arcs.end()) {
            out.insert(out.end(), it->second.begin(), it->second.end());
        }
        return !fail;
    }
    LiftNetwork* net = nullptr;
    std::map<uint32_t, std::vector<cvnRCSuperArc>> arcs;
    bool fail = false;
    uint32_t queries = 0;
};

struct RefuseAll final : IRCSegmentVisitor {
    int Check(const CRoadSegment&, uint32_t) override { return 0; }
};

cvnRCSuperArc Arc(const LiftNetwork& net, std::initializer_list<std::pair<uint32_t, uint32_t>> roads,
                    uint32_t length, uint32_t cost, bool traffic = false)
{
    cvnRCSuperArc a;
    for (const auto& [road, from] : roads) {
        a.segments.push_back(net.Away(road, from));
    }
    a.length = length;
    a.cost = cost;
    a.topFlag = traffic;
    a.restrictionMask = 0x4;
    a.exitKey = 9;
    return a;
}

TEST_F(LiftFixture, SuperArcsCarryTheFrontierAlongTheirChains)
{
    // Frontier node on 0 -> 1; nothing of the upper level is reached by road, but four super
    // arcs leave 1: a plain one to 3, one ending on a ferry the profile excludes, one whose inner
    // move the request forbids, and a traffic one to 5.
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 200});
    const uint32_t r2 = net.Add({2, 3, 300});
    const uint32_t r3 = net.Add({2, 4, 300});
    const uint32_t r4 = net.Add({3, 5, 100});
    const uint32_t ferry = net.Add({3, 6, 50});
    ArcSource source;
    source.net = &net;
    cvnRCSuperArc plain = Arc(net, {{r1, 1}, {r2, 2}}, 500, 450);
    cvnRCSuperArc excluded = Arc(net, {{r1, 1}, {r2, 2}, {ferry, 3}}, 550, 550);
    excluded.segments.back().attributes |= CRoadSegment::kFerry;
    cvnRCSuperArc forbidden = Arc(net, {{r1, 1}, {r3, 2}}, 500, 500);
    cvnRCSuperArc traffic = Arc(net, {{r1, 1}, {r2, 2}, {r4, 3}}, 600, 600, true);
    source.arcs[1] = {plain, excluded, forbidden, traffic};
    profile.attributeFactors[6].values[1] = {1, 0, 1};   // a ferry's cost is excluded
    ASSERT_EQ(moves.AddUnique(net.Away(r1, 1), net.Away(r3, 2)), cvnRCMoveList::kAdded);
    levels.mapped = &source;
    Build();

    cvnRCFrontLevel lower = MakeLevel();
    cvnRCSearchStats stats;
    ASSERT_TRUE(cvnRC_AddToWorkSet(lower, NodeOn(r0, 0, 40), {0, {}, false, -1}, false, nullptr, nullptr));
    OpenSet open(&stats);
    open.Bind(lower.workSet.get());
    ASSERT_EQ(open.Push(0, 0, 0xFFFFFFFFu, 7), 0);
    cvnRCFrontLevel upperSet = MakeLevel();
    cvnRCMeetingTable table;
    TraceRecorder trace;
    cvnRCChainFollower f(levels);
    ASSERT_TRUE(f.LiftCandidates(open, *lower.workSet, 1, upperSet, table, nullptr, &stats, &trace));
    EXPECT_EQ(source.queries, 1u);
    ASSERT_EQ(upperSet.workSet->Size(), 2u);
    const cvnRCNode& a = *upperSet.workSet->Node(0);
    EXPECT_EQ(a.distance, 40u + 450);
    EXPECT_EQ(a.length, 500u);
    EXPECT_EQ(a.restrictions, 0x4u);
    EXPECT_EQ(a.exitKey, 9);
    EXPECT_TRUE(a.segment.SameSegment(net.Away(r2, 2)) == CRoadSegment::kSameDirection);
    EXPECT_EQ(a.flags & 0x80, 0x80);   // cost differs from length
    EXPECT_EQ(a.flags & (kRCTrafficStretch | kRCLiftedTraffic), 0);
    EXPECT_EQ(upperSet.origins.at(0).origin, 0u);
    EXPECT_TRUE(upperSet.origins.at(0).mapped);
    EXPECT_TRUE(upperSet.origins.at(0).identity.SameId(net.Away(r0, 0)));
    const cvnRCNode& b = *upperSet.workSet->Node(1);
    EXPECT_EQ(b.distance, 40u + 600);
    EXPECT_EQ(b.flags & (kRCTrafficStretch | kRCLiftedTraffic), kRCTrafficStretch | kRCLiftedTraffic);
    EXPECT_EQ(b.flags & 0x80, 0);
    EXPECT_NE(trace.text.find("Mapped nodes qty =4\n\n0th node:\n"), std::string::npos);
    EXPECT_NE(trace.text.find("1th node:\nNode is skipped because of segment exclusion\n2th node:\n3th node:"),
              std::string::npos);

    // The request's check refuses a traffic arc: the lift fails; the plain arc alone passes it.
    RefuseAll refuse;
    levels.segmentCheck = &refuse;
    cvnRCChainFollower checked(levels);
    cvnRCFrontLevel refused = MakeLevel();
    EXPECT_FALSE(checked.LiftMappedNodes(*lower.workSet->Node(0), 0, source.arcs[1], false, nullptr, -1, refused,
                                         &stats, nullptr));
    EXPECT_TRUE(checked.LiftMappedNodes(*lower.workSet->Node(0), 0, {plain}, false, nullptr, -1, refused, &stats,
                                        nullptr));
    EXPECT_FALSE(refused.origins.at(0).mapped);

    // A cost past 32 bits fails; so does a failed super-arc query.
    cvnRCNode far = *lower.workSet->Node(0);
    far.distance = 0xFFFFFF00u;
    cvnRCFrontLevel overflow = MakeLevel();
    EXPECT_FALSE(checked.LiftMappedNodes(far, 0, {plain}, false, nullptr, -1, overflow, &stats, nullptr));
    EXPECT_EQ(overflow.workSet->Size(), 0u);
    source.fail = true;
    cvnRCFrontLevel failed = MakeLevel();
    EXPECT_FALSE(f.LiftCandidates(open, *lower.workSet, 1, failed, table, nullptr, &stats, nullptr));
}

struct WalkLog final : IRCBaseWalk {
    bool Walk(const cvnRCNode& s, const cvnRCNode& d, const CRoadSegment& first, uint32_t level,
              uint32_t& addedCost) override
    {
        walks.push_back({s.distance, d.distance, first.featureId.recordNumber, level});
        addedCost = added;
        return succeed;
    }
    void AdoptLastWalk() override { piece = "walked"; }
    void ClearBestPiece() override { piece = "empty"; }
    std::vector<std::vector<uint32_t>> walks;
    uint32_t added = 0;
    bool succeed = true;
    std::string piece = "none";
};

struct ConnectionLog final : IRCProgressObserver {
    void ReportStep(GeoMapPoint, uint32_t, uint32_t) override {}
    void ReportConnection(GeoMapPoint p, uint32_t total, bool rejected) override
    {
        calls.push_back({static_cast<uint32_t>(p.x), total, rejected ? 1u : 0u});
    }
    std::vector<std::vector<uint32_t>> calls;
};

TEST_F(LiftFixture, MeetingThroughTheTableJoinsTheFrontierNodes)
{
    // Lower level: the start side holds nodes at 1 (index 0) and 2 (index 1), the destination
    // side at 1 (index 0) and 3 (index 1).
    const uint32_t r0 = net.Add({0, 1, 100});
    const uint32_t r1 = net.Add({1, 2, 100});
    const uint32_t r2 = net.Add({2, 3, 100});
    const uint32_t r3 = net.Add({4, 3, 100});
    Build();
    cvnRCFrontLevel start = MakeLevel();
    cvnRCFrontLevel dest = MakeLevel();
    ASSERT_TRUE(cvnRC_AddToWorkSet(start, NodeOn(r0, 0, 100), {0, {}, false, -1}, false, nullptr, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(start, NodeOn(r1, 1, 150), {0, {}, false, -1}, false, nullptr, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(dest, NodeOn(r1, 2, 70), {0, {}, false, -1}, false, nullptr, nullptr));
    ASSERT_TRUE(cvnRC_AddToWorkSet(dest, NodeOn(r3, 4, 60), {0, {}, false, -1}, false, nullptr, nullptr));
    // The destination side's node at 1 arrives there backwards along r1: same point as start 0.
    dest.workSet->Node(0)->segment = net.Away(r1, 2);
    ASSERT_EQ(dest.workSet->Node(0)->X(), start.workSet->Node(0)->X());

    struct Case {
        const char* what;
        uint32_t startOrigin, destOrigin;
        bool allowWalk;
        uint32_t bestBefore;
        bool walkSucceeds;
        uint32_t expectBest;       // cost afterwards
        size_t expectWalks;
        std::string expectPiece;
        std::vector<std::vector<uint32_t>> expectReports;
    };
    const int32_t x1 = start.workSet->Node(0)->X();
    const int32_t x3 = dest.workSet->Node(1)->X();
    const Case cases[] = {
        {"one point joins without a walk", 0, 0, true, kRCExcludedCost, true, 170, 0, "empty",
         {{static_cast<uint32_t>(x1), 170, 0}}},
        {"a total reaching the best is dropped first", 1, 1, true, 210, true, 210, 0, "none", {}},
        {"different points need the walk allowed", 1, 1, false, kRCExcludedCost, true, kRCExcludedCost, 0, "none",
         {}},
        {"a walk joins and its piece is kept", 1, 1, true, kRCExcludedCost, true, 250, 1, "walked",
         {{static_cast<uint32_t>(x3), 250, 0}}},
        {"a failed walk joins nothing", 1, 1, true, kRCExcludedCost, false, kRCExcludedCost, 1, "none", {}},
        {"a walk dearer than the best is reported rejected", 1, 1, true, 240, true, 240, 1, "none",
         {{static_cast<uint32_t>(x3), 250, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WalkLog walk;
        walk.added = 40;
        walk.succeed = c.walkSucceeds;
        ConnectionLog progress;
        cvnRCBestConnection best;
        best.cost = c.bestBefore;
        cvnRCMeetingTrial trial(cvnRCMeetingTrialParams{start.workSet.get(), dest.workSet.get(), 1, levels.evaluator,
                                                        &walk, &progress, &best});
        ASSERT_TRUE(trial.TryMeeting({c.startOrigin, 0, net.Away(r2, 2)}, {c.destOrigin, 0, {}}, c.allowWalk));
        EXPECT_EQ(best.cost, c.expectBest);
        EXPECT_EQ(walk.walks.size(), c.expectWalks);
        EXPECT_EQ(walk.piece, c.expectPiece);
        EXPECT_EQ(progress.calls, c.expectReports);
        if (c.expectBest != c.bestBefore) {
            EXPECT_EQ(best.state, cvnRCBestConnection::kConnected);
            EXPECT_EQ(best.level, 1);
            EXPECT_EQ(best.start, c.startOrigin);
            EXPECT_EQ(best.destination, c.destOrigin);
        } else {
            EXPECT_EQ(best.state, cvnRCBestConnection::kSearching);
        }
        if (c.expectWalks != 0) {
            EXPECT_EQ(walk.walks[0], (std::vector<uint32_t>{150, 60, r2, 1}));
        }
    }
    // A record naming a node its set does not hold fails the lift.
    cvnRCBestConnection best;
    cvnRCMeetingTrial trial(
        cvnRCMeetingTrialParams{start.workSet.get(), dest.workSet.get(), 1, levels.evaluator, nullptr, nullptr, &best});
    EXPECT_FALSE(trial.TryMeeting({5, 0, {}}, {0, 0, {}}, true));
    (void)r3;
}

// One road network for both levels, as the map gives it: the query's level slot picks the level.
struct TwoLevelSource final : ISuccessorSource {
    int EnumerateSuccessors(const CRoadSegment& node, const uint32_t (&query)[9],
                            std::vector<cvnRCSuccessor>& out) override
    {
        ++queries[query[cvnRCSuccessorGenerator::kLevelSlot] & 1];
        return byLevel[query[cvnRCSuccessorGenerator::kLevelSlot] & 1]->EnumerateSuccessors(node, query, out);
    }
    ISuccessorSource* byLevel[2] = {};
    uint32_t queries[2] = {};
};

struct PhaseLog final : IRCPhaseListener {
    void SetPhase(cvnRCSearchPhase phase, uint32_t level) override
    {
        calls.push_back({static_cast<uint32_t>(phase), level});
    }
    std::vector<std::vector<uint32_t>> calls;
};

cvnRCStartCandidate Candidate(const cvnRCNode& n, uint16_t index)
{
    cvnRCStartCandidate c;
    c.node = n;
    c.candidateIndex = index;
    return c;
}

// Two levels over the line network: both fronts prepared at the base level from their
// candidates, then lifted into level 0.
class PreparationFixture : public LiftFixture {
protected:
    void SetUp() override
    {
        r0 = net.Add({0, 1, 100});
        r1 = net.Add({1, 2, 200});
        r2 = net.Add({2, 3, 300});
        r3 = net.Add({3, 4, 100});
        r4 = net.Add({4, 5, 100});
        r5 = net.Add({6, 1, 50, true});
        net.upperJunctions = {2, 3};
        net.finalJunctions = {2, 3};
        source.byLevel[0] = &upper;
        source.byLevel[1] = &lower;
        Build();
        fronts.resize(4);
        c.levels = 2;
        c.levelMap = levelMap;
        c.frontLevels = &fronts;
        c.open[0] = &destOpen;
        c.open[1] = &startOpen;
        c.candidates[0] = &destCandidates;
        c.candidates[1] = &startCandidates;
        c.exits[0] = &destExits;
        c.exits[1] = &startExits;
        distanceClass = cvnRCDistanceClass::Default(2);
        c.distanceClass = &distanceClass;
        c.endpoints[0] = {5000, 500};
        c.endpoints[1] = {0, 0};
        c.weight = &weight;
        c.order.mode = 2;
        c.source = &source;
        c.segmentLevels = &net;
        c.cost = levels.cost;
        c.evaluator = levels.evaluator;
        c.walk = &walk;
        c.progress = &progress;
        c.phases = &phases;
        c.stats = &stats;
        c.meeting = &table;
        c.best = &best;
        c.frontCounts = &counts;
        c.guidePoints = 5;
    }

    uint32_t r0 = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0;
    TwoLevelSource source;
    uint8_t levelMap[2] = {kRCNoLevel, 0};
    std::vector<cvnRCFrontLevel> fronts;
    cvnRCSearchStats stats;
    OpenSet startOpen{&stats};
    OpenSet destOpen{&stats};
    cvnRCStartCandidates startCandidates;
    cvnRCStartCandidates destCandidates;
    cvnRCExitCounter startExits;
    cvnRCExitCounter destExits;
    cvnRCDistanceClass distanceClass;
    cvnRCWeight weight;
    WalkLog walk;
    ConnectionLog progress;
    PhaseLog phases;
    cvnRCMeetingTable table;
    cvnRCBestConnection best;
    cvnRCPathCounts counts;
    cvnRCPreparationContext c;
};

TEST_F(PreparationFixture, BaseLevelTakesTheCandidatesConnectsAtAPointAndExpandsOnce)
{
    // Start at 1 (arriving from 0); the destination side has candidates at 4 and at 1.
    ASSERT_TRUE(startCandidates.AppendCandidate(Candidate(NodeOn(r0, 0, 100), 3), 3));
    ASSERT_TRUE(destCandidates.AppendCandidate(Candidate(NodeOn(r4, 5, 100), 0), 0));
    ASSERT_TRUE(destCandidates.AppendCandidate(Candidate(NodeOn(r5, 6, 50), 1), 1));
    table.Add(cvnRCMeetingKey::Of(net.Away(r0, 0)), {0, 0, {}});
    cvnRCLevelPreparation prep(c);
    ASSERT_TRUE(prep.PrepareLevel(1));
    EXPECT_EQ(table.KeyCount(), 0u);   // emptied for the level

    const cvnRCFrontLevel& start = prep.Front(1, cvnRCSide::kStart);
    const cvnRCFrontLevel& dest = prep.Front(1, cvnRCSide::kDestination);
    ASSERT_GE(start.workSet->Size(), 2u);
    ASSERT_GE(dest.workSet->Size(), 3u);
    EXPECT_EQ(start.origins.at(0).origin, 0u);   // the candidate's place in its list
    EXPECT_EQ(start.origins.at(0).polylineValue, 0);
    EXPECT_EQ(dest.origins.at(1).origin, 1u);
    EXPECT_EQ(dest.origins.at(1).polylineValue, 4);   // the guide line's last point
    // The candidates at 1 connect before any level run.
    EXPECT_EQ(best.state, cvnRCBestConnection::kConnected);
    EXPECT_EQ(best.cost, 150u);
    EXPECT_EQ(best.level, 1);
    EXPECT_EQ(best.start, 0u);
    EXPECT_EQ(best.destination, 1u);
    EXPECT_EQ(walk.piece, "empty");
    EXPECT_EQ(progress.calls, (std::vector<std::vector<uint32_t>>{{1000, 150, 0}}));

    // Every seeded node was expanded once and closed; what the expansion reached is open.
    for (const auto* set : {start.workSet.get(), dest.workSet.get()}) {
        const uint32_t seeded = set == start.workSet.get() ? 1 : 2;
        for (uint32_t k = 0; k < set->Size(); ++k) {
            EXPECT_EQ(set->Node(k)->flags & kRCListMask, k < seeded ? 1 : 0) << k;
        }
    }
    EXPECT_EQ(startOpen.Size(), start.workSet->Size() - 1);
    EXPECT_EQ(destOpen.Size(), dest.workSet->Size() - 2);
    for (uint32_t slot = 1; slot <= startOpen.Size(); ++slot) {
        EXPECT_NE(startOpen.At(slot).node, 0u);
    }
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kExpansions), 3u);
    EXPECT_EQ(phases.calls, (std::vector<std::vector<uint32_t>>{{0, 1}, {1, 1}, {0, 1}, {1, 1}}));
    // The destination side was counted last; its open nodes are all of path type 2.
    EXPECT_EQ(counts.active, 1u);
    EXPECT_EQ(counts.counts[1][0], destOpen.Size());
    EXPECT_EQ(counts.counts[0][0], startOpen.Size());
}

TEST_F(PreparationFixture, UpperLevelLiftsBothFrontiers)
{
    ASSERT_TRUE(startCandidates.AppendCandidate(Candidate(NodeOn(r0, 0, 100), 0), 0));
    ASSERT_TRUE(destCandidates.AppendCandidate(Candidate(NodeOn(r4, 5, 100), 0), 0));
    cvnRCLevelPreparation prep(c);
    ASSERT_TRUE(prep.PrepareLevel(1));
    EXPECT_EQ(best.state, cvnRCBestConnection::kSearching);
    EXPECT_EQ(prep.SourceLevel(0), 1);
    EXPECT_EQ(prep.SourceLevel(1), kRCNoLevel);
    const cvnRCWorkSet& lowerStart = *prep.Front(1, cvnRCSide::kStart).workSet;

    ASSERT_TRUE(prep.PrepareLevel(0));
    // The start side's frontier node at 2 is of level 0 and moves up as it is; the one on the
    // minor road stays below.
    const cvnRCFrontLevel& start = prep.Front(0, cvnRCSide::kStart);
    ASSERT_GE(start.workSet->Size(), 1u);
    const cvnRCNode& up = *start.workSet->Node(0);
    EXPECT_EQ(up.X(), 2000);
    EXPECT_EQ(up.distance, 300u);
    const uint32_t origin = start.origins.at(0).origin;
    ASSERT_LT(origin, lowerStart.Size());
    EXPECT_EQ(lowerStart.Node(origin)->X(), 2000);
    for (uint32_t k = 0; k < start.workSet->Size(); ++k) {
        EXPECT_NE(start.workSet->Node(k)->X(), 6000);
    }
    const cvnRCFrontLevel& dest = prep.Front(0, cvnRCSide::kDestination);
    ASSERT_GE(dest.workSet->Size(), 1u);
    EXPECT_EQ(dest.workSet->Node(0)->X(), 3000);
    EXPECT_EQ(dest.workSet->Node(0)->distance, 200u);
    // Both fronts now search level 0 from there, towards each other's endpoint.
    EXPECT_EQ(startOpen.WorkSet(), start.workSet.get());
    EXPECT_EQ(destOpen.WorkSet(), dest.workSet.get());
    EXPECT_GT(source.queries[0], 0u);
}

TEST_F(PreparationFixture, FrontsOnNonRoutableLayersStartAtLevelZeroAndDoNotConnectThere)
{
    // Both endpoints on a layer that is not a routable road: the first level is 0, the nodes at
    // one point are left to the level run, and the base level gets no nodes.
    ASSERT_TRUE(startCandidates.AppendCandidate(Candidate(NodeOn(r1, 1, 100), 0), 0));
    ASSERT_TRUE(destCandidates.AppendCandidate(Candidate(NodeOn(r1, 1, 50), 0), 0));
    c.nonRoutable[0] = c.nonRoutable[1] = true;
    cvnRCLevelPreparation prep(c);
    EXPECT_EQ(prep.FirstLevel(cvnRCSide::kStart), 0u);
    ASSERT_TRUE(prep.PrepareLevel(1));
    EXPECT_EQ(prep.Front(1, cvnRCSide::kStart).workSet->Size(), 0u);
    EXPECT_EQ(counts.counts[0][0], 1u);   // an empty front counts one of each
    EXPECT_EQ(counts.counts[0][1], 1u);
    ASSERT_TRUE(prep.PrepareLevel(0));
    EXPECT_GE(prep.Front(0, cvnRCSide::kStart).workSet->Size(), 2u);   // the candidate and its successors
    EXPECT_EQ(best.state, cvnRCBestConnection::kSearching);

    // One routable front: its frontier is lifted (the expanded candidate is not: 1 -> 2 comes
    // back at 300 + 200) and meets the other's candidate at 2.
    c.nonRoutable[1] = false;
    levelMap[1] = 0;
    cvnRCLevelPreparation mixed(c);
    ASSERT_TRUE(mixed.PrepareLevel(1));
    ASSERT_TRUE(mixed.PrepareLevel(0));
    EXPECT_EQ(best.state, cvnRCBestConnection::kConnected);
    EXPECT_EQ(best.cost, 550u);
    EXPECT_EQ(best.level, 0);

    // Without a level below that climbs to it, a lift fails the preparation.
    levelMap[1] = kRCNoLevel;
    cvnRCLevelPreparation orphan(c);
    ASSERT_TRUE(orphan.PrepareLevel(1));
    EXPECT_FALSE(orphan.PrepareLevel(0));
}

}   // namespace
