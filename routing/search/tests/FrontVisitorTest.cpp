// The request's segment visitor at the front: which moves it is asked about, that it sees the
// base segments a composite move stands for, and that a refusal stops the expansion without
// taking the move; through the level run, an accepting visitor changes nothing.
#include "GridConfig.h"
#include "GridNetwork.h"
#include "GridSearch.h"
#include "ListedSource.h"
#include "OpenTransitionMap.h"
#include "TraceRecorder.h"
#include "cvnRCPathUnpack.h"
#include "cvnRCSearchFront.h"
#include "cvnRCSearchStats.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

// Composite segments by record number; a record listed as unreadable fails to read.
class CompositeMap final : public IRCPathMap {
public:
    bool IsRoutableRoadLayer(uint32_t) override { return true; }
    int GetBaseSegments(const CRoadSegment& composite, uint32_t recordSwitch, std::vector<CRoadSegment>& out) override
    {
        ++reads;
        lastSwitch = recordSwitch;
        const auto it = base.find(composite.featureId.recordNumber);
        if (it == base.end() || unreadable.count(composite.featureId.recordNumber) != 0) {
            return 0;
        }
        out.insert(out.end(), it->second.begin(), it->second.end());
        return 1;
    }
    int GetLinkedSegments(const CRoadSegment&, std::vector<CRoadSegment>&) override { return 1; }
    int MapToLevel(const CRoadSegment&, uint32_t, std::vector<CRoadSegment>&) override { return 0; }
    int GetSuperArcs(const CRoadSegment&, uint32_t, uint8_t, std::vector<cvnRCSuperArc>&) override { return 0; }
    bool LayerHasNodeSegments(uint32_t) override { return false; }
    uint32_t CountedLevels(const CRoadSegment&) override { return 1; }

    std::map<uint32_t, std::vector<CRoadSegment>> base;
    std::set<uint32_t> unreadable;
    uint32_t reads = 0;
    uint32_t lastSwitch = 0;
};

// Records what it is asked; refuses the segment of record refuse.
class RecordingVisitor final : public IRCSegmentVisitor {
public:
    int Check(const CRoadSegment& segment, uint32_t attributes) override
    {
        seen.push_back(segment.featureId.recordNumber);
        attributeWords.push_back(attributes);
        return segment.featureId.recordNumber == refuse ? 0 : 1;
    }
    std::vector<uint32_t> seen;
    std::vector<uint32_t> attributeWords;
    uint32_t refuse = UINT32_MAX;
};

CRoadSegment Composite(int32_t x0, int32_t x1, uint32_t r)
{
    CRoadSegment s = Seg(x0, x1, r);
    s.attributes |= CRoadSegment::kSourceChainPiece << 5 | CRoadSegment::kEndANoSign;
    return s;
}

cvnRCSuccessor Move(const CRoadSegment& s, uint32_t cost, bool stretch)
{
    cvnRCSuccessor r;
    r.toSegment = s;
    r.nodeSegment = s;
    r.lengthWord = cost | (stretch ? cvnRCSuccessor::kTrafficStretch : 0u);
    r.costWord = cost;
    r.exitKey = 1;
    return r;
}

class FrontVisitor : public ::testing::Test {
protected:
    // Called again for every case of a table: everything starts afresh.
    void SetUp() override
    {
        m_map = CompositeMap();
        m_visitor = RecordingVisitor();
        m_trace.text.clear();
        m_front = cvnRCFrontParams();
        m_cost = std::make_unique<cvnRCSegmentCost>(nullptr, nullptr, m_profile, kRCQuickest, 0);
        m_evaluator =
            std::make_unique<cvnRCTransitionEvaluator>(m_transitions, *m_cost, m_view, m_params, nullptr, nullptr);
        m_evaluator->SetThroughTrafficRule(false, false);
        cvnRCNodeOrder order;
        order.mode = 2;
        m_set = std::make_unique<cvnRCWorkSet>(order, cvnRCNodeAllocator{});
        m_open = std::make_unique<OpenSet>(&m_stats);
        m_open->Bind(m_set.get());
        m_front.own = m_set.get();
        m_front.ownOpen = m_open.get();
        m_front.bestCost = &m_best;
        m_front.trace = &m_trace;
        m_front.evaluator = m_evaluator.get();
        m_front.source = &m_source;
        m_front.stats = &m_stats;
        m_front.target.point = {100000, 0};
        m_front.visitor = &m_visitor;
        m_front.pathMap = &m_map;
        m_front.recordSwitch = 1;
        // Composite 20 stands for base roads 21-23; 30 reads as empty.
        m_map.base[20] = {Seg(10, 12, 21), Seg(12, 15, 22), Seg(15, 20, 23)};
        m_map.base[30] = {};
        cvnRCNode n;
        n.segment = Seg(0, 10, 1);
        n.distance = 100;
        n.flags = 1;
        ASSERT_TRUE(m_set->Insert(n));
    }

    int Expand()
    {
        cvnRCSearchFront front(m_front);
        cvnRCExtracted e;
        e.node = 0;
        return front.ProcessNode(e, nullptr, nullptr);
    }

    GridConfig m_grid;
    cvnRCProfile m_profile;
    cvnRCPenaltyView m_view;
    cvnRCEvaluatorParams m_params;
    OpenTransitionMap m_transitions;
    Listed m_source;
    CompositeMap m_map;
    RecordingVisitor m_visitor;
    std::unique_ptr<cvnRCSegmentCost> m_cost;
    std::unique_ptr<cvnRCTransitionEvaluator> m_evaluator;
    std::unique_ptr<cvnRCWorkSet> m_set;
    std::unique_ptr<OpenSet> m_open;
    cvnRCSearchStats m_stats;
    TraceRecorder m_trace;
    uint32_t m_best = kRCExcludedCost;
    cvnRCFrontParams m_front;
};

