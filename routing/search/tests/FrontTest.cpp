// Front expansion and the meeting of the fronts on hand-made junctions: when a successor
// improves a node, the bound and the path-type pruning, connections against MinPathLength,
// and the bound estimate over the other front.
#include "OpenTransitionMap.h"
#include "CRoutingConfig.h"
#include "GridConfig.h"
#include "GridSearch.h"
#include "ListedSource.h"
#include "TraceRecorder.h"
#include "cvnRCContext.h"
#include "cvnRCSearchFront.h"
#include "cvnRCSearchStats.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using OpenMap = OpenTransitionMap;

cvnRCSuccessor Next(const CRoadSegment& s, uint32_t cost, uint8_t exitKey = 1)
{
    cvnRCSuccessor r;
    r.toSegment = s;
    r.nodeSegment = s;
    r.lengthWord = cost;
    r.costWord = cost;
    r.exitKey = exitKey;
    return r;
}

class Front : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGridMeasure(m_config);
        CRoutingConfig::SetCurrent(&m_config);
        m_cost = std::make_unique<cvnRCSegmentCost>(nullptr, nullptr, m_profile, kRCQuickest, 0);
        m_evaluator = std::make_unique<cvnRCTransitionEvaluator>(m_map, *m_cost, m_view, m_params, nullptr, nullptr);
        m_evaluator->SetThroughTrafficRule(false, false);
        MakeFronts(m_sets, m_open, m_stats);
        m_params_.own = m_sets[0].get();
        m_params_.other = m_sets[1].get();
        m_params_.ownOpen = m_open[0].get();
        m_params_.otherOpen = m_open[1].get();
        m_params_.bestCost = &m_best;
        m_params_.trace = &m_trace;
        m_params_.evaluator = m_evaluator.get();
        m_params_.source = &m_source;
        m_params_.stats = &m_stats;
        m_params_.target.point = {100000, 0};
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    // A node of front f on segment s at cost d; state 0 open (pushed), 1 closed.
    uint32_t Add(uint32_t f, const CRoadSegment& s, uint32_t d, uint8_t state, uint8_t exitKey = 1)
    {
        cvnRCNode n;
        n.segment = s;
        n.distance = d;
        n.exitKey = exitKey;
        n.flags = state;
        EXPECT_TRUE(m_sets[f]->Insert(n));
        const uint32_t k = m_sets[f]->Size() - 1;
        m_sets[f]->Box().Widen(n.X(), n.Y());
        if (state == 0) {
            EXPECT_EQ(m_open[f]->Push(k, d, 0, 0), 0);
        }
        return k;
    }
    // A node of the other front's open set at (x, y), its road of the speed class, at cost.
    static cvnRCNode NodeAt(std::mt19937& random, int32_t x, int32_t y, uint32_t cost, uint32_t speed)
    {
        cvnRCNode n;
        n.segment.featureId.recordNumber = static_cast<uint32_t>(random());
        n.segment.featureId.layerWord = static_cast<uint16_t>(speed << 10);
        n.segment.endBx = x * 2;
        n.segment.endBy = y * 2;
        n.distance = cost;
        n.exitKey = static_cast<uint8_t>(random() % 4);
        return n;
    }
    void PushOther(const cvnRCNode& n)
    {
        ASSERT_TRUE(m_sets[1]->Insert(n));
        ASSERT_EQ(m_open[1]->Push(m_sets[1]->Size() - 1, n.distance, 0, 0), 0);
    }
    cvnRCNode RandomNode(std::mt19937& random)
    {
        return NodeAt(random, static_cast<int32_t>(random() % 40000), static_cast<int32_t>(random() % 40000),
                      static_cast<uint32_t>(random() % 60000), random() % 4);
    }
    // One change of the other open set: an entry added, the least taken out, or one lowered.
    void ChangeOtherAtRandom(std::mt19937& random)
    {
        const uint32_t what = random() % 10;
        if (what < 5 || m_open[1]->Size() < 5) {
            PushOther(RandomNode(random));
        } else if (what < 8) {
            cvnRCOpenEntry out;
            ASSERT_EQ(m_open[1]->Pop(out), 1);
        } else {
            LowerOtherAtRandom(random);
        }
    }
    // The other front started again with count random open nodes.
    void RefillOther(std::mt19937& random, uint32_t count)
    {
        m_sets[1]->Reset();
        m_open[1]->Bind(m_sets[1].get());
        for (uint32_t i = 0; i < count; ++i) {
            PushOther(RandomNode(random));
        }
    }
    // An entry of the other open set, picked at random, at half its cost.
    void LowerOtherAtRandom(std::mt19937& random)
    {
        const uint32_t slot = 1 + static_cast<uint32_t>(random()) % m_open[1]->Size();
        cvnRCOpenEntry entry = m_open[1]->At(slot);
        cvnRCNode n = *m_sets[1]->Node(entry.node);
        n.distance /= 2;
        ASSERT_TRUE(m_sets[1]->SetPayload(entry.node, n));
        entry.key = n.distance;
        m_open[1]->Update(slot, entry);
    }
    int Expand(cvnRCSearchFront& front, uint32_t node)
    {
        cvnRCExtracted e;
        e.node = node;
        return front.ProcessNode(e, nullptr, nullptr);
    }

    CRoutingConfig m_config;
    cvnRCProfile m_profile;
    cvnRCPenaltyView m_view;
    cvnRCEvaluatorParams m_params;
    OpenMap m_map;
    Listed m_source;
    std::unique_ptr<cvnRCSegmentCost> m_cost;
    std::unique_ptr<cvnRCTransitionEvaluator> m_evaluator;
    std::unique_ptr<cvnRCWorkSet> m_sets[2];
    std::unique_ptr<OpenSet> m_open[2];
    cvnRCSearchStats m_stats;
    TraceRecorder m_trace;
    uint32_t m_best = kRCExcludedCost;
    cvnRCFrontParams m_params_;
};

