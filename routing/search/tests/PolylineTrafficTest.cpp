// The reference polyline's step charge and the hourly traffic scaling of a segment's cost.
#include "CRoutingConfig.h"
#include "GridConfig.h"
#include "cvnRCReferencePolyline.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCTrafficLookup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A segment whose far end is the map point (x, y).
CRoadSegment EndingAt(int32_t x, int32_t y)
{
    CRoadSegment s;
    s.attributes = CRoadSegment::kFilled;
    s.endAx = 0;
    s.endAy = 0;
    s.endBx = x * 2;
    s.endBy = y * 2;
    return s;
}

class Polyline : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One map unit is 1e-5 degrees.
        SetGridMeasure(m_config);
        CRoutingConfig::SetCurrent(&m_config);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    CRoutingConfig m_config;
    // Along the equator, 1,000 map units apart.
    std::vector<GeoPoint> m_points{{0.0, 0.0}, {0.01, 0.0}, {0.02, 0.0}, {0.03, 0.0}, {0.04, 0.0}};
};

TEST_F(Polyline, DistancesAccumulateAndAreSymmetric)
{
    cvnRCReferencePolyline line(m_points.data(), 5);
    EXPECT_GT(line.DistanceBetween(0, 1), 0u);
    EXPECT_EQ(line.DistanceBetween(3, 1), line.DistanceBetween(1, 3));
    EXPECT_EQ(line.DistanceBetween(0, 4), line.DistanceBetween(0, 2) + line.DistanceBetween(2, 4));
    EXPECT_EQ(line.DistanceBetween(2, 2), 0u);
    EXPECT_EQ(line.EndIndex(true), 4u);
    EXPECT_EQ(line.EndIndex(false), 0u);
}

TEST_F(Polyline, StepOnTheLineIsFreeAndOffTheLineGrowsWithDistanceAndLength)
{
    cvnRCReferencePolyline line(m_points.data(), 5);
    uint32_t detail = 99;
    EXPECT_EQ(line.StepDetail({1000, 0}, EndingAt(2500, 0), 1, 1500, true, detail), 2);
    EXPECT_EQ(detail, 0u);

    uint32_t near = 0;
    uint32_t far = 0;
    uint32_t farLong = 0;
    line.StepDetail({1000, 100}, EndingAt(2000, 100), 1, 1000, true, near);
    line.StepDetail({1000, 400}, EndingAt(2000, 400), 1, 1000, true, far);
    line.StepDetail({1000, 400}, EndingAt(2000, 400), 1, 3000, true, farLong);
    EXPECT_GT(near, 0u);
    EXPECT_GT(far, near);
    EXPECT_GT(farLong, far);
}

TEST_F(Polyline, BackwardFrontSearchesTowardsTheStart)
{
    cvnRCReferencePolyline line(m_points.data(), 5);
    uint32_t detail = 0;
    EXPECT_EQ(line.StepDetail({3000, 0}, EndingAt(1500, 0), 3, 1500, false, detail), 1);
    EXPECT_EQ(detail, 0u);
}

TEST_F(Polyline, WindowAtTheLastPointAndDegenerateLines)
{
    cvnRCReferencePolyline line(m_points.data(), 5);
    uint32_t detail = 99;
    // Forward from the last point the window stays on the last two points.
    EXPECT_EQ(line.StepDetail({4000, 0}, EndingAt(9000, 0), 4, 5000, true, detail), 3);
    EXPECT_EQ(line.StepDetail({1000, 0}, EndingAt(2000, 0), cvnRCReferencePolyline::kNoIndex, 1000, true, detail),
              cvnRCReferencePolyline::kNoIndex);
    EXPECT_EQ(detail, 0u);

    cvnRCReferencePolyline one(m_points.data(), 1);
    EXPECT_EQ(one.StepDetail({500, 0}, EndingAt(900, 0), 0, 400, true, detail), 0);
    EXPECT_EQ(one.StepDetail({500, 0}, EndingAt(900, 0), 0, 400, false, detail), 0);

    cvnRCReferencePolyline empty(nullptr, 4);
    EXPECT_EQ(empty.PointCount(), 0u);
    EXPECT_EQ(empty.StepDetail({500, 700}, EndingAt(900, 0), 7, 400, true, detail), 7);
    EXPECT_EQ(detail, 0u);
}

TEST_F(Polyline, HugeStepChargeSaturates)
{
    cvnRCReferencePolyline line(m_points.data(), 5);
    uint32_t detail = 0;
    line.StepDetail({1000, 4000000}, EndingAt(2000, 4000000), 1, 0x7FFFFFFF, true, detail);
    EXPECT_EQ(detail, kRCMaxCost);
}

class ScriptedSpeeds final : public IHourlySpeedSource {
public:
    int GetHourlySpeeds(uint32_t layerId, uint32_t speedClass, uint32_t record, uint32_t direction, uint32_t dayClass,
                        uint8_t (&table)[kRCTrafficHours]) override
    {
        asked = {layerId, speedClass, record, direction, dayClass, false};
        return Fill(table);
    }
    int GetHourlySpeedsBothWays(uint32_t layerId, uint32_t speedClass, uint32_t record, uint32_t dayClass,
                                uint8_t (&table)[kRCTrafficHours]) override
    {
        asked = {layerId, speedClass, record, 9, dayClass, true};
        return Fill(table);
    }
    int Fill(uint8_t (&table)[kRCTrafficHours])
    {
        for (uint32_t h = 0; h < kRCTrafficHours; ++h) {
            table[h] = h == 10 ? speedAtTen : 50;
        }
        return hasTable ? 1 : 0;
    }

