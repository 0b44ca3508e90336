// The transition evaluator over a scripted map: which moves are refused (turn rules, time
// rules within the time radius, marked areas, restriction masks, exclusions) and which
// penalties a move collects, with sums that saturate instead of wrapping.
#include "CRoutingConfig.h"
#include "GridConfig.h"
#include "TraceRecorder.h"
#include "cvnRCContext.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCTransitionEvaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Rules final : public IRCTimeRules {
public:
    bool TurnRulesPass(uint8_t, uint8_t, const CDateTime (&)[2]) override
    {
        ++windowed;
        return turnPass;
    }
    bool DirectionRulesPass(const CRoadSegment&, uint8_t, uint32_t, const CDateTime (&)[2]) override
    {
        return directionPass;
    }
    bool HasGate(uint8_t, uint8_t) override { return gate; }
    bool HasUnpenalised(uint8_t, uint8_t) override { return unpenalised; }

    bool turnPass = true;
    bool directionPass = true;
    bool gate = false;
    bool unpenalised = false;
    int windowed = 0;
};

class Map final : public IRCTransitionMap {
public:
    uint32_t GetTurnRestrictionKind(const CRoadSegment&, const CRoadSegment&, uint32_t, uint8_t&, uint8_t&) override
    {
        return restriction;
    }
    bool IsRoutableRoadLayer(uint32_t) override { return routable; }
    bool LayerHasLevelZero(uint32_t) override { return true; }
    IRCTimeRules* TimeRulesFor(const CRoadSegment&) override { return tileLoads ? &rules : nullptr; }
    bool TrafficRecordOf(const CRoadSegment&, uint32_t& record) override
    {
        record = 5;
        return true;
    }

    uint32_t restriction = 0;
    bool routable = false;
    bool tileLoads = true;
    Rules rules;
};

class Speeds final : public IHourlySpeedSource {
public:
    int GetHourlySpeeds(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint8_t (&table)[kRCTrafficHours]) override
    {
        for (uint8_t& v : table) {
            v = speed;
        }
        return 1;
    }
    int GetHourlySpeedsBothWays(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                uint8_t (&table)[kRCTrafficHours]) override
    {
        return GetHourlySpeeds(a, b, c, 0, d, table);
    }
    uint8_t speed = 40;
};


class Skips final : public IRCTimeSkipListener {
public:
    void MoveSkipped(const CRoadSegment&, const CRoadSegment&, const CDateTime (&)[2]) override { ++count; }
    int count = 0;
};

constexpr int16_t kFreeSpeeds[8] = {80, 80, 80, 80, 80, 80, 80, 80};

// Along x from (x0, 0) to (x1, 0); both ways, filled, on layer `layer`.
CRoadSegment Road(int32_t x0, int32_t x1, uint32_t layer = 0, uint32_t attributes = 0)
{
    CRoadSegment s;
    s.featureId.recordNumber = static_cast<uint32_t>(x1);
    s.featureId.layerWord = static_cast<uint16_t>(layer);
    s.endWordA = static_cast<uint16_t>(x0 & 0xFFF);
    s.endWordB = static_cast<uint16_t>(x1 & 0xFFF);
    s.endAx = x0 * 2;
    s.endBx = x1 * 2;
    s.attributes = CRoadSegment::kFilled | CRoadSegment::kBothWays << 3 | 2u << 12 | 2u << 15 | attributes;   // straight on
    return s;
}

cvnRCNode NodeOn(const CRoadSegment& s)
{
    cvnRCNode n;
    n.segment = s;
    return n;
}

cvnRCSuccessor Next(const CRoadSegment& s, uint32_t cost = 1000)
{
    cvnRCSuccessor r;
    r.lengthWord = 100;
    r.toSegment = s;
    r.costWord = cost;
    r.nodeSegment = s;
    return r;
}