TEST_F(Front, AnEqualCostDoesNotImproveALowerOneDoes)
{
    const uint32_t from = Add(0, Seg(0, 10, 1), 100, 1);
    const uint32_t held = Add(0, Seg(10, 20, 2), 150, 1);
    m_source.list = {Next(Seg(10, 20, 2), 50)};
    cvnRCSearchFront front(m_params_);
    EXPECT_EQ(Expand(front, from), cvnRCSearchFront::kExpanded);
    EXPECT_NE(m_trace.text.find("Successor doesn't improved \n\n"), std::string::npos);
    EXPECT_EQ(m_sets[0]->Node(held)->distance, 150u);

    m_trace.text.clear();
    m_source.list = {Next(Seg(10, 20, 2), 49)};
    cvnRCSearchFront again(m_params_);
    // The list is cached per junction: a fresh region-less generator asks again.
    EXPECT_EQ(Expand(again, from), cvnRCSearchFront::kExpanded);
    EXPECT_EQ(again.LastAdmission(), cvnRCSearchFront::kImproved);
    EXPECT_EQ(m_sets[0]->Node(held)->distance, 149u);
    EXPECT_EQ(m_sets[0]->Node(held)->Parent(), from);
    EXPECT_NE(m_trace.text.find("Moving sucessor from ClosedSet to the OpenedSet\n\n"), std::string::npos);
    EXPECT_EQ(m_open[0]->Size(), 1u);
}

TEST_F(Front, BoundEqualityAndTheCostLimitDropASuccessor)
{
    const uint32_t from = Add(0, Seg(0, 10, 1), 100, 1);
    m_source.list = {Next(Seg(10, 20, 2), 50)};
    // No other front: the bound is the straight estimate to the target.
    m_params_.other = nullptr;
    m_params_.otherOpen = nullptr;
    const uint32_t h = cvnRC_StraightEstimate({20, 0}, {100000, 0});
    m_best = 150 + h;
    {
        cvnRCSearchFront front(m_params_);
        EXPECT_EQ(Expand(front, from), cvnRCSearchFront::kExpanded);
        EXPECT_NE(m_trace.text.find("Skipping this successor because dist+h < MinPathLen\n\n"), std::string::npos);
        EXPECT_EQ(m_sets[0]->Size(), 1u);
    }
    m_best = 151 + h;
    m_params_.costLimit = 150;
    {
        cvnRCSearchFront front(m_params_);
        Expand(front, from);
        EXPECT_EQ(m_sets[0]->Size(), 1u);   // at the limit: dropped
    }
    m_params_.costLimit = 0;   // no limit
    {
        cvnRCSearchFront front(m_params_);
        Expand(front, from);
        EXPECT_EQ(front.LastAdmission(), cvnRCSearchFront::kAdded);
        EXPECT_EQ(m_sets[0]->Size(), 2u);
    }
}

