// Turn restrictions, time access and the kind-2 rules of junctions from rule records.
#include "CJunctionRules.h"

#include "CCountingEnginePool.h"
#include "CRoutingConfig.h"
#include "EngMemory.h"
#include "JunctionFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using cvnMapTesting::CCountingEnginePool;
using junction_fixture::JunctionFixture;
using junction_fixture::Prohibition;
using junction_fixture::TimeRule;

constexpr uint32_t kRuleLayer = 30;        // map 0
constexpr uint32_t kOtherRuleLayer = 31;   // map 1
constexpr GeoMapPoint kJunction{500, 700};

// Monday 08:00-18:00; and a rule that always holds.
const std::string kMondayDay = "1NNNYNNNNNN0000000008001800";
const std::string kAlways = "CNN000100000031000000002359";

const CDateTime kMonday19(2009, 6, 1, 19, 0);   // 1 June 2009 is a Monday
const CTimeWindow kMoment{kMonday19, kMonday19};
const CTimeWindow kEvening{CDateTime(2009, 6, 1, 17, 0), kMonday19};

// A segment of map with nodes a -> b ending at the junction (doubled coordinates).
CRoadSegment Segment(uint16_t map, uint16_t a, uint16_t b, bool rules = true)
{
    CRoadSegment s;
    s.featureId.layerWord = map;
    s.endWordA = a;
    s.endWordB = b;
    s.endAx = 2 * 100;
    s.endAy = 2 * 100;
    s.endBx = 2 * kJunction.x + 1;
    s.endBy = 2 * kJunction.y + 1;
    s.attributes = CRoadSegment::kFilled | (rules ? CJunctionRules::kRulesBit : 0);
    return s;
}

class JunctionRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.records.resize(3);
        config_.records[0].mapType = CMapRoutingRecord::kDetail;
        config_.records[0].specialLayers[CMapRoutingRecord::kTodLayer] = kRuleLayer;
        config_.records[1].mapType = CMapRoutingRecord::kDetail;
        config_.records[1].specialLayers[CMapRoutingRecord::kTodLayer] = kOtherRuleLayer;
        config_.records[2].mapType = CMapRoutingRecord::kApproximated;
        config_.records[2].specialLayers[CMapRoutingRecord::kTodLayer] = kRuleLayer;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&fixture_);
        fixture_.AddLayer(kRuleLayer, 20, 50, 0);
        fixture_.AddLayer(kOtherRuleLayer, 20, 51, 1);
    }
    void TearDown() override
    {
        rules_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    CJunctionRules& Rules(const JunctionFixture::RuleRecord& record)
    {
        JunctionFixture::RuleRecord r = record;
        r.layer = kRuleLayer;
        r.point = kJunction;
        fixture_.AddRules(r);
        rules_ = std::make_unique<CJunctionRules>(nullptr, &fixture_);
        return *rules_;
    }

    CRoutingConfig config_;
    JunctionFixture fixture_;
    std::unique_ptr<CJunctionRules> rules_;
};