TEST_F(FrontVisitor, AsksAboutStretchMovesAndSeesACompositeAsItsBaseSegments)
{
    const CRoadSegment composite = Composite(10, 20, 20);
    struct Case {
        const char* what;
        bool visitor;
        cvnRCSuccessor move;
        std::vector<uint32_t> seen;
        uint32_t reads;
    } const cases[] = {
        {"no visitor", false, Move(composite, 50, true), {}, 0},
        {"length bit 31 clear", true, Move(composite, 50, false), {}, 0},
        {"plain stretch: the segment itself", true, Move(Seg(10, 20, 5), 50, true), {5}, 0},
        {"composite stretch: its base segments in order", true, Move(composite, 50, true), {21, 22, 23}, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        m_front.visitor = c.visitor ? &m_visitor : nullptr;
        m_source.list = {c.move};
        EXPECT_EQ(Expand(), cvnRCSearchFront::kExpanded) << c.what;
        EXPECT_EQ(m_visitor.seen, c.seen) << c.what;
        EXPECT_EQ(m_map.reads, c.reads) << c.what;
        EXPECT_EQ(m_set->Size(), 2u) << c.what << ": the move is taken";
        EXPECT_EQ(m_open->Size(), 1u) << c.what;
        if (c.seen.size() > 1) {
            // Each base segment is checked with its own attribute word; the switch is the options'.
            EXPECT_EQ(m_visitor.attributeWords[1], m_map.base[20][1].attributes);
            EXPECT_EQ(m_map.lastSwitch, 1u);
        }
    }
}

TEST_F(FrontVisitor, ARefusalOrAnUncheckableCompositeStopsTheExpansion)
{
    struct Case {
        const char* what;
        uint32_t record;   // of the move
        bool composite;
        uint32_t refuse;
        bool unreadable;
        bool pathMap;
        std::vector<uint32_t> seen;
    } const cases[] = {
        {"plain segment refused", 5, false, 5, false, true, {5}},
        {"second base segment refused: no further one asked", 20, true, 22, false, true, {21, 22}},
        {"record cannot be read", 20, true, UINT32_MAX, true, true, {}},
        {"record reads empty", 30, true, UINT32_MAX, false, true, {}},
        {"no map to read the record", 20, true, UINT32_MAX, false, false, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        m_visitor.refuse = c.refuse;
        if (c.unreadable) {
            m_map.unreadable.insert(c.record);
        }
        if (!c.pathMap) {
            m_front.pathMap = nullptr;
        }
        const CRoadSegment to = c.composite ? Composite(10, 20, c.record) : Seg(10, 20, c.record);
        m_source.list = {Move(to, 50, true)};
        EXPECT_EQ(Expand(), cvnRCSearchFront::kCannotExpand) << c.what;
        EXPECT_EQ(m_visitor.seen, c.seen) << c.what;
        EXPECT_EQ(m_set->Size(), 1u) << c.what << ": the move is not taken";
        EXPECT_EQ(m_open->Size(), 0u) << c.what;
    }
    // Moves before the refused one were taken; the one after it is never looked at.
    SetUp();
    m_visitor.refuse = 22;
    m_source.list = {Move(Seg(10, 30, 6), 40, false), Move(Composite(10, 20, 20), 50, true),
                     Move(Seg(10, 40, 7), 60, true)};
    EXPECT_EQ(Expand(), cvnRCSearchFront::kCannotExpand);
    EXPECT_EQ(m_set->Size(), 2u);
    EXPECT_EQ(m_set->Node(1)->segment.featureId.recordNumber, 6u);
    EXPECT_EQ(m_visitor.seen, (std::vector<uint32_t>{21, 22}));
}

TEST(FrontVisitorRun, TheLevelRunHandsTheVisitorToBothFronts)
{
    GridConfig grid;
    GridNetwork net(20, 20, 7, 4);
    std::mt19937 random(5);
    uint32_t asked = 0;
    uint32_t failed = 0;
    for (uint32_t pair = 0; pair < 20; ++pair) {
        const GridEndpoint start = RandomEndpoint(net, random);
        const GridEndpoint destination = RandomEndpoint(net, random);
        uint32_t plain = kRCExcludedCost;
        const int expected = GridSearch(net, start, destination).Run(plain);

        // A visitor that accepts everything changes neither the answer nor the cost.
        RecordingVisitor accepting;
        GridSearch visited(net, start, destination);
        visited.Params().front.visitor = &accepting;
        uint32_t cost = kRCExcludedCost;
        EXPECT_EQ(visited.Run(cost), expected) << pair;
        EXPECT_EQ(cost, plain) << pair;
        asked += accepting.seen.empty() ? 0 : 1;

        // One that refuses every road ends the run with failure at the first stretch asked about.
        class Refusing final : public IRCSegmentVisitor {
        public:
            int Check(const CRoadSegment&, uint32_t) override { return 0; }
        } refusing;
        GridSearch refused(net, start, destination);
        refused.Params().front.visitor = &refusing;
        cost = kRCExcludedCost;
        const int r = refused.Run(cost);
        if (!accepting.seen.empty()) {
            EXPECT_EQ(r, cvnRCLevelRun::kFailure) << pair;
            ++failed;
        }
    }
    EXPECT_GT(asked, 10u);
    EXPECT_EQ(failed, asked);
}

}  // namespace