TEST_F(Front, ACostPast32BitsEndsTheRun)
{
    struct Case {
        uint32_t from;
        int answer;
        uint32_t placed;   // the new node's distance, 0 none
    } const cases[] = {
        {0xFFFFFFFFu - 51, cvnRCSearchFront::kExpanded, 0xFFFFFFFEu},
        {0xFFFFFFFFu - 50, cvnRCSearchFront::kExpanded, 0xFFFFFFFEu},   // kept apart from "no cost"
        {0xFFFFFFFFu - 49, cvnRCSearchFront::kCannotExpand, 0},          // would wrap to 0
        {0xFFFFFFFFu, cvnRCSearchFront::kCannotExpand, 0},
    };
    for (const Case& c : cases) {
        m_sets[0]->Reset();
        m_open[0]->Bind(m_sets[0].get());
        const uint32_t from = Add(0, Seg(0, 10, 1), c.from, 1);
        m_source.list = {Next(Seg(10, 20, 2), 50)};
        cvnRCSearchFront front(m_params_);
        EXPECT_EQ(Expand(front, from), c.answer) << c.from;
        EXPECT_EQ(m_sets[0]->Size(), c.placed != 0 ? 2u : 1u) << c.from;
        if (c.placed != 0 && m_sets[0]->Size() == 2) {
            EXPECT_EQ(m_sets[0]->Node(1)->distance, c.placed) << c.from;
        }
    }
}

// A dead end offers only its own road turned around: taken, except on a roundabout and after a
// pass-through parent.
TEST_F(Front, ADeadEndTurnsAroundUnlessOnARoundaboutOrAfterAPassThroughParent)
{
    struct Case {
        const char* name;
        bool roundabout, passThrough, parentPassedThrough;
        bool taken;
    } const cases[] = {
        {"plain", false, false, false, true},
        {"roundabout", true, false, false, false},
        {"pass-through front, plain parent", false, true, false, true},
        {"pass-through parent", false, true, true, false},
    };
    for (const Case& c : cases) {
        m_sets[0]->Reset();
        m_open[0]->Bind(m_sets[0].get());
        const uint32_t parent = Add(0, Seg(30, 40, 7), 50, 1);   // away from the turn's point
        if (c.parentPassedThrough) {
            m_sets[0]->Node(parent)->flags |= 0x40;
        }
        const uint32_t from = Add(0, Seg(0, 10, 1), 100, 1);
        m_sets[0]->Node(from)->SetParent(parent);
        CRoadSegment back = Seg(0, 10, 1);
        std::swap(back.endAx, back.endBx);
        std::swap(back.endAy, back.endBy);
        std::swap(back.endWordA, back.endWordB);
        if (c.roundabout) {
            back.endWordA |= 0x4000;
        }
        m_source.list = {Next(back, 50)};
        m_params_.passThrough = c.passThrough;
        cvnRCSearchFront front(m_params_);
        EXPECT_EQ(Expand(front, from), cvnRCSearchFront::kExpanded) << c.name;
        EXPECT_EQ(m_sets[0]->Size(), c.taken ? 3u : 2u) << c.name;
    }
}