TEST_F(JunctionRulesTest, TurnRulesOfThePairAndWhoseMapTheyAre)
{
    JunctionFixture::RuleRecord r;
    r.turnRules = {{1, 2, 0}, {1, 2, 1}, {1, 2, 7}, {2, 1, 1}, {3, 4, 1}};
    CJunctionRules& rules = Rules(r);
    const CRoadSegment in = Segment(0, 1, 4);
    const CRoadSegment out = Segment(0, 4, 9);
    CTurnRestriction result;
    ASSERT_EQ(rules.GetRestriction(in, out, 1, 2, 0, nullptr, result), 1);
    EXPECT_EQ(result.GetKind0(), 1u);
    EXPECT_EQ(result.GetKind1(), 1u);
    EXPECT_EQ(result.kindOther, 1u);
    EXPECT_EQ(result.GetTimeBlocked(), 0u);
    // Backwards the arms are taken the other way round.
    ASSERT_EQ(rules.GetRestriction(in, out, 1, 2, 1, nullptr, result), 1);
    EXPECT_EQ(result.GetKind0(), 0u);
    EXPECT_EQ(result.GetKind1(), 1u);
    // Rule bit on either segment suffices; on neither, nothing is read.
    EXPECT_EQ(rules.GetRestriction(Segment(0, 1, 4, false), out, 3, 4, 0, nullptr, result), 1);
    EXPECT_EQ(result.GetKind1(), 1u);
    const int loads = fixture_.loads;
    EXPECT_EQ(rules.GetRestriction(Segment(0, 1, 4, false), Segment(0, 4, 9, false), 1, 2, 0, nullptr, result), 0);
    EXPECT_EQ(result.GetKind0(), 0u);
    // Segments of two maps, or of a map that is not detailed, have no restriction.
    EXPECT_EQ(rules.GetRestriction(in, Segment(1, 4, 9), 1, 2, 0, nullptr, result), 0);
    EXPECT_EQ(result.GetKind0(), 0u);
    EXPECT_EQ(rules.GetRestriction(Segment(2, 1, 4), Segment(2, 4, 9), 1, 2, 0, nullptr, result), 0);
    EXPECT_EQ(fixture_.loads, loads);   // and the junction's record was read once
    // A junction without a record.
    CRoadSegment elsewhere = in;
    elsewhere.endBx += 20;
    EXPECT_EQ(rules.GetRestriction(elsewhere, out, 1, 2, 0, nullptr, result), 0);
    EXPECT_EQ(result.GetKind0(), 0u);
}

TEST_F(JunctionRulesTest, AMomentAndAnIntervalAreDifferentQuestions)
{
    JunctionFixture::RuleRecord r;
    r.prohibitions = {Prohibition(1, 2, kMondayDay)};
    CJunctionRules& rules = Rules(r);
    const CRoadSegment in = Segment(0, 1, 4);
    const CRoadSegment out = Segment(0, 4, 9);
    CTurnRestriction result;
    ASSERT_EQ(rules.GetRestriction(in, out, 1, 2, 0, &kMoment, result), 1);
    EXPECT_EQ(result.GetTimeBlocked(), 0u);
    ASSERT_EQ(rules.GetRestriction(in, out, 1, 2, 0, &kEvening, result), 1);
    EXPECT_EQ(result.GetTimeBlocked(), 1u);
    // The prohibition is of the pair 1 -> 2 only.
    ASSERT_EQ(rules.GetRestriction(in, out, 2, 1, 0, &kEvening, result), 1);
    EXPECT_EQ(result.GetTimeBlocked(), 0u);
    // Backwards from 2 into 1 the pair is (1, 2) again.
    ASSERT_EQ(rules.GetRestriction(in, out, 2, 1, 1, &kEvening, result), 1);
    EXPECT_EQ(result.GetTimeBlocked(), 1u);
}

TEST_F(JunctionRulesTest, TimeRulesOfAnArmByDirection)
{
    JunctionFixture::RuleRecord r;
    r.timeRules = {TimeRule(1, 0, kAlways), TimeRule(2, 1, kAlways), TimeRule(3, 2, kAlways),
                   TimeRule(4, 3, kAlways), TimeRule(5, 0, kMondayDay), TimeRule(5, 3, kAlways)};
    CJunctionRules& rules = Rules(r);
    ASSERT_EQ(rules.LoadRange(kJunction, 0), 1);
    struct {
        int forward;
        uint8_t arm;
        int allowed;
    } const cases[] = {
        {1, 1, 1}, {0, 1, 0},   // kind 0: forward only
        {1, 2, 0}, {0, 2, 1},   // kind 1: backward only
        {1, 3, 1}, {0, 3, 1},   // kind 2: no change
        {1, 4, 0}, {0, 4, 0},   // kind 3: never
        {1, 9, 1},              // no rules
        {1, 5, 0},              // a later rule of the arm still closes it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules.ApplyTimeRules(c.forward, c.arm, kMoment), c.allowed) << int(c.arm) << " " << c.forward;
    }
    // Into arm 1 forward and out of arm 2 backward: both pass; the other way round, blocked.
    const CRoadSegment forwardIn = Segment(0, 1, 4);
    const CRoadSegment backwardOut = Segment(0, 9, 4);
    CTurnRestriction result;
    ASSERT_EQ(rules.GetRestriction(forwardIn, backwardOut, 1, 2, 0, &kMoment, result), 1);
    EXPECT_EQ(result.GetTimeBlocked(), 0u);
    ASSERT_EQ(rules.GetRestriction(Segment(0, 4, 1), Segment(0, 4, 9), 1, 2, 0, &kMoment, result), 1);
    EXPECT_EQ(result.GetTimeBlocked(), 1u);
}