class Evaluator : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGridMeasure(m_config);
        m_config.settings.routingSetCount = 3;
        m_config.records.resize(3);
        for (CMapRoutingRecord& r : m_config.records) {
            r.mapType = CMapRoutingRecord::kDetail;
            r.routingSetCount = 3;
            r.routingSets[0] = 2;
            r.routingSets[1] = 4;
            r.routingSets[2] = 8;
        }
        m_config.records[0].countryCode = 1;
        m_config.records[1].countryCode = 2;
        m_config.records[2].countryCode = 1;
        CRoutingConfig::SetCurrent(&m_config);
        for (uint32_t i = 0; i < 12; ++i) {
            m_penalties[i] = 7;
        }
        const uint32_t extra[] = {100, 200, 300, 400, 500, 600, 700};
        for (uint32_t i = 0; i < 7; ++i) {
            m_penalties[12 + i] = extra[i];
        }
        m_view.penalties = m_penalties;
        m_params.tolerance = 10;
        m_profile.forbidCountryBorder = 0;
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    cvnRCTransitionEvaluator Make(uint32_t borderCheck = 1)
    {
        m_cost = std::make_unique<cvnRCSegmentCost>(nullptr, nullptr, m_profile, m_params.profileIndex, borderCheck);
        cvnRCTransitionEvaluator e(m_map, *m_cost, m_view, m_params, &m_trace, nullptr);
        e.SetOrigin({0, 0});
        return e;
    }
    // Step cost and penalty of from -> to on the forward front; 0 refused.
    int Move(cvnRCTransitionEvaluator& e, const CRoadSegment& from, const CRoadSegment& to, cvnRCStepCost& step,
             uint32_t direction = 0)
    {
        uint32_t traffic = 0;
        return e.EvaluateSuccessor(NodeOn(from), Next(to), direction, step, &traffic, false);
    }

    // What the maneuver alone costs, for the sums below.
    uint32_t Maneuver(const CRoadSegment& from, const CRoadSegment& to) const
    {
        return ManeuverPenalty(m_view, {&from, 255, 0}, {&to, 255, 0}, 0);
    }

    CRoutingConfig m_config;
    cvnRCProfile m_profile;
    uint32_t m_penalties[kRCPenaltyCount] = {};
    cvnRCPenaltyView m_view;
    cvnRCEvaluatorParams m_params;
    Map m_map;
    TraceRecorder m_trace;
    std::unique_ptr<cvnRCSegmentCost> m_cost;
};

constexpr uint16_t kToll = 0x4000;
constexpr uint16_t kAccess = 0x2000;

TEST_F(Evaluator, PenaltiesOfAMove)
{
    cvnRCTransitionEvaluator e = Make();
    const CRoadSegment plain = Road(0, 10);
    CRoadSegment turn = Road(10, 20);
    turn.attributes = (turn.attributes & ~(7u << 12)) | 7u << 12;   // leaves at an angle
    cvnRCStepCost step;
    ASSERT_EQ(Move(e, plain, turn, step), 1);
    const uint32_t maneuver = step.penalty;
    ASSERT_GT(maneuver, 0u);
    EXPECT_EQ(step.segmentCost, 1000u);
    EXPECT_EQ(step.length, 100u);

    CRoadSegment tollAccessAbroad = turn;
    tollAccessAbroad.featureId.layerWord = 1;
    tollAccessAbroad.endWordA |= kAccess;
    tollAccessAbroad.endWordB |= kToll;
    ASSERT_EQ(Move(e, plain, tollAccessAbroad, step), 1);
    EXPECT_EQ(step.penalty, Maneuver(plain, tollAccessAbroad) + 200 + 400 + 500);

    // Unpenalised by a time rule: no maneuver penalty, the others stay.
    m_map.rules.unpenalised = true;
    CRoadSegment ruled = tollAccessAbroad;
    ruled.attributes |= CRoadSegment::kTimeDay;
    ASSERT_EQ(Move(e, plain, ruled, step), 1);
    EXPECT_EQ(step.penalty, 200u + 400 + 500);
    CRoadSegment ruledTurn = turn;
    ruledTurn.attributes |= CRoadSegment::kTimeDay;
    ASSERT_EQ(Move(e, plain, ruledTurn, step), 1);
    EXPECT_EQ(step.penalty, 0u);
    m_map.rules.unpenalised = false;
    m_map.rules.gate = true;
    ASSERT_EQ(Move(e, plain, ruled, step), 1);
    EXPECT_EQ(step.penalty, Maneuver(plain, ruled) + 100 + 200 + 400 + 500);
    m_map.rules.gate = false;

    // Onto or off a ferry: that penalty only, both ways.
    CRoadSegment ferry = tollAccessAbroad;
    ferry.attributes |= CRoadSegment::kFerry;
    ASSERT_EQ(Move(e, plain, ferry, step), 1);
    EXPECT_EQ(step.penalty, 300u);
    ASSERT_EQ(Move(e, ferry, plain, step), 1);
    EXPECT_EQ(step.penalty, 300u);
}