TEST_F(Front, PathTypePruning)
{
    // Successor types: 0 marked segment, 1 after leaving marked ones, 2 neither.
    struct Case {
        uint32_t type, otherType2, otherType0;
        bool pruned;
    } const cases[] = {
        {1, 0, 0, true}, {1, 0, 5, true}, {1, 3, 0, false}, {0, 0, 0, true},
        {0, 0, 2, false}, {0, 1, 0, false}, {2, 0, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        m_trace.text.clear();
        cvnRCNode fromNode;
        fromNode.segment = Seg(0, 10, 1);
        fromNode.distance = 10;
        fromNode.flags = static_cast<uint8_t>(1 | (c.type == 1 ? kRCUsedMarked : 0));
        ASSERT_TRUE(m_sets[0]->Insert(fromNode));
        CRoadSegment to = Seg(10, 20, 2);
        if (c.type == 0) {
            to.endWordA |= 0x8000;
        }
        m_source.list = {Next(to, 5)};
        cvnRCPathCounts counts;
        counts.counts[1][0] = c.otherType2;
        counts.counts[1][1] = c.otherType0;
        m_params_.counts = &counts;
        cvnRCSearchFront front(m_params_);
        Expand(front, 0);
        EXPECT_EQ(m_sets[0]->Size() == 1, c.pruned) << c.type << " " << c.otherType2 << " " << c.otherType0;
        EXPECT_EQ(m_trace.text.find("Segment skipped because of number of paths") != std::string::npos, c.pruned);
        TearDown();
    }
    // Counts never go below zero.
    cvnRCPathCounts counts;
    cvnRCNode plain;
    plain.segment = Seg(0, 1, 1);
    cvnRC_CountPathType(counts, plain, false, -1);
    EXPECT_EQ(counts.counts[0][0], 0u);
    cvnRC_CountPathType(counts, plain, false, +1);
    EXPECT_EQ(counts.counts[0][0], 1u);
}

TEST_F(Front, ConnectionsAgainstMinPathLength)
{
    cvnRCMeeting meeting;
    uint16_t rejected = 0;
    m_params_.meeting = &meeting;
    m_params_.rejected = &rejected;
    // The other front holds a closed node at (10, 0): a connection costs 100 + 0 + 70.
    Add(1, Seg(20, 10, 7), 70, 1);
    meeting.Bind(*m_evaluator, *m_sets[1], 0);
    const uint32_t from = Add(0, Seg(0, 10, 1), 100, 1);
    m_source.list = {};
    m_best = 170;
    {
        cvnRCSearchFront front(m_params_);
        EXPECT_EQ(Expand(front, from), cvnRCSearchFront::kExpanded);
        EXPECT_EQ(rejected, 1u);
        EXPECT_NE(m_trace.text.find("Connection skipped because of big cost!! (10, 0)\nCost of this connection = "
                                    "170\nMinPathLength = 170\n\n"),
                  std::string::npos);
    }
    m_best = 171;
    {
        cvnRCSearchFront front(m_params_);
        EXPECT_EQ(Expand(front, from), cvnRCSearchFront::kPlain);
        EXPECT_EQ(m_best, 170u);
        EXPECT_EQ(rejected, 0u);
        EXPECT_EQ(meeting.bestNode, 0);
    }
    // An open node of the other front is not a meeting.
    m_sets[1]->Node(0)->flags = 0;
    m_best = kRCExcludedCost;
    {
        cvnRCSearchFront front(m_params_);
        EXPECT_EQ(Expand(front, from), cvnRCSearchFront::kExpanded);
        EXPECT_EQ(m_best, kRCExcludedCost);
    }
}

// The other front's open set summed up as it changes (entries added, lowered, taken out): the
// bound it gives never exceeds the full scan's, equals it for entries at the front's root, and
// without open entries both fall back to the straight estimate.
TEST_F(Front, TrackedBoundNeverAboveTheScan)
{
    const GeoMapPoint root{20000, 20000};
    const cvnRCTarget target{root, nullptr};
    std::mt19937 random(3);
    auto nodeAt = [&](int32_t x, int32_t y, uint32_t cost, uint32_t speed) { return NodeAt(random, x, y, cost, speed); };
    auto push = [&](const cvnRCNode& n) { PushOther(n); };
    auto bounds = [&](const cvnRCNode& probe, uint32_t& tracked, uint32_t& scanned, cvnRCOpenBound& bound) {
        tracked = cvnRC_TrackedBoundEstimate(m_sets[1].get(), &bound, target, probe);
        scanned = cvnRC_BoundEstimate(m_sets[1].get(), m_open[1].get(), target, probe);
    };
    {
        // Entries at the root, on a slow road and on a fast one: the same as the scan.
        cvnRCOpenBound bound;
        push(nodeAt(root.x, root.y, 700, 3));
        bound.Attach(*m_open[1], root);
        push(nodeAt(root.x, root.y, 900, 1));
        // Taken out one by one, the cheaper first: what is left decides.
        cvnRCOpenEntry out;
        do {
            for (const GeoMapPoint p : {GeoMapPoint{0, 0}, GeoMapPoint{20000, 60000}, GeoMapPoint{20001, 19999}}) {
                uint32_t tracked = 0, scanned = 0;
                bounds(nodeAt(p.x, p.y, 0, 3), tracked, scanned, bound);
                EXPECT_EQ(tracked, scanned) << p.x << "," << p.y << " with " << m_open[1]->Size();
            }
        } while (m_open[1]->Pop(out) != 0);
        uint32_t tracked = 0, scanned = 0;
        bounds(nodeAt(5000, 7000, 0, 3), tracked, scanned, bound);
        EXPECT_EQ(tracked, cvnRC_StraightEstimate(root, {5000, 7000}));
        EXPECT_EQ(tracked, scanned);
    }
    // A front grown from the root: entries spread around it, some taken out, some lowered.
    RefillOther(random, 50);
    cvnRCOpenBound bound;
    bound.Attach(*m_open[1], root);
    for (uint32_t step = 0; step < 3000; ++step) {
        ChangeOtherAtRandom(random);
        uint32_t tracked = 0, scanned = 0;
        bounds(nodeAt(static_cast<int32_t>(random() % 40000), static_cast<int32_t>(random() % 40000), 0, 3), tracked,
               scanned, bound);
        ASSERT_LE(tracked, scanned) << step;
    }
}

// Measured back from the point the other front's nodes head for, the summary also bounds
// points that lie between its open entries and that point, where the measure from its root is
// weak: never above the scan, whatever the entries' roads, costs and changes.
TEST_F(Front, TrackedBoundMeasuredBackNeverAboveTheScan)
{
    const GeoMapPoint root{10000, 0};
    const GeoMapPoint away{0, -10000};
    const cvnRCTarget target{away, nullptr};
    std::mt19937 random(7);
    auto nodeAt = [&](int32_t x, int32_t y, uint32_t cost, uint32_t speed) { return NodeAt(random, x, y, cost, speed); };
    auto tracked = [&](cvnRCOpenBound& bound, const cvnRCNode& probe) {
        return cvnRC_TrackedBoundEstimate(m_sets[1].get(), &bound, target, probe);
    };
    {
        // One entry north of the root, a point south-west of it on the way to away: the measure
        // from the root says 500 + 12000, the scan 500 + 32000, the one measured back 1 below.
        PushOther(nodeAt(10000, 5000, 500, 3));
        const cvnRCNode probe = nodeAt(4000, -5000, 0, 3);
        const uint32_t scanned = cvnRC_BoundEstimate(m_sets[1].get(), m_open[1].get(), target, probe);
        EXPECT_EQ(scanned, 32500u);
        cvnRCOpenBound fromRoot;
        fromRoot.Attach(*m_open[1], root);
        EXPECT_EQ(tracked(fromRoot, probe), 12500u);
        cvnRCOpenBound back;
        back.Attach(*m_open[1], root, &away);
        EXPECT_EQ(tracked(back, probe), 32499u);
        // On a fast road the scan takes 20/23 of the measure; the summaries stay below it.
        cvnRCNode fast = *m_sets[1]->Node(0);
        fast.segment.featureId.layerWord = 1 << 10;
        ASSERT_TRUE(m_sets[1]->SetPayload(0, fast));
        cvnRCOpenEntry entry = m_open[1]->At(1);
        m_open[1]->Update(1, entry);
        const uint32_t fastScan = cvnRC_BoundEstimate(m_sets[1].get(), m_open[1].get(), target, probe);
        EXPECT_EQ(fastScan, 500u + 32000u * 20 / 23);
        EXPECT_LE(tracked(back, probe), fastScan);
        EXPECT_GT(tracked(back, probe), fastScan - 30);
        back.Detach();
        fromRoot.Detach();
    }
    RefillOther(random, 50);
    cvnRCOpenBound fromRoot;
    cvnRCOpenBound back;
    fromRoot.Attach(*m_open[1], root);
    back.Attach(*m_open[1], root, &away);
    uint32_t higher = 0;
    for (uint32_t step = 0; step < 3000; ++step) {
        ChangeOtherAtRandom(random);
        // One open set has one follower: the two summaries take turns, each told of every change
        // through a fresh attachment.
        fromRoot.Attach(*m_open[1], root);
        const cvnRCNode probe = nodeAt(static_cast<int32_t>(random() % 40000) - 20000,
                                       static_cast<int32_t>(random() % 40000) - 20000, 0, 3);
        const uint32_t plain = tracked(fromRoot, probe);
        back.Attach(*m_open[1], root, &away);
        const uint32_t measuredBack = tracked(back, probe);
        const uint32_t scanned = cvnRC_BoundEstimate(m_sets[1].get(), m_open[1].get(), target, probe);
        ASSERT_LE(measuredBack, scanned) << step;
        ASSERT_GE(measuredBack, plain) << step;
        higher += measuredBack > plain ? 1 : 0;
    }
    EXPECT_GT(higher, 300u);
}

// The summary answers the same question many times between changes: what it answers after each
// change (entries added, taken out, lowered, or a record changed in the work set alone) is what a
// summary built afresh from the open set answers, asked once or again.
TEST_F(Front, TrackedBoundAnswersAsAFreshSummary)
{
    const GeoMapPoint root{20000, 20000};
    const cvnRCTarget target{root, nullptr};
    std::mt19937 random(11);
    auto nodeAt = [&](int32_t x, int32_t y, uint32_t cost, uint32_t speed) { return NodeAt(random, x, y, cost, speed); };
    auto push = [&](const cvnRCNode& n) { PushOther(n); };
    auto expectFresh = [&](cvnRCOpenBound& kept, const char* what, uint32_t step) {
        for (uint32_t i = 0; i < 3; ++i) {
            const cvnRCNode probe = nodeAt(static_cast<int32_t>(random() % 40000),
                                           static_cast<int32_t>(random() % 40000), 0, 3);
            const uint32_t first = cvnRC_TrackedBoundEstimate(m_sets[1].get(), &kept, target, probe);
            const uint32_t again = cvnRC_TrackedBoundEstimate(m_sets[1].get(), &kept, target, probe);
            cvnRCOpenBound fresh;
            fresh.Attach(*m_open[1], root);
            const uint32_t expected = cvnRC_TrackedBoundEstimate(m_sets[1].get(), &fresh, target, probe);
            fresh.Detach();
            m_open[1]->SetFollower(&kept);   // back to the kept one, which missed no change
            ASSERT_EQ(first, expected) << what << " at step " << step;
            ASSERT_EQ(again, expected) << what << " at step " << step;
        }
    };
    {
        // Two entries at the root; the least one's record raised in the work set alone: its old
        // entry no longer counts, the other one decides.
        cvnRCOpenBound bound;
        push(nodeAt(root.x, root.y, 100, 3));
        push(nodeAt(root.x, root.y, 500, 3));
        bound.Attach(*m_open[1], root);
        const cvnRCNode far = nodeAt(root.x + 3000, root.y, 0, 3);
        const uint32_t toRoot = cvnRC_StraightEstimate({far.X(), far.Y()}, root);
        EXPECT_EQ(cvnRC_TrackedBoundEstimate(m_sets[1].get(), &bound, target, far), toRoot + 100);
        cvnRCNode raised = *m_sets[1]->Node(0);
        raised.distance = 900;
        ASSERT_TRUE(m_sets[1]->SetPayload(0, raised));
        EXPECT_EQ(cvnRC_TrackedBoundEstimate(m_sets[1].get(), &bound, target, far), toRoot + 500);
        // The last entry taken out: the straight estimate to the target.
        cvnRCOpenEntry out;
        while (m_open[1]->Pop(out) != 0) {
        }
        EXPECT_EQ(cvnRC_TrackedBoundEstimate(m_sets[1].get(), &bound, target, far),
                  cvnRC_StraightEstimate(root, {far.X(), far.Y()}));
    }
    RefillOther(random, 20);
    cvnRCOpenBound bound;
    bound.Attach(*m_open[1], root);
    // First asked only after many changes (more than a kept summary would hold before making
    // itself again), as a search asks once its fronts meet.
    for (uint32_t step = 0; step < 3000; ++step) {
        const uint32_t what = random() % 10;
        cvnRCOpenEntry out;
        if (what < 5 || m_open[1]->Size() < 5) {
            PushOther(RandomNode(random));
        } else if (what < 7) {
            ASSERT_EQ(m_open[1]->Pop(out), 1);
        } else {
            LowerOtherAtRandom(random);
        }
    }
    expectFresh(bound, "first asked", 0);
    for (uint32_t step = 0; step < 600; ++step) {
        const uint32_t what = random() % 10;
        if (what < 4 || m_open[1]->Size() < 5) {
            PushOther(RandomNode(random));
            expectFresh(bound, "added", step);
        } else if (what < 7) {
            cvnRCOpenEntry out;
            ASSERT_EQ(m_open[1]->Pop(out), 1);
            expectFresh(bound, "taken out", step);
        } else {
            LowerOtherAtRandom(random);
            expectFresh(bound, "lowered", step);
        }
    }
}

TEST_F(Front, BoundEstimateOverTheOtherFront)
{
    cvnRCTarget target{{100000, 0}, nullptr};
    cvnRCNode at;
    at.segment = Seg(0, 0, 1);
    // Another open node 1000 units east at cost 500: on a class-2 road the full estimate,
    // on class 0 and 1 its 20/23.
    CRoadSegment road = Seg(2000, 1000, 3);
    road.featureId.layerWord = static_cast<uint16_t>(2u << 10);
    Add(1, road, 500, 0);
    const uint32_t straight = cvnRC_StraightEstimate({0, 0}, {1000, 0});
    EXPECT_EQ(cvnRC_BoundEstimate(m_sets[1].get(), m_open[1].get(), target, at), straight + 500);
    m_sets[1]->Node(0)->segment.featureId.layerWord = static_cast<uint16_t>(1u << 10);
    EXPECT_EQ(cvnRC_BoundEstimate(m_sets[1].get(), m_open[1].get(), target, at), straight * 20 / 23 + 500);
    // Without the other front: the straight estimate to the target.
    EXPECT_EQ(cvnRC_BoundEstimate(nullptr, nullptr, target, at), cvnRC_StraightEstimate({100000, 0}, {0, 0}));
    // Weighted estimates saturate instead of wrapping.
    cvnRCWeight heavy{0xFFFFFFFFu, 1};
    at.distance = 10;
    EXPECT_EQ(cvnRC_WeightedEstimate({{100000, 0}, &heavy}, at), kRCMaxCost);
}

}  // namespace