    struct Asked {
        uint32_t layer, speedClass, record, direction, dayClass;
        bool both;
    } asked{};
    uint8_t speedAtTen = 50;
    bool hasTable = true;
};

class Recorder final : public ITrafficLookupListener {
public:
    void TrafficLooked(const cvnRCTrafficWorkRecord& record, const CDateTime&) override { seen.push_back(record); }
    std::vector<cvnRCTrafficWorkRecord> seen;
};

// Layer 5, speed class 3, speed category 2 (free speed 80), nodes 7 -> 9.
CRoadSegment TrafficSegment()
{
    CRoadSegment s;
    s.featureId.layerWord = static_cast<uint16_t>(5u | (2u << 10));
    s.endWordA = 7;
    s.endWordB = 9;
    s.attributes = CRoadSegment::kFilled | 3u | (1u << 5);
    return s;
}

constexpr int16_t kFreeSpeeds[8] = {10, 20, 80, 0, 50, 60, 70, 90};

TEST(TrafficLookup, SpeedRatioScalesTheCost)
{
    struct Case {
        uint8_t traffic;
        uint32_t speedUp;
        uint32_t cost;
        int changed;
        uint32_t expected;
    };
    const Case cases[] = {
        {80, 1, 1000, 0, 1000},                    // as free: unchanged
        {160, 0, 1000, 0, 1000},                   // faster, no speed-up: unchanged
        {160, 1, 1000, 1, 500},                    // faster with speed-up: cheaper
        {40, 0, 1000, 1, 2000},                    // half speed doubles
        {0, 0, 1000, 1, kRCExcludedCost},          // standing: closed for the hour, no division by 0
        {1, 0, 0x60000000u, 1, kRCMaxCost},        // 80 x cost would wrap 32 bits: saturates
        {40, 0, kRCExcludedCost, 0, kRCExcludedCost},   // excluded stays excluded
    };
    const CDateTime tenOClock(2026, 3, 6, 10, 30, 0);   // a Friday
    for (const Case& c : cases) {
        ScriptedSpeeds speeds;
        speeds.speedAtTen = c.traffic;
        cvnRCTrafficLookupState state(speeds, nullptr, c.speedUp, kFreeSpeeds, 8);
        uint32_t cost = c.cost;
        EXPECT_EQ(state.ApplyTraffic(TrafficSegment(), 44, tenOClock, false, cost, false), c.changed)
            << int(c.traffic) << " " << c.cost;
        EXPECT_EQ(cost, c.expected) << int(c.traffic) << " " << c.cost;
    }
}

TEST(TrafficLookup, AsksForTheSegmentsTableByDirectionAndDay)
{
    ScriptedSpeeds speeds;
    Recorder listener;
    cvnRCTrafficLookupState state(speeds, &listener, 0, kFreeSpeeds, 8);
    uint32_t cost = 100;
    const CDateTime friday(2026, 3, 6, 10, 0, 0);
    const CDateTime sunday(2026, 3, 8, 10, 0, 0);
    speeds.speedAtTen = 40;
    EXPECT_EQ(state.ApplyTraffic(TrafficSegment(), 44, friday, false, cost, false), 1);
    EXPECT_EQ(speeds.asked.layer, 5u);
    EXPECT_EQ(speeds.asked.speedClass, 3u);
    EXPECT_EQ(speeds.asked.record, 44u);
    EXPECT_EQ(speeds.asked.direction, 1u);   // 7 -> 9, not reversed
    EXPECT_EQ(speeds.asked.dayClass, 1u);
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0].freeSpeed, 80u);
    EXPECT_EQ(listener.seen[0].trafficSpeed, 40u);
    EXPECT_EQ(listener.seen[0].segment.featureId.layerWord, TrafficSegment().featureId.layerWord);

    state.ApplyTraffic(TrafficSegment(), 44, sunday, true, cost, false);
    EXPECT_EQ(speeds.asked.direction, 0u);
    EXPECT_EQ(speeds.asked.dayClass, 2u);
    state.ApplyTraffic(TrafficSegment(), 44, sunday, true, cost, true);
    EXPECT_TRUE(speeds.asked.both);

    speeds.hasTable = false;
    cost = 100;
    EXPECT_EQ(state.ApplyTraffic(TrafficSegment(), 44, friday, false, cost, false), 0);
    EXPECT_EQ(cost, 100u);
    EXPECT_EQ(listener.seen.size(), 3u);   // no table, nothing to show
}

TEST(TrafficLookup, NoFreeSpeedOrNoHourChangesNothing)
{
    ScriptedSpeeds speeds;
    speeds.speedAtTen = 0;
    cvnRCTrafficLookupState state(speeds, nullptr, 1, kFreeSpeeds, 2);   // category 2 is beyond the table
    uint32_t cost = 100;
    EXPECT_EQ(state.ApplyTraffic(TrafficSegment(), 1, CDateTime(2026, 3, 6, 10, 0, 0), false, cost, false), 0);
    EXPECT_EQ(cost, 100u);
    cvnRCTrafficLookupState full(speeds, nullptr, 1, kFreeSpeeds, 8);
    EXPECT_EQ(full.ApplyTraffic(TrafficSegment(), 1, CDateTime(), false, cost, false), 0);
    EXPECT_EQ(cost, 100u);
}

}  // namespace