// Asked to, a move costs the dearer of its segment and the segment its new node stores; a node
// segment refused only for being a ferry still costs what came in, so the dearer stays.
TEST_F(Evaluator, TakingTheHigherCostComparesTheNodeSegment)
{
    constexpr uint32_t kPaved = 1u << 26;
    m_profile.attributeFactors[1].values[1] = {2, 1, 1};   // paved roads cost twice
    m_profile.forbidFerry = 1;
    cvnRCTransitionEvaluator e = Make(0);
    const CRoadSegment plain = Road(10, 20);
    const CRoadSegment paved = Road(10, 20, 0, kPaved);
    CRoadSegment ferry = Road(10, 20);
    ferry.attributes |= CRoadSegment::kFerry;
    CRoadSegment pavedFerry = paved;
    pavedFerry.attributes |= CRoadSegment::kFerry;
    struct Row {
        const char* name;
        const CRoadSegment& to;
        const CRoadSegment& node;
        uint32_t cost;
    };
    const Row rows[] = {
        {"node cheaper", paved, plain, 2000},
        {"node dearer", plain, paved, 2000},
        {"node a forbidden ferry", paved, ferry, 2000},
        {"both plain", plain, plain, 1000},
        {"node a forbidden ferry, paved", plain, pavedFerry, 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cvnRCSuccessor next = Next(row.to);
        next.nodeSegment = row.node;
        cvnRCStepCost step;
        uint32_t traffic = 0;
        ASSERT_EQ(e.EvaluateSuccessor(NodeOn(Road(0, 10)), next, 0, step, &traffic, true), 1);
        EXPECT_EQ(step.segmentCost, row.cost);
    }
    // A node segment that its factors exclude excludes the move.
    m_profile.attributeFactors[2].values[1] = {1, 0, 1};
    cvnRCSuccessor next = Next(paved);
    next.nodeSegment = Road(10, 20, 0, 1u << 27);
    cvnRCStepCost step;
    uint32_t traffic = 0;
    EXPECT_EQ(e.EvaluateSuccessor(NodeOn(Road(0, 10)), next, 0, step, &traffic, true), 0);
    EXPECT_EQ(m_trace.text, "Segment skipped because of it's exclusion\n\n");
}

// A profile that forbids ferries refuses the move onto one, though the ferry's cost stays as it came.
TEST_F(Evaluator, AForbiddenFerryRefusesTheMove)
{
    CRoadSegment ferry = Road(10, 20);
    ferry.attributes |= CRoadSegment::kFerry;
    for (const int32_t forbid : {0, 1}) {
        SCOPED_TRACE(forbid);
        m_profile.forbidFerry = forbid;
        m_trace.text.clear();
        cvnRCTransitionEvaluator e = Make(0);
        cvnRCStepCost step;
        EXPECT_EQ(Move(e, Road(0, 10), ferry, step), forbid != 0 ? 0 : 1);
        EXPECT_EQ(m_trace.text, forbid != 0 ? "Segment skipped because of it's exclusion\n\n" : "");
    }
}

TEST_F(Evaluator, PenaltySumsSaturate)
{
    m_penalties[kRCPenaltyToll] = 0xF0000000u;
    m_penalties[kRCPenaltyControlledAccess] = 0xF0000000u;
    cvnRCTransitionEvaluator e = Make();
    CRoadSegment to = Road(10, 20);
    to.endWordA |= kAccess;
    to.endWordB |= kToll;
    cvnRCStepCost step;
    ASSERT_EQ(Move(e, Road(0, 10), to, step), 1);
    EXPECT_EQ(step.penalty, kRCMaxCost);   // 32-bit sums would wrap to a cheap move
}

TEST_F(Evaluator, TimeRulesApplyWithinTheRadiusOnly)
{
    m_params.departure = CDateTime(2026, 3, 2, 10, 0, 0);
    m_params.timeRulesWanted = true;
    m_params.timeRadius = 5000;
    Skips skips;
    m_params.timeSkipListener = &skips;
    cvnRCTransitionEvaluator e = Make();
    ASSERT_TRUE(e.TimeRulesOn());
    m_map.rules.turnPass = false;   // closed at every time
    m_map.rules.gate = true;
    cvnRCStepCost step;
    // Near the origin: closed.
    EXPECT_EQ(Move(e, Road(0, 10), Road(10, 20, 0, CRoadSegment::kTimeDay), step), 0);
    EXPECT_EQ(m_trace.text, "Segment skipped because of ToD\n\n");
    EXPECT_EQ(skips.count, 1);
    // Beyond the radius only rules without a window: the gate.
    const CRoadSegment far = Road(0, 90000);
    const CRoadSegment farRuled = Road(90000, 90010, 0, CRoadSegment::kTimeDay);
    ASSERT_EQ(Move(e, far, farRuled, step), 1);
    EXPECT_EQ(step.penalty, Maneuver(far, farRuled) + 100);
    // Without the time-rule bit nothing is asked.
    const int asked = m_map.rules.windowed;
    ASSERT_EQ(Move(e, Road(0, 10), Road(10, 20), step), 1);
    EXPECT_EQ(m_map.rules.windowed, asked);
    // A tile that cannot be loaded: free.
    m_map.tileLoads = false;
    ASSERT_EQ(Move(e, Road(0, 10), Road(10, 20, 0, CRoadSegment::kTimeDay), step), 1);
    EXPECT_EQ(step.penalty, Maneuver(Road(0, 10), Road(10, 20, 0, CRoadSegment::kTimeDay)));
}

TEST_F(Evaluator, ArrivalWindowSpansTheTolerance)
{
    m_params.departure = CDateTime(2026, 3, 2, 10, 0, 0);
    cvnRCTransitionEvaluator e = Make();
    CDateTime window[2];
    e.ArrivalWindow({500000, 0}, window);   // 1,000,000 units: 1000 s, 10 % either side
    EXPECT_EQ(window[0].Equals(CDateTime(2026, 3, 2, 10, 15, 0)), 1);
    EXPECT_EQ(window[1].Equals(CDateTime(2026, 3, 2, 10, 18, 20)), 1);
}

TEST_F(Evaluator, MasksTravelCodesAndLayers)
{
    cvnRCTransitionEvaluator e = Make(0);
    cvnRCNode from = NodeOn(Road(0, 10));
    from.restrictions = 1u << 4;
    cvnRCSuccessor next = Next(Road(10, 20));
    next.entryKey = 4;
    cvnRCStepCost step;
    EXPECT_EQ(e.EvaluateSuccessor(from, next, 0, step, nullptr, false), 0);
    next.entryKey = 3;
    EXPECT_EQ(e.EvaluateSuccessor(from, next, 0, step, nullptr, false), 1);
    // Between two routable road layers the junction's mask does not apply.
    next.entryKey = 4;
    next.toSegment.featureId.layerWord = 2;
    m_map.routable = true;
    EXPECT_EQ(e.EvaluateSuccessor(from, next, 0, step, nullptr, false), 1);
    struct Case {
        uint32_t code, direction;
        int allowed;
    } const codes[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 0, 0}, {3, 1, 0}};
    for (const Case& c : codes) {
        cvnRCSuccessor s = Next(Road(10, 20));
        s.toSegment.attributes = (s.toSegment.attributes & ~(3u << 3)) | c.code << 3;
        EXPECT_EQ(e.EvaluateSuccessor(NodeOn(Road(0, 10)), s, c.direction, step, nullptr, false), c.allowed)
            << c.code << " " << c.direction;
    }
    // An excluded next segment.
    EXPECT_EQ(e.EvaluateSuccessor(NodeOn(Road(0, 10)), Next(Road(10, 20), kRCExcludedCost), 0, step, nullptr, false),
              0);
    EXPECT_EQ(m_trace.text, "Segment skipped because of it's exclusion\n\n");
}