namespace {

TEST_F(Front, JunctionMarksCountTheRoadsOfEachLevel)
{
    // Level k takes the road levels below routingSets[k]: 0-1, then 0-3, then all.
    m_config.records.resize(1);
    const uint16_t sets[] = {2, 4, 8, 8, 8, 8, 8, 8};
    std::copy(std::begin(sets), std::end(sets), m_config.records[0].routingSets);
    const auto at = [](uint32_t level, uint32_t r) {
        CRoadSegment s = Seg(10, 20, r);
        s.featureId.layerWord = static_cast<uint16_t>(level << 7);
        return s;
    };
    // One road of level 1 and three of level 3 at the node's end.
    m_source.list = {Next(at(1, 2), 10), Next(at(3, 3), 10), Next(at(3, 4), 10), Next(at(3, 5), 10)};
    struct Case {
        int32_t profileFlags;
        uint8_t level;
        uint8_t before;
        uint8_t after;
    };
    const Case cases[] = {
        {0, 2, 0x41, 0x41},   // profile flag clear: nothing computed
        {1, 2, 0x41, 0xC6},   // exit mark kept, the stale bit 0 dropped, levels 1 and 2 count four
        {1, 0, 0x00, 0x80},   // level 0 only, where one road counts
        {1, 2, 0x81, 0x81},   // computed before: kept
        {1, 7, 0x00, 0xBE},   // levels 1-5; level 6 would be the exit mark
    };
    uint32_t record = 100;
    for (const Case& c : cases) {
        const uint32_t from = Add(0, Seg(0, 10, record++), 100, 1);
        m_sets[0]->Node(from)->marks = c.before;
        m_params_.profileFlags = c.profileFlags;
        m_params_.level = c.level;
        cvnRCSearchFront front(m_params_);
        EXPECT_EQ(Expand(front, from), cvnRCSearchFront::kExpanded) << int(c.level);
        EXPECT_EQ(m_sets[0]->Node(from)->marks, c.after) << c.profileFlags << " level " << int(c.level);
    }
}

}  // namespace
