#include "CRoutingConfig.h"
#include "RoutingDatabaseServices.h"
#include "RoutingMapServices.h"
#include "RoutingSegmentCostHook.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr uint32_t kNo = CSegmentCostRecord::kNotAllowed;
constexpr uint32_t kGateMinimum = 120;   // the test's map service: 1 length unit per metre

struct FakeAttributes : ISegmentAttributes {
    std::map<uint32_t, uint32_t> values;
    int rewriteResult = 1;
    uint32_t rewritten = 0xFFFF;
    uint32_t GetValue(uint32_t n) const override
    {
        auto it = values.find(n);
        return it == values.end() ? 0 : it->second;
    }
    int SetSpeedCategory(uint32_t category) override
    {
        rewritten = category;
        return rewriteResult;
    }
};

struct MetreLengths : CMapServiceServices {
    double LengthToDistance(uint32_t length) const override { return length; }
    uint32_t DistanceToLength(double distance) const override { return static_cast<uint32_t>(distance); }
    void RefreshRoutingSummary() override {}
};

class RoutingSegmentCostHookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.mapService = &lengths;
        CRoutingConfig::SetCurrent(&config);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    CSegmentCostRecord Segment(uint32_t forward, uint32_t backward, uint16_t value = 0)
    {
        return CSegmentCostRecord{0, forward, backward, value, &attributes};
    }

    MetreLengths lengths;
    CRoutingConfig config;
    FakeAttributes attributes;
};

TEST_F(RoutingSegmentCostHookTest, GatePenaltyMultipliesWithAFloorAndSaturates)
{
    struct Case {
        uint32_t gate, forward, backward, wantForward, wantBackward;
    };
    const Case cases[] = {
        {1, 5, kNo, kGateMinimum, kNo},                   // below the floor; no backward travel stays so
        {1, 30, 11, 300, kGateMinimum},
        {0, 5, 7, 5, 7},                                  // not a gate
        {1, 0x20000000, 0x1999999A, kMaxSegmentCost, kMaxSegmentCost},   // x10 passes 32 bits
        {1, 0x19999999, kNo, 0xFFFFFFFA, kNo},            // largest product that fits
    };
    config.settings.tractRdsAsGate = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward);
        attributes.values[35] = c.gate;
        CSegmentCostRecord s = Segment(c.forward, c.backward);
        ASSERT_EQ(RoutingSegmentCostHook(s), 1);
        EXPECT_EQ(s.forwardCost, c.wantForward);
        EXPECT_EQ(s.backwardCost, c.wantBackward);
    }
}

TEST_F(RoutingSegmentCostHookTest, SpeedPromotionScalesSlowSegments)
{
    struct Case {
        uint16_t value;
        uint32_t category, forward, backward, wantForward, wantBackward, wantRewrite;
    };
    const Case cases[] = {
        {1, 5, 500, kNo, 210, kNo, 2},                    // 500 * 40 / 95
        {3, 5, 500, 500, 500, 500, 0xFFFF},               // value not below x
        {0, 2, 500, 500, 500, 500, 0xFFFF},               // category not slower than y
        {1, 5, 200000000, 100, 84210526, 42, 2},          // 200000000 * 40 wraps in 32 bits
    };
    config.settings.promoteSpeedCat[0] = 3;
    config.settings.promoteSpeedCat[1] = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " forward " << c.forward);
        attributes.values[1] = c.category;
        attributes.rewritten = 0xFFFF;
        CSegmentCostRecord s = Segment(c.forward, c.backward, c.value);
        ASSERT_EQ(RoutingSegmentCostHook(s), 1);
        EXPECT_EQ(s.forwardCost, c.wantForward);
        EXPECT_EQ(s.backwardCost, c.wantBackward);
        EXPECT_EQ(attributes.rewritten, c.wantRewrite);
    }
}

TEST_F(RoutingSegmentCostHookTest, PromotionToAFasterTableSaturatesAndFailedRewriteRejects)
{
    config.settings.promoteSpeedCat[0] = 3;
    config.settings.promoteSpeedCat[1] = 0;
    config.settings.speeds[0] = 10;
    config.settings.speeds[4] = 200;
    attributes.values[1] = 4;
    CSegmentCostRecord s = Segment(0xF0000000, kNo, 1);
    ASSERT_EQ(RoutingSegmentCostHook(s), 1);
    EXPECT_EQ(s.forwardCost, kMaxSegmentCost);

    attributes.rewriteResult = 0;
    s = Segment(500, kNo, 1);
    EXPECT_EQ(RoutingSegmentCostHook(s), 0);
}

TEST_F(RoutingSegmentCostHookTest, PromotionOutsideTheSpeedTableChangesNothing)
{
    struct Case {
        uint16_t y;
        uint32_t category;
    };
    // y beyond CATEGORIES_QTY (its speed would be 0) and a category beyond the table.
    const Case cases[] = {{9, 200}, {0x0102, 3}, {2, 9}, {2, 40}};
    config.settings.promoteSpeedCat[0] = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " category " << c.category);
        config.settings.promoteSpeedCat[1] = c.y;
        attributes.values[1] = c.category;
        attributes.rewritten = 0xFFFF;
        CSegmentCostRecord s = Segment(500, 600, 1);
        EXPECT_EQ(RoutingSegmentCostHook(s), 1);
        EXPECT_EQ(s.forwardCost, 500u);
        EXPECT_EQ(s.backwardCost, 600u);
        EXPECT_EQ(attributes.rewritten, 0xFFFFu);
    }
}

TEST_F(RoutingSegmentCostHookTest, GateAndPromotionCombine)
{
    config.settings.tractRdsAsGate = 1;
    config.settings.promoteSpeedCat[0] = 3;
    config.settings.promoteSpeedCat[1] = 2;
    attributes.values[35] = 1;
    attributes.values[1] = 5;
    CSegmentCostRecord s = Segment(50, kNo, 1);
    ASSERT_EQ(RoutingSegmentCostHook(s), 1);
    EXPECT_EQ(s.forwardCost, 500u * 40 / 95);
}

}  // namespace