TEST_F(Evaluator, PedestrianFromAMarkedStartStaysOnMarkedWays)
{
    m_params.profileIndex = 8;
    cvnRCTransitionEvaluator e = Make(0);
    e.SetThroughTrafficRule(false, true);
    const CRoadSegment marked = Road(0, 10, 0, CRoadSegment::kPedestrian);
    cvnRCStepCost step;
    EXPECT_EQ(Move(e, marked, Road(10, 20), step), 0);
    EXPECT_EQ(Move(e, marked, Road(10, 20, 0, CRoadSegment::kPedestrian), step), 1);
    m_map.restriction = 2;
    EXPECT_EQ(Move(e, marked, Road(10, 20, 0, CRoadSegment::kPedestrian), step), 0);
    m_map.restriction = 1;
    ASSERT_EQ(Move(e, marked, Road(10, 20, 0, CRoadSegment::kPedestrian), step), 1);
    EXPECT_EQ(step.penalty, Maneuver(marked, Road(10, 20, 0, CRoadSegment::kPedestrian)) + 100);
    EXPECT_EQ(m_trace.text, "");   // these refusals write nothing
}

TEST_F(Evaluator, ThroughTrafficRuleKeepsPathsOffMarkedSegmentsOnceLeft)
{
    cvnRCTransitionEvaluator e = Make(0);
    e.SetThroughTrafficRule(true, false);
    cvnRCNode left = NodeOn(Road(0, 10));
    left.flags = kRCUsedMarked;
    CRoadSegment marked = Road(10, 20);
    marked.endWordA |= 0x8000;
    cvnRCStepCost step;
    EXPECT_EQ(e.EvaluateSuccessor(left, Next(marked), 0, step, nullptr, false), 0);
    EXPECT_EQ(m_trace.text, "Segment skipped because of ar_traffic\n\n");
    EXPECT_EQ(e.EvaluateSuccessor(left, Next(Road(10, 20)), 0, step, nullptr, false), 1);

    m_trace.text.clear();
    cvnRCNode other = NodeOn(Road(20, 10));
    other.flags = kRCUsedMarked;   // type 1 meets type 1: refused
    EXPECT_EQ(e.EvaluateConnection(left, other, 0, step), 0);
    EXPECT_EQ(m_trace.text, "Connection forbidden because of ar_traff restrictions!!!\n Node: (10, 0)\n");
    other.flags = 0;
    EXPECT_EQ(e.EvaluateConnection(left, other, 0, step), 1);
}

