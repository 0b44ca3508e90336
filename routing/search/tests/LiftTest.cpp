// Lifting a front into the next level on small hand-drawn networks: following a node along the
// lower level until the upper level takes it, the meeting table, and seeding the level.
#include "CRoutingConfig.h"
#include "cvnRCLevelSeeding.h"
#include "cvnRCLift.h"
#include "cvnRCOpenSet.h"
#include "cvnRCProfile.h"
#include "cvnRCSearchStats.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCSuccessorGenerator.h"
#include "OpenTransitionMap.h"
#include "cvnRCTransitionEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        m_cost = std::make_unique<cvnRCSegmentCost>(nullptr, nullptr, m_profile, kRCQuickest, 0);
        m_view.penalties = m_penalties;
        m_evaluator = std::make_unique<cvnRCTransitionEvaluator>(net, *m_cost, m_view, m_params, nullptr, nullptr);
        m_evaluator->SetThroughTrafficRule(false, false);
        m_lowerGen = std::make_unique<cvnRCSuccessorGenerator>(lower, nullptr, 1, false, 0, false, 0, nullptr);
        m_upperGen = std::make_unique<cvnRCSuccessorGenerator>(upper, nullptr, 0, false, 0, false, 0, nullptr);
        levels.lower = m_lowerGen.get();
        levels.upper = m_upperGen.get();
        levels.evaluator = m_evaluator.get();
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

private:
    cvnRCProfile m_profile;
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

    // A node whose origin entry went missing cannot be lowered.
    level.origins.erase(1);
    EXPECT_FALSE(cvnRC_AddToWorkSet(level, NodeOn(r1, 2, 10), {6, {}, false, 3}, false, &stats, nullptr));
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
    CRoutingConfig config;   // a measure of twice dx plus dy
    config.metricLength = 1;
    config.coordScale = {{1e-5, 1e-5}, {0.0, 0.0}};
    config.cosLat.ready = 1;
    config.cosLat.rows = {3};
    config.cosLat.originRow = 0;
    config.cosLat.unitsPerRow = 1;
    CRoutingConfig::SetCurrent(&config);
    struct Restore {
        ~Restore() { CRoutingConfig::SetCurrent(nullptr); }
    } restore;
    cvnRCWeight weight{8, 3};
    const cvnRCTarget target{{100000, 100000}, &weight};
    ASSERT_GT(cvnRC_StraightEstimate({1000, 500}, target.point), 200u);
    OpenSet open(&stats);
    ASSERT_TRUE(cvnRC_SeedOpenSet(level, open, target));
    ASSERT_EQ(open.Size(), 2u);
    const cvnRCNode& far = *level.workSet->Node(0);
    const cvnRCNode& near = *level.workSet->Node(1);
    EXPECT_EQ(open.At(far.heapSlot).key, 0xFFFFFFFEu);
    EXPECT_EQ(open.At(far.heapSlot).reference, 11u);
    const uint64_t straight = cvnRC_StraightEstimate({3000, 500}, target.point);
    const uint64_t weighted = 500 + straight * 8 / 3;
    EXPECT_EQ(open.At(near.heapSlot).key, weighted > 0xFFFFFFFEu ? 0xFFFFFFFEu : weighted);

    weight = {1, 1};
    cvnRC_Reestimate(level, open, target);
    EXPECT_EQ(open.At(near.heapSlot).key, std::min<uint64_t>(500 + straight, 0xFFFFFFFEu));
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
    ASSERT_TRUE(f.LiftCandidates(open, *lower.workSet, 1, upperSet, table, nullptr, &stats, nullptr));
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

}   // namespace