TEST_F(JunctionRulesTest, TimeAccessOfASegment)
{
    JunctionFixture::RuleRecord r;
    r.timeRules = {TimeRule(1, 0, kAlways), TimeRule(2, 1, kAlways), TimeRule(3, 3, kAlways),
                   TimeRule(4, 2, kAlways), TimeRule(4, 3, kAlways), TimeRule(6, 3, kMondayDay)};
    CJunctionRules& rules = Rules(r);
    struct {
        uint8_t arm;
        bool forward;
        int answer;
        uint32_t code;
    } const cases[] = {
        {1, true, 1, 0}, {1, false, 1, 1},   // kind 0: not passable against the forward direction
        {2, true, 1, 1}, {2, false, 1, 0},
        {3, true, 1, 3},
        {4, true, 1, 2},                     // a kind-2 rule decides: code stays 2
        {5, true, 0, 2},                     // no rule of the arm
        {6, true, 0, 2},                     // a rule that does not hold now
    };
    for (const auto& c : cases) {
        uint32_t code = 99;
        const CRoadSegment s = c.forward ? Segment(0, 1, 4) : Segment(0, 4, 1);
        EXPECT_EQ(rules.GetTimeAccess(s, c.arm, kMoment, code), c.answer) << int(c.arm);
        EXPECT_EQ(code, c.code) << int(c.arm);
    }
    uint32_t code = 99;
    EXPECT_EQ(rules.GetTimeAccess(Segment(0, 1, 4, false), 3, kMoment, code), 0);
    EXPECT_EQ(code, 2u);
}

TEST_F(JunctionRulesTest, KindTwoRulesJoinArms)
{
    JunctionFixture::RuleRecord r;
    r.turnRules = {{3, 5, 2}, {3, 5, 0}};
    CJunctionRules& one = Rules(r);
    ASSERT_EQ(one.LoadRange(kJunction, 0), 1);
    EXPECT_EQ(one.SumRules(5, 3), 1);   // a single rule joins either way round
    EXPECT_EQ(one.SumRules(3, 5), 1);
    EXPECT_EQ(one.SumRules(3, 6), 0);
    EXPECT_EQ(one.HasRule(3, 5), 0);    // the first rule of the pair is kind 2
    EXPECT_EQ(one.HasRule(5, 3), 0);

    JunctionFixture::RuleRecord two;
    two.turnRules = {{3, 5, 2}, {1, 2, 0}, {4, 6, 2}};
    fixture_ = JunctionFixture();
    fixture_.AddLayer(kRuleLayer, 20, 50, 0);
    CJunctionRules& several = Rules(two);
    ASSERT_EQ(several.LoadRange(kJunction, 0), 1);
    EXPECT_EQ(several.SumRules(5, 3), 0);
    EXPECT_EQ(several.SumRules(3, 5), 1);
    EXPECT_EQ(several.HasRule(1, 2), 1);
    CRulePairList list;
    ASSERT_EQ(several.ListKind2Rules(kJunction, 0, list), 1);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.At(0).fromArm, 3);
    EXPECT_EQ(list.At(1).toArm, 6);
    EXPECT_EQ(several.ListKind2Rules(GeoMapPoint{1, 1}, 0, list), 0);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Capacity(), 0u);
}

TEST(RulePairList, GrowsByItsStepKeepingItems)
{
    CRulePairList list;
    for (uint8_t i = 0; i < 25; ++i) {
        ASSERT_EQ(list.Add({i, static_cast<uint8_t>(i + 1), i}), 1);
    }
    EXPECT_EQ(list.Capacity(), 30u);
    EXPECT_EQ(list.At(24).kind, 24u);
    EXPECT_EQ(list.At(0).toArm, 1);
    ASSERT_EQ(list.Reserve(5), 1);   // never shrinks
    EXPECT_EQ(list.Capacity(), 30u);
}

}  // namespace
