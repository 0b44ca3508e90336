// Segment cost: exclusion, the blocked set and avoid areas, speed class and attribute factors
// (saturating instead of wrapping), borders and forbidden moves.
#include "CRoutingConfig.h"
#include "cvnRCBlockedSet.h"
#include "cvnRCContext.h"
#include "cvnRCSegmentCost.h"

#include <gtest/gtest.h>

namespace {

CRoadSegment Seg(uint32_t layer, uint32_t record, uint32_t speed = 0, uint32_t attributes = 0)
{
    CRoadSegment s;
    s.featureId.recordNumber = record;
    s.featureId.elementIndex = 0;
    s.featureId.layerWord = static_cast<uint16_t>(layer | speed << 10);
    s.endWordA = 1;
    s.endWordB = 2;
    s.endAx = 60;   // map point (30, 30)
    s.endAy = 60;
    s.endBx = 40;   // (20, 20)
    s.endBy = 40;
    s.attributes = CRoadSegment::kFilled | attributes;
    return s;
}

struct Priced {
    uint32_t cost;
    uint32_t excluded;
};

Priced Price(const cvnRCSegmentCost& evaluator, const CRoadSegment& s, uint32_t cost)
{
    uint32_t excluded = 7;
    evaluator.GetSegmentCost(s, 0, 0, cost, excluded);
    return {cost, excluded};
}

TEST(SegmentCost, ExclusionFerryAndAttributeFactors)
{
    cvnRCProfile profile;
    profile.forbidFerry = 1;
    profile.attributeFactors[2].values[1] = {1, 0, 1};   // URBAN 1: excluded
    profile.attributeFactors[3].values[2] = {1, 0, 0};   // not differing: no effect
    profile.attributeFactors[1].values[1] = cvnRCFraction::Of(3, 2);
    BlockedSet blocked;
    blocked.AddArea({0, 1000})->Boxes().Add({0, 0, 10, 10});
    const cvnRCSegmentCost evaluator(nullptr, &blocked, profile, kRCQuickest, 0);

    const Priced minusOne = Price(evaluator, Seg(0, 1), kRCExcludedCost);
    EXPECT_EQ(minusOne.cost, kRCExcludedCost);
    EXPECT_EQ(minusOne.excluded, 1u);
    const Priced ferry = Price(evaluator, Seg(0, 1, 0, CRoadSegment::kFerry), 100);
    EXPECT_EQ(ferry.cost, 100u);   // left as it came in
    EXPECT_EQ(ferry.excluded, 1u);
    EXPECT_EQ(Price(evaluator, Seg(0, 1, 0, 1u << 27), 100).excluded, 1u);
    EXPECT_EQ(Price(evaluator, Seg(0, 1, 0, 2u << 28), 100).cost, 100u);
    EXPECT_EQ(Price(evaluator, Seg(0, 1, 0, 1u << 26), 100).cost, 150u);
    // The avoid area holds the segment's first end.
    CRoadSegment inside = Seg(0, 1);
    inside.endAx = 8;
    inside.endAy = 8;
    const Priced avoided = Price(evaluator, inside, 100);
    EXPECT_EQ(avoided.cost, 1100u);
    EXPECT_EQ(avoided.excluded, 0u);
}

// One factor in each attribute group: they compound in group order, each product saturating on
// its own, and an excluding one ends the chain (a later factor must not turn it back into a cost).
TEST(SegmentCost, FactorsOfEveryGroupCompoundInOrderAndAnExclusionEndsThem)
{
    cvnRCProfile profile;
    profile.attributeFactors[0].values[1] = cvnRCFraction::Of(2, 1);   // controlled access
    profile.attributeFactors[1].values[1] = cvnRCFraction::Of(3, 2);   // paved
    profile.attributeFactors[2].values[1] = {1, 0, 1};                 // urban: excluded
    profile.attributeFactors[3].values[2] = cvnRCFraction::Of(1, 4);   // highway type 2
    profile.attributeFactors[4].values[3] = cvnRCFraction::Of(5, 1);   // exploitation type 3
    profile.attributeFactors[5].values[1] = cvnRCFraction::Of(1, 3);   // toll way
    profile.attributeFactors[6].values[1] = cvnRCFraction::Of(7, 1);   // ferry
    const cvnRCSegmentCost evaluator(nullptr, nullptr, profile, kRCQuickest, 0);
    enum : uint32_t { kAccess = 1, kPaved = 2, kUrban = 4, kHighway = 8, kExpl = 16, kToll = 32, kFerry = 64 };
    const auto segment = [](uint32_t groups) {
        CRoadSegment s = Seg(0, 1, 0,
                             ((groups & kPaved) != 0 ? 1u << 26 : 0u) | ((groups & kUrban) != 0 ? 1u << 27 : 0u) |
                                 ((groups & kHighway) != 0 ? 2u << 28 : 0u) | ((groups & kExpl) != 0 ? 3u << 30 : 0u) |
                                 ((groups & kFerry) != 0 ? CRoadSegment::kFerry : 0u));
        s.endWordA |= (groups & kAccess) != 0 ? 0x2000 : 0;
        s.endWordB |= (groups & kToll) != 0 ? 0x4000 : 0;
        return s;
    };
    struct Case {
        uint32_t groups;
        uint32_t cost;
        uint32_t expected;
    } const cases[] = {
        {0, 100, 100},
        {kAccess, 100, 200},
        {kAccess | kPaved, 100, 300},
        {kPaved | kHighway, 7, 2},          // 7 x 3/2 = 10, then / 4; the other order gives 1
        {kExpl | kToll, 10, 16},            // 50 / 3; the other order gives 15
        {kAccess | kPaved | kHighway | kExpl | kToll | kFerry, 100, 875},
        {kExpl | kToll, 0xF0000000u, kRCMaxCost / 3},   // saturates, then divides
        {kUrban, 100, kRCExcludedCost},
        {kUrban | kToll, 100, kRCExcludedCost},
        {kAccess | kPaved | kUrban | kHighway | kExpl | kToll | kFerry, 100, kRCExcludedCost},
    };
    for (const Case& c : cases) {
        const Priced priced = Price(evaluator, segment(c.groups), c.cost);
        EXPECT_EQ(priced.cost, c.expected) << "groups " << c.groups;
        EXPECT_EQ(priced.excluded, c.expected == kRCExcludedCost ? 1u : 0u) << "groups " << c.groups;
    }
}

TEST(SegmentCost, SpeedClassOnlyForDistanceProfiles)
{
    cvnRCProfile profile;
    for (uint32_t index : {kRCShortest, kRCShortestDistAtr, kRCPedestrian, kRCBike}) {
        const cvnRCSegmentCost evaluator(nullptr, nullptr, profile, index, 0);
        EXPECT_EQ(Price(evaluator, Seg(0, 1, 7), 100).cost, 10u) << index;
        EXPECT_EQ(Price(evaluator, Seg(0, 1, 1), 100).cost, 115u) << index;
    }
    const cvnRCSegmentCost quickest(nullptr, nullptr, profile, kRCQuickest, 0);
    EXPECT_EQ(Price(quickest, Seg(0, 1, 7), 100).cost, 100u);
}

TEST(SegmentCost, LevelSurchargeFromTheLayerThreshold)
{
    CRoutingConfig config;
    config.records.resize(1);
    config.records[0].primLsQty = 1;
    CRoutingConfig::SetCurrent(&config);
    cvnRCProfile profile;
    CRoadSegment low = Seg(0, 1, 6);
    CRoadSegment high = low;
    high.featureId.layerWord = static_cast<uint16_t>(high.featureId.layerWord | 1u << 7);
    const cvnRCSegmentCost evaluator(nullptr, nullptr, profile, kRCShortest, 0);
    EXPECT_EQ(Price(evaluator, low, 100).cost, 20u);
    EXPECT_EQ(Price(evaluator, high, 100).cost, 30u);
    const cvnRCSegmentCost switchedOff(nullptr, nullptr, profile, kRCShortest, 0, 1);
    EXPECT_EQ(Price(switchedOff, high, 100).cost, 20u);
    CRoutingConfig::SetCurrent(nullptr);
}

TEST(SegmentCost, LargeProductsSaturateInsteadOfWrapping)
{
    cvnRCProfile profile;
    profile.attributeFactors[0].values[0] = cvnRCFraction::Of(3, 1);
    const cvnRCSegmentCost evaluator(nullptr, nullptr, profile, kRCQuickest, 0);
    // 0x60000000 x 3 wraps to 0x20000000 in 32 bits: a long avoided road would come out cheap.
    const Priced big = Price(evaluator, Seg(0, 1), 0x60000000u);
    EXPECT_EQ(big.cost, kRCMaxCost);
    EXPECT_EQ(big.excluded, 0u);
    // 0x55555555 x 3 is 0xFFFFFFFF: not excluded by overflow alone.
    EXPECT_EQ(Price(evaluator, Seg(0, 1), 0x55555555u).cost, kRCMaxCost);
    EXPECT_EQ(Price(evaluator, Seg(0, 1), 0x50000000u).cost, 0xF0000000u);   // nothing wrapped: unchanged
    // The speed class of a distance profile saturates too (23/20 near the top).
    const cvnRCProfile plain;
    const cvnRCSegmentCost shortest(nullptr, nullptr, plain, kRCShortest, 0);
    EXPECT_EQ(Price(shortest, Seg(0, 1, 1), 0xF0000000u).cost, kRCMaxCost);
    EXPECT_EQ(cvnRCSegmentCost::Scale(0xFFFFFFFEu, 1, 10), 0x19999999u);
}

TEST(SegmentCost, BordersAndForbiddenMoves)
{
    CRoutingConfig config;
    config.records.resize(4);
    config.records[0].countryCode = 1;
    config.records[1].countryCode = 2;
    config.records[2].countryCode = 1;
    config.records[3].countryCode = -1;
    CRoutingConfig::SetCurrent(&config);
    cvnRCProfile profile;
    profile.forbidCountryBorder = 0;
    struct Case {
        uint32_t check, fromLayer, toLayer;
        int32_t forbid;
        int expected;
        uint32_t crossed;
    } const cases[] = {
        {0, 0, 1, 1, 0, 0},   // switch off
        {1, 0, 0, 1, 0, 0},   // one layer
        {1, 0, 2, 1, 0, 0},   // equal codes
        {1, 0, 3, 1, 0, 0},   // unknown code
        {1, 0, 1, 0, 0, 1},   // crossed, allowed
        {1, 0, 1, 1, 1, 1},   // crossed, forbidden
    };
    for (const Case& c : cases) {
        profile.forbidCountryBorder = c.forbid;
        const cvnRCSegmentCost evaluator(nullptr, nullptr, profile, kRCQuickest, c.check);
        uint32_t crossed = 9;
        EXPECT_EQ(evaluator.IsMoveForbidden(Seg(c.fromLayer, 1), Seg(c.toLayer, 2), 0, crossed), c.expected)
            << c.fromLayer << "->" << c.toLayer;
        EXPECT_EQ(crossed, c.crossed);
    }
    CRoutingConfig::SetCurrent(nullptr);

    cvnRCMoveList moves;
    CRoadSegment from = Seg(0, 1);
    CRoadSegment to = Seg(0, 2);
    to.endWordA = 2;
    to.endWordB = 3;
    moves.AddUnique(from, to);
    const cvnRCSegmentCost evaluator(&moves, nullptr, profile, kRCQuickest, 0);
    uint32_t crossed = 0;
    EXPECT_EQ(evaluator.IsMoveForbidden(from, to, 0, crossed), 1);
    EXPECT_EQ(evaluator.IsMoveForbidden(from, to, 1, crossed), 0);
    EXPECT_EQ(evaluator.IsMoveForbidden(to.Reversed(), from.Reversed(), 1, crossed), 1);
}

// An evaluator made over the router state before a request or a leg sets the forbidden moves,
// the profile index and the border-check switch answers by what they are at the call.
TEST(SegmentCost, OverTheRouterStateItReadsWhatTheRequestAndLegSetLater)
{
    CRoutingConfig config;
    config.records.resize(2);
    config.records[0].countryCode = 1;
    config.records[1].countryCode = 2;
    CRoutingConfig::SetCurrent(&config);
    cvnRCRouterState router;
    router.profile.forbidCountryBorder = 1;
    router.options.profileIndex = kRCQuickest;
    const cvnRCSegmentCost evaluator(router);
    uint32_t crossed = 9;
    EXPECT_EQ(evaluator.IsMoveForbidden(Seg(0, 1), Seg(1, 2), 0, crossed), 0);
    EXPECT_EQ(crossed, 0u);
    router.borderCheck = 1;
    EXPECT_EQ(evaluator.IsMoveForbidden(Seg(0, 1), Seg(1, 2), 0, crossed), 1);
    EXPECT_EQ(crossed, 1u);
    CRoutingConfig::SetCurrent(nullptr);

    CRoadSegment from = Seg(0, 1);
    CRoadSegment to = Seg(0, 2);
    to.endWordA = 2;
    to.endWordB = 3;
    EXPECT_EQ(evaluator.IsMoveForbidden(from, to, 0, crossed), 0);
    cvnRCMoveList moves;
    moves.AddUnique(from, to);
    router.forbiddenMoves = &moves;
    EXPECT_EQ(evaluator.IsMoveForbidden(from, to, 0, crossed), 1);
    router.forbiddenMoves = nullptr;

    // Speed class 7 divides only under a distance profile.
    const uint32_t quick = Price(evaluator, Seg(0, 3, 7), 100).cost;
    router.options.profileIndex = kRCShortest;
    EXPECT_EQ(quick, 100u);
    EXPECT_EQ(Price(evaluator, Seg(0, 3, 7), 100).cost, 10u);
}

TEST(SegmentCost, PiecesAndTwoAreas)
{
    cvnRCProfile profile;
    profile.attributeFactors[1].values[1] = cvnRCFraction::Of(2, 1);
    BlockedSet blocked;
    blocked.AddArea({1, 0})->Boxes().Add({0, 0, 10, 10});
    blocked.AddArea({0, 50})->Boxes().Add({0, 0, 10, 10});
    CRoadSegment inside = Seg(0, 1);
    inside.endAx = 8;
    inside.endAy = 8;
    uint32_t cost = 100;
    EXPECT_EQ(blocked.Lookup(inside, 0, 0, cost), 0);
    EXPECT_EQ(cost, 150u);   // each area keeps the larger of the cost and its result: 100, then 150
    const cvnRCSegmentCost evaluator(nullptr, &blocked, profile, kRCQuickest, 0);
    const CRoadSegment pieces[] = {Seg(0, 1), Seg(0, 2, 0, 1u << 26)};
    uint32_t excluded = 9;
    cost = 50;
    evaluator.GetPiecesCost(pieces, 2, 0, 0, cost, excluded);
    EXPECT_EQ(cost, 100u);   // the last piece's PAVED factor
    EXPECT_EQ(excluded, 0u);
    BlockedSet forbidding;
    forbidding.AddArea({2, 0})->Boxes().Add({0, 0, 10, 10});
    const cvnRCSegmentCost closed(nullptr, &forbidding, profile, kRCQuickest, 0);
    const CRoadSegment withInside[] = {Seg(0, 1), inside};
    cost = 50;
    closed.GetPiecesCost(withInside, 2, 0, 0, cost, excluded);
    EXPECT_EQ(cost, kRCExcludedCost);
    EXPECT_EQ(excluded, 1u);
}

TEST(BlockedSetAreas, DegreesBecomeBoxesInMapUnits)
{
    CCoordScale scale;
    scale.scale[0] = 0.5;
    scale.scale[1] = 0.25;
    scale.origin[0] = 10.0;
    const cvnRCAreaRect near[] = {{10.0, 15.0, 0.0, 2.5}};   // x 0..10, y 0..10 in map units
    const cvnRCAreaRect far[] = {{100.0, 101.0, 50.0, 51.0}};
    const cvnRCAreaList lists[] = {{near, 1, {0, 100}}, {far, 1, {2, 0}}};
    BlockedSet blocked;
    ASSERT_EQ(blocked.AddAreas(lists, 2, scale), 1);
    CRoadSegment s = Seg(0, 1);
    s.endBx = 10;   // (5, 5)
    s.endBy = 10;
    uint32_t cost = 7;
    EXPECT_EQ(blocked.Lookup(s, 0, 0, cost), 0);
    EXPECT_EQ(cost, 107u);
    blocked.Clear();
    EXPECT_TRUE(blocked.Empty());
    scale.scale[1] = 0.0;
    EXPECT_EQ(blocked.AddAreas(lists, 2, scale), 0);
    EXPECT_EQ(blocked.AddAreas(nullptr, 0, scale), 1);
}

}  // namespace