TEST_F(Evaluator, TrafficScalesTheNextSegmentWithinTheRadius)
{
    Speeds speeds;
    m_params.departure = CDateTime(2026, 3, 2, 10, 0, 0);
    m_params.trafficWanted = true;
    m_params.mapHasTiles = true;
    m_params.speeds = &speeds;
    m_params.freeSpeeds = kFreeSpeeds;
    m_params.freeSpeedCount = 8;
    m_params.timeRadius = 5000;
    cvnRCTransitionEvaluator e = Make(0);
    ASSERT_TRUE(e.TrafficOn());
    const CRoadSegment traffic = Road(10, 20, 0, 1u << 5);
    cvnRCStepCost step;
    uint32_t value = 0;
    ASSERT_EQ(e.EvaluateSuccessor(NodeOn(Road(0, 10)), Next(traffic), 0, step, &value, false), 1);
    EXPECT_EQ(step.segmentCost, 2000u);   // half the free speed doubles the cost
    EXPECT_EQ(value, 1u);
    ASSERT_EQ(e.EvaluateSuccessor(NodeOn(Road(0, 90000)), Next(Road(90000, 90010, 0, 1u << 5)), 0, step, &value,
                                  false),
              1);
    EXPECT_EQ(step.segmentCost, 1000u);   // beyond the radius: no traffic
    // The start candidates ask the same: changed within the radius, for traffic segments.
    EXPECT_EQ(e.TrafficAtStart(traffic, 0, 0), 1u);
    EXPECT_EQ(e.TrafficAtStart(traffic, 1, 0), 0u);
    EXPECT_EQ(e.TrafficAtStart(Road(10, 20), 0, 0), 0u);
    EXPECT_EQ(e.TrafficAtStart(Road(90000, 90010, 0, 1u << 5), 0, 1), 0u);
    // A successor whose length word carries the top bit already holds its traffic cost: no lookup,
    // whether or not its length equals its cost word.
    for (const uint32_t cost : {100u, 1000u}) {
        SCOPED_TRACE(cost);
        cvnRCSuccessor stretch = Next(traffic, cost);
        stretch.lengthWord |= cvnRCSuccessor::kTrafficStretch;
        value = 7;
        ASSERT_EQ(e.EvaluateSuccessor(NodeOn(Road(0, 10)), stretch, 0, step, &value, false), 1);
        EXPECT_EQ(step.segmentCost, cost);
        EXPECT_EQ(value, 7u);
    }
    speeds.speed = 0;
    EXPECT_EQ(e.EvaluateSuccessor(NodeOn(Road(0, 10)), Next(traffic), 0, step, &value, false), 0);
    EXPECT_EQ(m_trace.text, "Segment skipped because of it's exclusion\n\n");
    // Distance profiles never use traffic.
    m_params.profileIndex = 1;
    EXPECT_FALSE(Make(0).TrafficOn());
}

}  // namespace
